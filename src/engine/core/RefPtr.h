#pragma once

#include <cstddef>
#include <utility>

namespace tf {

// Holds one retain on a Ref-derived object for as long as it points at it.
template <class T>
class RefPtr {
  public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : m_ptr(p) {
        if (m_ptr) m_ptr->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.m_ptr) {}
    RefPtr(RefPtr&& o) noexcept : m_ptr(std::exchange(o.m_ptr, nullptr)) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(T* p) {
        // Retain first: assigning the object already held must not free it.
        if (p) p->retain();
        T* old = std::exchange(m_ptr, p);
        if (old) old->release();
        return *this;
    }
    // Safe on itself: assigning the raw pointer retains before it releases.
    // NOLINTNEXTLINE(bugprone-unhandled-self-assignment)
    RefPtr& operator=(const RefPtr& o) { return *this = o.m_ptr; }
    RefPtr& operator=(RefPtr&& o) noexcept {
        if (this != &o) {
            T* old = std::exchange(m_ptr, std::exchange(o.m_ptr, nullptr));
            if (old) old->release();
        }
        return *this;
    }
    RefPtr& operator=(std::nullptr_t) {
        reset();
        return *this;
    }

    void reset() {
        if (T* old = std::exchange(m_ptr, nullptr)) old->release();
    }
    T* get() const { return m_ptr; }
    T* operator->() const { return m_ptr; }
    T& operator*() const { return *m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }
    operator T*() const { return m_ptr; }

  private:
    T* m_ptr = nullptr;
};

}  // namespace tf

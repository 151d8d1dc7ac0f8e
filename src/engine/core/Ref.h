#pragma once

namespace tf {

// Intrusive reference count. A new object starts with a count of 1 owned by its creator;
// `create()` functions hand that ownership to the autorelease pool, which the Director drains
// once a frame, so a created object that nobody retains by then is deleted.
class Ref {
  public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    Ref* autorelease();
    unsigned getReferenceCount() const { return m_referenceCount; }

  protected:
    Ref() = default;

  private:
    unsigned m_referenceCount = 1;
};

// Two-phase creation: `made` (just made with new) comes back auto-released when `init(made)`
// accepts it; when not, it is released (which deletes it) and nullptr comes back.
template <class T, class Init>
T* createWith(T* made, Init&& init) {
    if (!init(made)) {
        made->release();
        return nullptr;
    }
    made->autorelease();
    return made;
}

}  // namespace tf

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

}  // namespace tf

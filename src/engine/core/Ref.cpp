/*
 * Counts references inside the object; the release() that reaches zero deletes it, so callers must
 * not touch it afterwards.
 */
#include "engine/core/Ref.h"

#include "engine/core/AutoreleasePool.h"

namespace tf {

Ref::~Ref() = default;

void Ref::retain() {
    ++m_referenceCount;
}

void Ref::release() {
    if (--m_referenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

}  // namespace tf

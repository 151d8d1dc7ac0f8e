/*
 * Puts off releases: every queued entry gets one release() at the next drain, so an object queued
 * twice is released twice.
 */
#include "engine/core/AutoreleasePool.h"

#include <algorithm>

#include "engine/core/Ref.h"

namespace tf {

AutoreleasePool& AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::addObject(Ref* object) {
    m_objects.push_back(object);
}

void AutoreleasePool::drain() {
    // A release can run a destructor that queues more objects; the swap keeps m_objects from
    // growing under this loop.
    std::vector<Ref*> pending;
    pending.swap(m_objects);
    for (Ref* object : pending) object->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

}  // namespace tf

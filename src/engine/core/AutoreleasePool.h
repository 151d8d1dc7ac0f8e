#pragma once

#include <cstddef>
#include <vector>

namespace tf {

class Ref;

// Holds one pending release per autorelease() call until the next drain.
class AutoreleasePool {
  public:
    static AutoreleasePool& getInstance();

    void addObject(Ref* object);
    // Releases every pending object once; objects autoreleased while draining wait for the next.
    void drain();
    bool contains(const Ref* object) const;
    size_t size() const { return m_objects.size(); }

  private:
    std::vector<Ref*> m_objects;
};

}  // namespace tf

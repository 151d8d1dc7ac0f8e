// Shape-editor files as they come: the loader reads what it can, and every body it accepts
// must be safe to simulate.

#include <cstddef>
#include <cstdint>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefPtr.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/PlistReader.h"
#include "game/physics/PhysicsShapeCache.h"

// The pool guard is declared first and so destroyed last: it drains after the parsed map and the
// world are gone.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    struct DrainPool {
        ~DrainPool() { tf::AutoreleasePool::getInstance().drain(); }
    } drain;
    const tf::ValueMap root =
        tf::PlistReader::parseMap(reinterpret_cast<const char*>(data), size, "fuzz.plist");
    PhysicsShapeCache* cache = PhysicsShapeCache::getInstance();
    // The length picks the scale, so equal bytes repeat the same run: 6 bytes give 2, 7 give 1.
    const float scale = size % 3 == 0 ? 2.f : 1.f;
    cache->addShapesWithDictionary(root, scale, "fuzz.plist");
    const tf::Value& bodies = root.count("bodies") ? root.at("bodies") : tf::Value();
    {
        // The block destroys the world, and its hold on the bodies, before the cache drops its
        // shapes.
        tf::PhysicsWorld world(nullptr);
        world.setGravity({0.f, -900.f});
        if (bodies.getType() == tf::Value::Type::Map)
            for (const auto& [name, body] : bodies.asValueMap())
                world.addBody(cache->createBodyWithName(name));
        for (int frame = 0; frame < 3; ++frame) world.update(1.f / 60.f);
    }
    // The cache is a shared instance that outlives this call, so one input's shapes must not reach
    // the next.
    cache->removeAllShapes();
    return 0;
}

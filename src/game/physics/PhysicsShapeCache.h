#pragma once

#include <string>
#include <unordered_map>

#include "engine/core/RefPtr.h"
#include "engine/resources/Value.h"
#include "game/physics/BodyDef.h"

namespace tf {
class Node;
class PhysicsBody;
class PhysicsShape;
}  // namespace tf

// Named body definitions read from the shape editor's property lists, and the bodies made from
// them. One cache serves the whole run.
class PhysicsShapeCache {
  public:
    static PhysicsShapeCache* getInstance();

    // Every coordinate and radius of the file is divided by `scaleFactor`; the one-argument
    // form uses 1, the scale our pictures are drawn at. False for a missing or empty file, a
    // format other than 1, or a body or fixture the loader cannot read; the bodies read before
    // such a fault stay.
    bool addShapesWithFile(const std::string& file);
    bool addShapesWithFile(const std::string& file, float scaleFactor);
    // The same for a file already read; `name` only appears in log lines.
    bool addShapesWithDictionary(const tf::ValueMap& root, float scaleFactor,
                                 const std::string& name);
    bool removeShapesWithFile(const std::string& file);
    bool removeAllShapes();

    // nullptr for a name the cache does not know.
    tf::PhysicsBody* createBodyWithName(const std::string& name);
    bool setBodyOnSprite(const std::string& name, tf::Node* sprite);

    // The definition of `name`, or of `name` without what follows its last '.', or nullptr.
    BodyDef* getBodyDef(const std::string& name);
    void setBodyProperties(tf::PhysicsBody* body, BodyDef* def);
    void setShapeProperties(tf::PhysicsShape* shape, FixtureData* fixture);
    void safeDeleteBodyDef(BodyDef* def);

  private:
    PhysicsShapeCache() = default;
    static bool formatIsSupported(const tf::ValueMap& root);
    bool readBody(BodyDef* def, const tf::ValueMap& body, float scale, const std::string& where);
    static FixtureData* readFixture(const tf::ValueMap& fixture, float scale,
                                    const std::string& where);

    std::unordered_map<std::string, tf::RefPtr<BodyDef>> m_bodyDefs;
};

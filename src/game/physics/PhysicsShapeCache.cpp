/*
 * Turns descriptions of physics bodies, read from a file as nested maps, into ready physics bodies
 * that are asked for by name. Loading checks each entry and stores it as a BodyDef with its
 * fixtures in one map, m_bodyDefs, shared by all loaded files; coordinates are scaled at that
 * point and not again. Creating a body then only copies numbers from the stored definition into
 * new engine objects. A file must therefore be loaded before a sprite can be given one of its
 * bodies.
 */
#include "game/physics/PhysicsShapeCache.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/resources/FileUtils.h"
#include "engine/scene/Node.h"

namespace {

// A missing key gives a shared null value instead of an error, so callers can test the type
// straight away. The result refers into the map and must not outlive it.
const tf::Value& valueAt(const tf::ValueMap& map, const std::string& key) {
    static const tf::Value none;
    auto it = map.find(key);
    return it == map.end() ? none : it->second;
}

bool hasAll(const tf::ValueMap& map, std::initializer_list<const char*> keys,
            const std::string& where) {
    // Stops at the first missing key and logs only that one. A key that is there with a null value
    // counts as missing; types are not checked here.
    for (const char* key : keys) {
        if (valueAt(map, key).isNull()) {
            tf::log("%s: no \"%s\"", where.c_str(), key);
            return false;
        }
    }
    return true;
}

// A point string such as "{12.5, -3}"; false for anything else or a coordinate that is not a
// finite number.
bool readPoint(const tf::Value& value, float scale, tf::Vec2& out) {
    if (value.getType() != tf::Value::Type::String) return false;
    const std::string text = value.asString();
    double x = 0, y = 0;
    char close = 0, tail = 0;
    // The fourth conversion catches trailing text: "{1, 2}" converts three values and passes, "{1,
    // 2} x" converts four and "{1, 2" only two, so both are refused. Blanks around the parts are
    // allowed.
    if (std::sscanf(text.c_str(), " {%lf ,%lf %c %c", &x, &y, &close, &tail) != 3 || close != '}')
        return false;
    out = {static_cast<float>(x / scale), static_cast<float>(y / scale)};
    // sscanf also reads "inf" and "nan" as numbers, so the result is tested after scaling. On
    // failure the output may already have been written and must not be used.
    return std::isfinite(out.x) && std::isfinite(out.y);
}

}  // namespace

PhysicsShapeCache* PhysicsShapeCache::getInstance() {
    static PhysicsShapeCache cache;
    return &cache;
}

bool PhysicsShapeCache::addShapesWithFile(const std::string& file) {
    return addShapesWithFile(file, 1.f);
}

bool PhysicsShapeCache::addShapesWithFile(const std::string& file, float scaleFactor) {
    const tf::ValueMap root = tf::FileUtils::getInstance()->getValueMapFromFile(file);
    if (root.empty()) return false;
    return addShapesWithDictionary(root, scaleFactor, file);
}

bool PhysicsShapeCache::formatIsSupported(const tf::ValueMap& root) {
    const tf::Value& metadata = valueAt(root, "metadata");
    const bool supported = metadata.getType() == tf::Value::Type::Map &&
                           valueAt(metadata.asValueMap(), "format").asInt() == 1;
    if (!supported) tf::log("format not supported!");
    return supported;
}

bool PhysicsShapeCache::addShapesWithDictionary(const tf::ValueMap& root, float scaleFactor,
                                                const std::string& name) {
    if (root.empty() || !formatIsSupported(root)) return false;
    // Lengths are divided by this factor, so zero, negative, infinite and NaN values are refused
    // before anything is read.
    if (!std::isfinite(scaleFactor) || scaleFactor <= 0.f) {
        tf::log("%s: scale factor %g", name.c_str(), scaleFactor);
        return false;
    }
    const tf::Value& bodies = valueAt(root, "bodies");
    if (bodies.getType() != tf::Value::Type::Map) {
        tf::log("%s: no \"bodies\"", name.c_str());
        return false;
    }
    for (const auto& [bodyName, body] : bodies.asValueMap()) {
        const std::string where = name + ": body " + bodyName;
        if (body.getType() != tf::Value::Type::Map) {
            tf::log("%s is not a dictionary", where.c_str());
            return false;
        }
        tf::RefPtr<BodyDef> def = BodyDef::create();
        // A body of the same name loaded earlier, from this or another file, is replaced.
        m_bodyDefs[bodyName] = def;
        if (!readBody(def, body.asValueMap(), scaleFactor, where)) return false;
    }
    return true;
}

bool PhysicsShapeCache::readBody(BodyDef* def, const tf::ValueMap& body, float scale,
                                 const std::string& where) {
    // Checked up front, so the reads below find a value for every key.
    if (!hasAll(body,
                {"anchorpoint", "is_dynamic", "affected_by_gravity", "allows_rotation",
                 "linear_damping", "angular_damping", "velocity_limit", "angular_velocity_limit",
                 "fixtures"},
                where))
        return false;
    // Read with a scale of 1: the file's scale factor leaves the anchor point as it is.
    if (!readPoint(valueAt(body, "anchorpoint"), 1.f, def->m_anchorPoint)) {
        tf::log("%s: anchorpoint is not a point", where.c_str());
        return false;
    }
    def->m_isDynamic = valueAt(body, "is_dynamic").asBool();
    def->m_affectedByGravity = valueAt(body, "affected_by_gravity").asBool();
    def->m_allowsRotation = valueAt(body, "allows_rotation").asBool();
    def->m_linearDamping = valueAt(body, "linear_damping").asFloat();
    def->m_angularDamping = valueAt(body, "angular_damping").asFloat();
    def->m_velocityLimit = valueAt(body, "velocity_limit").asFloat();
    def->m_angularVelocityLimit = valueAt(body, "angular_velocity_limit").asFloat();
    const tf::Value& fixtures = valueAt(body, "fixtures");
    if (fixtures.getType() != tf::Value::Type::Vector) {
        tf::log("%s: fixtures is not a list", where.c_str());
        return false;
    }
    for (const tf::Value& fixture : fixtures.asValueVector()) {
        // An entry that is not a map is treated like a fixture that could not be read: either one
        // fails the whole body.
        FixtureData* data = fixture.getType() == tf::Value::Type::Map
                                ? readFixture(fixture.asValueMap(), scale, where)
                                : nullptr;
        if (!data) return false;
        def->m_fixtures.emplace_back(data);
    }
    return true;
}

FixtureData* PhysicsShapeCache::readFixture(const tf::ValueMap& fixture, float scale,
                                            const std::string& where) {
    // The "polygons" and "circle" keys are not listed, because each is needed by one fixture type
    // only and is checked in that type's branch.
    if (!hasAll(fixture,
                {"density", "restitution", "friction", "tag", "group", "category_mask",
                 "collision_mask", "contact_test_mask", "fixture_type"},
                where))
        return nullptr;
    FixtureData* data = FixtureData::create();
    data->m_density = valueAt(fixture, "density").asFloat();
    data->m_restitution = valueAt(fixture, "restitution").asFloat();
    data->m_friction = valueAt(fixture, "friction").asFloat();
    data->m_tag = valueAt(fixture, "tag").asInt();
    data->m_group = valueAt(fixture, "group").asInt();
    data->m_categoryMask = valueAt(fixture, "category_mask").asInt();
    data->m_collisionMask = valueAt(fixture, "collision_mask").asInt();
    data->m_contactTestMask = valueAt(fixture, "contact_test_mask").asInt();
    const std::string type = valueAt(fixture, "fixture_type").asString();
    if (type == "POLYGON") {
        data->m_fixtureType = FixtureData::POLYGON;
        const tf::Value& polygons = valueAt(fixture, "polygons");
        if (polygons.getType() != tf::Value::Type::Vector) {
            tf::log("%s: a polygon fixture without polygons", where.c_str());
            return nullptr;
        }
        for (const tf::Value& polygon : polygons.asValueVector()) {
            std::vector<tf::Vec2> vertices;
            if (polygon.getType() == tf::Value::Type::Vector)
                for (const tf::Value& point : polygon.asValueVector())
                    if (tf::Vec2 p; readPoint(point, scale, p)) vertices.push_back(p);
            // Unreadable points were left out above, so comparing with the number given finds
            // them: five points with one bad leave four, and the fixture is refused. A polygon
            // that is not a list has no points and fails the minimum of three.
            const size_t given =
                polygon.getType() == tf::Value::Type::Vector ? polygon.asValueVector().size() : 0;
            if (vertices.size() < 3 || vertices.size() != given) {
                tf::log("%s: a polygon needs three or more points", where.c_str());
                return nullptr;
            }
            data->m_polygons.emplace_back(Polygon_Ex::create(std::move(vertices)));
        }
    } else if (type == "CIRCLE") {
        data->m_fixtureType = FixtureData::CIRCLE;
        const tf::Value& circle = valueAt(fixture, "circle");
        // The order matters: the type is tested before the value is used as a map, and both keys
        // are known to exist before the position is read.
        const bool ok = circle.getType() == tf::Value::Type::Map &&
                        hasAll(circle.asValueMap(), {"radius", "position"}, where) &&
                        readPoint(valueAt(circle.asValueMap(), "position"), scale, data->m_center);
        // With a scale factor of 2 a radius of 30 becomes 15, in step with the centre, which
        // readPoint has scaled the same way.
        data->m_radius = ok ? valueAt(circle.asValueMap(), "radius").asFloat() / scale : 0.f;
        if (!ok || !std::isfinite(data->m_radius) || data->m_radius <= 0.f) {
            tf::log("%s: a circle needs a radius and a position", where.c_str());
            return nullptr;
        }
    } else {
        tf::log("%s: unknown fixture type \"%s\"", where.c_str(), type.c_str());
        return nullptr;
    }
    return data;
}

bool PhysicsShapeCache::removeShapesWithFile(const std::string& file) {
    // The file is read again just to learn the names of its bodies; names that are not in the
    // cache are passed over.
    const tf::ValueMap root = tf::FileUtils::getInstance()->getValueMapFromFile(file);
    if (root.empty() || !formatIsSupported(root)) return false;
    const tf::Value& bodies = valueAt(root, "bodies");
    // No bodies listed means nothing to remove, which counts as success.
    if (bodies.getType() != tf::Value::Type::Map) return true;
    for (const auto& [name, body] : bodies.asValueMap()) {
        auto it = m_bodyDefs.find(name);
        if (it == m_bodyDefs.end()) continue;
        safeDeleteBodyDef(it->second);
        m_bodyDefs.erase(it);
    }
    return true;
}

bool PhysicsShapeCache::removeAllShapes() {
    for (auto& [name, def] : m_bodyDefs) safeDeleteBodyDef(def);
    m_bodyDefs.clear();
    return true;
}

BodyDef* PhysicsShapeCache::getBodyDef(const std::string& name) {
    // The exact name goes first, so a body whose own name contains a dot is found. Otherwise the
    // last extension is cut off: "bird.png" finds "bird", and "bird.big.png" finds "bird.big".
    // Null if neither is stored.
    if (auto it = m_bodyDefs.find(name); it != m_bodyDefs.end()) return it->second;
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) return nullptr;
    auto it = m_bodyDefs.find(name.substr(0, dot));
    return it == m_bodyDefs.end() ? nullptr : it->second.get();
}

// Builds a new body on each call, so sprites that use the same name do not share one. An unknown
// name gives null.
tf::PhysicsBody* PhysicsShapeCache::createBodyWithName(const std::string& name) {
    BodyDef* def = getBodyDef(name);
    if (!def) return nullptr;
    tf::PhysicsBody* body = tf::PhysicsBody::create();
    setBodyProperties(body, def);
    for (const auto& fixture : def->m_fixtures) {
        const tf::PhysicsMaterial material{fixture->m_density, fixture->m_restitution,
                                           fixture->m_friction};
        if (fixture->m_fixtureType == FixtureData::POLYGON) {
            // Each polygon becomes a shape of its own: a fixture with three polygons adds three
            // shapes with the same material, masks and tag.
            for (const auto& polygon : fixture->m_polygons) {
                tf::PhysicsShape* shape =
                    tf::PhysicsShape::createPolygon(polygon->m_vertices, material);
                body->addShape(shape);
                setShapeProperties(shape, fixture);
            }
        } else {
            tf::PhysicsShape* shape =
                tf::PhysicsShape::createCircle(fixture->m_radius, material, fixture->m_center);
            body->addShape(shape);
            setShapeProperties(shape, fixture);
        }
    }
    return body;
}

// Returns whether a body was attached. With a null sprite nothing is built, and with an unknown
// name the sprite is left as it was.
bool PhysicsShapeCache::setBodyOnSprite(const std::string& name, tf::Node* sprite) {
    tf::PhysicsBody* body = sprite ? createBodyWithName(name) : nullptr;
    if (body) sprite->setPhysicsBody(body);
    return body != nullptr;
}

void PhysicsShapeCache::setBodyProperties(tf::PhysicsBody* body, BodyDef* def) {
    body->setGravityEnable(def->m_affectedByGravity);
    body->setDynamic(def->m_isDynamic);
    body->setRotationEnable(def->m_allowsRotation);
    body->setLinearDamping(def->m_linearDamping);
    body->setAngularDamping(def->m_angularDamping);
    body->setVelocityLimit(def->m_velocityLimit);
    body->setAngularVelocityLimit(def->m_angularVelocityLimit);
}

// These values are set on each shape, while the ones in setBodyProperties hold for the body as a
// whole. A caller may still change the masks through the body afterwards, as Obstacle does for its
// rotors.
void PhysicsShapeCache::setShapeProperties(tf::PhysicsShape* shape, FixtureData* fixture) {
    shape->setGroup(fixture->m_group);
    shape->setCategoryBitmask(fixture->m_categoryMask);
    shape->setCollisionBitmask(fixture->m_collisionMask);
    shape->setContactTestBitmask(fixture->m_contactTestMask);
    shape->setTag(fixture->m_tag);
}

// Empties the definition from the inside out but does not free it or take it out of m_bodyDefs;
// the callers do that right after, and the map's reference goes with the entry.
void PhysicsShapeCache::safeDeleteBodyDef(BodyDef* def) {
    for (auto& fixture : def->m_fixtures) fixture->m_polygons.clear();
    def->m_fixtures.clear();
}

/*
 * Writes small plist files into a temporary folder, loads them into the shape cache, and checks
 * the definitions and physics bodies that come out. The helpers build the XML from the inside out:
 * values go into fixture entries, fixtures into a body, and bodies into a whole plist. Because the
 * entries are maps, a test takes a complete default and changes or erases one key before it is
 * turned into text. The cache is one shared object, so the fixture empties it after a test, and a
 * name such as "b" can be used again in the next.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/physics/PhysicsBody.h"
#include "engine/resources/FileUtils.h"
#include "game/physics/PhysicsShapeCache.h"
#include "support/DirectorFixture.h"
#include "support/TempFolder.h"

namespace {

// The keys of a body or fixture dictionary as plist text, one entry each.
using Entries = std::map<std::string, std::string>;

// Values are pasted in as they are, so they must already be XML, for example from real() or str().
// Keys come out in sorted order because Entries is a std::map, not in the order they were written.
std::string dict(const Entries& entries) {
    std::string out = "<dict>";
    for (const auto& [key, value] : entries) out += "<key>" + key + "</key>" + value;
    return out + "</dict>";
}

std::string str(const std::string& text) {
    return "<string>" + text + "</string>";
}

// std::to_string prints six decimals, so 0.1 becomes <real>0.100000</real>.
std::string real(double value) {
    return "<real>" + std::to_string(value) + "</real>";
}

std::string integer(int value) {
    return "<integer>" + std::to_string(value) + "</integer>";
}

// A fixture with one rectangle 40 wide and 20 high. The polygons value is an array of arrays: the
// outer one lists polygons, the inner one the corners of one polygon. One corner is written with a
// space after the comma, so both spellings go through the point parser.
Entries polygonFixture(double density = 0.1) {
    return {{"density", real(density)},
            {"restitution", real(0.5)},
            {"friction", real(0.5)},
            {"tag", integer(4)},
            {"group", integer(0)},
            {"category_mask", integer(2)},
            {"collision_mask", integer(65534)},
            {"contact_test_mask", integer(3)},
            {"fixture_type", str("POLYGON")},
            {"polygons", "<array><array>" + str("{0,0}") + str("{40, 0}") + str("{40,20}") +
                             str("{0,20}") + "</array></array>"}};
}

// Starts from the polygon fixture so that density, masks and tag are the same in both kinds, then
// swaps the polygon list for a circle dictionary.
Entries circleFixture() {
    Entries fixture = polygonFixture();
    fixture.erase("polygons");
    fixture["fixture_type"] = str("CIRCLE");
    fixture["circle"] = dict({{"radius", real(12)}, {"position", str("{6,-4}")}});
    return fixture;
}

// Takes the fixtures as finished text. Several fixtures are passed by joining their dict()
// strings, and they keep that order in the array.
Entries body(const std::string& fixtures) {
    return {{"anchorpoint", str("{0.5,0.5}")},
            {"is_dynamic", "<true/>"},
            {"affected_by_gravity", "<false/>"},
            {"allows_rotation", "<true/>"},
            {"linear_damping", real(0)},
            {"angular_damping", real(0)},
            {"velocity_limit", real(500)},
            {"angular_velocity_limit", real(7)},
            {"fixtures", "<array>" + fixtures + "</array>"}};
}

// The format number goes into the metadata next to the bodies. The default of 1 is the one the
// loader accepts; a test passes another to be refused.
std::string plist(const std::map<std::string, Entries>& bodies, int format = 1) {
    std::string inner;
    for (const auto& [name, entries] : bodies) inner += "<key>" + name + "</key>" + dict(entries);
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>bodies</key><dict>" + inner +
           "</dict><key>metadata</key><dict><key>format</key>" + integer(format) +
           "</dict></dict></plist>";
}

class PhysicsShapeCacheTest : public tftest::DirectorFixture {
  protected:
    // The shapes go before the base fixture tears down, since the cache outlives the test object.
    void TearDown() override {
        cache()->removeAllShapes();
        DirectorFixture::TearDown();
    }
    static PhysicsShapeCache* cache() { return PhysicsShapeCache::getInstance(); }

    tftest::TempFolder m_folder;
};

TEST_F(PhysicsShapeCacheTest, TheRotorFileMakesThreeArmsThatOnlyTheBallCanTouch) {
    ASSERT_TRUE(
        cache()->addShapesWithFile(std::string(TILEFALL_TEST_RES_DIR) + "/rotateShape.plist"));
    // Held in a RefPtr so the body stays alive while its shapes are examined.
    tf::RefPtr<tf::PhysicsBody> rotor = cache()->createBodyWithName("rotateThree");
    ASSERT_TRUE(rotor);
    EXPECT_TRUE(rotor->isDynamic());
    EXPECT_FALSE(rotor->isGravityEnabled());
    ASSERT_EQ(rotor->getShapes().size(), 3u);
    for (const auto& arm : rotor->getShapes()) {
        EXPECT_EQ(arm->getCategoryBitmask(), 2);
        EXPECT_EQ(arm->getContactTestBitmask(), 3);
        EXPECT_EQ(arm->getTag(), 4);
        // Each arm reaches 88 points out from the centre and is 20 wide.
        float reach = 0.f;
        // Finds the corner farthest from the point the coordinates are measured from.
        for (const tf::Vec2& p : arm->getPoints()) reach = std::max(reach, p.length());
        // The far corners lie half the width, 10, to the side of the arm's axis, so they are
        // sqrt(88² + 10²), about 88.57, from the centre and not 88.
        EXPECT_NEAR(reach, std::sqrt(88.f * 88.f + 10.f * 10.f), 0.5f);
        // A rectangle of 88 by 20 has an area of 1760; the tolerance of 1 leaves room for
        // rounding.
        EXPECT_NEAR(arm->getArea(), 88.f * 20.f, 1.f);
    }
}

// The body is complete and only the format number, 2, is wrong, so the refusal can come from
// nothing else.
TEST_F(PhysicsShapeCacheTest, OnlyFormatOneIsRead) {
    const std::string file =
        m_folder.write("f.plist", plist({{"b", body(dict(polygonFixture()))}}, 2));
    EXPECT_FALSE(cache()->addShapesWithFile(file));
    EXPECT_EQ(cache()->getBodyDef("b"), nullptr);
    // A refused file does not count as loaded, so removing it reports false as well.
    EXPECT_FALSE(cache()->removeShapesWithFile(file));
    EXPECT_FALSE(cache()->addShapesWithFile(m_folder.path() + "missing.plist"));
    EXPECT_FALSE(cache()->addShapesWithFile(m_folder.write("empty.plist", "")));
}

TEST_F(PhysicsShapeCacheTest, TheSameFileTwiceKeepsOneDefinitionPerNameTheLaterOne) {
    const std::string file =
        m_folder.write("f.plist", plist({{"b", body(dict(polygonFixture(1)))}}));
    ASSERT_TRUE(cache()->addShapesWithFile(file));
    // Writing under the same name gives the same path with new contents. The density, 1 and then
    // 2, tells which of the two loads the definition came from.
    m_folder.write("f.plist", plist({{"b", body(dict(polygonFixture(2)))}}));
    ASSERT_TRUE(cache()->addShapesWithFile(file));
    BodyDef* def = cache()->getBodyDef("b");
    ASSERT_NE(def, nullptr);
    // One fixture and not two: the second load replaced the definition instead of adding its
    // fixtures to the first.
    ASSERT_EQ(def->m_fixtures.size(), 1u);
    EXPECT_FLOAT_EQ(def->m_fixtures[0]->m_density, 2.f);
}

TEST_F(PhysicsShapeCacheTest, ANameWithAnExtensionFindsTheBodyWithout) {
    ASSERT_TRUE(cache()->addShapesWithFile(
        m_folder.write("f.plist", plist({{"rotateThree", body(dict(polygonFixture()))}}))));
    EXPECT_NE(cache()->getBodyDef("rotateThree.png"), nullptr);
    tf::RefPtr<tf::PhysicsBody> made = cache()->createBodyWithName("rotateThree.plist");
    EXPECT_TRUE(made);
    // The lookup does not cut the name at its first dot: that would leave "rotateThree", which is
    // in the cache, and the call would find it.
    EXPECT_EQ(cache()->createBodyWithName("rotateThree.a.b"), nullptr);
    EXPECT_EQ(cache()->createBodyWithName("rotateFour"), nullptr);
}

// The factor divides lengths: the corner {40,20} becomes {20,10}, the radius 12 becomes 6 and the
// circle's centre {6,-4} becomes {3,-2}.
TEST_F(PhysicsShapeCacheTest, AScaleFactorOfTwoHalvesEveryCoordinateAndRadius) {
    const std::string fixtures = dict(polygonFixture()) + dict(circleFixture());
    ASSERT_TRUE(
        cache()->addShapesWithFile(m_folder.write("f.plist", plist({{"b", body(fixtures)}})), 2.f));
    BodyDef* def = cache()->getBodyDef("b");
    ASSERT_NE(def, nullptr);
    // Fixtures keep the order of the file, so index 0 is the polygon and index 1 the circle, here
    // and in the shapes of the body made below.
    ASSERT_EQ(def->m_fixtures.size(), 2u);
    const auto& polygon = def->m_fixtures[0]->m_polygons.at(0);
    ASSERT_EQ(polygon->m_numVertices, 4);
    EXPECT_EQ(polygon->m_vertices[2], (tf::Vec2{20.f, 10.f}));
    EXPECT_FLOAT_EQ(def->m_fixtures[1]->m_radius, 6.f);
    EXPECT_EQ(def->m_fixtures[1]->m_center, (tf::Vec2{3.f, -2.f}));
    // The anchor is a fraction of the picture, not a coordinate.
    EXPECT_EQ(def->m_anchorPoint, (tf::Vec2{0.5f, 0.5f}));

    tf::RefPtr<tf::PhysicsBody> made = cache()->createBodyWithName("b");
    ASSERT_EQ(made->getShapes().size(), 2u);
    EXPECT_FLOAT_EQ(made->getShapes()[1]->getRadius(), 6.f);
    // The speed limits are not lengths on the picture and come through undivided, 500 and 7.
    EXPECT_FLOAT_EQ(made->getVelocityLimit(), 500.f);
    EXPECT_FLOAT_EQ(made->getAngularVelocityLimit(), 7.f);
}

// A load that returns false can still leave something in the cache: the good polygon before the
// unknown type stays registered under "b". Callers can't take false to mean that nothing changed.
TEST_F(PhysicsShapeCacheTest, AnUnknownFixtureTypeStopsTheLoadAndKeepsWhatCameBefore) {
    Entries chain = polygonFixture();
    chain["fixture_type"] = str("CHAIN");
    ASSERT_FALSE(cache()->addShapesWithFile(
        m_folder.write("f.plist", plist({{"b", body(dict(polygonFixture()) + dict(chain))}}))));
    BodyDef* def = cache()->getBodyDef("b");
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->m_fixtures.size(), 1u);
}

// Each pass starts from a complete body or fixture and erases one key, so a refusal can only be
// due to that key. The key is printed when a file is accepted by mistake.
TEST_F(PhysicsShapeCacheTest, AMissingKeyRejectsTheFile) {
    for (const std::string key :
         {"anchorpoint", "is_dynamic", "allows_rotation", "velocity_limit", "fixtures"}) {
        Entries b = body(dict(polygonFixture()));
        b.erase(key);
        EXPECT_FALSE(cache()->addShapesWithFile(m_folder.write("f.plist", plist({{"b", b}}))))
            << key;
    }
    for (const std::string key :
         {"density", "category_mask", "contact_test_mask", "fixture_type", "polygons"}) {
        Entries fixture = polygonFixture();
        fixture.erase(key);
        EXPECT_FALSE(cache()->addShapesWithFile(
            m_folder.write("f.plist", plist({{"b", body(dict(fixture))}}))))
            << key;
    }
    Entries circle = circleFixture();
    // The circle dictionary is there but has no position, which shows that keys of the nested
    // dictionary are required too.
    circle["circle"] = dict({{"radius", real(3)}});
    EXPECT_FALSE(
        cache()->addShapesWithFile(m_folder.write("f.plist", plist({{"b", body(dict(circle))}}))));
    // The polygon has enough corners, but the second has a letter for a coordinate; that must fail
    // the load and not be read as 0.
    Entries badPoint = polygonFixture();
    badPoint["polygons"] =
        "<array><array>" + str("{0,0}") + str("{4,x}") + str("{0,4}") + "</array></array>";
    EXPECT_FALSE(cache()->addShapesWithFile(
        m_folder.write("f.plist", plist({{"b", body(dict(badPoint))}}))));
}

TEST_F(PhysicsShapeCacheTest, RemovingAFileForgetsOnlyItsBodies) {
    const std::string first =
        m_folder.write("a.plist", plist({{"a", body(dict(polygonFixture()))}}));
    const std::string second =
        m_folder.write("b.plist", plist({{"b", body(dict(polygonFixture()))}}));
    ASSERT_TRUE(cache()->addShapesWithFile(first));
    ASSERT_TRUE(cache()->addShapesWithFile(second));
    // This reference keeps the definition alive after the cache has let go of it, so its contents
    // can still be examined below.
    tf::RefPtr<BodyDef> held = cache()->getBodyDef("a");
    EXPECT_TRUE(cache()->removeShapesWithFile(first));
    EXPECT_EQ(cache()->getBodyDef("a"), nullptr);
    // Removal also empties the definition's fixtures, so code that still holds a BodyDef finds it
    // without shapes afterwards.
    EXPECT_TRUE(held->m_fixtures.empty());
    EXPECT_NE(cache()->getBodyDef("b"), nullptr);
    EXPECT_TRUE(cache()->removeAllShapes());
    EXPECT_EQ(cache()->getBodyDef("b"), nullptr);
}

}  // namespace

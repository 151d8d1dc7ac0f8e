/*
 * Writes small particle effect files, loads systems from them and steps them by hand to check
 * motion, colours, textures and how a system ends. The shared defaults give ten particles that
 * live one second, so a particle's age is 1 minus its remaining time and a new one comes every 0.1
 * s. The motion tests compare positions with closed formulas in that age. The drawing tests sample
 * a pixel inside the 8-point square of a particle and one outside it.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/AutoreleasePool.h"
#include "engine/render/RenderFixture.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleSystem.h"

namespace tf {
namespace {

const Color4B kGreen(0, 255, 0, 255), kBlack = Color4B::BLACK;

// Encodes with the standard base64 alphabet and padding: bits gather in buffer and leave six at a
// time from the top. The byte 0x4D yields 19 (T), its last two bits are filled up with zeros to 16
// (Q), and padding makes it TQ==.
std::string base64(const std::string& bytes) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned buffer = 0;
    int bits = 0;
    // Unsigned, because a negative char would be widened with ones and spoil the bits still
    // waiting in buffer.
    for (unsigned char c : bytes) {
        buffer = (buffer << 8) | c;
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out += digits[(buffer >> bits) & 63];
        }
    }
    if (bits > 0) out += digits[(buffer << (6 - bits)) & 63];
    while (out.size() % 4) out += '=';
    return out;
}

// compressBound gives room for the worst case; compress2 then stores the real length in size, and
// the string is cut to it so that no zero bytes trail.
std::string zlibCompressed(const std::string& bytes) {
    uLongf size = compressBound(bytes.size());
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size,
              reinterpret_cast<const Bytef*>(bytes.data()), bytes.size(), 9);
    out.resize(size);
    return out;
}

class ParticleSystemTest : public test::RenderFixture {
  protected:
    // A particle-designer file: the defaults below, overridden by `entries`.
    std::string writeEffect(const std::string& name,
                            const std::map<std::string, std::string>& entries) {
        std::map<std::string, std::string> values = {
            {"maxParticles", "<integer>10</integer>"},
            {"particleLifespan", "<real>1</real>"},
            {"duration", "<real>-1</real>"},
            {"angle", "<real>90</real>"},
            {"speed", "<real>100</real>"},
            {"startParticleSize", "<real>8</real>"},
            {"finishParticleSize", "<real>8</real>"},
            {"startColorRed", "<real>1</real>"},
            {"startColorGreen", "<real>0</real>"},
            {"startColorBlue", "<real>0</real>"},
            {"startColorAlpha", "<real>1</real>"},
            {"finishColorRed", "<real>0</real>"},
            {"finishColorGreen", "<real>0</real>"},
            {"finishColorBlue", "<real>1</real>"},
            {"finishColorAlpha", "<real>1</real>"},
            {"blendFuncSource", "<integer>770</integer>"},
            {"blendFuncDestination", "<integer>771</integer>"},
        };
        // An entry replaces the default of the same key or adds a new key. Values go into the file
        // as they are, so each must bring its own integer, real or string element.
        for (auto& [key, value] : entries) values[key] = value;
        std::string plist = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>";
        for (auto& [key, value] : values) plist += "<key>" + key + "</key>" + value;
        plist += "</dict></plist>";
        return pictures().writeFile(name, plist);
    }
    std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Calls update directly, without a scheduler. The 1e-4 keeps a rounding error in t from adding
    // a step: 0.15 s is three steps of 0.05 s, 0.55 s eleven.
    static void run(ParticleSystem* system, float seconds, float step = 0.05f) {
        for (float t = 0.f; t < seconds - 1e-4f; t += step) system->update(step);
    }
};

TEST_F(ParticleSystemTest, GravityModeMovesParticlesAndBlendsTheirColoursOverTheirLives) {
    writeEffect("fx/up.plist", {{"gravityy", "<real>-50</real>"}});
    ParticleSystem* system = ParticleSystem::create("fx/up.plist");
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getEmitterMode(), ParticleSystem::Mode::GRAVITY);
    EXPECT_EQ(system->getTotalParticles(), 10);
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 10.f);  // maxParticles / lifespan
    EXPECT_FALSE(system->isBlendAdditive());
    system->setPositionType(ParticleSystem::PositionType::GROUPED);
    run(system, 0.55f);
    const auto particles = system->getParticles();
    // At one per 0.1 s, 0.55 s makes five; one either way is allowed for the moment of the first
    // emission.
    ASSERT_GE(particles.size(), 4u);
    ASSERT_LE(particles.size(), 6u);
    for (const auto& p : particles) {
        const float age = 1.f - p.timeToLive;
        // Straight up at 100 points a second, pulled down at 50 per second squared.
        EXPECT_NEAR(p.position.x, 0.f, 1e-3f);
        // Half of 50 is the 25: at age 0.5 the height is 50 - 6.25 = 43.75. The wide margin leaves
        // room for moving in steps of 0.05 s instead of continuously.
        EXPECT_NEAR(p.position.y, 100.f * age - 25.f * age * age, 3.f) << "age " << age;
        EXPECT_NEAR(p.color.r, 1.f - age, 0.02f);
        EXPECT_NEAR(p.color.b, age, 0.02f);
        EXPECT_EQ(p.size, 8.f);
    }
    // Ten a second for a second of life: it never holds more than maxParticles.
    run(system, 3.f);
    EXPECT_LE(system->getParticleCount(), 10);
    EXPECT_GE(system->getParticleCount(), 9);
}

TEST_F(ParticleSystemTest, RadiusModeCirclesFromTheStartRadiusToTheEndRadius) {
    writeEffect("spiral.plist", {{"emitterType", "<integer>1</integer>"},
                                 {"maxRadius", "<real>40</real>"},
                                 {"minRadius", "<real>0</real>"},
                                 {"rotatePerSecond", "<real>90</real>"},
                                 {"angle", "<real>0</real>"}});
    ParticleSystem* system = ParticleSystem::create("spiral.plist");
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getEmitterMode(), ParticleSystem::Mode::RADIUS);
    system->setPositionType(ParticleSystem::PositionType::GROUPED);
    run(system, 0.55f);
    ASSERT_FALSE(system->getParticles().empty());
    for (const auto& p : system->getParticles()) {
        const float age = 1.f - p.timeToLive;
        const float radius = std::hypot(p.position.x, p.position.y);
        // The lifespan of 1 s makes the radius shrink evenly: 20 at age 0.5, when the angle is 45
        // degrees. No particle is older than about 0.55 s here, so the radius stays well above
        // zero and atan2 has a direction to measure.
        EXPECT_NEAR(radius, 40.f * (1.f - age), 0.5f);
        // Starting at 0 degrees and turning 90 degrees a second, counter-clockwise.
        EXPECT_NEAR(std::atan2(p.position.y, p.position.x), age * 3.14159265f / 2, 0.02f);
    }
}

TEST_F(ParticleSystemTest, FreeParticlesStayWhereTheyWereEmittedAndGroupedOnesFollow) {
    writeEffect("still.plist", {{"speed", "<real>0</real>"}});
    struct Case {
        ParticleSystem::PositionType type;
        Vec2 expected;  // where the particle emitted at (10, 10) is drawn, in the node's space
    };
    // The system moves from x 10 to 30 after the emission, so a particle that stays behind is at
    // 10 - 30 = -20 in the node's space, while a grouped one remains at 0.
    const Case cases[] = {
        {ParticleSystem::PositionType::FREE, {-20, 0}},
        {ParticleSystem::PositionType::RELATIVE, {-20, 0}},
        {ParticleSystem::PositionType::GROUPED, {0, 0}},
    };
    for (const Case& c : cases) {
        RefPtr<Node> parent = Node::create();
        ParticleSystem* system = ParticleSystem::create("still.plist");
        ASSERT_NE(system, nullptr);
        parent->addChild(system);
        system->setPositionType(c.type);
        system->setPosition(10, 10);
        run(system, 0.15f);  // one particle
        ASSERT_EQ(system->getParticleCount(), 1);
        system->setPosition(30, 10);
        const Vec2 drawn = system->getParticles()[0].position;
        EXPECT_NEAR(drawn.x, c.expected.x, 1e-3f) << int(c.type);
        EXPECT_NEAR(drawn.y, c.expected.y, 1e-3f) << int(c.type);
        // Moving the parent carries relative particles along but leaves free ones behind.
        parent->setPosition(0, 5);
        // No update has run since either move; getParticles has to give positions for where the
        // nodes are now. The parent went up 5, so a free particle is 5 lower in the node's space.
        const Vec2 afterParent = system->getParticles()[0].position;
        EXPECT_NEAR(afterParent.y, c.type == ParticleSystem::PositionType::FREE ? -5.f : 0.f, 1e-3f)
            << int(c.type);
    }
}

TEST_F(ParticleSystemTest, TexturesComeFromTheFileBesideThePlistOrEmbeddedInIt) {
    const std::string png = pictures().writeSolidPng("fx/dot.png", 4, 4, kGreen);
    struct Case {
        const char* what;
        std::map<std::string, std::string> entries;
    };
    // The third case has embedded data that yields no picture, so the file named beside it must be
    // used instead.
    const Case cases[] = {
        {"file", {{"textureFileName", "<string>dot.png</string>"}}},
        {"embedded zlib",
         {{"textureImageData", "<string>" + base64(zlibCompressed(readFile(png))) + "</string>"}}},
        {"embedded damaged, file used",
         {{"textureImageData", "<string>bm90IGEgcGljdHVyZQ==</string>"},
          {"textureFileName", "<string>dot.png</string>"}}},
    };
    for (const Case& c : cases) {
        auto entries = c.entries;
        entries["speed"] = "<real>0</real>";
        entries["startColorGreen"] = entries["finishColorGreen"] = "<real>1</real>";
        entries["startColorRed"] = entries["finishColorBlue"] = "<real>1</real>";
        writeEffect("fx/still.plist", entries);
        ParticleSystem* system = ParticleSystem::create("fx/still.plist");
        ASSERT_NE(system, nullptr) << c.what;
        ASSERT_NE(system->getTexture(), nullptr) << c.what;
        system->setPosition(32, 32);
        // Only the green channel survives the green picture under the white-ish colour.
        system->setStartColor(Color4F(1, 1, 1, 1));
        system->setEndColor(Color4F(1, 1, 1, 1));
        run(system, 0.2f);
        drawFrame(system);
        // With speed 0 the particles sit on the emitter, and the 8-point square covers 28 to 36 in
        // x and y; 40 lies outside.
        EXPECT_EQ(pixelAt(32, 32), kGreen) << c.what;
        EXPECT_EQ(pixelAt(32, 40), kBlack) << c.what;
    }
}

TEST_F(ParticleSystemTest, ColoursSetInCodeAndAdditiveBlendingFromTheFile) {
    writeEffect("glow.plist",
                {{"speed", "<real>0</real>"}, {"blendFuncDestination", "<integer>1</integer>"}});
    ParticleSystem* system = ParticleSystem::create("glow.plist");
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(system->isBlendAdditive());
    system->setStartColor(Color4F(0, 0.5f, 0, 1));
    system->setEndColor(Color4F(0, 0.5f, 0, 1));
    system->setPosition(32, 32);
    run(system, 0.15f);  // one particle
    ASSERT_EQ(system->getParticleCount(), 1);
    // A single particle matters here: a second on the same spot would add its green again. Green
    // 0.5 gives 128 of 255, and the red 100 survives only because the colours are added; an opaque
    // particle blended normally would replace it.
    drawFrame(system, Color4B(100, 0, 0, 255));
    // A plain square (no picture) added onto the background.
    EXPECT_TRUE(test::near(pixelAt(32, 32), Color4B(100, 128, 0, 255)));
    EXPECT_EQ(pixelAt(32, 40), Color4B(100, 0, 0, 255));
}

TEST_F(ParticleSystemTest, AFinishedSystemRemovesItselfWhenAsked) {
    writeEffect("burst.plist", {{"duration", "<real>0.2</real>"},
                                {"particleLifespan", "<real>0.3</real>"},
                                {"maxParticles", "<integer>30</integer>"}});
    RefPtr<Node> parent = Node::create();
    ParticleSystem* system = ParticleSystem::create("burst.plist");
    ASSERT_NE(system, nullptr);
    system->setAutoRemoveOnFinish(true);
    parent->addChild(system);
    // Keeps the system alive after its parent drops it, since run goes on calling update and the
    // test then reads isFinished.
    RefPtr<ParticleSystem> watch = system;
    // Emission stops at 0.2 s and the last particles live until about 0.5 s: at 0.25 s the system
    // is inactive but not empty, and at 0.65 s it is finished.
    run(system, 0.25f);
    EXPECT_FALSE(system->isActive());
    EXPECT_GT(system->getParticleCount(), 0);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    run(system, 0.4f);
    EXPECT_TRUE(system->isFinished());
    EXPECT_EQ(parent->getChildrenCount(), 0u);

    // Without the flag it stays, and a reset starts it again.
    ParticleSystem* kept = ParticleSystem::create("burst.plist");
    parent->addChild(kept);
    run(kept, 0.7f);
    EXPECT_TRUE(kept->isFinished());
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    kept->resetSystem();
    run(kept, 0.1f);
    EXPECT_GT(kept->getParticleCount(), 0);
}

TEST_F(ParticleSystemTest, MissingOrForeignFilesMakeNoSystem) {
    // create gives null for a file that is missing, for a property list without particle settings
    // and for a negative particle count.
    EXPECT_EQ(ParticleSystem::create("nowhere.plist"), nullptr);
    pictures().writeFile("sheet.plist",
                         "<plist version=\"1.0\"><dict><key>frames</key><dict/></dict></plist>");
    EXPECT_EQ(ParticleSystem::create("sheet.plist"), nullptr);
    writeEffect("negative.plist", {{"maxParticles", "<integer>-5</integer>"}});
    EXPECT_EQ(ParticleSystem::create("negative.plist"), nullptr);
    // No picture at all: plain squares, still a working system.
    writeEffect("plain.plist", {{"textureFileName", "<string>gone.png</string>"}});
    ParticleSystem* plain = ParticleSystem::create("plain.plist");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getTexture(), nullptr);
}

}  // namespace
}  // namespace tf

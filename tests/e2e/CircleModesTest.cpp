// Plays the circle game and the moon shooting mode through the real program like a player. In
// the circle game a bot watches the runner in the dump and taps when it is inside its circle at
// the contact point with the next one, until a few circles are reached, then lets the runner
// die; in the moon mode it shoots where the moon will be when the rocket gets there, then
// shoots wide. The result screen, the play counter and the stored record must show the game. A
// second test walks the circle game's own screens: home, tutorial, shop (buying a hero) and back
// into a game, and finds the purchase still in the store after a restart.
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "BoardLook.h"
#include "StoreFile.h"
#include "TilefallProgram.h"

namespace {

struct Disc {
    double x = 0;
    double y = 0;
    double r = 0;
};

// The runner and the circles, in the play layer's space.
struct Track {
    Disc hero;
    bool inside = true;
    std::vector<Disc> circles;
};

std::optional<Track> readTrack(const JsonValue& screen) {
    Track track;
    const JsonValue* hero =
        BoardLook::find(screen, [](const JsonValue& n) { return n["type"].asString() == "Hero"; });
    if (!hero || !(*hero)["visible"].asBool()) return std::nullopt;
    track.hero = {(*hero)["x"].asNumber(), (*hero)["y"].asNumber(), 0};
    track.inside = (*hero)["anchorY"].asNumber() < 0.5;
    for (const JsonValue* c : BoardLook::all(screen, "Circle")) {
        if (!(*c)["visible"].asBool()) continue;
        track.circles.push_back(
            {(*c)["x"].asNumber(), (*c)["y"].asNumber(), (*c)["width"].asNumber() / 2});
    }
    return track;
}

double rimGap(const Disc& at, const Disc& circle) {
    return std::hypot(at.x - circle.x, at.y - circle.y) - circle.r;
}

bool same(const Disc& a, const Disc& b) {
    return std::fabs(a.x - b.x) < 0.5 && std::fabs(a.y - b.y) < 0.5;
}

// Hops up the track: remembers the circle the runner is on and taps when, inside, it comes
// within a few points of a higher circle's rim. Outside (a tap that missed), it taps back in.
class CircleBot {
  public:
    // The tap to make on this look, if any.
    bool wantsTap(const JsonValue& screen) {
        std::optional<Track> track = readTrack(screen);
        if (!track) return false;
        if (!m_current) {
            for (const Disc& c : track->circles)
                if (std::fabs(rimGap(track->hero, c)) < 1.0) m_current = c;
            return false;
        }
        if (!track->inside) return true;
        for (const Disc& c : track->circles) {
            if (same(c, *m_current) || c.y <= m_current->y) continue;
            const double gap = rimGap(track->hero, c);
            if (gap >= -0.5 && gap < 12.0) {
                m_current = c;
                ++m_hops;
                return true;
            }
        }
        return false;
    }
    int hops() const { return m_hops; }

  private:
    std::optional<Disc> m_current;
    int m_hops = 0;
};

// Hands every look at the running `scene` to a turn, which answers with the script line to run
// next, until another scene shows.
struct Driver {
    ChildProcess& child;
    std::string scene;
    void loop(const std::function<std::string(const JsonValue&)>& turn) {
        for (int n = 0; n < 20000; ++n) {
            if (!child.writeLine("dump")) return;
            const std::optional<std::string> line = child.readLine();
            if (!line) return;
            const std::optional<JsonValue> screen = JsonValue::parse(*line);
            if (!screen || (*screen)["type"].asString() != scene) return;
            if (!child.writeLine(turn(*screen))) return;
        }
    }
};

// Shoots where the moon will be when the rocket reaches its height, from two looks at it.
class MoonBot {
  public:
    // The x to shoot at on this look, if a rocket may go now.
    std::optional<int> aim(const JsonValue& screen) {
        const JsonValue* moon = BoardLook::withImage(screen, kMoonFace);
        if (!moon)
            moon = BoardLook::find(screen, [](const JsonValue& n) {
                return n["type"].asString() == "Sprite" && n["width"].asNumber() == 120;
            });
        const bool flying = BoardLook::find(
            screen, [](const JsonValue& n) { return n["name"].asString() == "rocket"; });
        if (!moon || flying) {
            m_last.reset();
            return std::nullopt;
        }
        const BoardLook::Position at = BoardLook::position(*moon);
        if (!m_last) {
            m_last = at;
            return std::nullopt;
        }
        const double vx = (at.x - m_last->x) * 60.0;
        const double vy = (at.y - m_last->y) * 60.0;
        m_last.reset();
        // Step both along, bouncing the moon as the game does, until the rocket meets it.
        double x = at.x, y = at.y, dx = vx, dy = vy;
        for (double t = 0; t < 2.0; t += 1.0 / 60.0) {
            const double rocket = 160.0 + 340.0 * t;
            if (std::fabs(rocket - y) < 30.0) return static_cast<int>(x);
            x += dx / 60.0;
            y += dy / 60.0;
            if (x < 60.0 || x > 420.0) dx = -dx;
            if (y < 220.0 || y > 740.0) dy = -dy;
        }
        return std::nullopt;
    }

  private:
    static constexpr const char* kMoonFace = "defaultMoon.png";
    std::optional<BoardLook::Position> m_last;
};

// The circle game's runner hops `wanted` circles, then is left to die.
int playCircle(Driver& drive, int wanted) {
    CircleBot bot;
    bool shot = false;
    drive.loop([&](const JsonValue& screen) {
        if (bot.hops() < wanted && bot.wantsTap(screen)) return std::string("tap 240 400");
        // Set TILEFALL_SHOT_DIR to look at the track once the bot is done hopping.
        const char* shots = std::getenv("TILEFALL_SHOT_DIR");
        if (shots && !shot && bot.hops() == wanted) {
            shot = true;
            return std::string("shot ") + shots + "/circle-track.png";
        }
        return std::string("wait 1");
    });
    return bot.hops();
}

// Shoots until `wanted` points are scored, then wide of the moon.
int playMoon(Driver& drive, int wanted) {
    MoonBot bot;
    int score = 0;
    drive.loop([&](const JsonValue& screen) {
        for (const JsonValue* label : BoardLook::all(screen, "Label"))
            if ((*label)["name"].asString() == "score")
                score = std::atoi((*label)["text"].asString().c_str());
        const std::optional<int> x = bot.aim(screen);
        if (!x) return std::string("wait 1");
        const int shot = score < wanted ? *x : (*x < 240 ? 460 : 20);
        return "tap " + std::to_string(shot) + " 300";
    });
    return score;
}

struct ModeCase {
    const char* start;
    const char* scene;
    int mode;
    const char* recordKey;
    // Plays to at least the given score, then loses; the score reached.
    int (*play)(Driver&, int);
    int wanted;
};

const ModeCase kCases[] = {
    {"28", "GameScene", 28, "Orbits_", playCircle, 4},
    {"17", "CShootMoon", 17, "dayueliang", playMoon, 10},
};

class CircleModes : public TilefallProgram, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(CircleModes, ABotScoresAFewPointsThenLosesAndTheScoreIsTheRecord) {
    const ModeCase& mode = GetParam();
    ChildProcess child = drive({"--start", mode.start});
    ASSERT_TRUE(startedOn(child, mode.scene));
    Driver driver{child, mode.scene};
    const int score = mode.play(driver, mode.wanted);
    std::optional<JsonValue> result = settledResult(child, 2000);
    ASSERT_TRUE(result) << stderrText();
    quit(child);
    EXPECT_GE(score, mode.wanted);
    EXPECT_TRUE(BoardLook::withImage(*result, modeTitle(mode.mode), BoardLook::Shown::WithParents));
    const StoreFile store(dataDir());
    const std::optional<double> best = store.number(std::string(mode.recordKey) + "_new_record");
    ASSERT_TRUE(best);
    EXPECT_GE(*best, mode.wanted);
    EXPECT_TRUE(BoardLook::withText(*result, std::to_string(static_cast<int>(*best)), "Label"));
    EXPECT_EQ(store.number(playCounter(mode.mode)), 1);
}

INSTANTIATE_TEST_SUITE_P(EveryMode, CircleModes, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ModeCase>& info) {
                             return std::string(info.param.scene);
                         });

class CircleShell : public TilefallProgram {
  protected:
    static const JsonValue* named(const JsonValue& screen, const std::string& name) {
        return BoardLook::find(screen, [&](const JsonValue& n) {
            return n["name"].asString() == name && n["visible"].asBool();
        });
    }
    // Taps the node called `name` once the running scene is `scene` and shows it.
    static bool tapNamed(ChildProcess& child, const std::string& scene, const std::string& name) {
        std::optional<JsonValue> screen = waitUntil(
            child,
            [&](const JsonValue& s) {
                return s["type"].asString() == scene && named(s, name) && !named(s, "fade");
            },
            600);
        if (!screen) {
            ADD_FAILURE() << "no " << name << " on " << scene;
            return false;
        }
        return tapOn(child, named(*screen, name), 2);
    }
};

TEST_F(CircleShell, HomeTutorialShopBuyAndPlayAndThePurchaseSurvivesARestart) {
    {
        ChildProcess child = drive({"--start", "28"});
        ASSERT_TRUE(startedOn(child, "GameScene"));
        ASSERT_TRUE(tapNamed(child, "GameScene", "pauseButton"));
        ASSERT_TRUE(tapNamed(child, "GameScene", "home"));
        ASSERT_TRUE(tapNamed(child, "HomeScene", "tutorial"));
        std::optional<JsonValue> tutorial = waitUntil(
            child,
            [](const JsonValue& s) {
                return s["type"].asString() == "GameScene" && named(s, "tip");
            },
            600);
        ASSERT_TRUE(tutorial) << "the tutorial shows its first tip";
        EXPECT_TRUE(findByType(*tutorial, "TipLayer"));
        ASSERT_TRUE(tapNamed(child, "GameScene", "backButton"));
        ASSERT_TRUE(tapNamed(child, "HomeScene", "shop"));
        ASSERT_TRUE(tapNamed(child, "BuyScene", "usedMark"));
        // One card down: the first kind on sale, 500 stars.
        for (const char* line : {"down 240 400", "move 240 340", "move 240 280", "move 240 250",
                                 "up 240 250", "wait 30"})
            child.writeLine(line);
        std::optional<JsonValue> shop = look(child);
        ASSERT_TRUE(shop);
        const JsonValue* price = named(*shop, "coinLabel");
        ASSERT_TRUE(price);
        EXPECT_EQ((*price)["text"].asString(), "500");
        ASSERT_TRUE(tapNamed(child, "BuyScene", "buyButton"));
        ASSERT_TRUE(tapNamed(child, "BuyScene", "usedMark")) << "the bought hero is in use";
        ASSERT_TRUE(tapNamed(child, "BuyScene", "backButton"));
        ASSERT_TRUE(tapNamed(child, "HomeScene", "start"));
        std::optional<JsonValue> game = waitUntil(
            child,
            [](const JsonValue& s) {
                return s["type"].asString() == "GameScene" && findByType(s, "ItemLayer");
            },
            600);
        ASSERT_TRUE(game) << "start plays a real game";
        EXPECT_TRUE(BoardLook::withImage(*game, "goumai_2_4.png")) << "with the bought hero";
        quit(child);
    }
    const StoreFile store(dataDir());
    EXPECT_EQ(store.number("_maxStarNum"), 0);
    EXPECT_EQ(store.number("heroType_1"), 1);
    EXPECT_EQ(store.number("selHeroKind"), 1);

    ChildProcess again = drive({"--start", "28"});
    ASSERT_TRUE(startedOn(again, "GameScene"));
    std::optional<JsonValue> screen = look(again);
    ASSERT_TRUE(screen);
    EXPECT_TRUE(BoardLook::withImage(*screen, "goumai_2_4.png")) << "the choice is kept";
    EXPECT_TRUE(BoardLook::withText(*screen, "0", "Label")) << "the balance is kept";
    quit(again);
}

}  // namespace

// Plays the circle game through the real program like a player: a bot that watches the runner
// in the dump and taps when it is inside its circle at the contact point with the next one,
// until a few circles are reached, then lets the runner die; the result screen, the play
// counter and the stored record must show that game. A second test walks the circle game's own
// screens: home, tutorial, shop (buying a hero) and back into a game, and finds the purchase
// still in the store after a restart.
#include <cmath>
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

struct CircleCase {
    const char* start;
    const char* scene;
    int mode;
    const char* recordKey;
};

const CircleCase kCases[] = {
    {"28", "GameScene", 28, "Orbits_"},
};

class CircleModes : public TilefallProgram, public ::testing::WithParamInterface<CircleCase> {};

TEST_P(CircleModes, ABotHopsAFewCirclesThenTheRunnerDiesAndTheCountIsTheRecord) {
    const CircleCase& mode = GetParam();
    ChildProcess child = drive({"--start", mode.start});
    ASSERT_TRUE(startedOn(child, mode.scene));
    constexpr int kHops = 4;
    CircleBot bot;
    playWhile(child, mode.scene, 20000, [&](const JsonValue& screen) {
        if (bot.hops() < kHops && bot.wantsTap(screen)) {
            child.writeLine("tap 240 400");
            if (bot.hops() == kHops) keepShot(child, "circle-bot.png");
        } else {
            child.writeLine("wait 1");
        }
        return true;
    });
    std::optional<JsonValue> result = settledResult(child, 2000);
    ASSERT_TRUE(result) << stderrText();
    quit(child);
    EXPECT_GE(bot.hops(), kHops);
    EXPECT_TRUE(BoardLook::withImage(*result, modeTitle(mode.mode), BoardLook::Shown::WithParents));
    const StoreFile store(dataDir());
    const std::optional<double> best = store.number(std::string(mode.recordKey) + "_new_record");
    ASSERT_TRUE(best);
    EXPECT_GE(*best, kHops) << "every circle reached counts";
    EXPECT_TRUE(BoardLook::withText(*result, std::to_string(static_cast<int>(*best)), "Label"));
    EXPECT_EQ(store.number(playCounter(mode.mode)), 1);
}

INSTANTIATE_TEST_SUITE_P(EveryMode, CircleModes, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CircleCase>& info) {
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

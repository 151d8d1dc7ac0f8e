/*
 * Checks how command line arguments become Options, and where the game keeps its data by default.
 * The parsing tests go through a small helper that hides the error text unless a test asks for it.
 * They cover the defaults, a full set of valid options, the start mode, help, and a table of
 * arguments that must fail with a one-line message. The data folder tests change environment
 * variables, so they run in a fixture that puts the old values back.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/Options.h"

namespace tf::app {
namespace {

// Options::parse needs a string for its error; this supplies one and copies it to `errorOut` when
// given. The arguments are passed without a program name.
std::optional<Options> parse(const std::vector<std::string>& args,
                             std::string* errorOut = nullptr) {
    std::string error;
    std::optional<Options> options = Options::parse(args, error);
    if (errorOut) *errorOut = error;
    return options;
}

TEST(Options, NoArgumentsMeansAWindowWithDefaults) {
    auto options = parse({});
    ASSERT_TRUE(options);
    EXPECT_FALSE(options->headless);
    EXPECT_FALSE(options->ads);
    // For the optional fields these checks ask whether a value is present, not whether it is zero:
    // an option that was not given stays empty.
    EXPECT_FALSE(options->seed);
    EXPECT_FALSE(options->fixedDt);
    EXPECT_FALSE(options->frames);
    EXPECT_FALSE(options->window);
    EXPECT_TRUE(options->script.empty());
    EXPECT_TRUE(options->dataDir.empty());
}

TEST(Options, EveryOptionWithItsValue) {
    // The seed is the largest unsigned 64-bit number, 2^64 - 1, which a signed or floating-point
    // parse would not keep. "--assets=res2" covers the form with an equals sign among options
    // whose value is the next argument, and the "-" after --script must be taken as a value, not
    // as an option.
    auto options = parse({"--headless",
                          "--ads",
                          "--seed",
                          "18446744073709551615",
                          "--fixed-dt",
                          "0.016667",
                          "--script",
                          "-",
                          "--frames",
                          "30",
                          "--data-dir",
                          "some dir",
                          "--assets=res2",
                          "--lang",
                          "es_ES.UTF-8",
                          "--window",
                          "240x400",
                          "--start",
                          "classic:25",
                          "--import-song",
                          "my song.mid",
                          "--name",
                          "Über/all",
                          "--track",
                          "2"});
    ASSERT_TRUE(options);
    EXPECT_TRUE(options->headless);
    EXPECT_TRUE(options->ads);
    EXPECT_EQ(*options->seed, 18446744073709551615u);
    EXPECT_FLOAT_EQ(*options->fixedDt, 0.016667f);
    EXPECT_EQ(options->script, "-");
    EXPECT_EQ(*options->frames, 30u);
    EXPECT_EQ(options->dataDir, "some dir");
    EXPECT_EQ(options->assets, "res2");
    EXPECT_EQ(options->lang, "es_ES.UTF-8");
    ASSERT_TRUE(options->window);
    EXPECT_EQ(options->window->width, 240);
    EXPECT_EQ(options->window->height, 400);
    ASSERT_TRUE(options->start);
    EXPECT_EQ(options->start->mode, "classic");
    EXPECT_EQ(options->start->sub, "25");
    // The title is checked by the import, which says what is wrong with it.
    EXPECT_EQ(options->importSong, "my song.mid");
    EXPECT_EQ(options->songName, "Über/all");
    EXPECT_EQ(options->songTrack, 2);
}

TEST(Options, StartTakesAModeWithOrWithoutItsSubMode) {
    auto plain = parse({"--start", "4"});
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->start->mode, "4");
    // Without a colon the sub-mode is an empty string, not an error.
    EXPECT_EQ(plain->start->sub, "");
    // Only the first colon separates: the rest is the sub-mode's own text.
    auto timed = parse({"--start=4:15\":x"});
    ASSERT_TRUE(timed);
    EXPECT_EQ(timed->start->mode, "4");
    EXPECT_EQ(timed->start->sub, "15\":x");
}

TEST(Options, HelpAsked) {
    // Asking for help is a successful parse that sets a flag, so no error is involved.
    for (const char* flag : {"--help", "-h"}) {
        auto options = parse({flag});
        ASSERT_TRUE(options) << flag;
        EXPECT_TRUE(options->help);
    }
}

TEST(Options, BadArgumentsAreOneLineNamingTheOption) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    };
    // Each row holds arguments that must be refused and a part of the message they must give. Seed
    // -1 must not wrap round to a huge number, and 99999999999999999999 is past 2^64 - 1. "nan"
    // needs care because comparisons with it are false, so a plain "less than or equal to 0" test
    // would let it through. In "--headless --frames" the fault lies with the second option, and
    // the message must name that one.
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"stray"}, "stray"},
        {{"--seed"}, "--seed needs a value"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "12abc"}, "12abc"},
        {{"--seed", "99999999999999999999"}, "--seed"},
        {{"--fixed-dt", "0"}, "--fixed-dt"},
        {{"--fixed-dt", "-0.1"}, "--fixed-dt"},
        {{"--fixed-dt", "nan"}, "--fixed-dt"},
        {{"--fixed-dt", "inf"}, "--fixed-dt"},
        {{"--fixed-dt", "1e8"}, "at most 1"},
        {{"--fixed-dt", "1.01"}, "at most 1"},
        {{"--frames", "0"}, "--frames"},
        {{"--frames", "1.5"}, "--frames"},
        {{"--window", "480"}, "--window"},
        {{"--window", "0x800"}, "--window"},
        {{"--window", "480x"}, "--window"},
        {{"--window", "480x800x2"}, "--window"},
        {{"--window", "100000x800"}, "--window"},
        {{"--lang", "klingon"}, "klingon"},
        {{"--script", ""}, "--script"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--ads=1"}, "--ads takes no value"},
        {{"--headless", "--frames"}, "--frames needs a value"},
        {{"--start"}, "--start needs a value"},
        {{"--start", ""}, "--start"},
        {{"--start", ":25"}, "--start"},
        {{"--start", "classic:"}, "--start"},
        {{"--start", "two words"}, "two words"},
        {{"--import-song"}, "--import-song needs a value"},
        {{"--import-song", "a.mid", "--track", "0"}, "--track"},
        {{"--import-song", "a.mid", "--track", "first"}, "first"},
        {{"--import-song", "a.mid", "--name", ""}, "--name"},
        {{"--name", "Title"}, "--name and --track go with --import-song"},
        {{"--track", "2"}, "--name and --track go with --import-song"},
    };
    for (const Case& c : cases) {
        std::string error;
        // An empty optional is the sign of failure; the message travels separately in `error`.
        EXPECT_FALSE(parse(c.args, &error)) << c.args[0];
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        // The message must stay on one line even though it may quote the argument.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(Options, UsageListsEveryOption) {
    std::string usage = Options::usage();
    // The list is kept by hand, so a new option is covered only once it is added here.
    for (const char* option :
         {"--headless", "--seed", "--fixed-dt", "--script", "--frames", "--data-dir", "--assets",
          "--lang", "--window", "--ads", "--start", "--import-song", "--name", "--track", "--help"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

// Saves XDG_DATA_HOME and HOME before a test and restores them after it. The environment belongs
// to the whole process, so a changed value would otherwise leak into the tests that run later.
class DataDirTest : public ::testing::Test {
  protected:
    void SetUp() override {
        save("XDG_DATA_HOME", m_xdg);
        save("HOME", m_home);
    }
    void TearDown() override {
        restore("XDG_DATA_HOME", m_xdg);
        restore("HOME", m_home);
    }

  private:
    static void save(const char* name, std::optional<std::string>& slot) {
        // The value is copied, because the pointer from getenv may no longer be good after the
        // variable is changed. A variable that is not set leaves the slot empty.
        if (const char* value = std::getenv(name)) slot = value;
    }
    static void restore(const char* name, const std::optional<std::string>& slot) {
        if (slot) {
            setenv(name, slot->c_str(), 1);
        } else {
            // A variable that did not exist before the test is removed again; setting it to ""
            // would not be the same state.
            unsetenv(name);
        }
    }
    // Empty when the variable was not set, which differs from holding an empty string.
    std::optional<std::string> m_xdg, m_home;
};

TEST_F(DataDirTest, FollowsXdgDataHomeThenHome) {
    setenv("HOME", "/home/player", 1);
    setenv("XDG_DATA_HOME", "/data/xdg", 1);
    EXPECT_EQ(Options::defaultDataDir(), "/data/xdg/tilefall");
    // A relative XDG_DATA_HOME is to be ignored.
    setenv("XDG_DATA_HOME", "relative", 1);
    EXPECT_EQ(Options::defaultDataDir(), "/home/player/.local/share/tilefall");
    unsetenv("XDG_DATA_HOME");
    // With the variable gone the answer is the same as for the relative path: the folder below
    // HOME.
    EXPECT_EQ(Options::defaultDataDir(), "/home/player/.local/share/tilefall");
}

}  // namespace
}  // namespace tf::app

/*
 * Checks how the application picks a language, tracks background and foreground, registers its
 * live instance and supplies a time seed. Language tests go from parsing a single name, through
 * the environment variables, to an override that beats them. The environment, the instance and the
 * pinned seed are shared by the whole process, so tests that change them must put them back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "engine/platform/Application.h"

namespace tf {
namespace {

// Counts the callbacks, so a repeated notification shows up as a number above 1.
class RecordingApplication : public Application {
  public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { ++background; }
    void applicationWillEnterForeground() override { ++foreground; }

    int background = 0;
    int foreground = 0;
};

// Sets locale variables for one test and puts the old values back.
class LocaleEnvironment : public ::testing::Test {
  protected:
    // Strongest first: a variable with a value hides those after it.
    static constexpr const char* kVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};

    void SetUp() override {
        for (const char* name : kVariables) {
            // The value is copied before unsetenv, which may invalidate the pointer getenv
            // returned.
            if (const char* value = std::getenv(name)) m_saved[name] = value;
            unsetenv(name);
        }
    }
    void TearDown() override {
        for (const char* name : kVariables) {
            auto found = m_saved.find(name);
            if (found != m_saved.end()) {
                setenv(name, found->second.c_str(), 1);
            } else {
                // A variable that was absent is removed again, not set to an empty value.
                unsetenv(name);
            }
        }
    }

  private:
    // Holds only the variables that were set; a missing key means the variable did not exist.
    std::map<std::string, std::string> m_saved;
};

// Territory, encoding and modifier after the language are ignored, and both names and two-letter
// codes work. "esperanto" guards against matching by prefix, since it begins with the code "es".
// An unknown name gives no value, which leaves the choice of a default to the caller.
TEST(Application, ParsesLanguageNamesCodesAndLocales) {
    struct Case {
        const char* name;
        std::optional<LanguageType> language;
    };
    const Case cases[] = {
        {"es_ES.UTF-8", LanguageType::SPANISH},
        {"es", LanguageType::SPANISH},
        {"Spanish", LanguageType::SPANISH},
        {"es-MX", LanguageType::SPANISH},
        {"en_GB.UTF-8", LanguageType::ENGLISH},
        {"english", LanguageType::ENGLISH},
        {"C", LanguageType::ENGLISH},
        {"POSIX", LanguageType::ENGLISH},
        {"C.UTF-8", LanguageType::ENGLISH},
        {"zh_CN.GB2312", LanguageType::CHINESE},
        {"pt_BR", LanguageType::PORTUGUESE},
        {"de_DE@euro", LanguageType::GERMAN},
        {"klingon", std::nullopt},
        {"", std::nullopt},
        {"esperanto", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(Application::parseLanguage(c.name), c.language) << c.name;
}

TEST_F(LocaleEnvironment, FirstSetVariableWinsAndUnknownMeansEnglish) {
    EXPECT_EQ(Application::languageFromEnvironment(), LanguageType::ENGLISH);
    setenv("LANG", "es_ES.UTF-8", 1);
    EXPECT_EQ(Application::languageFromEnvironment(), LanguageType::SPANISH);
    setenv("LC_MESSAGES", "fr_FR.UTF-8", 1);
    EXPECT_EQ(Application::languageFromEnvironment(), LanguageType::FRENCH);
    setenv("LC_ALL", "", 1);  // empty counts as unset
    EXPECT_EQ(Application::languageFromEnvironment(), LanguageType::FRENCH);
    // An unknown language in the strongest variable ends the search with English; it does not fall
    // through to the French of LC_MESSAGES.
    setenv("LC_ALL", "xx_YY", 1);
    EXPECT_EQ(Application::languageFromEnvironment(), LanguageType::ENGLISH);
}

TEST_F(LocaleEnvironment, OverrideWinsUntilCleared) {
    // The environment says English, so a Spanish result can only come from the override. A refused
    // name returns false and leaves the earlier override in force.
    setenv("LANG", "en_US.UTF-8", 1);
    RecordingApplication app;
    EXPECT_TRUE(app.setLanguageOverride("es"));
    EXPECT_EQ(app.getCurrentLanguage(), LanguageType::SPANISH);
    EXPECT_FALSE(app.setLanguageOverride("klingon"));
    EXPECT_EQ(app.getCurrentLanguage(), LanguageType::SPANISH);
    EXPECT_TRUE(app.setLanguageOverride(""));
    EXPECT_EQ(app.getCurrentLanguage(), LanguageType::ENGLISH);
}

// Only a change of state is passed on: two background calls and three foreground calls give one
// callback each.
TEST(Application, BackgroundAndForegroundReachTheGameOncePerChange) {
    RecordingApplication app;
    app.enterForeground();  // already in front: nothing
    app.enterBackground();
    app.enterBackground();  // minimised, then hidden
    EXPECT_TRUE(app.isInBackground());
    app.enterForeground();
    app.enterForeground();
    EXPECT_EQ(app.background, 1);
    EXPECT_EQ(app.foreground, 1);
    EXPECT_FALSE(app.isInBackground());
}

TEST(Application, InstanceIsTheLiveObject) {
    {
        // Construction alone registers the object and destruction clears the pointer, hence the
        // inner block.
        RecordingApplication app;
        EXPECT_EQ(Application::getInstance(), &app);
    }
    EXPECT_EQ(Application::getInstance(), nullptr);
}

TEST(Application, PinnedSeedStandsForTheTime) {
    Application::pinTimeSeed(1234);
    EXPECT_EQ(Application::getTimeSeed(), 1234u);
    // The pin belongs to the class, not to an object, and would otherwise last into later tests.
    Application::pinTimeSeed(std::nullopt);
    EXPECT_NE(Application::getTimeSeed(), 1234u);
}

}  // namespace
}  // namespace tf

/*
 * Checks what SystemOpener::open hands to xdg-open by putting a script of that name first on the
 * PATH. SetUp writes the script; a test then sets the display variables, calls open and reads the
 * script's output file through arguments(). The environment belongs to the whole process, so
 * changes to it are scoped and undone in reverse order.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "app/host/SystemOpener.h"
#include "support/TempFolder.h"

namespace tf::app {
namespace {

// Sets an environment variable for the life of the object, then puts back what was there.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        // The old value is copied before setenv runs, as the pointer from getenv may not outlive
        // that call; a null value unsets the variable.
        if (const char* old = std::getenv(name)) m_old = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { m_old ? setenv(m_name, m_old->c_str(), 1) : unsetenv(m_name); }

  private:
    const char* m_name;
    std::optional<std::string> m_old;
};

// Puts a stand-in xdg-open first on the PATH; it writes each argument it gets on a line.
class SystemOpenerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The script renames its finished file to args, so a reader that sees args finds the whole
        // text, not half of it.
        const std::string script =
            folder.write("bin/xdg-open", "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > " +
                                             folder.path() + "args.tmp\nmv " + folder.path() +
                                             "args.tmp " + folder.path() + "args\n");
        chmod(script.c_str(), 0755);
        const char* path = std::getenv("PATH");
        m_path.emplace("PATH", (folder.path() + "bin:" + (path ? path : "/usr/bin:/bin")).c_str());
    }

    // What the stand-in was given, once it has run (it runs on its own).
    std::optional<std::string> arguments() const {
        // 500 tries of 10 ms wait about five seconds; nullopt then equals no expected text, so the
        // test fails instead of hanging.
        for (int i = 0; i < 500; ++i) {
            if (std::filesystem::exists(folder.path() + "args")) {
                std::ifstream in(folder.path() + "args");
                std::stringstream text;
                text << in.rdbuf();
                return text.str();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return std::nullopt;
    }

    tftest::TempFolder folder;
    // Declared after folder, so it is destroyed first and PATH is back before the folder object
    // goes.
    std::optional<ScopedEnv> m_path;
};

TEST_F(SystemOpenerTest, TheTargetReachesTheHandlerAsOneUntouchedArgument) {
    ScopedEnv display("DISPLAY", ":42");
    const std::string target = "https://a.example/x y;touch $HOME/pwned `id`";
    ASSERT_TRUE(SystemOpener::open(target));
    EXPECT_EQ(arguments(), target + "\n");
}

TEST_F(SystemOpenerTest, NothingStartsWithoutADisplayOrForATargetReadAsAnOption) {
    struct Case {
        const char* display;
        const char* wayland;
        const char* target;
    };
    // Null is unset and "" is set but empty; both must count as no display. The last two rows have
    // a display, so there the target itself must be refused.
    const Case cases[] = {
        {nullptr, nullptr, "https://a.example/"},
        {"", "", "https://a.example/"},
        {":1", nullptr, "--help"},
        {nullptr, "wayland-0", ""},
    };
    for (const Case& c : cases) {
        ScopedEnv display("DISPLAY", c.display);
        ScopedEnv wayland("WAYLAND_DISPLAY", c.wayland);
        EXPECT_FALSE(SystemOpener::open(c.target)) << c.target;
    }
    // Time for a handler started by mistake to write args; without it the check could pass too
    // early.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "args"));

    ScopedEnv wayland("WAYLAND_DISPLAY", "wayland-0");
    EXPECT_TRUE(SystemOpener::open("mailto:someone@a.example"));
    EXPECT_EQ(arguments(), "mailto:someone@a.example\n");
}

TEST_F(SystemOpenerTest, WithoutXdgOpenNothingOpens) {
    ScopedEnv display("DISPLAY", ":42");
    ScopedEnv path("PATH", (folder.path() + "nothing").c_str());
    EXPECT_FALSE(SystemOpener::open("https://a.example/"));
}

}  // namespace
}  // namespace tf::app

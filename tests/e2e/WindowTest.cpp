// The program a person runs: tilefall with its window (no --headless) on a virtual X display,
// clicked through with xdotool like a mouse — menu, catalogue, classic 25 — and played to the
// end by clicking the black tiles its dumps show. Standard input only paces the frames and
// asks for the dumps; every touch comes from the X server.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "BoardLook.h"
#include "StoreFile.h"
#include "TilefallProgram.h"

namespace {

std::string commandOutput(const std::string& command) {
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char chunk[256];
        while (size_t n = std::fread(chunk, 1, sizeof chunk, pipe)) output.append(chunk, n);
        pclose(pipe);
    }
    return output;
}

// Where `program` is on the PATH; empty when it is not installed.
std::string onPath(const char* program) {
    std::string path = commandOutput(std::string("command -v ") + program);
    while (!path.empty() && (path.back() == '\n' || path.back() == ' ')) path.pop_back();
    return path;
}

class Window : public TilefallProgram {
  protected:
    // The display's number, or -1 when Xvfb did not come up.
    int startDisplay(const std::string& xvfb) {
        m_xvfb = std::make_unique<ChildProcess>(
            std::vector<std::string>{xvfb, "-displayfd", "1", "-screen", "0", "640x900x24",
                                     "-nolisten", "tcp"},
            std::map<std::string, std::optional<std::string>>{}, dir.path() + "xvfb.txt");
        const std::optional<std::string> number = m_xvfb->readLine(20000);
        return number && !number->empty() ? std::atoi(number->c_str()) : -1;
    }
    ~Window() override {
        if (m_xvfb) m_xvfb->killNow();
    }

    // The game's environment for a window on `display`, with SDL's silent audio driver
    // standing in for a sound card.
    static std::map<std::string, std::optional<std::string>> windowEnvironment(
        const std::string& display) {
        std::map<std::string, std::optional<std::string>> environment = {
            {"DISPLAY", display}, {"SDL_VIDEODRIVER", "x11"}, {"SDL_AUDIODRIVER", "dummy"}};
#ifdef __SANITIZE_ADDRESS__
        // The window's system libraries (the X server's GL driver swrast_dri, D-Bus) keep
        // allocations to the end and the sanitizer files their frames under our program's
        // name, so no library suppression can name them. Window runs check memory errors
        // only; the headless runs check leaks.
        environment["ASAN_OPTIONS"] = "detect_leaks=0:abort_on_error=1";
#endif
        return environment;
    }

    std::string xdotool(const std::string& arguments) const {
        return commandOutput("DISPLAY=" + m_display + " xdotool " + arguments + " 2>&1");
    }
    // Finds the game's window and how design points map onto its pixels.
    bool findWindow() {
        // The class is the program's name, whatever title the window carries.
        std::istringstream ids(commandOutput("DISPLAY=" + m_display +
                                             " timeout 20 xdotool search --sync --onlyvisible "
                                             "--classname '^tilefall$' 2>/dev/null"));
        ids >> m_window;
        if (m_window.empty()) return false;
        std::istringstream geometry(xdotool("getwindowgeometry " + m_window));
        for (std::string word; geometry >> word;) {
            int width = 0, height = 0;
            if (std::sscanf(word.c_str(), "%dx%d", &width, &height) == 2 && width > 0) {
                m_scale = width / 480.0;  // fixed-width design: 480 points across
                m_heightPixels = height;
                return true;
            }
        }
        return false;
    }
    // A mouse click on a design point (origin at the bottom left, like the dump's boxes).
    void click(const BoardLook::Point& at) const {
        const int x = int(at.x * m_scale);
        const int y = int(m_heightPixels - at.y * m_scale);
        xdotool("mousemove --window " + m_window + " " + std::to_string(x) + " " +
                std::to_string(y) + " click 1");
    }

    // The size of a PNG the program saved, from its header; 0 x 0 when there is none.
    static std::pair<int, int> pngSize(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        unsigned char header[24] = {};
        if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return {0, 0};
        const auto word = [&](int at) {
            return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) |
                   header[at + 3];
        };
        return {word(16), word(20)};
    }
    // The window's size in pixels as the X server has it.
    std::pair<int, int> windowSize() const {
        std::istringstream geometry(xdotool("getwindowgeometry " + m_window));
        for (std::string word; geometry >> word;) {
            int width = 0, height = 0;
            if (std::sscanf(word.c_str(), "%dx%d", &width, &height) == 2) return {width, height};
        }
        return {0, 0};
    }

    std::string m_display;
    std::string m_window;
    double m_scale = 1.0;
    int m_heightPixels = 0;
    std::unique_ptr<ChildProcess> m_xvfb;
};

const JsonValue* tagged(const JsonValue& node, const std::string& type, int tag) {
    for (const JsonValue* found : BoardLook::all(node, type)) {
        if ((*found)["tag"].asNumber() == tag) return found;
    }
    return nullptr;
}

TEST_F(Window, AMouseOnTheRealWindowPlaysClassic25ToItsRecord) {
    const std::string xvfb = onPath("Xvfb");
    ASSERT_FALSE(xvfb.empty() || onPath("xdotool").empty())
        << "Xvfb or xdotool is not installed (make packages installs both)";
    const int display = startDisplay(xvfb);
    ASSERT_GE(display, 0) << "Xvfb did not start";
    m_display = ":" + std::to_string(display);

    std::vector<std::string> args = headless({"--window", "480x800", "--script", "-"});
    args.erase(std::find(args.begin(), args.end(), "--headless"));
    ChildProcess game(args, windowEnvironment(m_display), stderrFile());
    std::optional<JsonValue> screen = waitForScene(game, "CMainMenu");
    ASSERT_TRUE(screen) << stderrText();
    ASSERT_TRUE(findWindow()) << "no Tilefall window on " << m_display;
    const auto frames = [&](int count) { game.writeLine("wait " + std::to_string(count)); };

    // The start button is the highest button of the menu.
    const JsonValue* start = nullptr;
    for (const JsonValue* button : BoardLook::all(*screen, "zokUIButton")) {
        if (!start || BoardLook::centre(*button).y > BoardLook::centre(*start).y) start = button;
    }
    ASSERT_TRUE(start);
    click(BoardLook::centre(*start));
    screen = waitForScene(game, "CModeSel_New", 120);
    ASSERT_TRUE(screen) << "the click on start opens the catalogue\n" << stderrText();
    frames(30);
    screen = look(game);
    ASSERT_TRUE(screen);
    const JsonValue* classic = tagged(*screen, "zokUISpriteEx", 0);
    ASSERT_TRUE(classic);
    click(BoardLook::centre(*classic));
    frames(20);
    screen = look(game);
    ASSERT_TRUE(screen);
    const JsonValue* popUp = findByType(*screen, "CPopMenu");
    ASSERT_TRUE(popUp) << "the classic tile opens its pop-up\n" << stderrText();
    const JsonValue* rows25 = tagged(*popUp, "zokUISpriteEx", 0);
    ASSERT_TRUE(rows25);
    click(BoardLook::centre(*rows25));
    ASSERT_TRUE(waitForScene(game, "CClassicNormal", 120)) << stderrText();

    int clicks = 0;
    for (; clicks < 25; ++clicks) {
        screen = look(game);
        if (!screen || (*screen)["type"].asString() != "CClassicNormal") break;
        const JsonValue* tile = BoardLook::nextBlackTile(*screen);
        ASSERT_TRUE(tile) << "no black tile before click " << clicks;
        click(BoardLook::centre(*tile));
        frames(12);
    }
    EXPECT_EQ(clicks, 25);
    EXPECT_TRUE(waitForScene(game, "CGameFinishedScene", 300)) << stderrText();
    game.writeLine("quit");
    EXPECT_EQ(game.wait(), 0) << stderrText();

    const std::optional<double> record = StoreFile(dataDir()).number("classic_25_new_record");
    ASSERT_TRUE(record) << "the race's time is the record";
    EXPECT_GT(*record, 3.0);
    EXPECT_LT(*record, 10.0);
}

TEST_F(Window, InterruptAndTerminateCloseTheWindowCleanly) {
    const std::string xvfb = onPath("Xvfb");
    ASSERT_FALSE(xvfb.empty()) << "Xvfb is not installed (make packages installs it)";
    const int display = startDisplay(xvfb);
    ASSERT_GE(display, 0) << "Xvfb did not start";
    const auto environment = windowEnvironment(":" + std::to_string(display));
    int runs = 0;
    for (const int stop : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(stop);
        ++runs;
        // In the real-time loop, on the menu.
        std::vector<std::string> args = headless({"--start", "classic:25"});
        args.erase(std::find(args.begin(), args.end(), "--headless"));
        ChildProcess game(args, environment, stderrFile());
        // Signalled once its game has started.
        for (int waited = 0; waited < 100 && StoreFile(dataDir()).number(playCounter(0)) != runs;
             ++waited)
            usleep(50000);
        game.signal(stop);
        EXPECT_EQ(game.wait(10000), 0) << stderrText();
    }
    EXPECT_TRUE(StoreFile(dataDir()).valid());
    EXPECT_EQ(StoreFile(dataDir()).number(playCounter(0)), 2);
}

TEST_F(Window, AResizedWindowKeepsItsProportionsAndClicksLandOnWhatIsDrawn) {
    const std::string xvfb = onPath("Xvfb");
    ASSERT_FALSE(xvfb.empty()) << "Xvfb is not installed (make packages installs it)";
    const int display = startDisplay(xvfb);
    ASSERT_GE(display, 0) << "Xvfb did not start";
    m_display = ":" + std::to_string(display);
    std::vector<std::string> args =
        headless({"--window", "480x800", "--start", "classic:25", "--script", "-"});
    args.erase(std::find(args.begin(), args.end(), "--headless"));
    ChildProcess game(args, windowEnvironment(m_display), stderrFile());
    std::optional<JsonValue> screen = waitForScene(game, "CClassicNormal");
    ASSERT_TRUE(screen) << stderrText();
    ASSERT_TRUE(findWindow());
    EXPECT_NE(xdotool("getwindowname " + m_window).find("Tilefall"), std::string::npos);
    // A white tile of the first row loses the game at once.
    const JsonValue* black = BoardLook::nextBlackTile(*screen);
    ASSERT_TRUE(black);
    BoardLook::Point wrong = BoardLook::centre(*black);
    wrong.x = wrong.x < 240 ? wrong.x + 240 : wrong.x - 240;
    click(wrong);
    screen = waitForScene(game, "CGameFinishedScene");
    ASSERT_TRUE(screen) << stderrText();
    game.writeLine("wait 60");
    screen = look(game);
    ASSERT_TRUE(screen);
    const JsonValue* back = BoardLook::withImage(*screen, "giveBtn_bg.png");
    ASSERT_TRUE(back);
    const BoardLook::Position at = BoardLook::position(*back);

    // A square window: the 480 x 800 picture is 300 x 500 in its middle, bars on both sides.
    xdotool("windowsize --sync " + m_window + " 500 500");
    game.writeLine("wait 10");
    ASSERT_TRUE(look(game));
    ASSERT_EQ(windowSize(), std::make_pair(500, 500));
    const std::string shot = dir.path() + "resized.png";
    game.writeLine("shot " + shot);
    ASSERT_TRUE(look(game));
    EXPECT_EQ(pngSize(shot), std::make_pair(300, 500)) << "the frame keeps its proportions";
    const double scale = 500.0 / 800.0;
    const int x = int(100 + at.x * scale), y = int(500 - at.y * scale);
    xdotool("mousemove --window " + m_window + " " + std::to_string(x) + " " + std::to_string(y) +
            " click 1");
    EXPECT_TRUE(waitForScene(game, "CMainMenu", 120)) << "Back, not Retry\n" << stderrText();
    game.writeLine("quit");
    EXPECT_EQ(game.wait(), 0) << stderrText();
}

}  // namespace

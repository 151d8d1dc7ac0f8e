#include "app/Program.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <vector>

#include "app/InstanceLock.h"
#include "app/NumberText.h"
#include "app/ScriptReader.h"
#include "app/ScriptRunner.h"
#include "app/host/DesktopHost.h"
#include "app/songs/SongImporter.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/PrintableText.h"
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/Application.h"
#include "engine/platform/DesktopWindow.h"
#include "engine/platform/HeadlessView.h"
#include "engine/platform/StopSignals.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/TextureCache.h"
#include "engine/storage/UserDefault.h"
#include "game/catalogue/CModeTable.h"
#include "game/data/GameData.h"
#include "game/menus/CMainMenu.h"
#include "game/shell/CSingleton.h"

namespace tf::app {

namespace {

namespace fs = std::filesystem;

constexpr int kHeadlessWidth = 480;
constexpr int kHeadlessHeight = 800;
constexpr float kHeadlessDelta = 1.f / 60.f;
// A --start that names no playable mode is a bad option like any other.
constexpr int kBadStart = 2;
// The window the game gets when its launch opens none.
constexpr const char* kDefaultTitle = "Tilefall";
constexpr Size kDefaultFrame{384.f, 680.4f};
// Like any run that cannot start.
constexpr int kAlreadyRunning = 1;
// Characters of a player's path (and of a message naming it) a log line shows.
constexpr size_t kLoggedPath = 300;

std::string withSlash(std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

std::string resourcesBesideProgram() {
    return Application::getProgramFolder() + "res";
}

// A script file is read and checked whole before the run, so a bad line costs no frames.
bool readScriptFile(const std::string& path, std::vector<ScriptCommand>& commands) {
    std::error_code ignored;
    if (fs::is_directory(path, ignored)) {
        log("the script %s is a folder, not a file of commands", path.c_str());
        return false;
    }
    std::ifstream file(path);
    if (!file) {
        log("cannot read the script %s", path.c_str());
        return false;
    }
    ScriptReader reader(file);
    ScriptCommand command;
    std::string error;
    for (;;) {
        switch (reader.next(command, error)) {
            case ScriptReader::Status::Command:
                commands.push_back(command);
                break;
            case ScriptReader::Status::Error:
                log("%s", error.c_str());
                return false;
            case ScriptReader::Status::End:
            case ScriptReader::Status::Blank:
                return true;
        }
    }
}

std::string lowerCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The mode of a number, or of a name: the mode's event name in any case ("classic").
const CModeTable::Row* findMode(const std::string& mode) {
    const CModeTable* table = CSingleton<CModeTable>::getInstance();
    if (auto number = NumberText::toUnsigned(mode)) {
        return *number <= static_cast<uint64_t>(INT32_MAX) ? table->find(static_cast<int>(*number))
                                                           : nullptr;
    }
    for (const auto& [number, row] : table->rows()) {
        if (lowerCase(row.event) == lowerCase(mode)) return &row;
    }
    return nullptr;
}

// The sub-mode index of `sub`: a sub-mode's name ("faster", "50", a time limit with or without
// its second mark), else an index in range. nullopt for a sub-mode the mode does not have; -1
// (no `sub`) lets the table draw one.
std::optional<int> findSubMode(const CModeTable::Row& row, const std::string& sub) {
    if (sub.empty()) return -1;
    for (const std::string& name : {sub, sub + "\""}) {
        if (const int index = row.subModeNamed(name); index >= 0) return index;
    }
    auto index = NumberText::toUnsigned(sub);
    if (index && *index < static_cast<uint64_t>(std::max(row.subModeCount(), 1)))
        return static_cast<int>(*index);
    return std::nullopt;
}

// Starts the requested game on the first frame that shows the menu, so it sits right above it.
bool scheduleStart(const Options::StartRequest& request, void* owner) {
    const CModeTable::Row* row = findMode(request.mode);
    if (!row) {
        log("--start: there is no mode %s", request.mode.c_str());
        return false;
    }
    if (!row->isBuilt()) {
        log("--start: mode %s (%d) is not built yet", request.mode.c_str(), row->mode);
        return false;
    }
    const int mode = row->mode;
    const std::optional<int> sub = findSubMode(*row, request.sub);
    if (!sub) {
        log("--start: mode %s has no sub-mode %s", request.mode.c_str(), request.sub.c_str());
        return false;
    }
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    scheduler->scheduleUpdate(owner, 0, [scheduler, owner, mode, sub = *sub](float) {
        if (!dynamic_cast<CMainMenu*>(Director::getInstance()->getRunningScene())) return;
        scheduler->unscheduleUpdate(owner);
        CSingleton<CModeTable>::getInstance()->startWhenReady(mode, sub);
    });
    return true;
}

}  // namespace

int Program::run(Application& application) {
    StopSignals::install();
    if (!m_options.script.empty() && m_options.script != "-" &&
        !readScriptFile(m_options.script, m_commands))
        return ScriptRunner::kBadLine;

    std::string dataDir = m_options.dataDir.empty() ? Options::defaultDataDir() : m_options.dataDir;
    std::error_code error;
    fs::create_directories(dataDir, error);
    if (error || !fs::is_directory(dataDir)) {
        log("cannot use the data folder %s: %s", dataDir.c_str(),
            error ? error.message().c_str() : "not a folder");
        return 1;
    }
    // Two runs on one folder would each write their own view of the records over the other's:
    // the second one stops before it reads anything.
    const InstanceLock lock(withSlash(dataDir));
    if (lock.state() == InstanceLock::State::Taken) {
        // A song is imported into the running game from its song selection instead.
        const bool importing = !m_options.importSong.empty();
        const std::string message =
            "the game is already running with the data folder " + dataDir +
            (importing ? "; import the song from its song selection, or close it first"
                       : "; this second start changes nothing");
        log("%s", message.c_str());
        if (!m_options.headless && !importing) {
            Application::showMessage(kDefaultTitle, message);
        }
        return kAlreadyRunning;
    }
    if (lock.state() == InstanceLock::State::Missing) {
        log("cannot lock the data folder %s: another run on it would not be noticed",
            dataDir.c_str());
    }
    FileUtils* files = FileUtils::getInstance();
    files->setWritablePath(withSlash(dataDir));
    std::string assets = m_options.assets.empty() ? resourcesBesideProgram() : m_options.assets;
    if (!fs::is_directory(assets)) log("no resource folder at %s", assets.c_str());
    if (!m_options.importSong.empty()) return importSong(withSlash(dataDir), withSlash(assets));
    // The root the game's relative folders (language, config …) are found under.
    files->setDefaultResourceRootPath(withSlash(fs::absolute(assets).lexically_normal().string()));
    // The host side is in place before the game's launch first calls it.
    DesktopHost::install(withSlash(dataDir), m_options.ads);

    if (m_options.seed) Application::pinTimeSeed(*m_options.seed);
    Random::seed(Application::getTimeSeed());
    if (!m_options.lang.empty()) application.setLanguageOverride(m_options.lang);

    Director* director = Director::getInstance();
    director->setFixedDeltaTime(
        m_options.fixedDt.value_or(m_options.headless ? kHeadlessDelta : 0.f));
    if (m_options.headless) {
        int width = m_options.window ? m_options.window->width : kHeadlessWidth;
        int height = m_options.window ? m_options.window->height : kHeadlessHeight;
        std::unique_ptr<HeadlessView> view = HeadlessView::create(width, height);
        if (!view) return 1;
        application.setView(std::move(view));
    } else {
        std::string reason;
        if (!DesktopWindow::startPlatform(reason)) {
            std::fprintf(stderr, "tilefall: %s; use --headless to run without one\n",
                         reason.c_str());
            return 1;
        }
        if (m_options.window)
            application.setWindowSizeOverride(
                Size(float(m_options.window->width), float(m_options.window->height)));
    }

    int status = runLaunched(application);
    DesktopHost::finishSongImport();
    // The texture cache stops its loader and the Director lets go of textures and its
    // renderer before the view closes them.
    TextureCache::destroyInstance();
    Director::destroyInstance();
    // Saves what a busy store still holds back, before the lock lets another run in.
    UserDefault::destroyInstance();
    application.destroyView();
    Application::shutdownPlatform();
    return status;
}

int Program::importSong(const std::string& dataDir, const std::string& assets) const {
    SongImporter importer(dataDir, assets);
    SongImporter::Result result;
    std::string error;
    const SongImporter::Status status = importer.import(
        {m_options.importSong, m_options.songName, m_options.songTrack}, result, error);
    if (status != SongImporter::Status::Imported) {
        std::fprintf(stderr, "tilefall: cannot import %s: %s\n",
                     printableText(m_options.importSong, kLoggedPath).c_str(),
                     printableText(error, kLoggedPath).c_str());
        return status == SongImporter::Status::BadInput ? 2 : 1;
    }
    std::printf("imported \"%s\": %d steps, %d new notes\n", result.name.c_str(), result.steps,
                result.notesRendered);
    return 0;
}

int Program::runLaunched(Application& application) {
    if (!application.applicationDidFinishLaunching()) {
        log("the game did not start");
        return 1;
    }
    if (!application.hasView() && !application.createWindow(kDefaultTitle, kDefaultFrame)) return 1;
    if (m_options.start && !scheduleStart(*m_options.start, this)) return kBadStart;

    if (m_options.script.empty()) {
        application.run(m_options.frames.value_or(0));
        return 0;
    }
    ScriptRunner runner(application, std::cout, m_options.frames);
    if (m_options.script != "-") return runner.run(m_commands);
    ScriptReader reader(std::cin);
    return runner.run(reader);
}

}  // namespace tf::app

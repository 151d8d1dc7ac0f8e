/*
 * Keeps the process-wide application object and runs its real-time loop over the view, the
 * Director and SDL. A frame passes from run() through runFrame() to stepFrame(), which polls the
 * view before the Director's main loop, and the view then paces the next one. The language comes
 * from the override or else from the environment, and both go through the same parser. The
 * instance pointer and the pinned seed are file-level state, so the static calls that use them
 * need no object.
 */
#include "engine/platform/Application.h"

#include <SDL.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <utility>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/platform/DesktopWindow.h"
#include "engine/platform/StopSignals.h"
#include "engine/platform/View.h"

namespace tf {

namespace {

Application* s_instance = nullptr;
std::optional<uint64_t> s_pinnedSeed;

struct LanguageName {
    const char* name;
    const char* code;
    LanguageType language;
};

constexpr LanguageName kLanguages[] = {
    {"english", "en", LanguageType::ENGLISH},       {"spanish", "es", LanguageType::SPANISH},
    {"chinese", "zh", LanguageType::CHINESE},       {"french", "fr", LanguageType::FRENCH},
    {"german", "de", LanguageType::GERMAN},         {"italian", "it", LanguageType::ITALIAN},
    {"portuguese", "pt", LanguageType::PORTUGUESE}, {"russian", "ru", LanguageType::RUSSIAN},
    {"japanese", "ja", LanguageType::JAPANESE},     {"korean", "ko", LanguageType::KOREAN},
    {"dutch", "nl", LanguageType::DUTCH},           {"arabic", "ar", LanguageType::ARABIC},
};

// "es_ES.UTF-8@euro" -> "es": the language part of a locale, lower-cased.
std::string languagePart(const std::string& locale) {
    // Copies up to the first separator: "pt-BR" gives "pt", and a locale that starts with a
    // separator gives an empty string.
    std::string part;
    for (char c : locale) {
        if (c == '_' || c == '-' || c == '.' || c == '@') break;
        part += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return part;
}

}  // namespace

Application::Application() {
    if (s_instance) log("a second application object replaces the first");
    s_instance = this;
}

Application::~Application() {
    // Clears the pointer only if it is still this object's, so destroying a replaced first
    // application leaves the second one reachable.
    if (s_instance == this) s_instance = nullptr;
}

Application* Application::getInstance() {
    return s_instance;
}

uint64_t Application::getTimeSeed() {
    // Tests whether a seed is present, not its value, so a pinned seed of 0 still counts as
    // pinned.
    return s_pinnedSeed ? *s_pinnedSeed : static_cast<uint64_t>(std::time(nullptr));
}

void Application::pinTimeSeed(std::optional<uint64_t> seed) {
    s_pinnedSeed = seed;
}

std::optional<LanguageType> Application::parseLanguage(const std::string& name) {
    std::string part = languagePart(name);
    // The POSIX default locales name no language; "C.UTF-8" is cut to "c" and lands here as
    // English.
    if (part == "c" || part == "posix") return LanguageType::ENGLISH;
    for (const LanguageName& entry : kLanguages) {
        if (part == entry.name || part == entry.code) return entry.language;
    }
    return std::nullopt;
}

LanguageType Application::languageFromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // An empty variable counts as unset and the search goes on. The first filled one decides
        // alone: LC_ALL with an unknown language gives English even if LANG says "es".
        if (value && *value) return parseLanguage(value).value_or(LanguageType::ENGLISH);
    }
    return LanguageType::ENGLISH;
}

LanguageType Application::getCurrentLanguage() const {
    return m_languageOverride ? *m_languageOverride : languageFromEnvironment();
}

bool Application::setLanguageOverride(const std::string& name) {
    if (name.empty()) {
        m_languageOverride.reset();
        return true;
    }
    std::optional<LanguageType> language = parseLanguage(name);
    // Parsing comes before storing, so an unknown name leaves an earlier override in force.
    if (!language) return false;
    m_languageOverride = language;
    return true;
}

void Application::setView(std::unique_ptr<View> view) {
    m_view = std::move(view);
    // The Director gets the new renderer before the frame size is applied; a null view takes its
    // renderer away instead.
    Director::getInstance()->setRenderer(m_view ? m_view->getRenderer() : nullptr);
    if (m_view) m_view->applyFrameSize(m_view->getFrameSize());
}

void Application::destroyView() {
    // Unlike setView(nullptr), this leaves the Director's renderer pointer as it is, which is why
    // the Director must let go first.
    m_view.reset();
}

bool Application::createWindow(const std::string& title, const Size& frame) {
    Size pixels = m_windowSizeOverride.value_or(frame);
    std::unique_ptr<DesktopWindow> window =
        DesktopWindow::create(title, static_cast<int>(std::lround(pixels.width)),
                              static_cast<int>(std::lround(pixels.height)));
    if (!window) return false;
    setView(std::move(window));
    return true;
}

void Application::stepFrame() {
    Director* director = Director::getInstance();
    if (m_view) m_view->pollEvents();
    // Checked after the events and before the main loop, so a quit event or a stop signal ends the
    // run without another Director frame.
    if (StopSignals::received()) director->end();
    if (!director->isEnded()) director->mainLoop();
}

void Application::runFrame() {
    stepFrame();
    if (m_view) m_view->waitForNextFrame();
}

void Application::run(uint64_t frameLimit) {
    Director* director = Director::getInstance();
    // With a limit of 3, frames 0, 1 and 2 run. An already ended Director gets none.
    for (uint64_t frames = 0; !director->isEnded() && (frameLimit == 0 || frames < frameLimit);
         ++frames) {
        runFrame();
    }
}

void Application::enterBackground() {
    if (m_inBackground) return;
    // The flag changes before the game is told, so a nested call from the callback returns at
    // once.
    m_inBackground = true;
    applicationDidEnterBackground();
}

void Application::enterForeground() {
    if (!m_inBackground) return;
    m_inBackground = false;
    applicationWillEnterForeground();
}

std::string Application::getProgramFolder() {
    char* base = SDL_GetBasePath();
    // SDL returns an allocated string or null; it is copied here before being freed.
    std::string folder = base ? base : "";
    SDL_free(base);
    return folder;
}

void Application::showMessage(const std::string& title, const std::string& text) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(),
                                 nullptr) != 0)
        log("no message box: %s", SDL_GetError());
}

void Application::shutdownPlatform() {
    SDL_Quit();
}

}  // namespace tf

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Geometry.h"

namespace tf {

class View;

enum class LanguageType {
    ENGLISH,
    SPANISH,
    CHINESE,
    FRENCH,
    GERMAN,
    ITALIAN,
    PORTUGUESE,
    RUSSIAN,
    JAPANESE,
    KOREAN,
    DUTCH,
    ARABIC,
};

// The program's application object; the game derives its own from it. There is one per
// process, reachable through getInstance() while it lives. It owns the view (window or
// headless surface) and runs the real-time loop.
class Application {
  public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* getInstance();

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // --- language ------------------------------------------------------------------------------
    // The override when one is set, else the locale of the environment (LC_ALL, LC_MESSAGES,
    // LANG; the first one set wins, as for any POSIX program). Unknown locales count as English.
    LanguageType getCurrentLanguage() const;
    // Accepts a language name ("spanish"), a code ("es") or a locale ("es_ES.UTF-8"); false and
    // no change when the name means no language we know. An empty name clears the override.
    bool setLanguageOverride(const std::string& name);
    static std::optional<LanguageType> parseLanguage(const std::string& name);
    static LanguageType languageFromEnvironment();

    // --- seed ----------------------------------------------------------------------------------
    // The seed that stands for "now": the time in seconds, unless the program pinned it
    // (--seed), so that a seeded run draws the same numbers however often the game reseeds.
    static uint64_t getTimeSeed();
    // nullopt goes back to the time.
    static void pinTimeSeed(std::optional<uint64_t> seed);

    // --- view ----------------------------------------------------------------------------------
    View* getView() const { return m_view.get(); }
    bool hasView() const { return m_view != nullptr; }
    // Makes `view` the program's output: the Director draws into its renderer at its frame size.
    void setView(std::unique_ptr<View> view);
    // Closes the view at shutdown, after the Director let go of its renderer.
    void destroyView();
    // Opens the desktop window with `frame` in pixels (rounded) unless a window size override is
    // set. False, with one log line, when no window can be opened.
    bool createWindow(const std::string& title, const Size& frame);
    // The program's --window: wins over the size the game asks for.
    void setWindowSizeOverride(const Size& pixels) { m_windowSizeOverride = pixels; }

    // --- platform ------------------------------------------------------------------------------
    // The folder the program file is in, ending in '/'; empty when the platform cannot tell.
    static std::string getProgramFolder();
    // A message box for the player, outside any window (one log line when none can be shown).
    static void showMessage(const std::string& title, const std::string& text);
    // Closes everything the platform layer opened for the run (display, sound, timers): the
    // last call of a program, after the view is closed.
    static void shutdownPlatform();

    // --- loop ----------------------------------------------------------------------------------
    // One frame: pending platform events, then the Director's frame.
    void stepFrame();
    // stepFrame(), then the wait until the next frame is due, in which input is handled the
    // moment it arrives (no wait headless).
    void runFrame();
    // Frames in real time until the Director ends or `frameLimit` frames ran (0: no limit).
    void run(uint64_t frameLimit);

    // Called by the platform layer when the program is hidden or shown again. Repeated calls
    // in the same direction (minimised, then hidden) reach the game once.
    void enterBackground();
    void enterForeground();
    bool isInBackground() const { return m_inBackground; }

  private:
    std::unique_ptr<View> m_view;
    std::optional<LanguageType> m_languageOverride;
    std::optional<Size> m_windowSizeOverride;
    bool m_inBackground = false;
};

}  // namespace tf

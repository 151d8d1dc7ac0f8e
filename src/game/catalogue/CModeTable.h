#pragma once

#include <array>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/catalogue/CKeyTouches.h"
#include "game/results/CReplayDispatcher.h"
#include "game/shell/CSingleton.h"

namespace tf {
class Scene;
}

// Every mode of the game, one row per mode number: its tile, the scene it starts with which
// settings, its sub-modes and pop-up, what the result screen shows of it and the event it
// reports. The mode selection, its pop-ups, the random start, the result screen's retry and
// random play and --start all read it, so a mode is described in one place. Each game family
// puts its rows in a file of its own beside this one (see CModeFamilies.h). A row without a
// starter is a mode not built: its tile is grey and nothing starts it.
// Used through CSingleton<CModeTable>, and by the result screen as its replay dispatcher.
// Main thread only.
class CModeTable final : public CReplayDispatcher {
  public:
    // Creates and prepares the scene of sub-mode `sub` (0 to subModes.size() - 1; 0 for a
    // mode without sub-modes). Returns an auto-released scene, or nullptr when it could not
    // be made.
    using Starter = std::function<tf::Scene*(int sub)>;

    // Started from the favourites or the hot dialog, the event carries "F-" or "H-"; the
    // mini-games use "F_" and "H_".
    enum class EventPrefix { Dash, Underscore };

    // Every field of these has a default, so a row names only what it has.
    struct SubMode {
        // The text the game hands the result screen ("25", "faster", "15\""); --start takes
        // it too.
        std::string name{};
        // The result screen's picture of this sub-mode.
        std::string resultImage{};
        // Written with storedValue into the store before the scene is made; empty for none.
        std::string storedKey{};
        int storedValue = 0;
        // The class it starts, when that is not the row's.
        std::string scene{};
    };

    // Where a pop-up's buttons fan out: the pivot lies d and the start point e to the right of
    // the tile's centre; button i lands on the start point turned by start + step * i degrees.
    struct Fan {
        float d = 0.f;
        float e = 0.f;
        float start = 0.f;
        float step = 0.f;
    };
    // The fans from a tile in the favourites or hot dialog, by its column there: left,
    // middle, right. Most pop-ups use these.
    static constexpr std::array<Fan, 3> kDialogFans{
        {{2.02f, 181.f, 75.f, -30.f}, {0.f, 181.f, 105.f, -30.f}, {-2.02f, -181.f, -35.f, -30.f}}};

    struct PopUp {
        struct Button {
            std::string image{};
            // The sub-mode the button starts: the buttons need not follow the sub-modes' order.
            int sub = 0;
        };
        std::vector<Button> buttons{};
        // From the mode's own tile in the grid, which has a fixed place.
        Fan grid{};
        std::array<Fan, 3> dialog = kDialogFans;
    };

    struct Row {
        int mode = -1;
        // The class it starts, as dumps and logs name it.
        std::string scene{};
        std::string event{};
        EventPrefix prefix = EventPrefix::Dash;
        // The relay race also reports its plain name once, before the usual event.
        bool plainEventFirst = false;
        // Empty while the mode is not built.
        Starter start{};
        std::vector<SubMode> subModes{};
        // A tapped tile of a mode with a pop-up opens it instead of starting the mode.
        std::optional<PopUp> popUp{};
        std::string tileImage{};
        // Over the tile; empty for none.
        std::string titleImage{};
        std::string resultTitle{};
        bool badge = false;
        // One of the six tiles of the hot dialog.
        bool hot = false;
        // Started only by the result screen's random play: its tile in the mode selection
        // does nothing, and the selection's random button starts nothing when it draws it.
        bool replayOnly = false;
        // Which keys play the game as a finger would (a tile game takes its own).
        CKeyTouches::Kind keys = CKeyTouches::Kind::None;
        // The pictures its scene shows, sheets' pictures included: decoded in the background
        // before the scene is made (see prepare).
        std::vector<std::string> pictures{};

        bool isBuilt() const { return static_cast<bool>(start); }
        int subModeCount() const { return static_cast<int>(subModes.size()); }
        // The index of the sub-mode called exactly `name`, or -1.
        int subModeNamed(const std::string& name) const;
        // The class sub-mode `sub` starts.
        const std::string& sceneOf(int sub) const;
    };

    // A starter that creates T and hands it to `setUp(scene, sub)`.
    template <class T, class SetUp>
    static Starter starts(SetUp setUp) {
        return [setUp](int sub) -> tf::Scene* {
            T* scene = T::create();
            if (scene) setUp(scene, sub);
            return scene;
        };
    }
    // A starter that creates T as it is.
    template <class T>
    static Starter starts() {
        return [](int) -> tf::Scene* { return T::create(); };
    }
    // A starter that creates T and writes the name of the sub-mode it starts into `field`.
    template <class T>
    static Starter startsNamed(std::vector<SubMode> subModes, std::string T::*field) {
        return starts<T>([subModes = std::move(subModes), field](T* scene, int sub) {
            scene->*field = subModes[sub].name;
        });
    }
    // Sub-modes that share one stored key: the i-th writes firstValue + i into `storedKey`.
    // Each entry is a name and its result picture.
    static std::vector<SubMode> storedSubModes(
        const std::string& storedKey, int firstValue,
        std::initializer_list<std::pair<std::string, std::string>> namesAndImages);

    // The pictures every game on the tile board shows (the two sheets its tiles come from and
    // its digits), then `more`.
    static std::vector<std::string> tileBoardPictures(std::initializer_list<const char*> more = {});

    // Puts in (or replaces) the row of `row.mode`.
    void add(Row row);
    void remove(int mode);
    // nullptr when the mode has no row.
    const Row* find(int mode) const;
    // Every row, by mode number.
    const std::map<int, Row>& rows() const { return m_rows; }
    int modeCount() const override;
    std::string resultTitle(int mode) const override;
    SubModeLook subModeLook(int mode, const std::string& text) const override;
    // The modes of the hot dialog, in mode order.
    std::vector<int> hotModes() const;

    // `sub` itself when 0 <= sub < subModeCount(), otherwise one drawn uniformly with the
    // engine's random integer; 0 for a mode without sub-modes.
    static int chooseSubMode(const Row& row, int sub);
    // The event name as sent for a game started from pop-up menu `popMenuNumber`
    // (1 favourites, 2 hot, anything else plain).
    static std::string eventName(const Row& row, int popMenuNumber);

    // Lets go the pictures no screen shows any more (see TextureCache::removeUnusedTextures),
    // then has the pictures of the mode's scene and of its result screen decoded on the loader
    // thread and runs `ready` on the main thread, where the caller starts the mode: inside
    // this call when they are in already, otherwise at the start of a later frame (with a fixed
    // frame length, the one after the frame under way). Of the calls made before their pictures
    // arrived only the last one's `ready` runs, so a second tap during the wait starts one game,
    // not two.
    void prepare(int mode, std::function<void()> ready) override;
    // Writes the stored key of sub-mode `sub` (see chooseSubMode) and creates its scene,
    // without pushing it. nullptr, with one log line, for a mode that is not built or whose
    // scene could not be made.
    tf::Scene* createScene(int mode, int sub);
    // createScene, then, at the start of the next frame, pushes the scene on the scene stack
    // and sends its event (see CReplayDispatcher::start). Returns the scene made or nullptr.
    tf::Scene* start(int mode, int sub, std::function<bool()> beforePush = {}) override;
    // prepare, then start, as a tap does: the mode starts above the screen that asked for it,
    // and not at all when that screen has gone in the meantime (the player went back).
    void startWhenReady(int mode, int sub);

  private:
    friend class CSingleton<CModeTable>;
    // Fills in the rows of every game family.
    CModeTable();

    // What prepare has decoded: the row's pictures and those of the result screen after it.
    static std::vector<std::string> picturesOf(const Row& row);

    std::map<int, Row> m_rows;
    // Counts the calls of prepare: a `ready` runs only if no later call came before it.
    unsigned m_preparing = 0;
};

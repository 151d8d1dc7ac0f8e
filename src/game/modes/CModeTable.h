#pragma once

#include <functional>
#include <map>
#include <string>

#include "game/shell/CSingleton.h"

namespace tf {
class Scene;
}

// Which scene each mode number starts, with which settings, and the event it reports. The mode
// selection, its pop-up menus, the random start and the result screen all start games here, so
// a mode is playable from everywhere once its row is in. A number without a row starts nothing.
// Used through CSingleton<CModeTable>. Main thread only.
class CModeTable {
  public:
    // Creates and prepares the scene of sub-mode `sub` (0 to subModes - 1; 0 for a mode
    // without sub-modes), writing the stored keys the mode reads first. Returns an
    // auto-released scene, or nullptr when it could not be made.
    using Starter = std::function<tf::Scene*(int sub)>;

    // Started from the favourites or the hot dialog, the event carries "F-" or "H-"; the
    // mini-games use "F_" and "H_".
    enum class EventPrefix { Dash, Underscore };

    struct Row {
        int mode = -1;
        std::string event;
        Starter start;
        int subModes = 0;
        EventPrefix prefix = EventPrefix::Dash;
        // The relay race also reports its plain name once, before the usual event.
        bool plainEventFirst = false;
    };

    // The row of a mode whose sub-modes are the entries of `choices` (an array that lives as
    // long as the program): sub-mode n starts `T::create()` and hands it `choices[n]` through
    // `setUp(scene, choice)`; a sub-mode outside them starts nothing.
    template <class T, class Choice, size_t N, class SetUp>
    static Row listedRow(int mode, std::string event, const Choice (&choices)[N], SetUp setUp) {
        Row row;
        row.mode = mode;
        row.event = std::move(event);
        row.subModes = static_cast<int>(N);
        row.start = [&choices, setUp](int sub) -> tf::Scene* {
            if (sub < 0 || sub >= static_cast<int>(N)) return nullptr;
            T* scene = T::create();
            if (scene) setUp(scene, choices[sub]);
            return scene;
        };
        return row;
    }

    // Puts in (or replaces) the row of `row.mode`.
    void add(Row row);
    void remove(int mode);
    // nullptr when the mode has no row.
    const Row* find(int mode) const;

    // `sub` itself when 0 <= sub < subModes, otherwise one drawn uniformly with the engine's
    // random integer; 0 for a mode without sub-modes.
    static int chooseSubMode(const Row& row, int sub);
    // The event name as sent for a game started from pop-up menu `popMenuNumber`
    // (1 favourites, 2 hot, anything else plain).
    static std::string eventName(const Row& row, int popMenuNumber);

    // Creates the scene of `mode` for sub-mode `sub` (see chooseSubMode), pushes it on the scene
    // stack and sends its event. Returns the pushed scene; nullptr, with one log line, for a
    // mode that has no row or whose scene could not be made.
    tf::Scene* start(int mode, int sub);

  private:
    friend class CSingleton<CModeTable>;
    // Fills in the row of every mode built so far.
    CModeTable();

    std::map<int, Row> m_rows;
};

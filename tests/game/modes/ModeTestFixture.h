#pragma once

#include <gtest/gtest.h>

#include "engine/core/Geometry.h"
#include "engine/storage/UserDefault.h"
#include "game/catalogue/CModeTable.h"
#include "game/results/CGameFinishedScene.h"
#include "game/shell/CSingleton.h"
#include "game/sound/CMusicManager.h"
#include "game/tiles/CColorRow.h"
#include "game/tiles/TilesFixture.h"
#include "game/ui/zokUISpriteEx.h"

// The tiles fixture with helpers to put a mode on the scene stack and touch its tiles the way a
// finger does, at the tile's centre on the window.
class ModeTest : public TilesTest {
  protected:
    // Pushes `mode` above the fixture's scene and lets it come on screen.
    template <class Mode>
    Mode* show(Mode* mode) {
        director()->pushScene(mode);
        frames(1);
        return mode;
    }
    // The scene the mode table makes for `mode` and `sub`, shown as Mode; nullptr (a failure)
    // when it is not one.
    template <class Mode>
    Mode* showFromTable(int mode, int sub = 0) {
        auto* scene =
            dynamic_cast<Mode*>(CSingleton<CModeTable>::getInstance()->createScene(mode, sub));
        EXPECT_TRUE(scene) << "mode " << mode << ", sub-mode " << sub;
        return scene ? show(scene) : nullptr;
    }

    // The centre of tile `index` of `row` in window points.
    static tf::Vec2 tileCentre(const CColorRow* row, int index) {
        const zokUISpriteEx* tile = row->getItemAtPos(index);
        EXPECT_TRUE(tile);
        if (!tile) return {};
        const tf::Size& size = tile->getContentSize();
        return tile->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f});
    }
    static void tapTile(const CColorRow* row, int index) {
        const tf::Vec2 at = tileCentre(row, index);
        tap(at.x, at.y);
    }
    // Runs the frames that make up `s` seconds of play.
    static void seconds(float s) { frames(static_cast<int>(s / kFrame + 0.5f)); }
    // The result screen once a game has given way to it (up to 200 frames), or nullptr.
    CGameFinishedScene* waitForResult() {
        for (int i = 0; i < 200; ++i) {
            if (auto* result = dynamic_cast<CGameFinishedScene*>(director()->getRunningScene()))
                return result;
            frames(1);
        }
        return nullptr;
    }
    // The record stored under `key`; -1 when there is none.
    static float storedBest(const std::string& key) {
        return tf::UserDefault::getInstance()->getFloatForKey(key.c_str(), -1.f);
    }
    // How far the current song has got: one note per correct tap.
    static unsigned notesPlayed() {
        return CSingleton<CMusicManager>::getInstance()->getCurPlayIndex();
    }
    // A column that is not the target: the next one to the right, wrapping.
    static int besideTarget(const CColorRow* row) {
        return (row->getTargetPos() + 1) % row->getTileCount();
    }
};

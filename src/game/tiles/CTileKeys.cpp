/*
 * Turns key presses into touches on the tile board, so the board's own touch handling judges a key
 * as it would a finger. A press goes from key to column, from column to the centre of that tile in
 * world space, and from there to the event dispatcher as a touch beginning. The point is kept per
 * column in m_down until the release, which ends the touch at that same point.
 */
#include "game/tiles/CTileKeys.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "game/tiles/CColorRow.h"
#include "game/ui/zokUISpriteEx.h"

namespace {

using Key = tf::EventKeyboard::KeyCode;

// The inner index is the column, so D and 1 both mean column 0 and share one finger.
constexpr Key kColumnKeys[][4] = {
    {Key::KEY_D, Key::KEY_F, Key::KEY_J, Key::KEY_K},
    {Key::KEY_1, Key::KEY_2, Key::KEY_3, Key::KEY_4},
};

tf::EventDispatcher* dispatcher() {
    return tf::Director::getInstance()->getEventDispatcher();
}

}  // namespace

int CTileKeys::columnOf(Key code) {
    for (const auto& keys : kColumnKeys) {
        for (int column = 0; column < 4; ++column) {
            if (keys[column] == code) return column;
        }
    }
    return -1;
}

bool CTileKeys::tileOnWindow(const CColorRow* row, int column, tf::Vec2& at) {
    if (!row || column < 0) return false;
    std::vector<tf::Vec2> centres;
    for (int i = 0; i < row->getTileCount(); ++i) {
        const zokUISpriteEx* tile = row->getItemAtPos(i);
        if (!tile) continue;
        const tf::Size& size = tile->getContentSize();
        centres.push_back(tile->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f}));
    }
    // This also covers a row without tiles, so the iterators dereferenced below are valid.
    if (column >= static_cast<int>(centres.size())) return false;
    const auto [left, right] = std::minmax_element(
        centres.begin(), centres.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
    const auto [low, high] = std::minmax_element(
        centres.begin(), centres.end(), [](const auto& a, const auto& b) { return a.y < b.y; });
    // Tiles spread further in y than in x are a column: centres (50,300), (50,200), (50,100)
    // spread 200 against 0, so they count from the top, largest y first.
    const bool standing = high->y - low->y > right->x - left->x;
    std::sort(centres.begin(), centres.end(), [standing](const tf::Vec2& a, const tf::Vec2& b) {
        return standing ? a.y > b.y : a.x < b.x;
    });
    at = centres[column];
    return true;
}

bool CTileKeys::press(const CColorRow* row, Key code) {
    const int column = columnOf(code);
    tf::Vec2 at;
    if (!tileOnWindow(row, column, at)) return false;
    // Two keys share a column, so this also lifts the finger the other key put down.
    release(code);
    m_down[column] = at;
    // F gives column 1 and so touch id 101. Ids differ by column, which lets several keys be held
    // at once.
    dispatcher()->handleTouchBegan(kFirstTouchId + column, at);
    return true;
}

bool CTileKeys::release(Key code) {
    const auto down = m_down.find(columnOf(code));
    if (down == m_down.end()) return false;
    // Copies the entry, because erasing it would leave a reference dangling before the touch ends.
    const auto [column, at] = *down;
    m_down.erase(down);
    dispatcher()->handleTouchEnded(kFirstTouchId + column, at);
    return true;
}

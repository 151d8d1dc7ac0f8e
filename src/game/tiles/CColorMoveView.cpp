/*
 * Moves a fixed set of rows down a window and reuses the one that drops out at the bottom.
 * starGame() schedules updateOne(), which shifts the rows, notes the one that left, runs the first
 * callback, recycles the row and runs the second callback. m_rows is kept in screen order, bottom
 * first, by moving a recycled row to its end. It holds plain pointers; the rows are children of
 * the container.
 */
#include "game/tiles/CColorMoveView.h"

#include <algorithm>

#include "engine/actions/MoveBy.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/ui/ScrollView.h"
#include "game/data/CGameDataMgr.h"
#include "game/shell/CSingleton.h"
#include "game/tiles/CColorRow.h"
#include "game/ui/zokUISpriteEx.h"

namespace {

const char* const kUpdateKey = "updateOne";
// The start row's tiles that turn into ordinary tiles once it has left the window.
constexpr int kStartRowTiles = 4;

}  // namespace

CColorMoveView* CColorMoveView::create(int width, int height, int tilesPerRow, int visibleRows) {
    return tf::createWith(new CColorMoveView(), [&](CColorMoveView* board) {
        return board->init(width, height, tilesPerRow, visibleRows);
    });
}

CColorMoveView::~CColorMoveView() = default;

bool CColorMoveView::init(int width, int height, int tilesPerRow, int visibleRows) {
    if (!Node::init()) return false;
    // Checked before anything is built, because the row height divides by visibleRows and the tile
    // size by tilesPerRow.
    if (width <= 0 || height <= 0 || tilesPerRow < 1 || visibleRows < 1) {
        tf::log("CColorMoveView: no board of %d x %d with %d tiles in %d rows", width, height,
                tilesPerRow, visibleRows);
        return false;
    }
    const tf::Size frame = tf::Director::getInstance()->getFrameSize();
    // A 3:4 frame gives 1 - (0.75 - 0.6) = 0.85, so rows move slower on wide screens.
    m_speedFactor = 1.f - (frame.width / frame.height - 0.6f);
    m_width = static_cast<float>(width);
    m_height = static_cast<float>(height);
    m_tilesPerRow = tilesPerRow;
    m_visibleRows = visibleRows;

    m_container = tf::Node::create();
    m_container->setContentSize({m_width, m_height});
    m_scrollView = tf::ScrollView::create({m_width, m_height}, m_container);
    if (!m_scrollView) return false;
    m_scrollView->setTouchEnabled(false);
    m_scrollView->setContentSize({m_width, m_height});
    addChild(m_scrollView);

    const float rowHeight = getRowHeight();
    // The start row takes -1, so the first row with a target is number 0.
    m_nextRowNumber = -1;
    for (int i = 0; i < m_visibleRows + 2; ++i) {
        CColorRow* row = CColorRow::create(m_width, rowHeight, m_tilesPerRow, kHorizontal);
        if (!row) return false;
        // With height 800 and 4 visible rows, six rows of 200 start at y = -400, -200 and so on up
        // to 600.
        row->setPosition(-m_width / 2.f, -m_height / 2.f + rowHeight * i);
        row->m_slot = i;
        row->m_rowNumber = m_nextRowNumber++;
        if (i == 0) {
            for (int t = 0; t < row->getTileCount(); ++t) {
                zokUISpriteEx* tile = row->getItemAtPos(t);
                CColorRow::showTileImage(tile, "main_yellow.png");
                // White removes any tint, so the picture shows its own colours.
                tile->setColor(tf::Color3B::WHITE);
            }
            row->setTouchEnable(false);
        } else {
            row->randTarget(false);
        }
        m_container->addChild(row);
        m_rows.push_back(row);
    }
    // Container point (0, 0) sits at the centre of the window.
    m_scrollView->setContentOffset({m_width / 2.f, m_height / 2.f}, false);
    return true;
}

float CColorMoveView::getRowHeight() const {
    return m_height / static_cast<float>(m_visibleRows);
}

// The board holds a reference to the action. Passing null removes the callback, as updateOne()
// tests for it.
void CColorMoveView::setOnCycleCall(tf::CallFunc* action) {
    if (action == m_onCycleCall.get()) return;
    m_onCycleCall = action;
}

void CColorMoveView::setOnCycleFinishedCall(tf::CallFunc* action) {
    if (action == m_onCycleFinishedCall.get()) return;
    m_onCycleFinishedCall = action;
}

void CColorMoveView::starGame() {
    // A second start changes nothing. After a stop, the rows go on from where they stood.
    if (m_isRunning) return;
    m_isRunning = true;
    schedule([this](float dt) { updateOne(dt); }, kUpdateKey);
}

void CColorMoveView::stopGame() {
    if (!m_isRunning) return;
    unschedule(kUpdateKey);
    m_isRunning = false;
}

CColorRow* CColorMoveView::getTargetAtIndex(int k) const {
    // k is a place in m_rows, not a row number: once the start row has been recycled, k = 0 gives
    // row number 0.
    if (k < 0 || k >= static_cast<int>(m_rows.size())) return nullptr;
    return m_rows[k];
}

void CColorMoveView::doRandTarget(int k) {
    if (CColorRow* row = getTargetAtIndex(k)) row->randTarget(true);
}

void CColorMoveView::setCurrentColor(const tf::Color3B& colour) {
    m_currentColour = colour;
    const std::string& black = CSingleton<CGameDataMgr>::getInstance()->getBlackBlockImage();
    for (CColorRow* row : m_rows) {
        if (zokUISpriteEx* target = row->getTargetNode()) {
            // The old tint is cleared first, because without colour tiles setTargetColor() changes
            // only the picture and would leave it.
            target->setColor(tf::Color3B::WHITE);
            CColorRow::showTileImage(target, black);
        }
        row->setTargetColor(colour);
    }
}

void CColorMoveView::doBack() {
    if (m_rows.empty()) return;
    const float y0 = m_rows.front()->getPositionY();
    const float h = m_rows.front()->getContentSize().height;
    // For a window of 800 and rows of 200, a front row at -605 moves up by 195 to -410, which puts
    // it just inside the bottom edge at -400. The row must not have been recycled yet.
    const tf::Vec2 delta{0.f, y0 + 2.f * h + m_height * 0.5f};
    for (CColorRow* row : m_rows) row->runAction(tf::MoveBy::create(0.3f, delta));
}

void CColorMoveView::updateOne(float dt) {
    // At speed 1200 and factor 1.0, a frame of 1/60 s moves the rows 20 points.
    const float step = m_speed * m_speedFactor * dt;
    for (CColorRow* row : m_rows) {
        row->setPositionY(row->getPositionY() - step);
        const float rowHeight = row->getContentSize().height;
        // A row's position is its lower edge, so it must be a full row height below the window's
        // bottom: under -600 for a window of 800 and rows of 200.
        if (row->getPositionY() < -(rowHeight + m_height * 0.5f)) {
            m_cycleTarget = row;
            if (row->m_rowNumber == -1) {
                // The start row becomes an ordinary row.
                const int tiles = std::min(kStartRowTiles, row->getTileCount());
                for (int t = 0; t < tiles; ++t) {
                    zokUISpriteEx* tile = row->getItemAtPos(t);
                    CColorRow::showTileImage(tile, "whiteBlock.png");
                    tile->setColor(tf::Color3B::WHITE);
                }
            }
        }
    }
    m_distance += step;
    if (!m_cycleTarget) return;

    // The callbacks may stop the board or drop it; keep it alive until the step is done.
    tf::RefPtr<CColorMoveView> keep(this);
    // The extra reference keeps the action alive even if the callback replaces it through the
    // setter.
    if (m_onCycleCall) tf::RefPtr<tf::CallFunc>(m_onCycleCall)->executeWith(this);
    // Tested after the first callback, so that callback can still prevent the recycling by
    // changing either flag.
    if (!m_stopCycle && m_cycleEnabled) {
        CColorRow* row = m_cycleTarget;
        row->m_rowNumber = m_nextRowNumber++;
        row->randTarget(false);
        // Six rows of 200 give a rise of 1200: a row at -605 goes to 595, exactly on top of the
        // highest row, which sits at 395.
        const float rise = static_cast<float>(m_rows.size()) * row->getContentSize().height;
        row->setPositionY(row->getPositionY() + rise);
        const auto at = std::find(m_rows.begin(), m_rows.end(), row);
        if (at != m_rows.end()) m_rows.erase(at);
        m_rows.push_back(row);
    }
    if (m_onCycleFinishedCall) tf::RefPtr<tf::CallFunc>(m_onCycleFinishedCall)->executeWith(this);
    // Cleared only now, because the second callback may still ask for the row. A row that was not
    // recycled is still below the window, so the next step reports it again.
    m_cycleTarget = nullptr;
}

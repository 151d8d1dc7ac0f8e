#include "game/modes/CArcadMode.h"

#include <iterator>
#include <string>

#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"
#include "game/data/GameData.h"
#include "game/host/CPlatformDelegate.h"
#include "game/shell/CSingleton.h"
#include "game/sound/CMusicManager.h"
#include "game/tiles/CColorMoveView.h"
#include "game/tiles/CColorRow.h"
#include "game/ui/zokUILabel.h"

namespace {

struct Level {
    const char* text;
    CArcadMode::SpeedLevel speed;
    // The sub-mode picture of the random-pick announcement.
    const char* pickImage;
};

constexpr Level kSpeedLevels[] = {
    {"novice", {600, 2.f, 950}, "moshi_jj_01.png"},
    {"normal", {700, 3.f, 1050}, "moshi_jj_11.png"},
    {"faster", {850, 4.f, 1250}, "moshi_jj_21.png"},
};
// Every other text, the reverse board's among them.
constexpr CArcadMode::SpeedLevel kOtherLevel{600, 2.f, 1000};

const Level* findLevel(const std::string& text) {
    for (const Level& level : kSpeedLevels) {
        if (text == level.text) return &level;
    }
    return nullptr;
}

}  // namespace

CArcadMode::SpeedLevel CArcadMode::speedLevel(const std::string& levelText) {
    const Level* level = findLevel(levelText);
    return level ? level->speed : kOtherLevel;
}

CArcadMode* CArcadMode::create() {
    return tf::createWith(new CArcadMode(), [](CArcadMode* scene) { return scene->init(); });
}

std::string CArcadMode::getRecordKey() const {
    return m_isReverse ? std::string(kReverseLevel) : "mode_arcade_" + m_levelText;
}

void CArcadMode::onEnter() {
    CGameBaseMode::onEnter();
    // The upside-down board needs the whole window, the banner's strip included.
    if (m_isReverse) CPlatformDelegate::setBannerVisible(false);
}

void CArcadMode::onGameStart() {
    if (const Level* level = findLevel(m_levelText)) {
        showRandomPick("cai_3.png", "bk_t_80.png", level->pickImage);
    } else if (m_levelText == kReverseLevel) {
        showRandomPick("cai_19.png", "bk_t_96.png", "");
    }

    const SpeedLevel speed = speedLevel(m_levelText);
    m_startSpeed = speed.startSpeed;
    m_speedStep = speed.speedStep;
    m_maxSpeed = speed.maxSpeed;

    CGameBaseMode::onGameStart();
    if (!m_board) return;

    CColorRow* first = m_board->getTargetAtIndex(1);
    first->randTarget(false);
    int column = first->getTargetPos();
    // Turned about the window's centre: the bottom row comes out at the top, and the rows
    // that scroll down on the board rise on the screen.
    m_board->getContainer()->setRotation(m_isReverse ? 180.f : 0.f);

    const tf::Size win = tf::Director::getInstance()->getWinSize();
    const float columnWidth = win.width / static_cast<float>(m_tilesPerRow);
    float y = win.height / static_cast<float>(m_visibleRows) * 1.5f;
    if (m_isReverse) {
        column = m_tilesPerRow - 1 - column;
        y = win.height - y;
    }
    m_startHint->setPosition(win.width / (2.f * static_cast<float>(m_tilesPerRow)) +
                                 columnWidth * static_cast<float>(column),
                             y);

    GameData::getInstance()->addPlayTimesOnce(m_isReverse ? kReverseMode : kMode);
    m_scoreLabel->setString("0");
}

void CArcadMode::onBlockTouch(tf::Node* node) {
    auto* row = dynamic_cast<CColorRow*>(node);
    if (!row || m_isGameOver || row->m_rowNumber == -1) return;
    // The first touch on a numbered row sets the board going, whatever it turns out to be.
    if (m_startHint->isVisible()) {
        m_startHint->setVisible(false);
        if (m_board) m_board->starGame();
    }
    judgeTapOnDueRow(row);
}

bool CArcadMode::scoreDueRow(CColorRow*, CColorRow* current) {
    if (current->m_touchCount > 1) return false;
    CSingleton<CMusicManager>::getInstance()->doPlayMusic(true);
    ++m_curRowNumber;
    // Checked before the step, so the last step may overshoot the ceiling by a little.
    if (m_board->m_speed < static_cast<float>(m_maxSpeed)) m_board->m_speed += m_speedStep;
    m_scoreLabel->setString(std::to_string(m_curRowNumber));
    return true;
}

void CArcadMode::doGoOoverScene(float) {
    handOffResult({.mode = m_isReverse ? kReverseMode : kMode,
                   .subMode = m_isReverse ? std::string() : m_levelText,
                   .recordKey = getRecordKey(),
                   .score = static_cast<float>(m_curRowNumber)});
}

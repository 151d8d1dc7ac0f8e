/*
 * Runs a mode in which one marked row carries a number that the player wins or loses by tapping
 * it. The number is a label on the row's target tile: its tag holds the value and its text only
 * shows it. A repeating action swaps gain and loss until onBlockTouch hands the label to
 * takeNumber, which applies the tag to m_curRowNumber, the score. When the row is cycled the old
 * label goes, and a new one is added once cycling has finished. A wrong tile or a loss larger than
 * the score ends the game through _doGameOver.
 */
#include "game/themed/CBiShaMode.h"

#include <cstdlib>

#include "engine/actions/Blink.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "game/shell/CSingleton.h"
#include "game/sound/CMusicManager.h"
#include "game/tiles/CColorMoveView.h"
#include "game/tiles/CColorRow.h"
#include "game/ui/Tools.h"
#include "game/ui/zokUILabel.h"
#include "game/ui/zokUISpriteEx.h"

namespace {

const char* const kGlyphs = "number.png";
constexpr int kGlyphWidth = 32;
constexpr int kGlyphHeight = 42;
// The glyph strip follows character codes from '.', so '.', '/' and the digits are neighbours in
// it; numberText uses the first two as the signs of gain and loss.
constexpr char kFirstGlyph = '.';
const char* const kEndKey = "toOverScene";
const char* const kLossSound = "music/tileDrop.mp3";
const tf::Vec2 kFloatAt{240.f, 600.f};
const tf::Color3B kGainColour{0, 255, 0};
const tf::Color3B kLossColour{0, 0, 255};
const tf::Color3B kShortfallColour{104, 33, 122};
constexpr int kShortfallOrder = 10;

// A free function, since the base class needs the rules before this object's own part is
// constructed.
CThemedMode::Rules rules() {
    CThemedMode::Rules rules;
    rules.pickImage1 = "cai_21.png";
    rules.pickImage2 = "bk_t_98.png";
    rules.judgement = CThemedMode::Judgement::Direct;
    rules.playId = CBiShaMode::kMode;
    rules.resultMode = CBiShaMode::kMode;
    rules.recordKey = "bisha";
    return rules;
}

// Among the four values there must be at least one above zero and one that is not, or randomVal
// would draw for ever.
int drawValue() {
    return CBiShaMode::kValues[tf::Random::lrand48() % 4];
}

tf::Label* makeNumberLabel(const std::string& text) {
    tf::Label* label =
        tf::Label::createWithCharMap(kGlyphs, kGlyphWidth, kGlyphHeight, kFirstGlyph);
    if (!label) return nullptr;
    label->setAlignment(tf::TextHAlignment::CENTER);
    label->setString(text);
    return label;
}

}  // namespace

CBiShaMode::CBiShaMode() : CThemedMode(rules()) {}

CBiShaMode* CBiShaMode::create() {
    return finishCreate(new CBiShaMode());
}

// The sign glyph takes the place of a minus, hence the absolute value: 5 gives ".5" and -5 gives
// "/5", with a line break after the sign when twoLines is set.
std::string CBiShaMode::numberText(int value, bool twoLines) {
    std::string text(1, value > 0 ? '.' : '/');
    if (twoLines) text += '\n';
    return text + std::to_string(std::abs(value));
}

void CBiShaMode::randomVal(tf::Node* label) {
    auto* number = dynamic_cast<tf::Label*>(label);
    if (!number) return;
    // The draw is repeated until the sign differs from the tag's, so each flip turns a gain into a
    // loss or back, never into another of its kind.
    const bool wasGain = number->getTag() > 0;
    int value = drawValue();
    while ((value > 0) == wasGain) value = drawValue();
    // Text and tag change together, because takeNumber scores the tag while the player sees the
    // text.
    number->setString(numberText(value, true));
    number->setTag(value);
}

// nullptr stands for a plain tile, and also for a missing row or target, so callers need one test
// only.
tf::Label* CBiShaMode::getNumber(const CColorRow* row) {
    zokUISpriteEx* target = row ? row->getTargetNode() : nullptr;
    return target ? dynamic_cast<tf::Label*>(target->getChildByName(kNumberName)) : nullptr;
}

void CBiShaMode::onBoardBuilt() {
    CColorRow* row = m_board->getTargetAtIndex(kFirstNumberRow);
    if (!row) return;
    // The target is settled before addNumber hangs the label on it.
    row->randTarget(false);
    addNumber(row);
    row->m_mark = true;
}

void CBiShaMode::addNumber(CColorRow* row) {
    zokUISpriteEx* target = row->getTargetNode();
    if (!target) return;
    const int value = drawValue();
    tf::Label* number = makeNumberLabel(numberText(value, true));
    if (!number) return;
    number->setName(kNumberName);
    number->setTag(value);
    // A child is placed in its parent's unscaled units, so half the content size is the middle
    // whatever the tile's scale. On a tile scaled by 0.5 the label gets 2, and 0.5 * 2 shows it at
    // its own size.
    const tf::Size& size = target->getContentSize();
    number->setPosition(size.width * 0.5f, size.height * 0.5f);
    // The tile is scaled to its place on the board; the number keeps its own size.
    if (target->getScaleX() > 0.f && target->getScaleY() > 0.f)
        number->setScale(1.f / target->getScaleX(), 1.f / target->getScaleY());
    target->addChild(number);
    // The action belongs to the label and ends with it. The delay comes first, so the value drawn
    // above stands for one full interval before it flips.
    number->runAction(tf::RepeatForever::create(
        tf::Sequence::create(tf::DelayTime::create(kFlipInterval),
                             tf::CallFuncN::create([](tf::Node* n) { randomVal(n); }), nullptr)));
}

void CBiShaMode::onCycleBlock() {
    CGameBaseMode::onCycleBlock();
    if (!m_board) return;
    // Taken off before the row returns, so that getNumber cannot find a stale label beside the new
    // one.
    if (tf::Label* number = getNumber(m_board->getCycleTarget())) number->removeFromParent();
}

void CBiShaMode::onCycleBlockFinished() {
    if (!m_board || m_board->m_stopCycle) return;
    CColorRow* row = m_board->getCycleTarget();
    // The mark decides, not the label, which onCycleBlock has already removed.
    if (row && row->m_mark) addNumber(row);
}

void CBiShaMode::onBlockTouch(tf::Node* node) {
    auto* row = dynamic_cast<CColorRow*>(node);
    if (!row || m_isGameOver || !m_board) return;
    // The first tap both starts the game and is judged by the checks below.
    if (m_startHint->isVisible()) {
        m_startHint->setVisible(false);
        m_board->starGame();
    }
    if (row->m_rowNumber == -1) return;
    // Tested before the repeat check, so a wrong tile ends the game even in a row already touched.
    if (row->m_touchedIndex != row->getTargetPos()) {
        row->spalshTarget(1.5f, 8);
        showWrongTile(row, row);
        _doGameOver();
        return;
    }
    // Further taps on the right tile neither score again nor take the number twice.
    if (row->m_touchCount > 1) return;
    tf::Label* number = getNumber(row);
    if (!number) {
        playNote();
        // A plain tile is worth one point; a numbered tile is worth its number alone.
        ++m_curRowNumber;
        m_scoreLabel->setString(std::to_string(m_curRowNumber));
        return;
    }
    takeNumber(number);
}

void CBiShaMode::takeNumber(tf::Label* number) {
    // Stops the flipping first, so the value counted stays the one shown while the tile is still
    // on the board.
    number->stopAllActions();
    const int value = number->getTag();
    showFloatingNumber(value);
    if (value > 0) {
        m_curRowNumber += value;
        m_scoreLabel->setString(std::to_string(m_curRowNumber));
        playNote();
        return;
    }
    CSingleton<CMusicManager>::getInstance()->playEffect(kLossSound);
    // With a score of 7, a value of -5 leaves 2 and play goes on; with 3 it gives -2, so the box
    // shows the 2 that were lacking and the game ends at 0. Landing exactly on 0 is survived.
    const int left = m_curRowNumber + value;
    if (left < 0) {
        showShortfall(left);
        m_curRowNumber = 0;
        m_scoreLabel->setString("0");
        _doGameOver();
        return;
    }
    m_curRowNumber = left;
    m_scoreLabel->setString(std::to_string(m_curRowNumber));
}

// A gain rises and fades within one second; a loss shrinks from triple size and stays for another
// second. Both labels remove themselves at the end.
void CBiShaMode::showFloatingNumber(int value) {
    tf::Label* label = makeNumberLabel(numberText(value, false));
    if (!label) return;
    label->setPosition(kFloatAt);
    if (value > 0) {
        label->setColor(kGainColour);
        label->runAction(
            tf::Sequence::create(tf::Spawn::create(tf::MoveBy::create(1.f, {0.f, 100.f}),
                                                   tf::FadeOut::create(1.f), nullptr),
                                 tf::RemoveSelf::create(), nullptr));
    } else {
        label->setColor(kLossColour);
        label->setScale(3.f);
        label->runAction(tf::Sequence::create(tf::ScaleTo::create(0.3f, 1.f),
                                              tf::DelayTime::create(1.f), tf::RemoveSelf::create(),
                                              nullptr));
    }
    m_boardLayer->addChild(label);
}

void CBiShaMode::showShortfall(int shortfall) {
    tf::Scale9Sprite* box = zok_CreateScale9Sprite("setBtn.png", {280.f, 130.f});
    if (!box) return;
    box->setName(kShortfallName);
    const tf::Size win = tf::Director::getInstance()->getWinSize();
    box->setPosition(win.width * 0.5f, win.height * 0.5f);
    box->setScale(3.f);
    box->runAction(tf::ScaleTo::create(0.2f, 1.f));
    m_boardLayer->addChild(box, kShortfallOrder);
    if (tf::Label* label = makeNumberLabel(numberText(shortfall, false))) {
        label->setColor(kShortfallColour);
        // The middle of the 280 by 130 box, in the box's own units.
        label->setPosition(140.f, 65.f);
        label->runAction(tf::Blink::create(2.f, 6));
        box->addChild(label);
    }
}

void CBiShaMode::_doGameOver() {
    // A second call would schedule the scene change and play the sound again.
    if (m_isGameOver) return;
    scheduleOnce([this](float dt) { toOverScene(dt); }, kSlowEndDelay, kEndKey);
    CSingleton<CMusicManager>::getInstance()->doPlayError("");
    m_isGameOver = true;
    // The board stops at once while the scene change waits for kSlowEndDelay, which leaves time to
    // see the wrong tile or the shortfall.
    if (m_board) m_board->stopGame();
}

void CBiShaMode::toOverScene(float dt) {
    doGoOoverScene(dt);
}

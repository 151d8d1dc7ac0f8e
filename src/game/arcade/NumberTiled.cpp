/*
 * Builds a 2048 tile as a node whose background sprite carries the number label and, on a time
 * tile, a badge. A new tile draws its value, then may become a time tile; later merges go through
 * doubleNumber, which passes the new value to setValue for the picture and label. The tiles share
 * one merge counter in GameData: doubleNumber raises it, and init reads it and sets it back to
 * zero when it makes a time tile.
 */
#include "game/arcade/NumberTiled.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Random.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "game/data/GameData.h"
#include "game/shell/CSingleton.h"
#include "game/sound/CMusicManager.h"
#include "game/ui/Tools.h"
#include "game/ui/zokUILabel.h"

namespace {

constexpr int kBackgroundTag = 101;
constexpr int kLabelTag = 102;
constexpr int kBadgeTag = 3;
constexpr float kStepTime = 0.1f;
// Four-digit values get a smaller label so that they fit their square.
constexpr int kSmallLabelFrom = 1024;
constexpr int kLastColouredValue = 4096;
constexpr float kLabelScale = 1.2f;
constexpr float kSmallLabelScale = 0.85f;
// Merges that make the next tile of a timed game a time tile.
constexpr int kMergesPerTimeTile = 4;

}  // namespace

NumberTiled* NumberTiled::create() {
    return tf::createWith(new NumberTiled(), [](NumberTiled* tile) { return tile->init(); });
}

const char* NumberTiled::imageOf(int value) {
    static const char* const kImages[] = {
        "yanse1.png", "yanse2.png", "yanse3.png", "yanse4.png",  "yanse5.png",  "yanse6.png",
        "yanse7.png", "yanse8.png", "yanse9.png", "yanse10.png", "yanse11.png", "yanse12.png"};
    int index = 0;
    // Counts the doublings from 2 up to the value: 2 gives index 0, 8 gives 2 and 4096 gives 11,
    // the last picture. The second condition stops there, so 8192 also gets 11 and the index stays
    // inside the array.
    for (int v = 2; v < value && v < kLastColouredValue; v *= 2) ++index;
    return kImages[index];
}

bool NumberTiled::init() {
    if (!tf::Node::init()) return false;
    m_background = zok_CreateSprite("yanse1.png");
    addChild(m_background, 0, kBackgroundTag);
    m_numberLabel = zokUILabel::create("shuzi2048.png", 17, 24, '0');
    if (!m_numberLabel) return false;
    m_numberLabel->setTag(kLabelTag);
    m_background->addChild(m_numberLabel);
    // Needs the background and the label, so it runs after both exist.
    setValue(tf::Random::lrand48() % 10 == 7 ? 4 : 2);

    GameData* data = GameData::getInstance();
    if (tf::UserDefault::getInstance()->getIntegerForKey("twoMoshi") == 1 &&
        data->getTimeOne() > kMergesPerTimeTile) {
        // Starts the count again, so the next time tile needs five more merges.
        data->setTimeOne(0);
        becomeTimeTile();
    }
    return true;
}

void NumberTiled::becomeTimeTile() {
    CSingleton<CMusicManager>::getInstance()->playEffect("music/addtime.wav");
    m_kind = kTime;
    m_timeIcon = zok_CreateSprite("jia3.png");
    const tf::Size& bg = m_background->getContentSize();
    const tf::Size& badge = m_timeIcon->getContentSize();
    m_timeIcon->setPosition(bg.width - badge.width / 3.f, bg.height - badge.height / 3.f);
    // Hidden by scale, not opacity, since hasLiveBadge reads the opacity.
    m_timeIcon->setScale(0.f);
    m_background->addChild(m_timeIcon, 0, kBadgeTag);
    // The badge pops in, stays for about five seconds and fades; a faded badge gives no time.
    m_timeIcon->runAction(tf::Sequence::create(
        tf::DelayTime::create(0.15f), tf::ScaleTo::create(0.f, 10.f),
        tf::ScaleTo::create(0.1f, 1.f), tf::DelayTime::create(4.8f), tf::FadeTo::create(0.5f, 0),
        tf::CallFunc::create([this] { m_kind = kPlain; }), nullptr));
}

bool NumberTiled::hasLiveBadge() const {
    // The icon pointer stays set after the fade, so the opacity decides.
    return m_timeIcon && m_timeIcon->getOpacity() > 0;
}

void NumberTiled::setValue(int value) {
    m_value = value;
    m_numberLabel->setString(std::to_string(value));
    // Past 4096 just the digits change; picture, label scale and position stay as they were.
    if (value > kLastColouredValue) return;
    m_background->setSpriteFrame(zok_GetSpriteFrame(imageOf(value)));
    const tf::Size& bg = m_background->getContentSize();
    m_numberLabel->setPosition(bg.width * 0.5f, bg.height * 0.5f);
    m_numberLabel->setScale(value >= kSmallLabelFrom ? kSmallLabelScale : kLabelScale);
}

void NumberTiled::moveTo(int row, int col) {
    m_row = row;
    m_col = col;
    // Columns run along x and rows along y: row 1, column 2 is at (194, 104).
    setPosition(kFirstCell + kCellStep * col, kFirstCell + kCellStep * row);
}

void NumberTiled::moveBy(int row, int col, int dx, int dy) {
    // The cell changes at once while the picture needs 0.1 seconds to arrive. The step is
    // relative, so dx and dy must match the change of column and row.
    m_row = row;
    m_col = col;
    runAction(tf::MoveBy::create(kStepTime, {kCellStep * dx, kCellStep * dy}));
}

void NumberTiled::doubleNumber() {
    GameData* data = GameData::getInstance();
    data->setTimeOne(data->getTimeOne() + 1);
    CSingleton<CMusicManager>::getInstance()->playEffect("music/hebing.wav");
    setValue(m_value * 2);
}

/*
 * Runs a shooting game in which a wall node slides down and its blocks live in two parallel grids,
 * one of numbers and one of sprites. The first touch starts update, which lowers the wall until it
 * reaches the gun. A tap on a button changes the numbers at once through onChangeCubeData, then
 * sends a bullet to the landing place. When the bullet arrives, the score is shown and
 * onChangeCubeSprite brings the sprites and the wall's height in line with the numbers. The flags
 * for a cleared or added row carry the result of the shot between those two steps.
 */
#include "game/arcade/ShootMode.h"

#include <algorithm>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/events/Touch.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "game/data/CGameBlockColorConfig.h"
#include "game/data/GameData.h"
#include "game/host/CPlatformDelegate.h"
#include "game/results/ResultHandOff.h"
#include "game/shell/CSingleton.h"
#include "game/sound/CMusicManager.h"
#include "game/sound/CStrinCfg.h"
#include "game/ui/Tools.h"
#include "game/ui/zokUILabel.h"

namespace {

const char* const kBlock = "Shooting/sh_1.png";
const char* const kButton = "Shooting/sh_2.png";
const char* const kButtonDown = "Shooting/sh_3.png";
// The wall lies under the gun, the score and the buttons.
constexpr int kWallOrder = 0;
constexpr int kHudOrder = 2;
// Flight and pause together block the next shot for about 0.12 seconds.
constexpr float kFlightTime = 0.02f;
constexpr float kLandedPause = 0.1f;
constexpr float kEndDelay = 1.f;

tf::Size winSize() {
    return tf::Director::getInstance()->getWinSize();
}

}  // namespace

ShootMode* ShootMode::create() {
    return tf::createWith(new ShootMode(), [](ShootMode* scene) { return scene->init(); });
}

ShootMode::~ShootMode() {
    // The scheduled end callback holds this scene's pointer, so it must not outlive the scene.
    unscheduleAllCallbacks();
}

bool ShootMode::init() {
    if (!CSceneEx::init()) return false;
    m_enableTouch = true;
    tf::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("img/Shooting.plist");
    const tf::Size win = winSize();
    m_startPos = perVec2(0.5f, 0.65f);
    m_warnPos = perVec2(0.5f, 0.45f);
    m_gunPos = perVec2(0.5f, 0.27f);
    m_blockColor = getConfigColor();

    tf::Sprite* background = zok_CreateSprite("Shooting/sh_bg.jpg");
    const tf::Size& size = background->getContentSize();
    float v = 1.f;
    float h = 1.f;
    if (size.width > 0.f && size.height > 0.f) {
        // The larger ratio makes the background cover the window in both directions, cutting off
        // what sticks out.
        v = std::max(win.width / size.width, win.height / size.height);
        h = win.height / size.height;
    }
    background->setScale(v);
    zok_ToNodeCenter(background);
    addChild(background);

    m_wall = tf::Node::create();
    m_wall->setPosition(m_startPos);
    addChild(m_wall, kWallOrder);
    const tf::Size block = zok_CreateSprite(kBlock)->getContentSize();
    // 4.12 is four columns at the 1.03 spacing used by cellPosition, so the wall spans the window.
    // On a window 640 wide a block is about 155 wide and the columns are 160 apart.
    m_blockScale = block.width > 0.f ? win.width / (block.width * 4.12f) : 1.f;
    m_cubeWidth = block.width * m_blockScale;
    m_cubeHeight = block.height * m_blockScale;
    // Needs the wall, the colour, the scale and the block size set above.
    CreateCubeSprite();

    if (!buildHud(v, h)) return false;
    CreateButton();
    return true;
}

bool ShootMode::buildHud(float v, float h) {
    m_gun = zok_CreateSprite("Shooting/sh_4.png");
    m_gun->setScale(v);
    m_gun->setPosition(m_gunPos);
    addChild(m_gun, kHudOrder);
    tf::Sprite* plate = zok_CreateSprite("Shooting/sh_5.png");
    plate->setScale(v);
    plate->setPosition(perVec2(0.5f, 0.9f));
    addChild(plate, kHudOrder);
    m_scoreLabel = zokUILabel::create("img/shoot_num.png", 17, 24, '/');
    if (!m_scoreLabel) return false;
    m_scoreLabel->setString("0");
    // The strip's digits are small for a score read at a glance.
    m_scoreLabel->setScale(v * 1.5f);
    m_scoreLabel->setPosition(perVec2(0.5f, 0.9f));
    addChild(m_scoreLabel, kHudOrder);
    m_warning = zok_CreateSprite("Shooting/sh_7.png");
    m_warning->setPosition(perVec2(0.5f, 0.632f));
    m_warning->setScale(v, h);
    m_warning->setVisible(false);
    // The pulse runs all the time, even while hidden; update just switches the visibility.
    m_warning->runAction(tf::RepeatForever::create(tf::Sequence::create(
        tf::FadeTo::create(0.5f, 50), tf::FadeTo::create(0.5f, 255), nullptr)));
    addChild(m_warning, kHudOrder);
    return true;
}

void ShootMode::onEnter() {
    CSceneEx::onEnter();
    CPlatformDelegate::setBannerVisible(false);
    GameData::getInstance()->addPlayTimesOnce(kMode);
}

std::array<int, ShootMode::kCols> ShootMode::RandomNum(int n) {
    std::array<int, kCols> left{};
    std::array<int, kCols> order{};
    // The arrays hold four entries, so n is held to 0 to 4; places from n on stay 0.
    n = std::clamp(n, 0, kCols);
    for (int i = 0; i < n; ++i) left[i] = i;
    for (int size = n, i = 0; size > 0; --size, ++i) {
        const int pick = static_cast<int>(tf::Random::lrand48() % size);
        order[i] = left[pick];
        // The last unused number fills the hole, so no number is drawn twice. From 0 1 2 3,
        // picking index 1 takes 1 and leaves 0 3 2.
        left[pick] = left[size - 1];
    }
    return order;
}

void ShootMode::addNewCubeData(int row) {
    const std::array<int, kCols> order = RandomNum(kCols);
    m_cubeData[row].fill(1);
    // Any fixed place in the random order would do for the gap. With the order 2 0 3 1 the gap is
    // in column 0 and the row reads 0 1 1 1.
    m_cubeData[row][order[1]] = 0;
}

tf::Sprite* ShootMode::makeBlock() const {
    tf::Sprite* sprite = zok_CreateSprite(kBlock);
    sprite->setScale(m_blockScale);
    sprite->setColor(m_blockColor);
    return sprite;
}

tf::Vec2 ShootMode::cellPosition(int row, int col) const {
    // The wall's origin is the middle of its bottom edge. Columns 0 to 3 lie at -3, -1, 1 and 3
    // half spacings, and row 0 has its centre half a row step above the origin.
    return {m_cubeWidth * 1.03f * 0.5f * static_cast<float>(2 * col - 3),
            m_cubeHeight * 1.15f * 0.5f * static_cast<float>(2 * row + 1)};
}

void ShootMode::CreateCubeSprite() {
    for (int r = 0; r < kRows; ++r) addNewCubeData(r);
    onChangeCubeSprite();
}

void ShootMode::setCubeData(const CubeData& data) {
    m_cubeData = data;
    // Flags left from an earlier shot would make the next call move the wall.
    m_rowCleared = m_rowAdded = false;
    onChangeCubeSprite();
}

void ShootMode::CreateButton() {
    for (int col = 0; col < kCols; ++col) {
        tf::Sprite* button = zok_CreateSprite(kButton);
        const float width = button->getContentSize().width;
        button->setAnchorPoint({0.5f, 0.f});
        // The 2 extra points leave a narrow gap between neighbouring buttons when four share the
        // width.
        button->setScale(winSize().width / ((width + 2.f) * 4.f));
        button->setPosition(perVec2(0.125f + 0.25f * static_cast<float>(col), 0.f));
        addChild(button, kHudOrder, kFirstButtonTag + col);
        m_buttons[col] = button;
    }
}

int ShootMode::buttonAt(const tf::Vec2& at) const {
    for (int col = 0; col < kCols; ++col)
        if (m_buttons[col] && m_buttons[col]->getBoundingBox().containsPoint(at)) return col;
    return -1;
}

void ShootMode::press(int col, bool down) {
    // Callers may pass -1 for no button.
    if (col < 0) return;
    m_buttons[col]->setSpriteFrame(zok_GetSpriteFrame(down ? kButtonDown : kButton));
}

void ShootMode::start() {
    if (m_started) return;
    m_started = true;
    scheduleUpdate();
}

bool ShootMode::TouchBegin(tf::Touch* touch, tf::Event*) {
    if (m_isOver) return false;
    // Any touch starts the wall; only a touch on a button goes on to shoot.
    start();
    // During a flight the touch is refused before m_pressed is changed.
    if (m_isShooting) return false;
    m_pressed = buttonAt(touch->getLocation());
    press(m_pressed, true);
    return m_pressed >= 0;
}

void ShootMode::TouchEnded(tf::Touch* touch, tf::Event*) {
    const int col = m_pressed;
    // Cleared and released before the checks below, so the button gets its normal picture back
    // even if the game ended under the finger.
    m_pressed = -1;
    press(col, false);
    if (col < 0 || m_isOver || m_isShooting) return;
    CSingleton<CMusicManager>::getInstance()->doPlayMusic(true);
    // Lifted away from the button, the touch is taken back: a note and no shot.
    if (buttonAt(touch->getLocation()) == col) menu_callBack(kFirstButtonTag + col);
}

void ShootMode::menu_callBack(int tag) {
    const int col = tag - kFirstButtonTag;
    if (col < 0 || col >= kCols || m_isOver || m_isShooting) return;
    // Set before the numbers change, because until the bullet lands the sprites lag behind them
    // and a second shot would work on a half-finished state.
    m_isShooting = true;
    const tf::Vec2 landing = onChangeCubeData(col);
    // A shot that adds a row underneath still earns 1 point.
    m_score += m_rowCleared ? 2 : 1;

    tf::Sprite* bullet = makeBlock();
    // Turns the button's place on the scene into the wall's space. As a child of the wall the
    // bullet moves down with it, so the landing point stays right during the flight.
    bullet->setPosition(m_buttons[col]->getPosition() - m_wall->getPosition() +
                        tf::Vec2(0.f, m_cubeHeight + 5.f));
    m_wall->addChild(bullet);
    bullet->runAction(tf::Sequence::create(
        tf::MoveTo::create(kFlightTime, landing), tf::DelayTime::create(kLandedPause),
        tf::CallFunc::create([this, bullet] {
            m_isShooting = false;
            // Must come before onChangeCubeSprite, which clears the row flag the points depend on
            // and may move the wall. It also reads the bullet's position before the bullet is
            // removed.
            onShowScore(bullet->getPosition() + m_wall->getPosition() + tf::Vec2(0.f, 30.f));
            bullet->removeFromParent();
            // Puts a lasting block where the bullet was, unless its row was cleared.
            onChangeCubeSprite();
        }),
        nullptr));
}

// Searches the column from the bottom for the first block and lands one row below it: with the
// lowest block in row 2 the shot fills row 1. The result is the place before any rows shift, which
// matches the sprites until onChangeCubeSprite runs.
tf::Vec2 ShootMode::onChangeCubeData(int column) {
    m_rowCleared = m_rowAdded = false;
    const float step = getRowStep();
    // The height from the wall's bottom edge to the top of the window.
    float freeSpace = winSize().height - m_wall->getPositionY();
    int landingRow = kRows - 1;
    tf::Vec2 landing = cellPosition(landingRow, column);
    for (int r = 0; r < kRows; ++r) {
        if (m_cubeData[r][column] == 1) {
            landing = cellPosition(r, column) - tf::Vec2(0.f, step);
            if (r == 0) {
                // The new row holds a single block and cannot be complete, so the check for full
                // rows is skipped.
                addBottomRow(column);
                return landing;
            }
            landingRow = r - 1;
            break;
        }
        freeSpace -= step;
        // An empty column stops at the window's top, not at the wall's hidden rows. With 336
        // points free and a step of 100, rows 0 to 2 leave 36 and the shot lands in row 3.
        if (freeSpace <= 0.f) {
            landingRow = r;
            landing = cellPosition(r, column);
            break;
        }
    }
    m_cubeData[landingRow][column] = 1;
    for (int r = 0; r < kRows; ++r) {
        if (std::count(m_cubeData[r].begin(), m_cubeData[r].end(), 1) == kCols) {
            removeRow(r);
            m_rowCleared = true;
            // One shot clears at most one row, which is also all that the single flag can report.
            break;
        }
    }
    return landing;
}

void ShootMode::removeRow(int row) {
    // The row's sprites go as soon as the shot is fired, before the bullet lands.
    for (tf::Sprite*& sprite : m_cubeSprites[row]) {
        if (sprite) sprite->removeFromParent();
        sprite = nullptr;
    }
    // Copies upwards from the cleared row so that each source is read before it is overwritten.
    // Sprite pointers move with their numbers, so the blocks are reused.
    for (int r = row; r < kRows - 1; ++r) {
        m_cubeData[r] = m_cubeData[r + 1];
        m_cubeSprites[r] = m_cubeSprites[r + 1];
    }
    // The top row's pointers now also stand one row lower; without this two cells would share a
    // sprite.
    m_cubeSprites[kRows - 1].fill(nullptr);
    addNewCubeData(kRows - 1);
}

void ShootMode::addBottomRow(int column) {
    // The top row falls off the grid, so its sprites must leave the wall before their pointers are
    // overwritten.
    for (tf::Sprite*& sprite : m_cubeSprites[kRows - 1]) {
        if (sprite) sprite->removeFromParent();
        sprite = nullptr;
    }
    // Runs from the top down; the other direction would copy row 0 into every row.
    for (int r = kRows - 1; r > 0; --r) {
        m_cubeData[r] = m_cubeData[r - 1];
        m_cubeSprites[r] = m_cubeSprites[r - 1];
    }
    m_cubeData[0].fill(0);
    m_cubeData[0][column] = 1;
    m_cubeSprites[0].fill(nullptr);
    m_rowAdded = true;
}

// Creates or removes sprites just where they differ from the numbers, then places all of them by
// cell. The wall's shift by one step makes up for the rows' new indices: after a clear the rows
// above keep their place on screen and those below move up, and after an added row the old rows
// stay put.
void ShootMode::onChangeCubeSprite() {
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            tf::Sprite*& sprite = m_cubeSprites[r][c];
            if (m_cubeData[r][c] == 1 && !sprite) {
                sprite = makeBlock();
                m_wall->addChild(sprite);
            } else if (m_cubeData[r][c] == 0 && sprite) {
                sprite->removeFromParent();
                sprite = nullptr;
            }
            if (!sprite) continue;
            // Tags start at 1: row 2, column 1 gets 10.
            sprite->setTag(r * kCols + c + 1);
            sprite->setPosition(cellPosition(r, c));
        }
    }
    // A cleared row pushes the wall back; an added one brings it a row nearer the gun.
    if (m_rowCleared) m_wall->setPositionY(m_wall->getPositionY() + getRowStep());
    if (m_rowAdded) m_wall->setPositionY(m_wall->getPositionY() - getRowStep());
    // Used up here, so a further call does not move the wall again.
    m_rowCleared = m_rowAdded = false;
}

void ShootMode::onShowScore(const tf::Vec2& at) {
    m_scoreLabel->setString(std::to_string(m_score));
    zokUILabel* points = zokUILabel::create("img/shoot_num.png", 17, 24, '/');
    if (!points) return;
    // The strip's characters start at '/', so that sign picks its first picture, ahead of the
    // digits.
    points->setString(std::string("/") + (m_rowCleared ? "2" : "1"));
    points->setPosition(at);
    // Added to the scene, not the wall, so the points rise on their own path while the wall moves.
    addChild(points, kHudOrder);
    points->runAction(tf::Sequence::create(tf::Spawn::create(tf::MoveBy::create(0.5f, {0.f, 30.f}),
                                                             tf::FadeOut::create(0.5f), nullptr),
                                           tf::RemoveSelf::create(), nullptr));
}

void ShootMode::update(float dt) {
    // From 0.8 points a frame, ten seconds of play bring the speed to about 1.1.
    m_speed += m_acceleration * dt;
    // The wall comes down by frames, not by seconds.
    m_wall->setPositionY(m_wall->getPositionY() - m_speed);
    const float y = m_wall->getPositionY();
    if (y <= m_gunPos.y) {
        GameOver();
        return;
    }
    // Set on each frame, so the warning goes away again when cleared rows lift the wall above the
    // line.
    m_warning->setVisible(y <= m_warnPos.y);
}

void ShootMode::GameOver() {
    if (m_isOver) return;
    CSingleton<CMusicManager>::getInstance()->doPlayError("");
    // Stops the wall, while m_isOver refuses further touches during the second before the result.
    unscheduleUpdate();
    m_isOver = true;
    scheduleOnce([this](float dt) { onFaild(dt); }, kEndDelay, "ShootMode.onFaild");
}

void ShootMode::onFaild(float) {
    // The score already includes a shot still in flight, since menu_callBack adds the points when
    // firing.
    ResultHandOff{kMode, getLocalString(m_modeKey), "Shoot_" + m_modeKey,
                  static_cast<float>(m_score), std::nullopt}
        .replace(this);
}

/*
 * Runs a countdown with a bar, a label and a closing picture. build makes the nodes and sets the
 * time to 30 seconds; after that the caller runs tick every tenth of a second until it returns
 * true. Time and bar are counted down separately, so the bar's length is not worked out from the
 * time left. The clock keeps plain pointers to the bar and label, so those nodes must stay alive
 * as long as tick is called.
 */
#include "game/climbing/CCountdownClock.h"

#include <algorithm>
#include <cstdio>

#include "engine/actions/DelayTime.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/scene/Sprite.h"
#include "game/ui/Tools.h"
#include "game/ui/zokUILabel.h"
#include "game/ui/zokUIProgressBar.h"

namespace {

constexpr float kBarPerTick = 0.33f;
// The clock reads zero once less than this is left, so that the last tick is never missed.
constexpr float kEndBelow = 0.15f;
constexpr float kTimeOutShown = 3.f;
const tf::Color3B kBarColours[] = {{250, 31, 2}, {240, 180, 10}, {250, 248, 10}, {24, 236, 60}};

}  // namespace

std::string CCountdownClock::getDisplayStr(float timeLeft, bool jitter) {
    const float t = std::max(timeLeft, 0.f);
    // A time of 12.5 splits into 0 minutes, 12 seconds and 50 hundredths, shown as 00:12:50.
    const int minutes = static_cast<int>(t / 60.f);
    const int seconds = static_cast<int>(t) % 60;
    int hundredths = static_cast<int>(
        (t - 60.f * static_cast<float>(minutes) - static_cast<float>(seconds)) * 100.f);
    if (jitter) hundredths += tf::Random::random(-1, 1);
    // The jitter can give -1 or 100; this turns them into 99 and 0, so that the field keeps two
    // digits. The seconds are not changed to match.
    hundredths = (hundredths + 100) % 100;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", minutes, seconds, hundredths);
    return text;
}

tf::Color3B CCountdownClock::barColour(float percentage) {
    // A full bar gives 100 / 25 = 4, one past the last colour, and the clamp brings it back to 3.
    // At 60 the band is 2, yellow.
    const int band = std::clamp(static_cast<int>(percentage / 25.f), 0, 3);
    return kBarColours[band];
}

void CCountdownClock::build(tf::Node* parent, int order, tf::Node* labelParent,
                            const tf::Vec2& labelAt, int labelOrder) {
    const tf::Size win = tf::Director::getInstance()->getWinSize();
    tf::Sprite* frame = zok_CreateSprite("kjjt_pic_10.png");
    frame->setAnchorPoint({0.5f, 1.f});
    frame->setPosition(win.width * 0.5f, win.height);
    const float width = frame->getContentSize().width;
    // An image without width would otherwise lead to a division by zero.
    if (width > 0.f) frame->setScaleX(win.width / width);
    parent->addChild(frame, order);

    m_bar = zokUIProgressBar::create("kjjt_pic_11.png");
    if (m_bar) {
        m_bar->setAnchorPoint({0.5f, 1.f});
        m_bar->setPosition(win.width * 0.5f, win.height);
        const float barWidth = m_bar->getContentSize().width;
        if (barWidth > 0.f) m_bar->setScaleX(win.width / barWidth);
        m_bar->setPercentage(100.f);
        m_bar->setProgressColor(barColour(100.f));
        parent->addChild(m_bar, order);
    }

    m_timeLeft = kSeconds;
    m_label = zokUILabel::create("num_blue.png", 17, 25, '-');
    if (m_label) {
        m_label->setString(getDisplayStr(m_timeLeft, false));
        m_label->setPosition(labelAt);
        labelParent->addChild(m_label, labelOrder);
    }
}

bool CCountdownClock::tick(tf::Node* scene, int timeOutOrder) {
    if (m_bar && m_bar->getPercentage() > 1.f)
        m_bar->setPercentage(m_bar->getPercentage() - kBarPerTick);
    m_timeLeft -= kTick;
    if (m_label) m_label->setString(getDisplayStr(m_timeLeft, true));
    if (m_bar) m_bar->setProgressColor(barColour(m_bar->getPercentage()));
    // From 30 seconds the end comes at the 299th tick, with about 0.1 left. The bar has then lost
    // about 98.7 points, so the rest is cleared by hand below. The caller must stop at true, as a
    // further tick would add another picture.
    if (m_timeLeft >= kEndBelow) return false;

    if (m_bar) m_bar->setPercentage(0.f);
    tf::Sprite* timeOut = zok_CreateSprite("bk_t_1121.png");
    timeOut->setName(kTimeOutName);
    timeOut->setPosition(perVec2(0.5f, 0.5f));
    timeOut->runAction(tf::Sequence::create(tf::DelayTime::create(kTimeOutShown),
                                            tf::RemoveSelf::create(), nullptr));
    scene->addChild(timeOut, timeOutOrder);
    m_timeLeft = 0.f;
    if (m_label) m_label->setString(getDisplayStr(m_timeLeft, false));
    return true;
}

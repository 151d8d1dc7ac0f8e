/*
 * Builds a ring of evenly turned ball sprites, picks one at random as the odd one, and turns taps
 * into the ring's right or error call. The tag set while building is what onBallTouch later reads
 * to tell the two apart.
 */
#include "game/lanes/CBallTable.h"

#include <cmath>
#include <numbers>

#include "engine/actions/CallFuncN.h"
#include "engine/core/Random.h"
#include "game/ui/zokUISpriteEx.h"

namespace {

tf::Color3B randomColour() {
    const auto byte = [] { return static_cast<uint8_t>(tf::Random::lrand48() % 256); };
    const uint8_t r = byte();
    const uint8_t g = byte();
    return {r, g, byte()};
}

}  // namespace

CBallTable* CBallTable::create() {
    return tf::createWith(new CBallTable(), [](CBallTable* ring) { return ring->init(); });
}

bool CBallTable::initWithCount(int count) {
    // Refused before count serves as a divisor below.
    if (count <= 0) return false;
    const tf::Color3B common = randomColour();
    const tf::Color3B odd = randomColour();
    const int k = static_cast<int>(tf::Random::lrand48() % count);
    for (int i = 0; i < count; ++i) {
        zokUISpriteEx* ball = zokUISpriteEx::create("ball.png");
        if (!ball) return false;
        // Whole degrees per step: 6 balls stand 60 apart, so ball 2 is at 120 degrees. A count
        // that does not divide 360 leaves a slightly wider last gap.
        const float turn =
            static_cast<float>(i * (360 / count)) * std::numbers::pi_v<float> / 180.f;
        ball->setPosition(kRadius * std::cos(turn), kRadius * std::sin(turn));
        ball->setTag(i == k ? kOddTag : 0);
        ball->setColor(i == k ? odd : common);
        ball->setBeginTouchCallback(
            tf::CallFuncN::create([this, ball](tf::Node*) { onBallTouch(ball); }));
        addChild(ball);
        m_allBall.push_back(ball);
    }
    return true;
}

void CBallTable::onBallTouch(tf::Node* ball) {
    // The call may clear the ring's calls while it runs.
    tf::RefPtr<tf::CallFunc> call = ball->getTag() == kOddTag ? RightCall : ErrorCall;
    if (call) call->execute();
}

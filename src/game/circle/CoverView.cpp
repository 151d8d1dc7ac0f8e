/*
 * Lays the cards in a column on one layer and scrolls by moving that layer, deriving each card's
 * scale and draw order from its distance to the screen's middle. The move handler shifts the layer
 * by the finger's step and calls rescale; release calls settle, which picks the nearest card,
 * animates the layer and the scales together and then reports the index. A card's place is the
 * offset plus its index times the spacing, the formula that getCurCardIndex inverts. The touch
 * listener is registered in onEnter and dropped in onExit.
 */
#include "game/circle/CoverView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/scene/Layer.h"

namespace {

constexpr int kSettleAction = 40;
constexpr float kMoveThreshold = 5.f;

float middleY() {
    return tf::Director::getInstance()->getWinSize().height * 0.5f;
}

// Far cards shrink to nothing rather than turn over.
float scaleFor(float scaleStep, float distance, float cardDistance) {
    // With a step of 0.2 and a spacing of 100, a card 150 away gets 0.7 and one 500 or more away
    // gets 0.
    return std::max(0.f, 1.f - scaleStep * distance / cardDistance);
}

// Nearer cards overlap farther ones: distance 0 gives 1000, distance 250 gives 975.
int zOrderFor(float distance) {
    return static_cast<int>(1000.f - 0.1f * distance);
}

}  // namespace

CoverView* CoverView::create(const tf::Rect& box, const tf::Size& layerSize, float disDistance,
                             float disScale) {
    return tf::createWith(new CoverView(), [&](CoverView* view) {
        return view->initView(box, layerSize, disDistance, disScale);
    });
}

bool CoverView::initView(const tf::Rect& box, const tf::Size& layerSize, float disDistance,
                         float disScale) {
    if (!init()) return false;
    m_swBox = box;
    m_slSize = layerSize;
    // The spacing is a divisor in getCurCardIndex and scaleFor, so zero or less becomes 1.
    m_disDistance = disDistance > 0.f ? disDistance : 1.f;
    m_disScale = disScale;
    const tf::Size win = tf::Director::getInstance()->getWinSize();
    m_offsetPosition = {win.width * 0.5f, win.height * 0.5f};
    m_scrollLayer = tf::Layer::create();
    m_scrollLayer->setAnchorPoint({0.f, 0.f});
    m_scrollLayer->setPosition(0.f, 0.f);
    m_scrollLayer->setContentSize(layerSize);
    addChild(m_scrollLayer, 1);
    return true;
}

CoverView::~CoverView() {
    if (m_listener) getEventDispatcher()->removeEventListener(m_listener.get());
}

void CoverView::onEnter() {
    tf::Node::onEnter();
    // A listener that is still held is kept, so touches are not handled twice.
    if (m_listener) return;
    m_listener = tf::EventListenerTouchOneByOne::create();
    m_listener->setSwallowTouches(true);
    m_listener->onTouchBegan = [this](tf::Touch* t, tf::Event*) { return onTouchBegan(t); };
    m_listener->onTouchMoved = [this](tf::Touch* t, tf::Event*) { onTouchMoved(t); };
    m_listener->onTouchEnded = [this](tf::Touch* t, tf::Event*) { onTouchEnded(t); };
    m_listener->onTouchCancelled = [this](tf::Touch* t, tf::Event*) { onTouchEnded(t); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_listener.get(), this);
}

void CoverView::onExit() {
    if (m_listener) getEventDispatcher()->removeEventListener(m_listener.get());
    m_listener = nullptr;
    tf::Node::onExit();
}

void CoverView::addCard(tf::Node* card) {
    // Each later card goes beneath the ones before it until rescale or settle sets the order by
    // distance.
    addCard(card, 1000 - m_cardNum, 0);
}

void CoverView::addCard(tf::Node* card, int z) {
    addCard(card, z, 0);
}

void CoverView::addCard(tf::Node* card, int z, int tag) {
    const float n = static_cast<float>(m_cardNum);
    card->setPosition(m_offsetPosition.x, m_offsetPosition.y + n * m_disDistance);
    // The distance is counted in cards here, hence the spacing of 1; it takes card 0 to be in the
    // middle.
    card->setScale(scaleFor(m_disScale, n, 1.f));
    card->setTag(tag);
    m_cards.push_back(card);
    m_scrollLayer->addChild(card, z);
    ++m_cardNum;
}

tf::Node* CoverView::getCardByIndex(int index) const {
    if (index < 0 || index >= m_cardNum) return nullptr;
    return m_cards[static_cast<size_t>(index)];
}

int CoverView::getCurCardIndex() const {
    // Counts the spacings between card 0 and the middle. The 5 points absorb rounding before the
    // cast truncates: with spacing 100 and card 2 settled at 199.99, the result is 2 and not 1.
    return static_cast<int>((middleY() - m_offsetPosition.y - m_scrollLayer->getPositionY() + 5.f) /
                            m_disDistance);
}

void CoverView::setOffsetPosition(const tf::Vec2& offset) {
    m_offsetPosition = offset;
    for (size_t n = 0; n < m_cards.size(); ++n)
        m_cards[n]->setPosition(offset.x, offset.y + static_cast<float>(n) * m_disDistance);
    rescale();
}

// Moves the cards, not the layer, so that the chosen card lands where card 0 was: spacing 100,
// offset 400 and index 2 give offset 200 and put card 2 at 400. The shift starts from the current
// offset, so a second call adds to the first.
void CoverView::startMiddleIndex(int index) {
    if (index < 0 || index >= m_cardNum) return;
    setOffsetPosition({m_offsetPosition.x, m_offsetPosition.y - m_disDistance * index});
    m_slayerPosition = m_scrollLayer->getPosition();
}

float CoverView::offsetFromMiddle(const tf::Node* card) const {
    // Adds up only the layer's and the card's own positions, so the result is right while the view
    // itself stands at the screen's origin. Positive means the card is below the middle.
    return middleY() - (m_scrollLayer->getPositionY() + card->getPositionY());
}

void CoverView::rescale() {
    for (tf::Node* card : m_cards) {
        const float d = std::fabs(offsetFromMiddle(card));
        card->setScale(scaleFor(m_disScale, d, m_disDistance));
        m_scrollLayer->reorderChild(card, zOrderFor(d));
    }
}

bool CoverView::onTouchBegan(tf::Touch* touch) {
    if (!isVisible() || !m_swBox.containsPoint(touch->getLocation())) return false;
    m_dragging = true;
    m_touchStartY = m_scrollLayer->getPositionY();
    return true;
}

void CoverView::onTouchMoved(tf::Touch* touch) {
    // Steps outside the window are ignored, but the drag stays on and resumes when the finger
    // comes back.
    if (!m_dragging || !m_swBox.containsPoint(touch->getLocation())) return;
    // A settling move still under way would go on shifting the layer against the finger.
    m_scrollLayer->stopActionByTag(kSettleAction);
    const float dy = touch->getLocation().y - touch->getPreviousLocation().y;
    m_scrollLayer->setPositionY(m_scrollLayer->getPositionY() + dy);
    rescale();
}

void CoverView::onTouchEnded(tf::Touch*) {
    if (!m_dragging) return;
    m_dragging = false;
    const bool moved = std::fabs(m_scrollLayer->getPositionY() - m_touchStartY) >= kMoveThreshold;
    settle();
    if (!moved) m_isMove = false;
}

void CoverView::settle() {
    if (m_cards.empty()) return;
    float nearest = std::numeric_limits<float>::max();
    float c = 0.f;
    for (const tf::Node* card : m_cards) {
        const float d = offsetFromMiddle(card);
        // On a tie the earlier card wins, as only a strictly smaller distance replaces it.
        if (std::fabs(d) < nearest) {
            nearest = std::fabs(d);
            c = d;
        }
    }
    for (tf::Node* card : m_cards) {
        // Distance the card will have once the layer has moved by c. With the nearest card 30
        // below the middle c is 30, and a card now 70 above it gets |-70 - 30| = 100.
        const float d = std::fabs(offsetFromMiddle(card) - c);
        card->stopAllActions();
        card->runAction(
            tf::ScaleTo::create(kSettleSeconds, scaleFor(m_disScale, d, m_disDistance)));
        m_scrollLayer->reorderChild(card, zOrderFor(d));
    }
    m_scrollLayer->stopActionByTag(kSettleAction);
    // The index is read after the move has ended, since getCurCardIndex depends on the layer's
    // final position.
    tf::Action* move = tf::Sequence::create(tf::MoveBy::create(kSettleSeconds, {0.f, c}),
                                            tf::CallFunc::create([this] {
                                                m_slayerPosition = m_scrollLayer->getPosition();
                                                m_isMove = true;
                                                if (m_callback) m_callback(getCurCardIndex());
                                            }));
    move->setTag(kSettleAction);
    m_scrollLayer->runAction(move);
}

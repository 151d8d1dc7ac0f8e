#include "engine/ui/ScrollView.h"

#include <cmath>

#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/render/Renderer.h"
#include "engine/ui/ScrollViewDelegate.h"

namespace tf {

namespace {

const char* const kMotionKey = "tf.ScrollView.motion";
// The glide after release keeps 95 % of its speed every 60th of a second.
constexpr float kDecelerationPerFrame = 0.95f;
constexpr float kReferenceFrameRate = 60.f;
// Below one point per reference frame the glide is over.
constexpr float kStopSpeed = 1.f * kReferenceFrameRate;
// How far past its limits a glide may carry the content, as a fraction of the view size.
constexpr float kBounceOvershoot = 0.2f;
constexpr float kBounceDuration = 0.15f;
// A finger held still this long before it lifts leaves the content at rest.
constexpr float kFlingIdleLimit = 0.1f;

// The part of `v` the direction allows.
Vec2 filterDirection(const Vec2& v, ScrollView::Direction direction) {
    switch (direction) {
        case ScrollView::Direction::HORIZONTAL:
            return {v.x, 0.f};
        case ScrollView::Direction::VERTICAL:
            return {0.f, v.y};
        case ScrollView::Direction::BOTH:
            return v;
        case ScrollView::Direction::NONE:
            break;
    }
    return Vec2::ZERO;
}

}  // namespace

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    return createWith(new ScrollView(), [&](ScrollView* view) {
        return view->initWithViewSize(viewSize, container);
    });
}

ScrollView::ScrollView() = default;

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!Node::init()) return false;
    if (!container) container = Node::create();
    if (!container) return false;
    Node::setContentSize(viewSize);
    setContainer(container);
    container->setContentSize(viewSize);
    setTouchEnabled(true);
    return true;
}

void ScrollView::setViewSize(const Size& size) {
    Node::setContentSize(size);
    // New limits: content that was in range may not be any more.
    if (!m_dragging) relocateContainer(false);
}

void ScrollView::setContentSize(const Size& size) {
    if (m_container) m_container->setContentSize(size);
}

const Size& ScrollView::getContentSize() const {
    return m_container ? m_container->getContentSize() : Size::ZERO;
}

void ScrollView::setContainer(Node* container) {
    if (!container || container == m_container) return;
    if (m_container) removeChild(m_container, true);
    m_container = container;
    m_container->setIgnoreAnchorPointForPosition(false);
    m_container->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    addChild(m_container);
}

Vec2 ScrollView::getContentOffset() const {
    return m_container ? m_container->getPosition() : Vec2::ZERO;
}

Vec2 ScrollView::getMaxContainerOffset() const {
    return Vec2::ZERO;
}

Vec2 ScrollView::getMinContainerOffset() const {
    if (!m_container) return Vec2::ZERO;
    const Size& view = getViewSize();
    const Size& content = m_container->getContentSize();
    // Content smaller than the view has nowhere to go: it rests at the bottom-left.
    return {std::min(0.f, view.width - content.width * m_container->getScaleX()),
            std::min(0.f, view.height - content.height * m_container->getScaleY())};
}

Vec2 ScrollView::clampToLimits(const Vec2& offset) const {
    Vec2 lo = getMinContainerOffset(), hi = getMaxContainerOffset();
    Vec2 clamped{std::clamp(offset.x, lo.x, hi.x), std::clamp(offset.y, lo.y, hi.y)};
    // Only the axes the view scrolls along are pulled back; the other stays where code put it.
    switch (m_direction) {
        case Direction::HORIZONTAL:
            return {clamped.x, offset.y};
        case Direction::VERTICAL:
            return {offset.x, clamped.y};
        case Direction::BOTH:
            return clamped;
        case Direction::NONE:
            break;
    }
    return offset;
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kBounceDuration);
        return;
    }
    // Code that places the content overrides any motion still running.
    m_animating = false;
    m_decelerating = false;
    moveContainerTo(m_bounceable ? offset : clampToLimits(offset));
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float seconds) {
    m_decelerating = false;
    if (seconds <= 0.f) {
        m_animating = false;
        moveContainerTo(offset);
        return;
    }
    m_animating = true;
    m_animFrom = getContentOffset();
    m_animTo = offset;
    m_animDuration = seconds;
    m_animElapsed = 0.f;
    startMotion();
}

void ScrollView::stopAnimatedContentOffset() {
    m_animating = false;
}

void ScrollView::moveContainerTo(const Vec2& offset) {
    if (!m_container) return;
    m_container->setPosition(offset);
    onContentOffsetChanged();
}

void ScrollView::onContentOffsetChanged() {
    if (m_delegate) m_delegate->scrollViewDidScroll(this);
}

void ScrollView::relocateContainer(bool animated) {
    Vec2 offset = getContentOffset();
    Vec2 target = clampToLimits(offset);
    if (target == offset) return;
    if (animated) {
        setContentOffsetInDuration(target, kBounceDuration);
    } else {
        m_animating = false;
        m_decelerating = false;
        moveContainerTo(target);
    }
}

Rect ScrollView::getViewRect() const {
    const Size& view = getViewSize();
    return getNodeToWorldTransform().apply(Rect(0.f, 0.f, view.width, view.height));
}

// --- touches ------------------------------------------------------------------------------------

void ScrollView::setTouchEnabled(bool enabled) {
    if (enabled == isTouchEnabled()) return;
    if (!enabled) {
        getEventDispatcher()->removeEventListener(m_touchListener.get());
        m_touchListener = nullptr;
        m_dragging = false;
        m_touchMoved = false;
        m_touchId = -1;
        return;
    }
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    m_touchListener = listener;
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

bool ScrollView::tracksTouch(const Touch* touch) const {
    return m_dragging && touch->getId() == m_touchId;
}

bool ScrollView::onTouchBegan(Touch* touch, Event*) {
    // One finger drives the view; a second one is left to whatever lies below.
    if (m_dragging || !m_container) return false;
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    if (!getViewRect().containsPoint(touch->getLocation())) return false;
    // A finger that catches gliding content stops it where it is.
    m_decelerating = false;
    m_animating = false;
    m_dragging = true;
    m_touchMoved = false;
    m_touchId = touch->getId();
    m_touchStart = m_touchPoint = convertToNodeSpace(touch->getLocation());
    m_lastMove = Vec2::ZERO;
    m_idleTime = 0.f;
    startMotion();
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event*) {
    if (!tracksTouch(touch)) return;
    Vec2 point = convertToNodeSpace(touch->getLocation());
    if (!m_touchMoved) {
        // Small wobbles of a tapping finger move nothing; once past the threshold the
        // content catches up with the finger so the point grabbed stays under it.
        if ((point - m_touchStart).length() < TAP_THRESHOLD) return;
        m_touchMoved = true;
    }
    Vec2 step = filterDirection(point - m_touchPoint, m_direction);
    m_touchPoint = point;
    if (step == Vec2::ZERO) return;
    Vec2 target = getContentOffset() + step;
    if (!m_bounceable) target = clampToLimits(target);
    if (m_moveCheck && !m_moveCheck(this, target)) return;
    m_lastMove = step;
    m_idleTime = 0.f;
    moveContainerTo(target);
}

void ScrollView::onTouchEnded(Touch* touch, Event*) {
    if (!tracksTouch(touch)) return;
    endDrag(true);
}

void ScrollView::onTouchCancelled(Touch* touch, Event*) {
    if (!tracksTouch(touch)) return;
    endDrag(false);
}

void ScrollView::endDrag(bool allowFling) {
    bool moved = m_touchMoved;
    m_dragging = false;
    m_touchMoved = false;
    m_touchId = -1;
    if (allowFling && moved && m_idleTime < kFlingIdleLimit && m_lastMove != Vec2::ZERO) {
        // The last drag step, taken as one reference frame's travel, is the release speed.
        m_velocity = m_lastMove * kReferenceFrameRate;
        m_decelerating = true;
        startMotion();
    } else {
        relocateContainer(true);
    }
}

void ScrollView::onExit() {
    // A finger that was down when the view left the scene will never be reported lifted.
    if (m_dragging) {
        m_dragging = false;
        m_touchMoved = false;
        m_touchId = -1;
    }
    Node::onExit();
}

// --- per-frame motion ----------------------------------------------------------------------------

void ScrollView::startMotion() {
    // Asked of the scheduler, not remembered: a cleanup may have dropped the timer.
    if (!isScheduled(kMotionKey)) schedule([this](float dt) { stepMotion(dt); }, kMotionKey);
}

void ScrollView::stopMotion() {
    unschedule(kMotionKey);
}

void ScrollView::stepMotion(float dt) {
    if (m_dragging) m_idleTime += dt;
    if (m_decelerating) stepDeceleration(dt);
    if (m_animating) {
        m_animElapsed += dt;
        float t = std::min(1.f, m_animElapsed / m_animDuration);
        if (t >= 1.f) m_animating = false;
        moveContainerTo(Vec2::lerp(m_animFrom, m_animTo, t));
    }
    if (!m_dragging && !m_decelerating && !m_animating) stopMotion();
}

void ScrollView::stepDeceleration(float dt) {
    Vec2 lo = getMinContainerOffset(), hi = getMaxContainerOffset();
    if (m_bounceable) {
        const Size& view = getViewSize();
        Vec2 slack{view.width * kBounceOvershoot, view.height * kBounceOvershoot};
        lo -= slack;
        hi += slack;
    }
    Vec2 target = getContentOffset() + m_velocity * dt;
    target = {std::clamp(target.x, lo.x, hi.x), std::clamp(target.y, lo.y, hi.y)};
    m_velocity *= std::pow(kDecelerationPerFrame, dt * kReferenceFrameRate);
    bool refused = m_moveCheck && !m_moveCheck(this, target);
    if (!refused) moveContainerTo(target);
    // Running into an edge stops the glide along that axis only; the other glides on.
    if ((m_velocity.x < 0.f && target.x <= lo.x) || (m_velocity.x > 0.f && target.x >= hi.x))
        m_velocity.x = 0.f;
    if ((m_velocity.y < 0.f && target.y <= lo.y) || (m_velocity.y > 0.f && target.y >= hi.y))
        m_velocity.y = 0.f;
    bool slow = std::fabs(m_velocity.x) <= kStopSpeed && std::fabs(m_velocity.y) <= kStopSpeed;
    if (refused || slow) {
        m_decelerating = false;
        relocateContainer(true);
    }
}

// --- drawing
// --------------------------------------------------------------------------------------

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!isVisible()) return;
    if (!m_clippingToBounds) {
        Node::visit(renderer, parentTransform);
        return;
    }
    const Size& view = getViewSize();
    AffineTransform world = parentTransform * getNodeToParentTransform();
    renderer.pushClipRect(world.apply(Rect(0.f, 0.f, view.width, view.height)));
    Node::visit(renderer, parentTransform);
    renderer.popClipRect();
}

}  // namespace tf

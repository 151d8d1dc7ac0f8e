/*
 * Runs a push button: it swaps nodes by state, sizes itself, zooms while pressed and turns one
 * finger's touches into control events. Changes of node, size or margin end in needsLayout, which
 * picks the nodes for the current state, works out the size and centres them. The touch handlers
 * share m_pushed, set when a touch is accepted and cleared when it ends or is cancelled, or when
 * the button is disabled or leaves the scene. They update the look through setHighlighted, which
 * also drives the zoom, before sending the matching event.
 */
#include "engine/ui/ControlButton.h"

#include "engine/actions/ScaleTo.h"
#include "engine/scene/Scale9Sprite.h"

namespace tf {

namespace {

// Tag of the button's own zoom action, so it replaces only its own earlier zoom.
constexpr int kZoomActionTag = 0x7a6f6f6d;

}  // namespace

ControlButton* ControlButton::create() {
    return create(nullptr, nullptr);
}

ControlButton* ControlButton::create(Scale9Sprite* background) {
    return create(nullptr, background);
}

ControlButton* ControlButton::create(Node* title, Scale9Sprite* background) {
    return createWith(new ControlButton(), [&](ControlButton* button) {
        return button->initWithTitleAndBackground(title, background);
    });
}

bool ControlButton::initWithTitleAndBackground(Node* title, Scale9Sprite* background) {
    if (!Control::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    m_ready = true;
    setTitleNodeForState(title, State::NORMAL);
    setBackgroundForState(background, State::NORMAL);
    // Null nodes match the empty slots, so both setters return before their own layout; this call
    // lays out a button made with neither.
    needsLayout();
    return true;
}

// Expects the slot to be overwritten already, or the scan would find the node there and keep it. A
// node shared by NORMAL and HIGHLIGHTED stays a child when only one of them is replaced. The
// parent check spares a node that has since moved elsewhere.
template <class T>
void ControlButton::releaseIfUnused(const std::array<RefPtr<T>, kStates>& nodes, Node* node) {
    if (!node) return;
    for (const auto& n : nodes) {
        if (n.get() == node) return;
    }
    if (node->getParent() == this) removeChild(node, true);
}

void ControlButton::setTitleNodeForState(Node* title, State state) {
    RefPtr<Node> old = m_titles[slot(state)];
    if (old.get() == title) return;
    m_titles[slot(state)] = title;
    releaseIfUnused(m_titles, old.get());
    // A title already serving another state is a child and is not added twice. The slot took its
    // reference above, so leaving a former parent cannot destroy the node.
    if (title && title->getParent() != this) {
        if (title->getParent()) title->removeFromParentAndCleanup(false);
        addChild(title, 1);
    }
    needsLayout();
}

Node* ControlButton::getTitleNodeForState(State state) const {
    Node* own = m_titles[slot(state)].get();
    return own ? own : m_titles[slot(State::NORMAL)].get();
}

void ControlButton::setBackgroundForState(Scale9Sprite* background, State state) {
    RefPtr<Scale9Sprite> old = m_backgrounds[slot(state)];
    if (old.get() == background) return;
    m_backgrounds[slot(state)] = background;
    releaseIfUnused(m_backgrounds, old.get());
    if (background && background->getParent() != this) {
        if (background->getParent()) background->removeFromParentAndCleanup(false);
        addChild(background, 0);
    }
    needsLayout();
}

Scale9Sprite* ControlButton::getBackgroundForState(State state) const {
    Scale9Sprite* own = m_backgrounds[slot(state)].get();
    return own ? own : m_backgrounds[slot(State::NORMAL)].get();
}

void ControlButton::setPreferredSize(const Size& size) {
    m_preferredSize = size;
    needsLayout();
}

void ControlButton::setContentSize(const Size& size) {
    setPreferredSize(size);
}

void ControlButton::setMargins(float horizontal, float vertical) {
    m_marginH = horizontal;
    m_marginV = vertical;
    needsLayout();
}

void ControlButton::needsLayout() {
    // Node::init sets the content size before the button has anything to lay out.
    if (!m_ready) return;
    State state = getState();
    Node* title = getTitleNodeForState(state);
    Scale9Sprite* background = getBackgroundForState(state);
    // Compares nodes, not slots, so a node shared by several states stays visible if any of them
    // is showing.
    for (const auto& n : m_titles) {
        if (n) n->setVisible(n.get() == title);
    }
    for (const auto& b : m_backgrounds) {
        if (b) b->setVisible(b.get() == background);
    }

    Size size = m_preferredSize;
    Size titleSize = title ? title->getBoundingBox().size : Size::ZERO;
    Size backgroundSize = background ? background->getOriginalSize() : Size::ZERO;
    // Each side is settled on its own. With an 80 x 20 title, margins of 10 and 5 and a preferred
    // size of (0, 40), the button becomes 100 x 40.
    if (size.width <= 0.f) {
        size.width = title ? titleSize.width + 2.f * m_marginH : backgroundSize.width;
    }
    if (size.height <= 0.f) {
        size.height = title ? titleSize.height + 2.f * m_marginV : backgroundSize.height;
    }
    // Names the base version on purpose: the override would store this computed size as the
    // preferred one and call needsLayout again without end.
    Node::setContentSize(size);

    Vec2 centre{size.width * 0.5f, size.height * 0.5f};
    if (background) {
        background->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        background->setPreferredSize(size);
        background->setPosition(centre);
    }
    if (title) {
        // Centred by its box, whatever its anchor or scale.
        Rect box = title->getBoundingBox();
        // Shifts by the gap between the centres: a box centred on (30, 10) in a button centred on
        // (50, 20) moves by (20, 10).
        title->setPosition(title->getPosition() + centre - Vec2{box.getMidX(), box.getMidY()});
    }
}

void ControlButton::setZoomOnTouchDown(bool zoomOn) {
    m_zoomOnTouchDown = zoomOn;
    if (!zoomOn && m_zoomed) zoom(false);
}

void ControlButton::zoom(bool in) {
    if (in == m_zoomed) return;
    // While the last zoom-out still runs the button is not at rest yet: a quick second press
    // must zoom from the scale it rests at, or every fast tap would leave it a little larger.
    if (in && !getActionByTag(kZoomActionTag)) {
        // At rest at 1, a press aims for 1.1. A second press caught at 1.04 on the way back keeps
        // 1 as the resting scale, so it aims for 1.1 again, not 1.144.
        m_restingScaleX = getScaleX();
        m_restingScaleY = getScaleY();
    }
    m_zoomed = in;
    // Must follow the check above, which looks for this very action to tell whether the button is
    // at rest.
    stopActionByTag(kZoomActionTag);
    Action* action = in ? ScaleTo::create(ZOOM_DURATION, m_restingScaleX * ZOOM_SCALE,
                                          m_restingScaleY * ZOOM_SCALE)
                        : ScaleTo::create(ZOOM_DURATION, m_restingScaleX, m_restingScaleY);
    if (!action) return;
    action->setTag(kZoomActionTag);
    runAction(action);
}

void ControlButton::setHighlighted(bool highlighted) {
    Control::setHighlighted(highlighted);
    // Losing the highlight zooms out even with the option off; gaining it zooms in only with the
    // option on.
    if (m_zoomOnTouchDown || !highlighted) zoom(highlighted && m_zoomOnTouchDown);
}

void ControlButton::setEnabled(bool enabled) {
    if (!enabled) {
        // A press in progress dies with the switch; its finger lifting later does nothing.
        m_pushed = false;
        setHighlighted(false);
    }
    Control::setEnabled(enabled);
}

void ControlButton::onExit() {
    // The finger of a press may lift after the button is gone: it must not look held.
    m_pushed = false;
    // Also starts the zoom back to the resting scale. A leftover m_pushed would make onTouchBegan
    // refuse later presses.
    setHighlighted(false);
    Control::onExit();
}

bool ControlButton::onTouchBegan(Touch* touch, Event*) {
    // While one finger holds the button, a second is refused here.
    if (m_pushed || !isEnabled() || !isVisibleInScene() || !isTouchInside(touch)) return false;
    m_pushed = true;
    setHighlighted(true);
    sendActionsForControlEvents(EventType::TOUCH_DOWN);
    return true;
}

void ControlButton::onTouchMoved(Touch* touch, Event*) {
    if (!m_pushed || !isEnabled()) return;
    bool inside = isTouchInside(touch);
    // The highlight doubles as the memory of whether the finger was inside at the last move.
    // Sliding out, on, and back in sends DRAG_EXIT, DRAG_OUTSIDE, then DRAG_ENTER.
    if (inside && !isHighlighted()) {
        setHighlighted(true);
        sendActionsForControlEvents(EventType::DRAG_ENTER);
    } else if (inside) {
        sendActionsForControlEvents(EventType::DRAG_INSIDE);
    } else if (isHighlighted()) {
        setHighlighted(false);
        sendActionsForControlEvents(EventType::DRAG_EXIT);
    } else {
        sendActionsForControlEvents(EventType::DRAG_OUTSIDE);
    }
}

void ControlButton::onTouchEnded(Touch* touch, Event*) {
    if (!m_pushed) return;
    m_pushed = false;
    setHighlighted(false);
    if (!isEnabled()) return;
    // Tested afresh where the finger lifts, whatever the last drag event said.
    sendActionsForControlEvents(isTouchInside(touch) ? EventType::TOUCH_UP_INSIDE
                                                     : EventType::TOUCH_UP_OUTSIDE);
}

void ControlButton::onTouchCancelled(Touch*, Event*) {
    if (!m_pushed) return;
    // Cleared before the event goes out, so handlers already see the button released.
    m_pushed = false;
    setHighlighted(false);
    sendActionsForControlEvents(EventType::TOUCH_CANCEL);
}

}  // namespace tf

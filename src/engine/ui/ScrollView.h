#pragma once

#include <functional>

#include "engine/core/RefPtr.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Node.h"

namespace tf {

class Event;
class ScrollViewDelegate;
class Touch;

// A clipped viewport onto a larger container node. The content offset is the container's
// position inside the view: (0, 0) puts the container's bottom-left corner on the view's
// bottom-left corner, and offsets run from getMinContainerOffset() (content scrolled to its
// far end) to getMaxContainerOffset() = (0, 0).
//
// A finger that begins inside the view drags the container along the allowed direction; on
// release the content glides on and slows down, and content dragged past its limits bounces
// back. Motion is advanced once a frame from the frame's dt, so a fixed step replays exactly.
class ScrollView : public Node {
  public:
    enum class Direction { NONE, HORIZONTAL, VERTICAL, BOTH };

    // `container` may be null: an empty node is made. The view's own content size is the
    // view size; the container starts with the view's size too.
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);

    bool initWithViewSize(const Size& viewSize, Node* container);

    // --- size and container -------------------------------------------------------------------
    // The view size is this node's own content size: what is visible and where touches count.
    void setViewSize(const Size& size);
    const Size& getViewSize() const { return Node::getContentSize(); }
    // The content size is the container's size, the extent that can be scrolled through.
    void setContentSize(const Size& size) override;
    const Size& getContentSize() const;
    Node* getContainer() const { return m_container; }
    // Replaces the container (the old one is removed); null is ignored.
    void setContainer(Node* container);

    // --- offset --------------------------------------------------------------------------------
    // Without animation the container jumps there at once (clamped to the limits only when the
    // view does not bounce); with animation it glides there in a short time.
    void setContentOffset(const Vec2& offset, bool animated = false);
    Vec2 getContentOffset() const;
    // Glides to `offset` in `seconds`, reporting every step to the delegate. Not clamped.
    void setContentOffsetInDuration(const Vec2& offset, float seconds);
    // Stops a glide started by setContentOffsetInDuration, leaving the content where it is.
    void stopAnimatedContentOffset();
    bool isAnimatingContentOffset() const { return m_animating; }
    Vec2 getMinContainerOffset() const;
    Vec2 getMaxContainerOffset() const;

    // --- behaviour -----------------------------------------------------------------------------
    void setDirection(Direction direction) { m_direction = direction; }
    Direction getDirection() const { return m_direction; }
    void setBounceable(bool bounceable) { m_bounceable = bounceable; }
    bool isBounceable() const { return m_bounceable; }
    void setClippingToBounds(bool clipping) { m_clippingToBounds = clipping; }
    bool isClippingToBounds() const { return m_clippingToBounds; }
    // On by default. Off removes the touch listener: the view ignores fingers altogether and
    // only code moves its content.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_touchListener != nullptr; }
    // Asked before a drag or a glide after release moves the content to an offset; a false
    // answer keeps the content where it is.
    using MoveCheck = std::function<bool(ScrollView* sender, const Vec2& offset)>;
    void setMoveCheckCallback(MoveCheck check) { m_moveCheck = std::move(check); }

    // The delegate is not retained; clear it before it goes away.
    void setDelegate(ScrollViewDelegate* delegate) { m_delegate = delegate; }
    ScrollViewDelegate* getDelegate() const { return m_delegate; }

    // --- touch state ---------------------------------------------------------------------------
    // A finger that began inside the view is down.
    bool isDragging() const { return m_dragging; }
    // The finger of the current drag has moved past the tap threshold.
    bool isTouchMoved() const { return m_touchMoved; }
    // Distance in points a finger may wander and still count as a tap.
    static constexpr float TAP_THRESHOLD = 7.f;

    // The view's rectangle in world design points.
    Rect getViewRect() const;

    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;
    void onExit() override;

    // Touch handlers of the view's listener; public so tests and wrappers can drive them.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

  protected:
    ScrollView();
    // Runs after every change of the content offset; tells the delegate.
    virtual void onContentOffsetChanged();
    // Moves the content back inside the limits if it is outside them.
    void relocateContainer(bool animated);
    Vec2 clampToLimits(const Vec2& offset) const;
    // The finger driving the current drag is `touch`.
    bool tracksTouch(const Touch* touch) const;

  private:
    void moveContainerTo(const Vec2& offset);
    void startMotion();
    void stopMotion();
    void stepMotion(float dt);
    void stepDeceleration(float dt);
    void endDrag(bool allowFling);

    Node* m_container = nullptr;
    Direction m_direction = Direction::BOTH;
    bool m_bounceable = true;
    bool m_clippingToBounds = true;
    ScrollViewDelegate* m_delegate = nullptr;
    MoveCheck m_moveCheck;
    RefPtr<EventListenerTouchOneByOne> m_touchListener;

    // Current drag.
    bool m_dragging = false;
    bool m_touchMoved = false;
    int m_touchId = -1;
    Vec2 m_touchStart;       // where the finger went down, in this node's space
    Vec2 m_touchPoint;       // the finger's last point, in this node's space
    Vec2 m_lastMove;         // the latest drag step, the speed the content keeps on release
    float m_idleTime = 0.f;  // seconds since the finger last moved

    // Glide after release: points per frame at 60 frames a second.
    bool m_decelerating = false;
    Vec2 m_velocity;

    // Animated offset.
    bool m_animating = false;
    Vec2 m_animFrom;
    Vec2 m_animTo;
    float m_animDuration = 0.f;
    float m_animElapsed = 0.f;
};

}  // namespace tf

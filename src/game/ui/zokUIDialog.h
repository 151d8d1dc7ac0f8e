#pragma once

#include <string>

#include "engine/actions/FiniteTimeAction.h"
#include "engine/core/RefPtr.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/LayerColor.h"

namespace tf {
class Event;
class Scale9Sprite;
class Touch;
}  // namespace tf

// The kit's modal layer: a dimmed full-screen layer that takes every touch the widgets inside it
// leave, with an optional nine-slice panel that opens with a short bounce.
class zokUIDialog : public tf::LayerColor {
  public:
    static constexpr int kShowZOrder = 500;

    static zokUIDialog* create();
    ~zokUIDialog() override;

    bool init() override;
    // A colour layer of that colour with a nine-slice panel of the image (an empty one for an
    // empty name) centred in the window.
    bool initWithBackground(const std::string& image, const tf::Color4B& colour);

    // Adds the dialog to `parent` (the running scene when null) at z-order 500, opening it with
    // the show action.
    virtual void show(tf::Node* parent);
    // Closes it, through the hide action when there is a panel and default animations are on.
    virtual void hide();
    virtual tf::FiniteTimeAction* getShowAct() const { return m_showAction.get(); }
    virtual void setShowAct(tf::FiniteTimeAction* action) { m_showAction = action; }
    virtual tf::FiniteTimeAction* getHideAct() const { return m_hideAction.get(); }
    virtual void setHideAct(tf::FiniteTimeAction* action) { m_hideAction = action; }
    virtual void onHideActionEnd();

    void setBackgroundSize(float width, float height);
    tf::Scale9Sprite* getBackground() const { return m_background; }
    // The colour the layer takes at the next show.
    void setBgColor(const tf::Color4B& colour) { m_colour = colour; }
    const tf::Color4B& getBgColor() const { return m_colour; }
    void setShowScale(float scale) { m_showScale = scale; }
    void setUseDefaultAnimations(bool use) { m_useDefaultAnimations = use; }
    void setCloseOnTouch(bool close) { m_closeOnTouch = close; }
    bool getCloseOnTouch() const { return m_closeOnTouch; }
    void setRemoveWithCleanup(bool cleanup) { m_removeWithCleanup = cleanup; }

    // Move and read the panel when there is one, else the layer itself.
    using tf::LayerColor::setPosition;
    void setPosition(const tf::Vec2& position) override;
    const tf::Vec2& getPosition() const;

    // The dialog's own touch handling: it claims every touch while it is visible (widgets inside
    // it hear touches first) and, with close on touch, hides when the touch ends.
    virtual bool onTouchBegan(tf::Touch* touch, tf::Event* event);
    virtual void onTouchEnded(tf::Touch* touch, tf::Event* event);

    void onEnter() override;
    void onExit() override;

  protected:
    zokUIDialog() = default;

    float m_showScale = 1.f;
    int m_showZOrder = kShowZOrder;
    float m_bounce = 0.05f;
    tf::RefPtr<tf::FiniteTimeAction> m_showAction;
    tf::RefPtr<tf::FiniteTimeAction> m_hideAction;
    tf::Scale9Sprite* m_background = nullptr;
    bool m_useDefaultAnimations = true;
    bool m_closeOnTouch = false;
    bool m_removeWithCleanup = false;
    tf::Node* m_parent = nullptr;
    tf::Color4B m_colour{0, 0, 0, 170};

  private:
    tf::RefPtr<tf::EventListenerTouchOneByOne> m_touchListener;
};

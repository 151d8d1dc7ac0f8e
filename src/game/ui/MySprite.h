#pragma once

#include <functional>
#include <string>

#include "engine/core/RefPtr.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Sprite.h"

namespace tf {
class Touch;
}  // namespace tf

// A sprite button with its own one-finger listener: greys and shrinks a little while pressed
// and calls its callback when the finger lifts on it (or at once on press, if asked).
class MySprite : public tf::Sprite {
  public:
    using Callback = std::function<void(MySprite*)>;

    // "#name" takes the sheet frame, other names a picture file; null for a name shorter than
    // 2 characters or one that does not load.
    static MySprite* create(const std::string& name, Callback callback = nullptr);

    void activate();

    void selected() { m_selected = true; }
    void unselected() { m_selected = false; }
    bool isSelected() const { return m_selected; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    // Hiding also disables, showing enables again.
    void setVisible(bool visible) override;
    void setSwallTouchs(bool swallow);
    void setCallback(Callback callback) { m_callback = std::move(callback); }
    void setCalledBegin() { m_activateOnBegin = true; }
    void setEnableChangeScale(bool enable, float pressedScale);
    void setResponseScale(float scale) { m_responseScale = scale; }
    float getResponseScale() const { return m_responseScale; }
    void setEndableChangeColor(bool enable) { m_changeColor = enable; }
    bool getEndableChangeColor() const { return m_changeColor; }
    void setEndablePlayDefaultSound(bool enable) { m_playDefaultSound = enable; }
    bool getEndablePlayDefaultSound() const { return m_playDefaultSound; }

    using tf::Sprite::setScale;
    // Also the scale a press returns to.
    void setScale(float scale) override;
    // Scales without moving the resting scale.
    void changeScale(float scale) { Sprite::setScale(scale); }
    // Position minus anchor times size, and the size.
    tf::Rect rect() const;
    bool isVisibleInScene() const;
    // The part of the content that takes touches: scaled about its centre by the response scale.
    tf::Rect getResponseRect() const;

  protected:
    MySprite() = default;

  private:
    bool onTouchBegan(tf::Touch* touch);
    void onTouchEnded(tf::Touch* touch);

    bool m_changeScale = false;
    float m_pressedScale = 0.95f;
    bool m_selected = false;
    bool m_enabled = false;
    float m_baseScale = 1.f;
    bool m_activateOnBegin = false;
    bool m_playDefaultSound = true;
    bool m_changeColor = true;
    float m_responseScale = 1.f;
    Callback m_callback;
    tf::RefPtr<tf::EventListenerTouchOneByOne> m_touchListener;
};

#pragma once

#include <array>

#include "engine/core/RefPtr.h"
#include "engine/ui/Control.h"

namespace tf {

class Scale9Sprite;

// A push button: a title node and a nine-slice background per state, shown by the state the
// button is in (a state without its own falls back to NORMAL's). A finger that goes down on
// the button highlights it; lifting it inside sends TOUCH_UP_INSIDE. While pressed the button
// zooms up slightly, unless zoom on touch down is switched off.
//
// Size: the preferred size where one is set, else the title's size plus the margins; the
// background stretches to it and the title sits in its middle.
class ControlButton : public Control {
  public:
    static constexpr float ZOOM_SCALE = 1.1f;
    static constexpr float ZOOM_DURATION = 0.05f;

    static ControlButton* create();
    // Either may be null.
    static ControlButton* create(Node* title, Scale9Sprite* background);
    static ControlButton* create(Scale9Sprite* background);

    bool initWithTitleAndBackground(Node* title, Scale9Sprite* background);

    // The node becomes a child of the button; null clears the state's own node.
    void setTitleNodeForState(Node* title, State state);
    // The state's own title, else NORMAL's; may be null.
    Node* getTitleNodeForState(State state) const;
    void setBackgroundForState(Scale9Sprite* background, State state);
    Scale9Sprite* getBackgroundForState(State state) const;

    // A component of 0 leaves that side to the title.
    void setPreferredSize(const Size& size);
    const Size& getPreferredSize() const { return m_preferredSize; }
    // Same as setPreferredSize: the button's size is what it was asked to be.
    void setContentSize(const Size& size) override;
    // Space kept on each side of the title when the size follows it.
    void setMargins(float horizontal, float vertical);

    void setZoomOnTouchDown(bool zoom);
    bool getZoomOnTouchDown() const { return m_zoomOnTouchDown; }

    void setEnabled(bool enabled) override;
    void setHighlighted(bool highlighted) override;
    // A finger is down on the button.
    bool isPushed() const { return m_pushed; }

    void onExit() override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

  protected:
    ControlButton() = default;
    void needsLayout() override;

  private:
    static constexpr size_t kStates = 4;
    static size_t slot(State state) { return static_cast<size_t>(state); }
    // Removes `node` from the button unless another state still shows it.
    template <class T>
    void releaseIfUnused(const std::array<RefPtr<T>, kStates>& nodes, Node* node);
    void zoom(bool in);

    std::array<RefPtr<Node>, kStates> m_titles;
    std::array<RefPtr<Scale9Sprite>, kStates> m_backgrounds;
    Size m_preferredSize;
    float m_marginH = 0.f;
    float m_marginV = 0.f;
    bool m_zoomOnTouchDown = true;
    bool m_zoomed = false;
    float m_restingScaleX = 1.f;
    float m_restingScaleY = 1.f;
    bool m_pushed = false;
    bool m_ready = false;
};

}  // namespace tf

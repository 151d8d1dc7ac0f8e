#pragma once

#include <array>

#include "engine/core/Geometry.h"
#include "engine/core/RefPtr.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Layer.h"

namespace tf {
class Event;
class Scale9Sprite;
class Touch;
}  // namespace tf
class CModeSel_New;
class zokUISpriteEx;

// The favourites and hot panels of the mode selection: six mode tiles on a panel over a dimmed
// screen. A tile starts its mode through the selection like a tile of the grid; a touch that
// begins anywhere else closes the panel on the next frame.
class BtnPopDialog : public tf::Layer {
  public:
    static constexpr const char* kTileName = "OtherButton";
    static constexpr float kPanelWidth = 440.f;
    static constexpr float kPanelHeight = 320.f;

    static BtnPopDialog* create(CModeSel_New* owner, int t1, int t2, int t3, int t4, int t5,
                                int t6);
    ~BtnPopDialog() override;

    // Moves the panel (anchored at its bottom centre).
    void setBgPos(const tf::Vec2& position);
    tf::Scale9Sprite* getPanel() const { return m_panel; }
    const std::array<int, 6>& getTags() const { return m_tags; }

    void onEnter() override;
    void onExit() override;

  protected:
    BtnPopDialog(CModeSel_New* owner, const std::array<int, 6>& tags)
        : m_owner(owner), m_tags(tags) {}
    bool init() override;

  private:
    bool onTouchBegan(tf::Touch* touch, tf::Event* event);
    void _close();

    CModeSel_New* m_owner;
    std::array<int, 6> m_tags;
    tf::Scale9Sprite* m_panel = nullptr;
    tf::RefPtr<tf::EventListenerTouchOneByOne> m_listener;
};

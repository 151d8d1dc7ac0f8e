#pragma once

#include <functional>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"

namespace tf {
class EventListenerTouchOneByOne;
class Layer;
class Touch;
}  // namespace tf

// A vertical carousel of cards: dragging inside its window scrolls them, the cards shrink and
// sink with their distance from the middle of the screen, and on release the nearest card
// settles in the middle and the callback gets its index.
class CoverView : public tf::Node {
  public:
    static constexpr float kSettleSeconds = 0.2f;

    static CoverView* create(const tf::Rect& box, const tf::Size& layerSize, float disDistance,
                             float disScale);
    ~CoverView() override;
    void onEnter() override;
    void onExit() override;

    void addCard(tf::Node* card);
    void addCard(tf::Node* card, int z);
    void addCard(tf::Node* card, int z, int tag);
    tf::Node* getCardByIndex(int index) const;
    int getCurCardIndex() const;
    void startMiddleIndex(int index);
    void setOffsetPosition(const tf::Vec2& offset);
    const tf::Vec2& getOffsetPosition() const { return m_offsetPosition; }
    void setCallback(std::function<void(int)> callback) { m_callback = std::move(callback); }

    const tf::Vec2& getSwPosition() const { return m_swBox.origin; }
    const tf::Size& getSwSize() const { return m_swBox.size; }
    const tf::Rect& getSwBox() const { return m_swBox; }
    void setSwBox(const tf::Rect& box) { m_swBox = box; }
    const tf::Size& getSlSize() const { return m_slSize; }
    float getDisDistance() const { return m_disDistance; }
    void setDisDistance(float distance) { m_disDistance = distance; }
    float getDisScale() const { return m_disScale; }
    void setDisScale(float scale) { m_disScale = scale; }
    tf::Layer* getscrollLayer() const { return m_scrollLayer; }
    int getCardNum() const { return m_cardNum; }
    const tf::Vec2& getSlayerPosition() const { return m_slayerPosition; }
    bool getIsMove() const { return m_isMove; }

    bool onTouchBegan(tf::Touch* touch);
    void onTouchMoved(tf::Touch* touch);
    void onTouchEnded(tf::Touch* touch);

  private:
    CoverView() = default;
    bool initView(const tf::Rect& box, const tf::Size& layerSize, float disDistance,
                  float disScale);
    // Signed distance of a card from the middle of the screen.
    float offsetFromMiddle(const tf::Node* card) const;
    void rescale();
    void settle();

    tf::Rect m_swBox;
    tf::Size m_slSize;
    float m_disDistance = 0.f;
    float m_disScale = 0.f;
    tf::Layer* m_scrollLayer = nullptr;
    tf::Vec2 m_offsetPosition;
    int m_cardNum = 0;
    std::vector<tf::Node*> m_cards;
    tf::Vec2 m_slayerPosition;
    bool m_isMove = false;
    bool m_dragging = false;
    float m_touchStartY = 0.f;
    std::function<void(int)> m_callback;
    tf::RefPtr<tf::EventListenerTouchOneByOne> m_listener;
};

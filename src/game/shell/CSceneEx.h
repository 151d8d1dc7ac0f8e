#pragma once

#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/RefPtr.h"
#include "engine/events/EventKeyboard.h"
#include "engine/scene/Scene.h"

namespace tf {
class Event;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class LayerColor;
class Node;
class Touch;
}  // namespace tf

// Base of every full screen: the back and menu keys (acting on release), optional whole-scene
// touch handlers, an optional background colour and the "on screen" flag. Screens set the
// switches in their constructors and override the few operations they need.
class CSceneEx : public tf::Scene {
  public:
    static CSceneEx* create();
    ~CSceneEx() override;

    void onEnter() override;
    void onExit() override;

    virtual void onKeyPressed(tf::EventKeyboard::KeyCode keyCode, tf::Event* event);
    virtual void onKeyReleased(tf::EventKeyboard::KeyCode keyCode, tf::Event* event);
    virtual bool TouchBegin(tf::Touch* touch, tf::Event* event);
    virtual void TouchMoved(tf::Touch* touch, tf::Event* event);
    virtual void TouchEnded(tf::Touch* touch, tf::Event* event);
    virtual bool top_touchBegin(tf::Touch* touch, tf::Event* event);
    virtual void top_touchMoved(tf::Touch* touch, tf::Event* event);
    virtual void top_touchEnded(tf::Touch* touch, tf::Event* event);
    virtual void initUI();
    virtual const std::vector<std::string>& getResources();
    // Ends the whole application.
    virtual void end();
    virtual bool getIsActive();
    virtual void setIsActive(bool active);
    virtual void onkeyBack();
    virtual void onKeyMenu();

    // Below everything the screen adds at the default order; an existing layer only changes
    // its colour (its opacity stays).
    void setSceneBgColor(const tf::Color4B& color);
    void removeBgColor();
    // While on, every new scene starts on a white background.
    static void setEnableBgColor(bool enable);

  protected:
    CSceneEx();

    bool m_enableTouch = false;
    bool m_enableTopTouch = false;
    bool m_isActive = false;
    std::vector<std::string> m_resources;
    tf::RefPtr<tf::LayerColor> m_bgColorLayer;
    tf::RefPtr<tf::EventListenerKeyboard> m_keyListener;
    tf::RefPtr<tf::EventListenerTouchOneByOne> m_touchListener;
    tf::RefPtr<tf::EventListenerTouchOneByOne> m_topTouchListener;

  private:
    static inline bool m_isEnableBgColor = false;

    // Carries the top listener while the scene is on screen.
    tf::RefPtr<tf::Node> m_topTouchNode;
};

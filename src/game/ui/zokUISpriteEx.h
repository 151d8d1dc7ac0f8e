#pragma once

#include <string>
#include <vector>

#include "engine/actions/CallFuncN.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Sprite.h"

namespace tf {
class Event;
class EventListener;
class Label;
class Touch;
}  // namespace tf

// A sprite that reacts to taps by itself: it tests the touch against its own rectangle, gives
// feedback (a short scale-up or a pressed image), plays a click sound and runs a begin-touch and
// an end-touch callback. Every tile of the tile games is one.
class zokUISpriteEx : public tf::Sprite {
  public:
    // Touch modes: a one-by-one listener that claims touches beginning inside, or a listener of
    // whole touch sets that follows the first touch of each; any other value listens to nothing.
    static constexpr int kSingleTouch = 0;
    static constexpr int kMultiTouch = 1;

    static zokUISpriteEx* create();
    static zokUISpriteEx* create(const std::string& name);
    // `node` is centred on the sprite and added to it.
    static zokUISpriteEx* create(const std::string& name, tf::Node* node);
    // Shows `pressed` while a touch is down on it.
    static zokUISpriteEx* create(const std::string& normal, const std::string& pressed);
    static zokUISpriteEx* createWithString(const std::string& text);
    static zokUISpriteEx* createWitNode(tf::Node* node);
    static zokUISpriteEx* createWithSpriteFrameName(const std::string& name);
    static zokUISpriteEx* createWithSpriteFrame(tf::SpriteFrame* frame);

    ~zokUISpriteEx() override;

    // The default click sound of every touchable sprite.
    static void setTouchMusic(const std::string& name) { m_touchMusic = name; }
    static const std::string& getTouchMusic() { return m_touchMusic; }

    // Multi-touch handlers (first touch of the set).
    virtual void TouchesBegan(const std::vector<tf::Touch*>& touches, tf::Event* event);
    virtual void TouchesMoved(const std::vector<tf::Touch*>& touches, tf::Event* event);
    virtual void TouchesEnded(const std::vector<tf::Touch*>& touches, tf::Event* event);
    // Single-touch handlers.
    virtual bool TouchBegin(tf::Touch* touch, tf::Event* event);
    virtual void TouchMoved(tf::Touch* touch, tf::Event* event);
    virtual void TouchEnded(tf::Touch* touch, tf::Event* event);

    virtual tf::CallFuncN* getBeginTouchCallback() const { return m_beginTouchCallback.get(); }
    virtual void setBeginTouchCallback(tf::CallFuncN* callback);
    virtual tf::CallFuncN* getEndTouchCallback() const { return m_endTouchCallback.get(); }
    virtual void setEndTouchCallback(tf::CallFuncN* callback);

    // Also remembered as the scale the touch feedback returns to.
    using tf::Sprite::setScale;
    void setScale(float scale) override;
    float getBaseScale() const { return m_baseScale; }

    void _initWithString(const std::string& text);
    void setString(const std::string& text);
    tf::Label* getStringLabel() const { return m_label; }
    // Stores the name and shows that frame now.
    void setNormalSpriteFrame(const std::string& name);
    // Stores the name only; it shows while pressed.
    void setDownSpriteFrame(const std::string& name) { m_downImage = name; }
    const std::string& getNormalSpriteFrame() const { return m_normalImage; }
    const std::string& getDownSpriteFrame() const { return m_downImage; }

    // Registers a listener of the touch mode (see regTouchEvent) or removes the one it added.
    // The listener registered on entering the scene stays either way.
    void setTouchEnable(bool enable);
    bool getTouchEnable() const { return m_touchEnabled; }
    void regTouchEvent();
    void setEnableGray(bool grey, bool flag);
    void moveM_AllowTouchMoveDis(int distance) {
        m_moveTolerance = static_cast<unsigned>(distance);
    }
    static bool parentVisible(const tf::Node* node);

    void setTouchMargin(const tf::Rect& margin) { m_touchMargin = margin; }
    const tf::Rect& getTouchMargin() const { return m_touchMargin; }
    // The node handed to both callbacks as their target; the sprite itself by default.
    void setCallbackOwner(tf::Node* owner) { m_callbackOwner = owner; }
    tf::Node* getCallbackOwner() const { return m_callbackOwner; }
    void setSwallowTouches(bool swallow) { m_swallowTouches = swallow; }
    bool isSwallowTouches() const { return m_swallowTouches; }
    // Takes effect when the sprite next enters the scene or registers a listener.
    void setTouchMode(int mode) { m_touchMode = mode; }
    int getTouchMode() const { return m_touchMode; }
    void setScaleOnTouch(bool scale) { m_scaleOnTouch = scale; }
    bool isScaleOnTouch() const { return m_scaleOnTouch; }
    // While disabled every touch handler does nothing.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    void setPlayTouchSound(bool play) { m_playTouchSound = play; }
    bool isPlayTouchSound() const { return m_playTouchSound; }
    // This sprite's own click sound, played instead of the default one.
    void setTouchSound(const std::string& name) { m_ownTouchSound = name; }
    const std::string& getTouchSound() const { return m_ownTouchSound; }
    bool isGray() const { return m_gray; }

    // The hit rectangle in the sprite's own space: its content widened by the touch margin.
    tf::Rect getTouchRect() const;

    bool _onTouchBegin(const tf::Vec2& point);
    void _onTouchMove(const tf::Vec2& point, const tf::Vec2& previousPoint);
    void _onTouchEnd(const tf::Vec2& point);

    void onEnter() override;
    void onExit() override;

  protected:
    zokUISpriteEx();
    bool initEmpty();
    bool initWithFrameOf(const std::string& name);

  private:
    // Auto-releases a sprite whose initialisation succeeded, frees it otherwise.
    static zokUISpriteEx* finish(zokUISpriteEx* sprite, bool ok);
    tf::EventListener* makeListener();
    void runScaleTo(float scale);
    void showFrameNamed(const std::string& name);
    void runCallback(tf::CallFuncN* callback);

    static std::string m_touchMusic;

    tf::Rect m_touchMargin;
    tf::Node* m_callbackOwner = nullptr;
    bool m_gray = false;
    bool m_grayFlag = false;
    tf::RefPtr<tf::CallFuncN> m_beginTouchCallback;
    tf::RefPtr<tf::CallFuncN> m_endTouchCallback;
    bool m_swallowTouches = true;
    int m_touchMode = kSingleTouch;
    bool m_scaleOnTouch = false;
    float m_touchScaleIncrement = 0.2f;
    bool m_enabled = true;
    bool m_playTouchSound = true;
    std::string m_ownTouchSound;
    unsigned m_moveTolerance = 30;
    bool m_moved = false;
    bool m_pressedInside = false;
    bool m_pressedImageShown = false;
    bool m_touchEnabled = true;
    std::string m_normalImage;
    std::string m_downImage;
    tf::Label* m_label = nullptr;
    tf::RefPtr<tf::EventListener> m_registeredListener;
    float m_baseScale = 1.f;
};

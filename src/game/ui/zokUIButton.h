#pragma once

#include <string>

#include "engine/actions/CallFuncN.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"

namespace tf {
class ControlButton;
class Label;
class Sprite;
}  // namespace tf

// The engine's push button with the game's click sound and an end-touch callback. The normal
// and pressed nodes are the button's looks; the title nodes sit centred on them.
class zokUIButton : public tf::Node {
  public:
    // A missing pressed image means the normal one; the title images are optional.
    static zokUIButton* create(const std::string& normalImage, const std::string& pressedImage = "",
                               const std::string& normalTitleImage = "",
                               const std::string& pressedTitleImage = "");
    // Both looks with a label of `title` in `fontName` and the kit's current label colour.
    static zokUIButton* createWithFntTitle(const std::string& normalImage,
                                           const std::string& pressedImage,
                                           const std::string& title, const std::string& fontName);
    static zokUIButton* create(tf::Node* normalNode, tf::Node* pressedNode,
                               const std::string& title);
    static zokUIButton* create(const tf::Color4B& normalColour, const tf::Color4B& pressedColour,
                               const tf::Size& size, const std::string& title);

    ~zokUIButton() override;

    // The click sound of every button.
    static void setTouchMusic(const std::string& name) { m_touchMusic = name; }
    static const std::string& getTouchMusic() { return m_touchMusic; }

    bool init(tf::Node* normalNode, tf::Node* pressedNode);

    void setEnable(bool enable);
    bool isEnable() const;
    void setZoomOnTouchDown(bool zoom);
    void setTouchEndCallback(tf::CallFuncN* callback) { setEndTouchCallback(callback); }
    void setEndTouchCallback(tf::CallFuncN* callback);
    tf::CallFuncN* getEndTouchCallback() const { return m_endTouchCallback.get(); }
    void setCallbackOwner(tf::Node* owner) { m_callbackOwner = owner; }
    void setPlayTouchSound(bool play) { m_playTouchSound = play; }
    bool isPlayTouchSound() const { return m_playTouchSound; }

    tf::Sprite* getNormalTitle() const;
    tf::Sprite* getDownTitle() const;
    tf::Label* getNormalTitleLabel() const;
    tf::Label* getDownTitleLabel() const;
    void setNormalTitlePosition(const tf::Vec2& position);
    void setDownTitlePosition(const tf::Vec2& position);
    // Kept for callers; the looks are fixed once the button is made.
    void setSpriteEx(tf::Node*, tf::Node*) {}

    tf::Node* getNormalNode() const { return m_normalNode; }
    tf::Node* getPressedNode() const { return m_pressedNode; }
    tf::ControlButton* getControl() const { return m_control; }

    void onExit() override;

  protected:
    zokUIButton();

  private:
    static zokUIButton* finish(zokUIButton* button, bool ok);
    void onControlTouchUpInside();

    static std::string m_touchMusic;

    tf::Node* m_callbackOwner = nullptr;
    bool m_playTouchSound = true;
    tf::RefPtr<tf::CallFuncN> m_endTouchCallback;
    tf::Node* m_normalNode = nullptr;
    tf::Node* m_pressedNode = nullptr;
    tf::Node* m_normalTitle = nullptr;
    tf::Node* m_pressedTitle = nullptr;
    tf::ControlButton* m_control = nullptr;
};

#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/actions/CallFuncN.h"
#include "engine/core/RefPtr.h"
#include "game/ui/zokUIDialog.h"

class zokUIButton;

// A dialog with a title and one or two buttons. The button images and the default panel are
// class-wide and must be set before a box is made.
class zokUIMessageBox : public zokUIDialog {
  public:
    // Button image states, in the order zokUIButton::create takes them.
    enum ButtonState { kNormal = 0, kPressed = 1, kNormalTitle = 2, kPressedTitle = 3 };

    // A width or height of -1 keeps the panel image's own size; an empty image takes the
    // class-wide panel.
    static zokUIMessageBox* createWithOneButton(const std::string& image, int width, int height);
    static zokUIMessageBox* createWithTwoButtons(const std::string& image, int width, int height);
    // There is no input box in this game.
    static zokUIMessageBox* createWithInputBox(const std::string& /*text*/, int /*n*/) {
        return nullptr;
    }

    static void setLeftButtonStateImageWithEvent(int state, const std::string& image);
    static void setRightButtonStateImageWithEvent(int state, const std::string& image);
    static void setMessageBoxBackground(const std::string& image) {
        m_dialogBackgroundImage = image;
    }

    void setTitle(const std::string& text);
    void setTitle(tf::Node* title);
    tf::Node* getTitle() const { return m_title; }
    void setTitelSpaceY(int space) { m_titleSpaceY = space; }
    void setBtnSpaceY(int space) { m_btnSpaceY = space; }
    void setLeftBtnScale(float scale);
    void setRightBtnScale(float scale);
    zokUIButton* getBtn(bool left) const { return left ? m_leftBtn : m_rightBtn; }
    void setLeftBtnCallback(tf::CallFuncN* callback) { m_leftCallback = callback; }
    tf::CallFuncN* getLeftBtnCallback() const { return m_leftCallback.get(); }
    void setRightBtnCallback(tf::CallFuncN* callback) { m_rightCallback = callback; }
    tf::CallFuncN* getRightBtnCallback() const { return m_rightCallback.get(); }
    void initColor(const tf::Color4B& colour) { setBgColor(colour); }

    void onLeftBtnClicked(tf::Node* sender);
    void onRightBtnClicked(tf::Node* sender);

  protected:
    zokUIMessageBox() = default;
    bool initBox(const std::string& image, int width, int height);
    // Lays the buttons out on the panel: one in the middle, two at a quarter from each side.
    void initWithNode(const std::vector<zokUIButton*>& buttons);

  private:
    static zokUIMessageBox* createWithButtons(const std::string& image, int width, int height,
                                              bool two);
    void runButtonCallback(tf::CallFuncN* callback);

    static std::array<std::string, 4> m_leftBtnImages;
    static std::array<std::string, 4> m_rightBtnImages;
    static std::string m_dialogBackgroundImage;

    tf::RefPtr<tf::CallFuncN> m_leftCallback;
    tf::RefPtr<tf::CallFuncN> m_rightCallback;
    int m_titleSpaceY = 0;
    int m_btnSpaceY = 0;
    tf::Node* m_title = nullptr;
    zokUIButton* m_leftBtn = nullptr;
    zokUIButton* m_rightBtn = nullptr;
    std::vector<zokUIButton*> m_buttons;
};

// A one-button box on the panel "lb_piece05.png" (400 x 420) with `text` as its title, shown in
// the running scene.
zokUIMessageBox* zokShowMessageBox(const std::string& text);

/*
 * Shows a card of key hints over a game and remembers for each kind of game that the player closed
 * it. showIn makes the checks, builds the card from its picture through initCard and attaches it
 * to the parent. The close button leads to _onClose, which writes the flag that isClosed reads on
 * the next showIn.
 */
#include "game/ui/CKeyHelp.h"

#include "engine/actions/CallFuncN.h"
#include "engine/platform/Application.h"
#include "engine/platform/View.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "game/ui/Tools.h"
#include "game/ui/zokUIButton.h"

namespace {

// The kind is part of the key, so closing the card of one game leaves those of others showing.
std::string closedKey(const std::string& kind) {
    return "keyHelp_" + kind + "_closed";
}

bool hasKeyboard() {
    const tf::Application* app = tf::Application::getInstance();
    return app && app->getView() && app->getView()->hasKeyboard();
}

}  // namespace

bool CKeyHelp::isClosed(const std::string& kind) {
    return tf::UserDefault::getInstance()->getBoolForKey(closedKey(kind));
}

CKeyHelp* CKeyHelp::showIn(tf::Node* parent, const std::string& kind, const tf::Vec2& at) {
    // The name given in addChild below is what this lookup finds, so a parent holds one card at a
    // time, whatever its kind.
    if (!parent || !hasKeyboard() || isClosed(kind) || parent->getChildByName(kName))
        return nullptr;
    auto* card =
        tf::createWith(new CKeyHelp(), [&kind](CKeyHelp* made) { return made->initCard(kind); });
    if (!card) return nullptr;
    card->setPosition(at);
    parent->addChild(card, 100, kName);
    return card;
}

bool CKeyHelp::initCard(const std::string& kind) {
    if (!Node::init()) return false;
    m_kind = kind;
    tf::Sprite* words = zok_CreateSprite("keyhelp_" + kind + ".png");
    // The card takes the picture's size, and the button is placed from it, 10 points in from the
    // top right corner.
    const tf::Size size = words->getContentSize();
    setContentSize(size);
    setAnchorPoint({0.5f, 0.5f});
    words->setPosition(perVec2(0.5f, 0.5f, size));
    addChild(words);
    if (zokUIButton* close = zokUIButton::create("keyhelp_close.png")) {
        close->setPosition({size.width - 10.f, size.height - 10.f});
        close->setEndTouchCallback(tf::CallFuncN::create([this](tf::Node*) { _onClose(); }));
        addChild(close);
    }
    return true;
}

void CKeyHelp::_onClose() {
    // The flag is stored before the removal, which may free the card and m_kind with it.
    tf::UserDefault::getInstance()->setBoolForKey(closedKey(m_kind), true);
    removeFromParent();
}

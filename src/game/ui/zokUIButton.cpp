/*
 * Wraps the engine's ControlButton in a node and gives it two looks, one as the title node of the
 * normal state and one for the highlighted state. The factories prepare the looks and their
 * titles, hand them to init() and let finish() settle who owns the result. A tap comes back from
 * the control through onControlTouchUpInside(), which plays the click sound shared by all buttons
 * and then runs the end-touch callback. The look and title members are plain pointers into the
 * node tree, so they are valid only while those nodes stay in it.
 */
#include "game/ui/zokUIButton.h"

#include "engine/core/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ControlButton.h"
#include "game/ui/Tools.h"
#include "game/ui/zokUiGlobalData.h"

using namespace tf;

std::string zokUIButton::m_touchMusic;

namespace {
// The plain button that stands in for a missing picture: of the picture's size (or about that
// of the game's buttons), in a colour every screen shows clearly.
const Size kUsualButtonSize{300.f, 84.f};
constexpr Color4B kStandInColour{70, 150, 220, 255};
constexpr Color4B kStandInPressedColour{45, 110, 170, 255};

// A kit label of `text` in the current label colour, centred on `node` and added to it.
Label* addCentredTitle(Node* node, const std::string& text) {
    Label* label = zok_CreateLabel(text);
    // The look then stays without a title and the title pointer is null, which the title setters
    // and getters allow for.
    if (!label) return nullptr;
    zok_ToNodeCenter(label, node);
    node->addChild(label);
    return label;
}
}  // namespace

zokUIButton::zokUIButton() {
    // Callbacks get the button itself unless setCallbackOwner() names another node. The owner is
    // not retained, so another one must live as long as taps can arrive.
    m_callbackOwner = this;
}

zokUIButton::~zokUIButton() = default;

// A new button starts with one reference. On failure that reference is released here and the
// caller gets null; otherwise it goes to the autorelease pool, so the caller must add or retain
// the button to keep it.
zokUIButton* zokUIButton::finish(zokUIButton* button, bool ok) {
    if (!ok) {
        button->release();
        return nullptr;
    }
    button->autorelease();
    return button;
}

zokUIButton* zokUIButton::create(const std::string& normalImage, const std::string& pressedImage,
                                 const std::string& normalTitleImage,
                                 const std::string& pressedTitleImage) {
    TF_ASSERT(!normalImage.empty());
    // Without its picture a button would vanish and could not be tapped: a plain one, labelled
    // with the picture's name, keeps the screen playable.
    if (!zok_GetSpriteFrame(normalImage)->getTexture()) {
        zok_ReportMissingPicture(normalImage, "a plain labelled button takes its place");
        // Only the last extension is cut: "a.b.png" becomes "a.b". Without a dot find_last_of
        // gives npos and substr keeps the whole name.
        const std::string label = normalImage.substr(0, normalImage.find_last_of('.'));
        const Size size = zok_PictureSize(normalImage, kUsualButtonSize);
        zokUIButton* button = create(kStandInColour, kStandInPressedColour, size, label);
        // The name fits the button whatever the kit's label size.
        for (Node* title : {button ? button->m_normalTitle : nullptr,
                            button ? button->m_pressedTitle : nullptr}) {
            const float width = title ? title->getContentSize().width : 0.f;
            // Titles are only ever shrunk. With a width of 300 the limit is 270, so a title 360
            // wide gets scale 0.75 and one 200 wide stays as it is. A missing title counts as
            // width 0 and is skipped.
            if (width > size.width * 0.9f) title->setScale(size.width * 0.9f / width);
        }
        return button;
    }
    auto* button = new zokUIButton();
    Sprite* normal = zok_CreateSprite(normalImage, false);
    // The pressed look needs a sprite of its own even when it shows the same picture, because a
    // node can have only one parent.
    Sprite* pressed = zok_CreateSprite(pressedImage.empty() ? normalImage : pressedImage, false);
    if (!normalTitleImage.empty()) {
        Sprite* title = zok_CreateSprite(normalTitleImage, false);
        zok_ToNodeCenter(title, normal);
        normal->addChild(title);
        button->m_normalTitle = title;
    }
    if (!pressedTitleImage.empty()) {
        Sprite* title = zok_CreateSprite(pressedTitleImage, false);
        zok_ToNodeCenter(title, pressed);
        pressed->addChild(title);
        button->m_pressedTitle = title;
    }
    return finish(button, button->init(normal, pressed));
}

zokUIButton* zokUIButton::createWithFntTitle(const std::string& normalImage,
                                             const std::string& pressedImage,
                                             const std::string& title,
                                             const std::string& fontName) {
    zokUiGlobalData* ui = zokUiGlobalData::getInstance();
    // The label font is shared by the whole kit, so it is copied here, swapped while the two
    // labels are made and put back before returning. A return added in between would leave the new
    // font set for later labels.
    const std::string previousFont = ui->getLabelFontName();
    ui->setLabelFontName(fontName);
    auto* button = new zokUIButton();
    Sprite* normal = zok_CreateSprite(normalImage, false);
    Sprite* pressed = zok_CreateSprite(pressedImage.empty() ? normalImage : pressedImage, false);
    button->m_normalTitle = addCentredTitle(normal, title);
    button->m_pressedTitle = addCentredTitle(pressed, title);
    bool ok = button->init(normal, pressed);
    ui->setLabelFontName(previousFont);
    return finish(button, ok);
}

zokUIButton* zokUIButton::create(Node* normalNode, Node* pressedNode, const std::string& title) {
    auto* button = new zokUIButton();
    // A null look trips the assertion in builds that have it; elsewhere the button is released and
    // the caller gets null.
    if (!normalNode || !pressedNode) {
        TF_ASSERT(normalNode && pressedNode);
        return finish(button, false);
    }
    button->m_normalTitle = addCentredTitle(normalNode, title);
    button->m_pressedTitle = addCentredTitle(pressedNode, title);
    const Size size = normalNode->getContentSize();
    // Each look goes into a plain node of the normal look's size, so both states have the same
    // extent even if the pressed node is larger or smaller. getNormalNode() and getPressedNode()
    // therefore return these wrappers, not the nodes passed in.
    Node* normalWrapper = Node::create();
    normalWrapper->setContentSize(size);
    normalWrapper->addChild(normalNode);
    Node* pressedWrapper = Node::create();
    pressedWrapper->setContentSize(size);
    pressedWrapper->addChild(pressedNode);
    return finish(button, button->init(normalWrapper, pressedWrapper));
}

zokUIButton* zokUIButton::create(const Color4B& normalColour, const Color4B& pressedColour,
                                 const Size& size, const std::string& title) {
    LayerColor* normal = LayerColor::create(normalColour, size.width, size.height);
    LayerColor* pressed = LayerColor::create(pressedColour, size.width, size.height);
    return create(normal, pressed, title);
}

// Must run once, after the titles have been set on the looks. It returns false on a null look or
// when the base node or the control cannot be made, and finish() then discards the button.
bool zokUIButton::init(Node* normalNode, Node* pressedNode) {
    TF_ASSERT(normalNode != nullptr && pressedNode != nullptr);
    if (!normalNode || !pressedNode || !Node::init()) return false;
    m_normalNode = normalNode;
    m_pressedNode = pressedNode;
    m_control = ControlButton::create();
    if (!m_control) return false;
    m_control->setTitleNodeForState(normalNode, Control::State::NORMAL);
    m_control->setTitleNodeForState(pressedNode, Control::State::HIGHLIGHTED);
    // The size comes from the normal look alone; a pressed look of another size does not change
    // it.
    m_control->setPreferredSize(normalNode->getContentSize());
    m_control->addTargetWithActionForControlEvents(
        this, [this](Ref*, Control::EventType) { onControlTouchUpInside(); },
        Control::EventType::TOUCH_UP_INSIDE);
    addChild(m_control);
    return true;
}

void zokUIButton::onControlTouchUpInside() {
    if (!isVisible()) return;
    // The callback may remove the button from its parent, for example by closing the screen; this
    // reference keeps it alive until the method ends.
    RefPtr<zokUIButton> keep(this);
    if (m_playTouchSound && !m_touchMusic.empty()) zok_PlayEffect(m_touchMusic, false, false);
    if (m_endTouchCallback) {
        // Held separately because the callback may itself call setEndTouchCallback(), which would
        // otherwise drop the action while it is running.
        RefPtr<CallFuncN> hold(m_endTouchCallback);
        hold->setTarget(m_callbackOwner);
        hold->executeWith(m_callbackOwner);
    }
}

void zokUIButton::setEnable(bool enable) {
    if (m_control) m_control->setEnabled(enable);
}

bool zokUIButton::isEnable() const {
    return m_control && m_control->isEnabled();
}

void zokUIButton::setZoomOnTouchDown(bool zoom) {
    if (m_control) m_control->setZoomOnTouchDown(zoom);
}

void zokUIButton::setEndTouchCallback(CallFuncN* callback) {
    // Null removes the callback; a tap then just plays the sound.
    if (m_endTouchCallback.get() != callback) m_endTouchCallback = callback;
}

Sprite* zokUIButton::getNormalTitle() const {
    // Titles can be sprites or labels, and these four getters give null for the kind that does not
    // match. A button asked for with title images has a label instead when its normal picture is
    // missing, so callers must check the result.
    return dynamic_cast<Sprite*>(m_normalTitle);
}
Sprite* zokUIButton::getDownTitle() const {
    return dynamic_cast<Sprite*>(m_pressedTitle);
}
Label* zokUIButton::getNormalTitleLabel() const {
    return dynamic_cast<Label*>(m_normalTitle);
}
Label* zokUIButton::getDownTitleLabel() const {
    return dynamic_cast<Label*>(m_pressedTitle);
}

void zokUIButton::setNormalTitlePosition(const Vec2& position) {
    // The position is in the space of the normal look, the title's parent, not in that of the
    // button.
    if (m_normalTitle) m_normalTitle->setPosition(position);
}

void zokUIButton::setDownTitlePosition(const Vec2& position) {
    if (m_pressedTitle) m_pressedTitle->setPosition(position);
}

void zokUIButton::onExit() {
    // A button taken off the scene in mid-press may not see the touch end. Without this reset it
    // could come back highlighted or still zoomed.
    if (m_control) {
        m_control->setHighlighted(false);
        m_control->setScale(1.f);
    }
    Node::onExit();
}

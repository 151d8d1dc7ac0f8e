/*
 * Keeps two touchable images as children and shows exactly one of them, according to m_checked. A
 * tap on an image reaches onImageTapped() through that image's own callback, which sets the state
 * and then runs the box's callback. Code that calls setChecked() directly changes the picture
 * without running that callback.
 */
#include "game/ui/zokUICheckBox.h"

#include "game/ui/Tools.h"
#include "game/ui/zokUISpriteEx.h"

using namespace tf;

// Takes over the reference from new: a failed box is released and becomes null, a good one is
// autoreleased, so the caller must add or retain it.
zokUICheckBox* zokUICheckBox::finish(zokUICheckBox* box, bool ok) {
    if (!ok) {
        box->release();
        return nullptr;
    }
    box->autorelease();
    return box;
}

zokUICheckBox* zokUICheckBox::create() {
    auto* box = new zokUICheckBox();
    return finish(box, box->initWithNode(zokUISpriteEx::create(), zokUISpriteEx::create()));
}

zokUICheckBox* zokUICheckBox::create(const std::string& uncheckedImage,
                                     const std::string& checkedImage) {
    auto* box = new zokUICheckBox();
    return finish(box, box->initWithNode(zokUISpriteEx::create(uncheckedImage),
                                         zokUISpriteEx::create(checkedImage)));
}

zokUICheckBox* zokUICheckBox::createWithString(const std::string& uncheckedText,
                                               const std::string& checkedText) {
    auto* box = new zokUICheckBox();
    return finish(box, box->initWithNode(zokUISpriteEx::createWithString(uncheckedText),
                                         zokUISpriteEx::createWithString(checkedText)));
}

zokUICheckBox* zokUICheckBox::createWithNode(Node* uncheckedNode, Node* checkedNode) {
    auto* box = new zokUICheckBox();
    return finish(box, box->initWithNode(zokUISpriteEx::createWitNode(uncheckedNode),
                                         zokUISpriteEx::createWitNode(checkedNode)));
}

bool zokUICheckBox::initWithNode(zokUISpriteEx* unchecked, zokUISpriteEx* checked) {
    // Checked before anything is stored or added, so a failed box has no children and null image
    // pointers; the other methods must not be used on it.
    if (!unchecked || !checked || !Node::init()) return false;
    m_unchecked = unchecked;
    m_checkedImage = checked;
    addChild(unchecked);
    addChild(checked);
    // Each image passes a fixed new state instead of toggling: the unchecked one always asks for
    // checked and the other for unchecked, so a repeated call from the same image cannot flip the
    // box back.
    unchecked->setEndTouchCallback(CallFuncN::create([this](Node*) { onImageTapped(true); }));
    checked->setEndTouchCallback(CallFuncN::create([this](Node*) { onImageTapped(false); }));
    // The box takes the unchecked image's size in both states: with images of 40x40 and 48x44 it
    // stays 40x40.
    setContentSize(unchecked->getContentSize());
    setChecked(false);
    return true;
}

void zokUICheckBox::onImageTapped(bool checkNow) {
    // The state changes first, so the callback already reads the new value from isChecked().
    setChecked(checkNow);
    if (m_endTouchCallback) {
        // Keeps the action alive if the callback replaces it through setEndTouchCallback().
        RefPtr<CallFuncN> hold(m_endTouchCallback);
        hold->setTarget(this);
        hold->executeWith(this);
    }
}

void zokUICheckBox::setChecked(bool checked) {
    m_checked = checked;
    m_checkedImage->setVisible(checked);
    m_unchecked->setVisible(!checked);
}

void zokUICheckBox::updateImage(const std::string& uncheckedImage,
                                const std::string& checkedImage) {
    m_unchecked->setSpriteFrame(zok_GetSpriteFrame(uncheckedImage));
    m_checkedImage->setSpriteFrame(zok_GetSpriteFrame(checkedImage));
    // The new unchecked picture may differ in size, so the box has to be measured again. Which
    // image is in sight does not change.
    setContentSize(m_unchecked->getContentSize());
}

void zokUICheckBox::setFlippedX(bool flipped) {
    m_unchecked->setFlippedX(flipped);
    m_checkedImage->setFlippedX(flipped);
}

void zokUICheckBox::setTouchApped(const Rect& margin) {
    m_unchecked->setTouchMargin(margin);
}

void zokUICheckBox::setEndTouchCallback(CallFuncN* callback) {
    if (m_endTouchCallback.get() != callback) m_endTouchCallback = callback;
}

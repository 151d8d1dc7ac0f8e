/*
 * Draws a string as a row of child sprites, one per byte, each cut from a strip picture at a place
 * worked out from the character code. create() runs initLabel, which stores the strip and the cell
 * size, and setString later matches the number of sprites to the text. Both end the same way:
 * showChar picks the picture of each sprite and updatePos sets its place and colour.
 */
#include "game/ui/zokUILabel.h"

#include "engine/scene/Sprite.h"
#include "game/ui/Tools.h"

using namespace tf;

zokUILabel* zokUILabel::create(const std::string& image, int charWidth, int charHeight,
                               int firstChar) {
    return create(zok_GetSpriteFrame(image), charWidth, charHeight, firstChar);
}

zokUILabel* zokUILabel::create(SpriteFrame* frame, int charWidth, int charHeight, int firstChar) {
    return tf::createWith(new zokUILabel(), [&](zokUILabel* label) {
        return label->init() && label->initLabel(frame, charWidth, charHeight, firstChar);
    });
}

bool zokUILabel::initLabel(SpriteFrame* frame, int charWidth, int charHeight, int firstChar) {
    if (!frame) return false;
    m_strip = frame;
    m_charWidth = charWidth;
    m_charHeight = charHeight;
    m_firstChar = firstChar;
    for (size_t k = 0; k < m_chars.size() && k < m_text.size(); ++k) {
        showChar(m_chars[k], static_cast<unsigned char>(m_text[k]));
    }
    updatePos();
    return true;
}

void zokUILabel::showChar(Sprite* sprite, unsigned char c) {
    Texture2D* texture = m_strip->getTexture();
    const Rect& strip = m_strip->getRect();
    // With m_firstChar 45 ('-') and cells 20 wide, '3' (code 51) starts 6 * 20 = 120 from the
    // strip's left edge.
    const float x = strip.origin.x + static_cast<float>(m_charWidth * (c - m_firstChar));
    const float width = static_cast<float>(m_charWidth) - m_strip->getOffset().x;
    const float height = static_cast<float>(m_charHeight);
    // A character the strip does not hold shows nothing rather than some other part of the
    // picture.
    if (!texture || c < m_firstChar || x + width > strip.getMaxX()) {
        sprite->setVisible(false);
        return;
    }
    sprite->setVisible(true);
    sprite->setTexture(texture);
    sprite->setTextureRect(Rect(x, strip.origin.y, width, height));
}

void zokUILabel::setString(const std::string& text) {
    m_text = text;
    const size_t n = text.size();
    // m_chars holds plain pointers, so an entry is dropped as soon as its sprite has left the
    // parent.
    while (m_chars.size() > n) {
        m_chars.back()->removeFromParent();
        m_chars.pop_back();
    }
    while (m_chars.size() < n) {
        Sprite* sprite = Sprite::create();
        addChild(sprite);
        m_chars.push_back(sprite);
    }
    setContentSize(Size(static_cast<float>(n * m_charWidth), static_cast<float>(m_charHeight)));
    for (size_t k = 0; k < n; ++k) showChar(m_chars[k], static_cast<unsigned char>(text[k]));
    updatePos();
}

// The alignment setters only store their value, so call this after them. For three cells 20 wide,
// centring gives x0 = 10 - 30 = -20 and cells at -20, 0 and 20; right alignment gives -50, -30 and
// -10.
void zokUILabel::updatePos() {
    const int n = static_cast<int>(m_chars.size());
    const int w = m_charWidth;
    const int h = m_charHeight;
    int x0 = w / 2;
    if (m_hAlign == kHCenter) x0 = w / 2 - n * w / 2;
    if (m_hAlign == kRight) x0 = w / 2 - n * w;
    float y = 0.f;
    if (m_vAlign == kTop) y = static_cast<float>(-h / 2);
    if (m_vAlign == kBottom) y = static_cast<float>(h / 2);
    for (int k = 0; k < n; ++k) {
        m_chars[k]->setPosition(static_cast<float>(x0 + k * w), y);
        m_chars[k]->setColor(getColor());
    }
}

void zokUILabel::setColor(const Color3B& color) {
    Node::setColor(color);
    for (Sprite* sprite : m_chars) sprite->setColor(color);
}

#pragma once

#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/scene/Node.h"

namespace tf {
class Sprite;
}

// A number or short text drawn from a strip of equally wide characters ("num_blue.png" starts
// at "-"). The label's origin is the alignment point of the text.
class zokUILabel : public tf::Node {
  public:
    enum HAlign { kLeft = 0, kHCenter = 1, kRight = 2 };
    enum VAlign { kTop = 0, kVCenter = 1, kBottom = 2 };

    static zokUILabel* create(const std::string& image, int charWidth, int charHeight,
                              int firstChar);
    static zokUILabel* create(tf::SpriteFrame* frame, int charWidth, int charHeight, int firstChar);

    // Replaces the strip; the text shown is kept.
    bool initLabel(tf::SpriteFrame* frame, int charWidth, int charHeight, int firstChar);
    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    void updatePos();
    void setHorizontalAlignment(int alignment) { m_hAlign = alignment; }
    void setVerticalAlignment(int alignment) { m_vAlign = alignment; }
    void setColor(const tf::Color3B& color) override;

    const std::vector<tf::Sprite*>& getCharSprites() const { return m_chars; }
    std::string getDumpText() const override { return m_text; }

  protected:
    zokUILabel() = default;

  private:
    void showChar(tf::Sprite* sprite, unsigned char c);

    int m_charWidth = 0;
    int m_charHeight = 0;
    int m_firstChar = 0;
    tf::RefPtr<tf::SpriteFrame> m_strip;
    std::vector<tf::Sprite*> m_chars;
    int m_hAlign = kHCenter;
    int m_vAlign = kVCenter;
    std::string m_text;
};

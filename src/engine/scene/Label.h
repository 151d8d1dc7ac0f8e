#pragma once

#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/BMFontConfiguration.h"
#include "engine/scene/LabelLayout.h"
#include "engine/scene/Node.h"

struct _TTF_Font;

namespace tf {

// Text on screen, from a TrueType font, a bitmap font (.fnt) or a character map (a strip of
// equal cells). The content size is the laid-out text, or the box set with setDimensions; the
// anchor is the middle. The node colour tints the text (as does the text colour); opacity fades it.
//
// A label whose font or picture cannot be loaded still keeps its text (and its dump shows it),
// but draws nothing; that is logged once when it is made.
class Label : public Node {
  public:
    // `fontFile` is found through FileUtils; a missing or unreadable file falls back to the
    // system font, with one log line.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile,
                                float fontSize, const Size& dimensions = Size::ZERO,
                                TextHAlignment hAlign = TextHAlignment::LEFT,
                                TextVAlignment vAlign = TextVAlignment::TOP);
    // The system font (DejaVu Sans, found among the system's fonts) whatever the name asks for:
    // the game's font names are those of a phone.
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName,
                                       float fontSize, const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlign = TextHAlignment::LEFT,
                                       TextVAlignment vAlign = TextVAlignment::TOP);
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment hAlign = TextHAlignment::LEFT,
                                   float maxLineWidth = 0.f);
    // Cell i of the strip (left to right, then the next row if the picture has several)
    // shows character code startChar + i. Characters outside the strip leave a blank cell.
    static Label* createWithCharMap(const std::string& stripImage, int cellWidth, int cellHeight,
                                    int startChar);
    static Label* createWithCharMap(Texture2D* strip, int cellWidth, int cellHeight, int startChar);

    ~Label() override;

    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    size_t getStringLength() const;
    int getStringNumLines() const { return static_cast<int>(m_layout.lines.size()); }

    // The box that text wraps in (width) and is aligned in; 0 follows the text.
    void setDimensions(float width, float height);
    Size getDimensions() const { return m_dimensions; }
    void setWidth(float width) { setDimensions(width, m_dimensions.height); }
    float getWidth() const { return m_dimensions.width; }
    void setHeight(float height) { setDimensions(m_dimensions.width, height); }
    float getHeight() const { return m_dimensions.height; }
    void setMaxLineWidth(float width) { setWidth(width); }

    void setAlignment(TextHAlignment hAlign);
    void setAlignment(TextHAlignment hAlign, TextVAlignment vAlign);
    void setHorizontalAlignment(TextHAlignment hAlign) { setAlignment(hAlign, m_vAlign); }
    void setVerticalAlignment(TextVAlignment vAlign) { setAlignment(m_hAlign, vAlign); }
    TextHAlignment getHorizontalAlignment() const { return m_hAlign; }
    TextVAlignment getVerticalAlignment() const { return m_vAlign; }

    // Multiplies with the node colour and opacity.
    void setTextColor(const Color4B& color) { m_textColor = color; }
    const Color4B& getTextColor() const { return m_textColor; }

    // Point size of a TrueType or system-font label (0 for the others).
    float getFontSize() const { return m_fontSize; }
    // Height of one line in points.
    float getLineHeight() const { return m_lineHeight; }
    // True when the font or picture loaded and the label can draw.
    bool hasFont() const;

    std::string getDumpText() const override { return m_text; }
    void draw(Renderer& renderer, const AffineTransform& transform) override;

  private:
    enum class Kind { TrueType, BitmapFont, CharMap };
    // One character's picture in the label's space.
    struct GlyphQuad {
        Rect rect;
        Vec2 uvTopLeft;
        Vec2 uvBottomRight;
    };

    Label() = default;
    bool initTrueType(const std::string& text, const std::string& fontFile, float fontSize,
                      bool systemFont);
    void initBitmapFont(const std::string& fntFile);
    void initCharMap(Texture2D* strip, int cellWidth, int cellHeight, int startChar);
    float measure(std::string_view text) const;
    // Lays the text out again and updates the content size and the glyph quads.
    void updateContent();
    void buildGlyphQuads();
    // Draws the laid-out lines into a texture of the renderer that shows the label.
    void renderTextTexture(Renderer& renderer);

    Kind m_kind = Kind::TrueType;
    std::string m_text;
    Size m_dimensions;
    TextHAlignment m_hAlign = TextHAlignment::LEFT;
    TextVAlignment m_vAlign = TextVAlignment::TOP;
    Color4B m_textColor = Color4B::WHITE;
    float m_lineHeight = 0.f;
    LabelLayout::Result m_layout;

    // TrueType: the font is shared by every label of that file and size.
    _TTF_Font* m_font = nullptr;
    float m_fontSize = 0.f;
    RefPtr<Texture2D> m_textTexture;
    bool m_textureDirty = false;

    // Bitmap font and character map: the page or strip and one quad per shown character.
    RefPtr<BMFontConfiguration> m_bmFont;
    RefPtr<Texture2D> m_glyphTexture;
    int m_cellWidth = 0;
    int m_cellHeight = 0;
    int m_startChar = 0;
    std::vector<GlyphQuad> m_glyphs;
    std::vector<Vertex> m_vertices;
    std::vector<int> m_indices;
    bool m_missingGlyphLogged = false;
};

}  // namespace tf

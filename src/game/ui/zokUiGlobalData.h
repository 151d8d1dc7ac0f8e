#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"

// The UI kit's settings: every kit label takes the font, size and colour held here at the
// moment it is made, and effect names without an extension get the effect extension.
class zokUiGlobalData {
  public:
    static zokUiGlobalData* getInstance();

    const std::string& getLabelFontName() const { return m_labelFontName; }
    void setLabelFontName(const std::string& name) { m_labelFontName = name; }
    float getLabelFontSize() const { return m_labelFontSize; }
    void setLabelFontSize(float size) { m_labelFontSize = size; }
    const tf::Color3B& getLabelColor() const { return m_labelColor; }
    void setLabelColor(const tf::Color3B& color) { m_labelColor = color; }
    // Native size of the bitmap font in use; bitmap-font labels are scaled by size / this.
    float getBitmapFontBaseSize() const { return m_bitmapFontBaseSize; }
    void setBitmapFontBaseSize(float size) { m_bitmapFontBaseSize = size; }

    const std::string& getEffectExtension() const { return m_effectExtension; }
    void setEffectExtension(const std::string& extension) { m_effectExtension = extension; }

    float getLayoutOffset() const { return m_layoutOffset; }
    const tf::Size& getDesignSize() const { return m_designSize; }
    const tf::Size& getWindowSize() const { return m_windowSize; }

    // The click-sound switch, kept in the store; it acts through the effects volume only.
    bool getEnableMusicEff() const;
    void setEnableMusicEff(bool enable);

  private:
    zokUiGlobalData();

    std::string m_labelFontName;
    float m_labelFontSize = 30.f;
    tf::Color3B m_labelColor{0, 0, 0};
    float m_bitmapFontBaseSize = 0.f;
    std::string m_effectExtension = ".wav";
    float m_layoutOffset = 0.f;
    tf::Size m_designSize;
    tf::Size m_windowSize;
};

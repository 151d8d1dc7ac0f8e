#pragma once

#include <initializer_list>

#include "engine/scene/Layer.h"

class BackgroundLayer;

// Base of the circle game's layers: a transparent full-screen background layer and a centred
// 320 by 480 resolution layer below everything.
class BasicLayer : public tf::Layer {
  public:
    static BasicLayer* create();
    bool init() override;

    BackgroundLayer* getBackgroundLayer() const { return m_backgroundLayer; }
    void setBackgroundLayer(BackgroundLayer* layer) { m_backgroundLayer = layer; }
    BackgroundLayer* getResolutionLayer() const { return m_resolutionLayer; }
    void setResolutionLayer(BackgroundLayer* layer) { m_resolutionLayer = layer; }

  protected:
    BasicLayer() = default;
    // The sprite sheets a screen draws from, added to the frame cache (each file once).
    static void addSheets(std::initializer_list<const char*> sheets);

  private:
    BackgroundLayer* m_backgroundLayer = nullptr;
    BackgroundLayer* m_resolutionLayer = nullptr;
};

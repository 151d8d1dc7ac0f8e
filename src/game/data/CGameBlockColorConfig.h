#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "game/shell/CSingleton.h"

// The two colour lists the colour selection offers, read once from "colorTop.xml" and
// "colorBottom.xml" through the resource search paths. Used through
// CSingleton<CGameBlockColorConfig>.
class CGameBlockColorConfig {
  public:
    // Reads both lists again from the files of the current search paths. A missing or damaged
    // file gives an empty list and one log line; an item lacking a channel is skipped.
    void load();

    const std::vector<tf::Color3B>& getTopColors() const { return m_topColors; }
    const std::vector<tf::Color3B>& getBottomColors() const { return m_bottomColors; }

  private:
    friend class CSingleton<CGameBlockColorConfig>;
    // Reads both lists.
    CGameBlockColorConfig();

    std::vector<tf::Color3B> m_topColors;
    std::vector<tf::Color3B> m_bottomColors;
};

// Stores the player's tile colour.
void setConfigColor(const tf::Color3B& colour);

// The tile colour a new row uses: the stored colour ((63, 59, 66) when none is stored), or, when
// the random-colour option is on and a new colour is due, a fresh one drawn from the colour lists
// (never position 0, never an excluded bottom position), stored and returned.
tf::Color3B getConfigColor();

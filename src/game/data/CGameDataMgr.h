#pragma once

#include <functional>
#include <string>

#include "game/shell/CSingleton.h"

// Decides how tiles look (the image of a plain and of a target tile, and whether target tiles
// are a white picture tinted with the player's colour) and paces full-screen ads between games.
// Used through CSingleton<CGameDataMgr>.
class CGameDataMgr {
  public:
    const std::string& getWhiteBlockImage() const { return m_whiteBlockImage; }
    void setWhiteBlockImage(const std::string& image) { m_whiteBlockImage = image; }
    const std::string& getBlackBlockImage() const { return m_blackBlockImage; }
    void setBlackBlockImage(const std::string& image) { m_blackBlockImage = image; }

    // True: colour-tile mode. The setter stores the switch at once.
    bool getIsChangeBlockColor() const { return m_isChangeBlockColor; }
    void setIsChangeBlockColor(bool value);

    // Counts one finished game; every third one shows a full-screen ad (when the host has one
    // ready) before `continuation` runs, the others ask the host to preload one and run it at
    // once. The continuation runs exactly once.
    void doUpdateFullAdCount(std::function<void()> continuation);

  private:
    friend class CSingleton<CGameDataMgr>;
    // Loads the colour-tile switch; the image names start at their defaults on every run.
    CGameDataMgr();

    std::string m_whiteBlockImage = "whiteBlock.png";
    std::string m_blackBlockImage = "main_black.png";
    bool m_isChangeBlockColor = false;
};

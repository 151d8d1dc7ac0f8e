#pragma once

#include "game/shell/CSceneEx.h"

namespace tf {
class Label;
class Node;
class Sprite;
}  // namespace tf

// The older base of two small timing games: a background picture, a layer holding everything of
// one game, the score on its plate and the banner shown half a second in. A game starts once
// the scene's entrance has finished; the back key leaves it.
class CGameBase : public CSceneEx {
  public:
    ~CGameBase() override;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void onkeyBack() override;

    virtual void onFaild(float dt) = 0;
    virtual void onGameFinished(float dt) = 0;
    // Builds a fresh game in the game layer.
    virtual void onRestart();
    virtual bool getShowBanner() const { return ShowBanner; }
    virtual void setShowBanner(bool show) { ShowBanner = show; }

    int getScore() const { return m_score; }
    tf::Label* getScoreLabel() const { return m_scoreLabel; }
    tf::Node* getGameLayer() const { return m_gameLayer; }

  protected:
    CGameBase() = default;
    bool init() override;
    // The background shows `frame`, stretched over the whole window when `stretch` is set.
    void showBackground(const std::string& frame, bool stretch);
    void showScore(int shown);
    // One finger at a time, touches reaching this scene's TouchBegin and TouchEnded; with
    // `swallow`, a claimed touch reaches nothing below.
    void listenToTouches(bool swallow);
    void stopListeningToTouches();

    tf::Sprite* m_background = nullptr;
    tf::Node* m_gameLayer = nullptr;
    int m_score = 0;
    tf::Label* m_scoreLabel = nullptr;
    bool ShowBanner = true;
};

#pragma once

#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/RefPtr.h"
#include "game/shell/CSceneEx.h"

namespace tf {
class Label;
class Node;
class Scene;
class Sprite;
}  // namespace tf

class zokUIButton;

// The one result screen of every mode: the score, the stored best of that mode and sub-mode (a
// new best is stored and celebrated), and three ways on: the same mode again, back to the
// screen that started it, or a random mode. A mode hands over in this order: create(),
// setMode(), setScore() / setScore_Ex() or setIsFailed(true), then it pops itself and pushes
// this scene. Shown once, never reused.
class CGameFinishedScene : public CSceneEx {
  public:
    static CGameFinishedScene* create();
    // Starts decoding the screen's pictures in the background, so that the frame it first
    // shows in finds them ready.
    static void preloadPictures();
    // The pictures every result screen shows, but the mode's own title and sub-mode picture.
    static std::vector<std::string> pictures();
    // Those only some show, as it is now: a lost game's background and sign when `failed`, the
    // rate prompt's when the screen made next opens it over itself. Decoded as the game ends,
    // they are not held through every game before.
    static std::vector<std::string> occasionalPictures(bool failed);

    // A best is stored as a float under the mode's record key + this.
    static constexpr const char* kRecordSuffix = "_new_record";

    // The result title of `mode` and the picture and index of its sub-mode named `subText`, as
    // the mode table gives them; an unknown text leaves the index at -1, so a retry draws a
    // sub-mode.
    void setMode(int mode, const std::string& subText);
    // Shows `score` ("%.2f\"" for a time, else "%.0f") and compares it with the best stored
    // under key + kRecordSuffix; a new best is stored at once, otherwise the best is shown.
    void setScore(const std::string& key, float score, bool isTime, bool lowerIsBetter);
    // As setScore, for a time shown as minutes and seconds ("%02d:%02d").
    void setScore_Ex(const std::string& key, float seconds, bool lowerIsBetter);
    void setTitle(const std::string& frameName);
    void addItem(tf::Node* node, int order);
    // Kept for the modes that call it; the background is always the result picture.
    void setBackground(const tf::Color4B&) {}

    // A game that ended in failure without a score: no score, the failed background and sign.
    void setIsFailed(bool failed) { m_isFailed = failed; }
    bool getIsFailed() const { return m_isFailed; }
    bool getIsNewBest() const { return m_isNewBest; }
    int getMode() const { return m_mode; }
    int getSubMode() const { return m_subMode; }
    tf::Label* getScoreLabel() const { return m_scoreLabel; }
    tf::Label* getBestLabel() const { return m_bestLabel; }
    tf::Sprite* getBestPanel() const { return m_bestPanel; }
    tf::Sprite* getTitleSprite() const { return m_titleSprite; }
    zokUIButton* getRetryButton() const { return m_retryButton; }
    zokUIButton* getExitButton() const { return m_exitButton; }
    // The scene the last replay started, or nullptr.
    tf::Scene* getNextScene() const { return m_nextScene; }

    void onEnter() override;

    void _onSceneActionEnd();
    void _onBestActionEnd();
    void _onRetry();
    void _onExit();
    void _onRandomPlay();
    // Starts mode `mode` with sub-mode `sub`; a mode outside the mode table's numbers means a
    // random one, a sub-mode out of range a random one of that mode.
    void _onGameOver(int sub, int mode);

  protected:
    CGameFinishedScene() = default;
    bool init() override;

  private:
    // Best stored under key + kRecordSuffix; m_isNewBest is decided and a new best stored.
    // Returns the best to show when it is not a new one.
    float compareWithBest(const std::string& key, float score, bool lowerIsBetter);
    // Pops this screen and answers true the first time; false, doing nothing, after that.
    bool leave();

    bool m_isFailed = false;
    // A replay asked for and waiting for its pictures: the first way out taken is the one.
    bool m_isReplaying = false;
    tf::RefPtr<tf::Scene> m_nextScene;
    tf::Sprite* m_background = nullptr;
    tf::Sprite* m_titleSprite = nullptr;
    tf::Sprite* m_bestPanel = nullptr;
    tf::Label* m_bestLabel = nullptr;
    tf::Sprite* m_modeSprite = nullptr;
    tf::Sprite* m_newBestSprite = nullptr;
    tf::Label* m_scoreLabel = nullptr;
    zokUIButton* m_retryButton = nullptr;
    zokUIButton* m_exitButton = nullptr;
    bool m_isNewBest = false;
    tf::Node* m_root = nullptr;
    int m_mode = 0;
    int m_subMode = -1;
    bool m_isLeaving = false;
};

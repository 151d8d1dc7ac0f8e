#pragma once

#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "game/shell/CSceneEx.h"

namespace tf {
class Node;
class Sprite;
}  // namespace tf
class zokUITableView;

// The song choice, a panel that slides up over the main menu: a first row for random play and
// one row per song of the song list. The chosen song is previewed at four notes a second from its
// first note while the panel is open; the choice is stored at once and played by the next game.
// It lives as a child of the menu, which also closes it on the back key.
class CMusicSelectScene : public CSceneEx {
  public:
    static constexpr float kPreviewInterval = 0.25f;
    static constexpr const char* kHighlightName = "m_selItemSp";

    static CMusicSelectScene* create();
    ~CMusicSelectScene() override;

    // Only logs: the menu owns the back key while the panel is open.
    void onkeyBack() override;

    void _cellProcess(tf::Node* cell);
    void _cellTouch(tf::Node* cell);
    void _onReturn();
    void _playMusic(float dt);

    // The picture of a row: row 0 is random play, row k the song with index k - 1.
    static std::string rowPicture(int row);

    int getSelectedRow() const { return m_selectedRow; }
    zokUITableView* getList() const { return m_list; }
    tf::Sprite* getBackground() const { return m_background; }
    tf::Sprite* getHighlight() const { return m_highlight.get(); }

  private:
    CMusicSelectScene();

    std::vector<std::string> m_musicIds;
    zokUITableView* m_list = nullptr;
    tf::Sprite* m_background = nullptr;
    int m_selectedRow = 0;
    int m_previousRow = 0;
    tf::RefPtr<tf::Sprite> m_highlight;
};

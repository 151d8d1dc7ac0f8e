#pragma once

#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "game/shell/CSceneEx.h"

namespace tf {
class Label;
class LayerColor;
class Node;
class Sprite;
}  // namespace tf
class zokUITableView;

// The song choice, a panel that slides up over the main menu: a first row for random play and
// one row per song of the song list. The chosen song is previewed at four notes a second from its
// first note while the panel is open; the choice is stored at once and played by the next game.
// It lives as a child of the menu, which also closes it on the back key.
//
// The player's own songs follow the shipped ones, each row with its title and a cross that
// removes it (touched twice). The plus beside the close button opens a line that takes the path of
// a MIDI file, typed (the return key imports it) or dropped onto the window; a file dropped while
// the panel is open is imported at once.
class CMusicSelectScene : public CSceneEx {
  public:
    static constexpr float kPreviewInterval = 0.25f;
    static constexpr const char* kHighlightName = "m_selItemSp";
    static constexpr const char* kEntryName = "importEntry";
    static constexpr const char* kOwnRowPicture = "sz_row_own.png";
    static constexpr int kTitleTag = 2;
    static constexpr int kRemoveTag = 3;

    static CMusicSelectScene* create();
    ~CMusicSelectScene() override;

    // Only logs: the menu owns the back key while the panel is open.
    void onkeyBack() override;

    void _cellProcess(tf::Node* cell);
    void _cellTouch(tf::Node* cell);
    void _onReturn();
    void _playMusic(float dt);
    // Opens the path line, or closes it when open.
    void _onImport();
    // The first touch of a row's cross asks (the row says so for a few seconds), the second
    // removes its song.
    void _onRemove(int row);
    // Typed text, the erase and the return key while the path line is open.
    void _onText(const std::string& text);
    // A file dropped onto the window.
    void _onDrop(const std::string& path);
    void onExit() override;

    // The picture of a row: row 0 is random play, row k the song with index k - 1.
    static std::string rowPicture(int row);

    int getSelectedRow() const { return m_selectedRow; }
    zokUITableView* getList() const { return m_list; }
    tf::Sprite* getBackground() const { return m_background; }
    tf::Sprite* getHighlight() const { return m_highlight.get(); }

  private:
    CMusicSelectScene();

    void _openEntry(bool open);
    void _showEntry(const std::string& text);
    // The line says it is at work while the host imports beside the game.
    void _importSong(const std::string& path);
    // `before`: the song ids before the import.
    void _onImported(const std::string& file, const std::vector<std::string>& before,
                     const std::string& error);
    // The row that asks whether its song is to go, or -1 for none.
    void _askRemove(int row);
    // The song list changed: rows, selection and highlight follow the music manager, and the
    // list shows its end.
    void _reloadSongs();

    std::vector<std::string> m_musicIds;
    zokUITableView* m_list = nullptr;
    tf::Sprite* m_background = nullptr;
    int m_selectedRow = 0;
    int m_previousRow = 0;
    tf::RefPtr<tf::Sprite> m_highlight;
    tf::LayerColor* m_entry = nullptr;
    tf::Label* m_entryLabel = nullptr;
    std::string m_typedPath;
    bool m_importing = false;
    int m_removeAsked = -1;
};

#pragma once

#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "game/ui/zokUIDialog.h"

namespace tf {
class Event;
class Node;
class Touch;
}  // namespace tf
class CModeSel_New;
class zokUISpriteEx;

// The ring of sub-mode buttons that fans out of a tapped tile of the mode selection. It dims the
// whole screen but the tile (it is shown inside the selection's spotlight), and any touch that
// misses the buttons folds them back into the tile and closes the menu. The mode's row in the
// mode table says what each button shows and which sub-mode it starts.
class CPopMenu : public zokUIDialog {
  public:
    // The pop-up of `mode`; nullptr when its row has no pop-up.
    static CPopMenu* create(int mode);
    ~CPopMenu() override;

    // The mode selection that opened the menu; it is told when the menu closes.
    void setOwner(CModeSel_New* owner) { m_owner = owner; }
    CModeSel_New* getOwner() const { return m_owner; }

    // Buttons start and end at `pivot`; button i lands on `startPoint` turned about the pivot by
    // startAngle + stepAngle * i degrees, counter-clockwise.
    void setPosInfo(const tf::Vec2& pivot, const tf::Vec2& startPoint, float startAngle,
                    float stepAngle);
    const tf::Vec2& getPivot() const { return m_pivot; }
    // Where button i comes to rest.
    tf::Vec2 itemTarget(size_t index) const;

    const std::vector<zokUISpriteEx*>& getItems() const { return m_items; }
    bool isFolding() const { return m_folding; }

    int getMode() const { return m_mode; }
    // A tap on a button: starts that button's sub-mode.
    void _onTouch(tf::Node* node);

    // Tells the owner, then removes the menu at once.
    void hide() override;
    // A touch that no button took: fold the buttons back, then close.
    void onTouchEnded(tf::Touch* touch, tf::Event* event) override;
    // Fans the buttons out.
    void onEnter() override;

  protected:
    CPopMenu();

    // The dialog, then one button per button of the mode's pop-up.
    bool init() override;
    void initItems();

  private:
    int m_mode = -1;
    // The sub-mode each button starts, by button.
    std::vector<int> m_itemSubModes;
    std::vector<std::string> m_itemImages;
    CModeSel_New* m_owner = nullptr;
    std::vector<zokUISpriteEx*> m_items;
    tf::Vec2 m_pivot;
    tf::Vec2 m_startPoint;
    float m_startAngle = 0.f;
    float m_stepAngle = 0.f;
    bool m_folding = false;
};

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
// misses the buttons folds them back into the tile and closes the menu. Each menu only names its
// button pictures and says what its buttons start.
class CPopMenu : public zokUIDialog {
  public:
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

    // A tap on a button: starts that button's sub-mode. Nothing here.
    virtual void _onTouch(tf::Node* node);

    // Tells the owner, then removes the menu at once.
    void hide() override;
    // A touch that no button took: fold the buttons back, then close.
    void onTouchEnded(tf::Touch* touch, tf::Event* event) override;
    // Fans the buttons out.
    void onEnter() override;

  protected:
    CPopMenu();

    // The dialog, then one button per name of m_itemImages.
    bool init() override;
    void initItems();
    // Starts `mode` through the mode table with sub-mode `sub`.
    static void startMode(int mode, int sub);

    // Auto-releases a menu whose set-up worked, frees it otherwise.
    template <class T>
    static T* finish(T* menu) {
        if (!menu->init()) {
            menu->release();
            return nullptr;
        }
        menu->autorelease();
        return menu;
    }

    std::vector<std::string> m_itemImages;

  private:
    CModeSel_New* m_owner = nullptr;
    std::vector<zokUISpriteEx*> m_items;
    tf::Vec2 m_pivot;
    tf::Vec2 m_startPoint;
    float m_startAngle = 0.f;
    float m_stepAngle = 0.f;
    bool m_folding = false;
};

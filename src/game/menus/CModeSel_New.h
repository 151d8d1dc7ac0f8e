#pragma once

#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "game/shell/CSceneEx.h"

namespace tf {
class ClippingNode;
class Node;
class Sprite;
}  // namespace tf
class CPopMenu;
class MySprite;
class SlideLayer;
class zokUISpriteEx;

// The mode selection: every game as a picture tile, 3 by 4 to a page, pages slid sideways by
// drag, with page dots and the back, favourites, random and hot buttons. A tile starts its game
// through the mode table or fans out its pop-up menu of sub-modes; a tile whose game has no row
// in the table is grey and starts nothing. Pushed over the main menu.
class CModeSel_New : public CSceneEx {
  public:
    static constexpr int kColumns = 3;
    static constexpr int kRows = 4;
    static constexpr int kTilesPerPage = kColumns * kRows;
    static constexpr int kSpotlightZOrder = 300;
    static constexpr int kSlideLayerZOrder = 2;
    static constexpr int kDialogZOrder = 200;
    static constexpr int kRaisedButtonZOrder = 201;
    // Tags of the bottom buttons.
    enum BottomButton { kBack = 0, kFavourites = 1, kRandom = 2, kHot = 3 };

    static CModeSel_New* create();
    // The pictures it shows from its first frame on: the start button has them decoded in the
    // background before it opens the screen.
    static std::vector<std::string> pictures();
    ~CModeSel_New() override;

    // A tapped tile (the grid's or a dialog's); none for a random start.
    void _onMenuItemTouch(tf::Node* node);
    void favorate_callBack();
    void hot_callBack();
    // The four bottom buttons back to z-order 1 and enabled.
    void resetBottomBtnZorder();
    // A drag of `delta` since the touch began.
    void slideItems(const tf::Vec2& delta);
    // The page marker to the dot of `page` in `duration` seconds.
    void updatePageSp(float duration, int page);
    void onkeyBack() override;
    void onEnter() override;
    void onExit() override;
    void visit(tf::Renderer& renderer, const tf::AffineTransform& parentTransform) override;

    // Called by the slide layer when a drag begins: one drag turns at most one page.
    void _onSlideBegan();
    // Called by a pop-up menu that closes.
    void _onPopMenuClosed(CPopMenu* menu);

    // A tile of mode `tag`, grey when the mode is not built; the grid and the dialogs use it.
    zokUISpriteEx* createModeTile(int tag);
    // Its title picture, or none.
    tf::Sprite* createModeTitle(int tag);

    tf::Node* getMenuItemNodes() const { return m_items; }
    void setMenuItemNodes(tf::Node* items) { m_items = items; }
    bool getIsItemsMoveing() const { return m_itemsMoving; }
    void setIsItemsMoveing(bool moving) { m_itemsMoving = moving; }
    bool getIsSliding() const { return m_sliding; }
    int getCurPage() const { return m_curPage; }
    int getPageCount() const { return m_pageCount; }
    CPopMenu* getOpenPopMenu() const { return m_openPopMenu; }
    tf::ClippingNode* getSpotlight() const { return m_spotlight; }
    SlideLayer* getSlideLayer() const { return m_slideLayer; }
    tf::Sprite* getPageMarker() const { return m_pageMarker; }
    const std::vector<tf::Sprite*>& getPageDots() const { return m_pageDots; }
    int getChosenSubMode() const { return m_chosenSubMode; }

  protected:
    CModeSel_New() = default;
    bool init() override;

  private:
    void _buildBottomButtons();
    void _buildTiles();
    void _onBottomButton(MySprite* button);
    void _openDialog(const std::vector<int>& tags);
    // Shows the pop-up of the tapped tile `node` inside the spotlight; false when `tag` has none.
    bool _openPopMenu(int tag, tf::Node* node);

    int m_tileCount = 0;
    tf::Node* m_items = nullptr;
    int m_pageCount = 0;
    int m_curPage = 0;
    int m_dragStartPage = 0;
    std::vector<tf::Sprite*> m_pageDots;
    tf::Sprite* m_pageMarker = nullptr;
    tf::ClippingNode* m_spotlight = nullptr;
    tf::Sprite* m_stencil = nullptr;
    CPopMenu* m_openPopMenu = nullptr;
    SlideLayer* m_slideLayer = nullptr;
    tf::Vec2 m_dialogPos;
    float m_tileScale = 1.f;
    int m_chosenSubMode = 0;
    bool m_sliding = false;
    bool m_itemsMoving = false;
};

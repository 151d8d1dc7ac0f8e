/*
 * Shows one card per hero kind and keeps a single button in step with the middle card. m_cardKinds
 * runs parallel to the carousel's cards and translates a card index into a hero kind. A carousel
 * selection goes to selCallBack, which picks the button to show; onUse and onBuy ask for the
 * middle card again, change GameData and then call selCallBack to refresh.
 */
#include "game/circle/Shoplayer.h"

#include <cstdio>

#include "engine/core/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/circle/BackgroundLayer.h"
#include "game/circle/BestBar.h"
#include "game/circle/CoverView.h"
#include "game/circle/SceneManager.h"
#include "game/data/GameData.h"
#include "game/sound/CStrinCfg.h"
#include "game/ui/MySprite.h"
#include "game/ui/Tools.h"
#include "game/ui/zokUIMessageBox.h"

namespace {

// Kinds count from 0 and picture names from 1, so kind 4 with look 3 gives "goumai_5_3.png".
std::string cardFrame(int kind, int look) {
    char name[32];
    std::snprintf(name, sizeof name, "goumai_%d_%d.png", kind + 1, look);
    return name;
}

constexpr int kOwnedLook = 3;
constexpr int kLockedLook = 2;

}  // namespace

Shoplayer* Shoplayer::create() {
    return tf::createWith(new Shoplayer(), [](Shoplayer* layer) { return layer->init(); });
}

bool Shoplayer::init() {
    if (!BasicLayer::init()) return false;
    addSheets({"language.plist", "img/items.plist", "img/roles.plist", "helpLayer.plist"});
    getBackgroundLayer()->setBgSprite("img/bg/shouye_beijing.png");
    getBackgroundLayer()->addSwallowTouches();
    const tf::Size win = tf::Director::getInstance()->getWinSize();
    GameData* data = GameData::getInstance();

    m_coverView = CoverView::create(
        {0.03f * win.width, 0.05f * win.height, 0.94f * win.width, 0.9f * win.height},
        {win.width, 1.5f * win.height}, 0.35f * win.width, 0.35f);
    if (!m_coverView) return false;
    // selCallBack uses the three buttons unchecked, so no selection may reach it before they are
    // made further down.
    m_coverView->setCallback([this](int index) { selCallBack(index); });
    addChild(m_coverView, 1);
    // Every addCard is paired with a push_back, so entry i stays the kind of card i. With kinds 0
    // and 3 owned out of five, the cards run 0, 3, 1, 2, 4.
    for (int kind : data->getHeroTypeVec()) {
        m_coverView->addCard(zok_CreateSprite(cardFrame(kind, kOwnedLook)));
        m_cardKinds.push_back(kind);
    }
    for (int kind = 0; kind < data->getMaxHeroKind(); ++kind) {
        // Owned kinds already got their card in the loop above.
        if (data->isHeroTypeHadBuy(kind)) continue;
        m_coverView->addCard(zok_CreateSprite(cardFrame(kind, kLockedLook)));
        m_cardKinds.push_back(kind);
    }

    if (MySprite* back = MySprite::create("#fanhui.png", [](MySprite*) {
            SceneManager::getInstance()->replaceScene("HomeScene", 1.f);
        })) {
        back->setName("backButton");
        back->setAnchorPoint({0.f, 0.5f});
        back->setPosition(perVec2(0.03f, 0.951f));
        back->setSwallTouchs(true);
        addChild(back, 100);
    }
    tf::Sprite* rail = zok_CreateSprite("xuanze_4.png");
    rail->setPosition(perVec2(0.1f, 0.5f));
    addChild(rail, 1);
    m_useButton = MySprite::create("#xuanze_2.png", [this](MySprite*) { onUse(); });
    m_buyButton = MySprite::create("#xuanze_3.png", [this](MySprite*) { onBuy(); });
    // selCallBack shows this mark when the card's kind is already the chosen one, so a touch
    // stores the same choice again.
    m_usedMark = MySprite::create("#xuanze_1.png", [this](MySprite*) {
        int index = 0;
        if (const int kind = middleKind(index); kind >= 0)
            GameData::getInstance()->setSelHeroKind(kind);
    });
    // A shop without one of these cannot show a card's state, so the whole layer fails.
    if (!m_useButton || !m_buyButton || !m_usedMark) return false;
    const char* names[] = {"useButton", "buyButton", "usedMark"};
    MySprite* buttons[] = {m_useButton, m_buyButton, m_usedMark};
    for (int i = 0; i < 3; ++i) {
        buttons[i]->setName(names[i]);
        buttons[i]->setSwallTouchs(true);
        // Under the carousel, clear of its cards.
        buttons[i]->setPosition(perVec2(0.5f, 0.1f));
        addChild(buttons[i], 2);
    }
    if (tf::Label* price = tf::Label::createWithTTF("500", "fonts/jianti.ttf", 25.f)) {
        price->setName("coinLabel");
        price->setAnchorPoint({0.5f, 0.5f});
        price->setPosition(perVec2(0.45f, 0.3f, m_buyButton));
        m_buyButton->addChild(price);
    }
    showBalance();

    // Opens on the hero in use, or on the first card when that kind has none. With the order 0, 3,
    // 1, 2, 4 and kind 3 in use, the start is card 1.
    int start = 0;
    for (size_t i = 0; i < m_cardKinds.size(); ++i)
        if (m_cardKinds[i] == data->getSelHeroKind()) start = static_cast<int>(i);
    m_coverView->startMiddleIndex(start);
    // Called directly so that the buttons are right from the start, whether or not the carousel
    // reports its starting card.
    selCallBack(start);
    return true;
}

void Shoplayer::showBalance() {
    // The bar is rebuilt for a new balance, and the old one has to go first or two would overlap
    // under the same name. Its right edge is the anchor, so a longer number extends to the left.
    if (getChildByName("starBar")) removeChildByName("starBar");
    if (tf::Node* stars = BestBar::create("shouye_heitiao.png", "youxijiemian_3.png",
                                          GameData::getInstance()->getMaxStarNum(), 35.f)) {
        stars->setName("starBar");
        stars->setAnchorPoint({1.f, 0.5f});
        stars->setPosition(perVec2(0.97f, 0.951f));
        addChild(stars, 100);
    }
}

int Shoplayer::middleKind(int& cardIndex) const {
    // The index is written even when it is out of range; callers must test the returned kind
    // before they use it.
    cardIndex = m_coverView->getCurCardIndex();
    if (cardIndex < 0 || cardIndex >= static_cast<int>(m_cardKinds.size())) return -1;
    return m_cardKinds[static_cast<size_t>(cardIndex)];
}

void Shoplayer::selCallBack(int cardIndex) {
    if (cardIndex < 0 || cardIndex >= static_cast<int>(m_cardKinds.size())) return;
    GameData* data = GameData::getInstance();
    const int kind = m_cardKinds[static_cast<size_t>(cardIndex)];
    const bool owned = data->isHeroTypeHadBuy(kind);
    // The three conditions exclude each other: not owned shows buy, owned but not chosen shows
    // use, owned and chosen shows the mark.
    m_buyButton->setVisible(!owned);
    m_useButton->setVisible(owned && kind != data->getSelHeroKind());
    m_usedMark->setVisible(owned && kind == data->getSelHeroKind());
    if (owned) return;
    if (auto* price = dynamic_cast<tf::Label*>(m_buyButton->getChildByName("coinLabel")))
        price->setString(std::to_string(data->getCoinByHeroType(kind)));
}

void Shoplayer::onUse() {
    int index = 0;
    const int kind = middleKind(index);
    // Ownership is checked again because the middle card may have changed since the buttons were
    // last set.
    if (kind < 0 || !GameData::getInstance()->isHeroTypeHadBuy(kind)) return;
    GameData::getInstance()->setSelHeroKind(kind);
    selCallBack(index);
}

void Shoplayer::onBuy() {
    int index = 0;
    const int kind = middleKind(index);
    if (kind < 0) return;
    GameData* data = GameData::getInstance();
    // A balance equal to the price is enough: 500 stars buy a hero for 500, while 499 bring up the
    // message.
    if (data->getMaxStarNum() < data->getCoinByHeroType(kind)) {
        // The button pictures are set on the class, not on one box, so this comes before the box
        // is shown. Both states use the same picture.
        zokUIMessageBox::setLeftButtonStateImageWithEvent(zokUIMessageBox::kNormal,
                                                          "xuanze_ok.png");
        zokUIMessageBox::setLeftButtonStateImageWithEvent(zokUIMessageBox::kPressed,
                                                          "xuanze_ok.png");
        zokShowMessageBox(getLocalString("tip_title") + "\n" + getLocalString("coin_unenough"));
        return;
    }
    // When the purchase is refused, card, balance and buttons stay as they are.
    if (!data->purchaseHeroType(kind)) return;
    // Only the picture changes. The card keeps its place among the locked ones, so m_cardKinds
    // stays valid; the next shop built lists the kind with the owned ones.
    if (auto* card = dynamic_cast<tf::Sprite*>(m_coverView->getCardByIndex(index)))
        card->setSpriteFrame(zok_GetSpriteFrame(cardFrame(kind, kOwnedLook)));
    showBalance();
    selCallBack(index);
}

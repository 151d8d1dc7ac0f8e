/*
 * Lays out up to six tiles supplied by the owner and closes itself when a touch reaches its own
 * listener. That listener lives from onEnter to onExit, and a touch leads through a zero-delay
 * schedule to _close. The owner is used both while building and while closing, so it has to
 * outlive the dialog.
 */
#include "game/menus/BtnPopDialog.h"

#include "engine/events/EventDispatcher.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scale9Sprite.h"
#include "game/data/GameData.h"
#include "game/menus/CModeSel_New.h"
#include "game/ui/zokUISpriteEx.h"

namespace {

constexpr tf::Color4B kDim{0, 0, 0, 100};
constexpr float kCapX = 25.f;
constexpr float kCapY = 28.f;
constexpr float kLowerRowY = 85.f;
constexpr float kUpperRowY = 235.f;
constexpr const char* kPlacements[] = {"left", "mid", "right"};

}  // namespace

BtnPopDialog* BtnPopDialog::create(CModeSel_New* owner, int t1, int t2, int t3, int t4, int t5,
                                   int t6) {
    // The owner is tested before init runs, because init calls it for the tiles.
    return tf::createWith(new BtnPopDialog(owner, {t1, t2, t3, t4, t5, t6}),
                          [&](BtnPopDialog* dialog) { return owner && dialog->init(); });
}

BtnPopDialog::~BtnPopDialog() = default;

bool BtnPopDialog::init() {
    if (!tf::Layer::init()) return false;
    addChild(tf::LayerColor::create(kDim), -1);

    m_panel = tf::Scale9Sprite::createWithSpriteFrameName("bk_bg_2.png");
    if (m_panel) {
        const tf::Size frame = m_panel->getOriginalSize();
        // Leaves borders of 25 at the sides and 28 at top and bottom outside the stretched middle:
        // a 100 by 80 frame gives a middle of 50 by 24.
        m_panel->setCapInsets(
            tf::Rect(kCapX, kCapY, frame.width - 2.f * kCapX, frame.height - 2.f * kCapY));
    } else {
        m_panel = tf::Scale9Sprite::create();
    }
    m_panel->setAnchorPoint({0.5f, 0.f});
    m_panel->setPreferredSize({kPanelWidth, kPanelHeight});
    addChild(m_panel);

    for (size_t i = 0; i < m_tags.size(); ++i) {
        const int tag = m_tags[i];
        const size_t column = i % 3;
        // Fills the lower row first: tags 0 to 2 at height 85, tags 3 to 5 at 235. The columns
        // fall at x 79.2, 220 and 360.8.
        const tf::Vec2 place((0.18f + 0.32f * static_cast<float>(column)) * kPanelWidth,
                             i < 3 ? kLowerRowY : kUpperRowY);
        zokUISpriteEx* tile = m_owner->createModeTile(tag);
        // A missing tile leaves a gap and gets no title; the others keep their places, which
        // depend on the index alone.
        if (!tile) continue;
        tile->setName(kTileName);
        tile->setPosition(place);
        // This node is not added to the scene; its name tells which column the tile is in.
        tf::Node* placement = tf::Node::create();
        placement->setName(kPlacements[column]);
        tile->setUserObject(placement);
        m_panel->addChild(tile);
        if (tf::Node* title = m_owner->createModeTitle(tag)) {
            title->setPosition(place);
            m_panel->addChild(title, 1);
        }
    }
    return true;
}

void BtnPopDialog::setBgPos(const tf::Vec2& position) {
    m_panel->setPosition(position);
}

void BtnPopDialog::onEnter() {
    tf::Layer::onEnter();
    auto* listener = tf::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](tf::Touch* t, tf::Event* e) { return onTouchBegan(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    m_listener = listener;
}

void BtnPopDialog::onExit() {
    // onEnter makes a new listener, so the old one has to go here or re-entering would leave two.
    if (m_listener) {
        getEventDispatcher()->removeEventListener(m_listener.get());
        m_listener = nullptr;
    }
    tf::Layer::onExit();
}

bool BtnPopDialog::onTouchBegan(tf::Touch*, tf::Event*) {
    // The tiles hear touches first and keep the ones that begin on them; this one began beside
    // them. Closing waits a frame so no listener is removed while the touch is handed round.
    scheduleOnce([this](float) { _close(); }, 0.f, "close");
    return true;
}

void BtnPopDialog::_close() {
    // Removing the dialog from its parent may drop the last reference to it; this one keeps it
    // alive until the function returns.
    tf::RefPtr<BtnPopDialog> keep(this);
    m_owner->resetBottomBtnZorder();
    GameData::getInstance()->setPopMenuNumber(0);
    removeFromParent();
}

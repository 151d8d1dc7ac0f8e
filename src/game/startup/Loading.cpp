/*
 * Covers the first picture load with a splash, then hands over to the main menu. init builds the
 * splash and sends the asynchronous requests; each answer comes back through loadingCallBack,
 * which counts it, and the last one calls turnToHelloScene. The two counters are the only link
 * between the requests and the scene change.
 */
#include "game/startup/Loading.h"

#include "engine/core/Director.h"
#include "engine/core/RefPtr.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/data/GameData.h"
#include "game/menus/CMainMenu.h"
#include "game/shell/CSingleton.h"
#include "game/ui/Tools.h"

namespace {

constexpr const char* kSplash = "slashscreen.jpg";
constexpr float kSplashScale = 0.5f;
// Loaded twice while the splash shows, so the menu's first background is in the cache.
constexpr const char* kPreload = "bk_bg_3.jpg";
constexpr int kPreloadRequests = 2;

}  // namespace

tf::Scene* Loading::createScene() {
    tf::Scene* scene = tf::Scene::create();
    if (!scene) return nullptr;
    if (Loading* layer = Loading::create()) scene->addChild(layer);
    return scene;
}

Loading* Loading::create() {
    return tf::createWith(new Loading(), [](Loading* layer) { return layer->init(); });
}

bool Loading::init() {
    if (!tf::Layer::init()) return false;
    m_visibleSize = tf::Director::getInstance()->getVisibleSize();

    const tf::Vec2 full = perVec2(1.f, 1.f);
    tf::LayerColor* white = tf::LayerColor::create(tf::Color4B::WHITE, full.x, full.y);
    // The anchor point has to count here, because the position set next is the middle of the
    // screen and not a corner.
    white->setIgnoreAnchorPointForPosition(false);
    white->setPosition(perVec2(0.5f, 0.5f));
    addChild(white);

    tf::Sprite* splash = zok_CreateSprite(kSplash, false);
    splash->setPosition(perVec2(0.5f, 0.5f));
    splash->setScale(kSplashScale);
    addChild(splash);

    // Both counters are set before the first request, so an answer that came at once would still
    // be compared with the right total.
    m_expectedLoads = kPreloadRequests;
    m_finishedLoads = 0;
    GameData::getInstance()->setJiaZai(true);

    for (int i = 0; i < kPreloadRequests; ++i) {
        // The layer stays alive until its loads have answered.
        tf::RefPtr<Loading> self(this);
        tf::TextureCache::getInstance()->addImageAsync(
            kPreload, [self](tf::Texture2D* texture) { self->loadingCallBack(texture); });
    }
    return true;
}

void Loading::loadingCallBack(tf::Texture2D*) {
    // A null texture counts like any other, so a picture that fails to load cannot hold the player
    // on the splash. With two requests the first answer makes 1 of 2 and nothing happens; the
    // second makes 2 of 2 and the menu follows.
    ++m_finishedLoads;
    if (m_finishedLoads == m_expectedLoads) turnToHelloScene();
}

void Loading::turnToHelloScene() {
    tf::Director::getInstance()->replaceScene(CSingleton<CMainMenu>::getInstance());
    // The splash shows once a run: its picture goes with this scene instead of staying cached.
    tf::TextureCache::getInstance()->removeTextureForKey(kSplash);
}

#include "game/catalogue/CPausePanel.h"

#include <vector>

#include "engine/actions/CallFuncN.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/catalogue/CModeTable.h"
#include "game/ui/Tools.h"
#include "game/ui/zokUIButton.h"

namespace {

constexpr float kPanelWidth = 360.f;
constexpr float kPanelHeight = 400.f;

// Pauses `node` and everything below it but `spared`, noting what it paused: what the game had
// paused itself stays paused when the panel resumes the rest.
void pauseTree(tf::Node* node, const tf::Node* spared, std::vector<tf::Node*>& paused) {
    if (node == spared) return;
    if (!node->getScheduler()->isTargetPaused(node)) {
        node->pause();
        paused.push_back(node);
    }
    for (tf::Node* child : node->getChildren()) pauseTree(child, spared, paused);
}

}  // namespace

void CPausePanel::open(tf::Scene* game, int mode, int sub) {
    if (!game || !game->isRunning() || game->getChildByName(kName)) return;
    auto* panel = tf::createWith(new CPausePanel(), [game, mode, sub](CPausePanel* made) {
        return made->initPanel(game, mode, sub);
    });
    if (!panel) return;
    panel->pauseGame(true);
    panel->setName(kName);
    panel->show(game);
}

bool CPausePanel::initPanel(tf::Scene* game, int mode, int sub) {
    if (!initWithBackground("bk_bg_2.png", tf::Color4B(0, 0, 0, 170))) return false;
    m_game = game;
    m_mode = mode;
    m_sub = sub;
    setBackgroundSize(kPanelWidth, kPanelHeight);
    tf::Sprite* title = zok_CreateSprite("pause_title.png");
    title->setPosition(perVec2(0.5f, 0.84f, m_background));
    m_background->addChild(title);
    addButton("pause_resume.png", 0.6f, &CPausePanel::_onResume);
    addButton("pause_restart.png", 0.38f, &CPausePanel::_onRestart);
    addButton("pause_back.png", 0.16f, &CPausePanel::_onBackToCatalogue);
    return true;
}

void CPausePanel::addButton(const char* image, float y, void (CPausePanel::*handler)()) {
    zokUIButton* button = zokUIButton::create(image);
    if (!button) return;
    button->setName(image);
    button->setPosition(perVec2(0.5f, y, m_background));
    button->setEndTouchCallback(
        tf::CallFuncN::create([this, handler](tf::Node*) { (this->*handler)(); }));
    m_background->addChild(button);
}

void CPausePanel::pauseGame(bool pause) {
    if (pause) {
        pauseTree(m_game, this, m_paused);
    } else {
        // Nothing of the game runs while it is paused, so every node noted is still there.
        for (tf::Node* node : m_paused) node->resume();
        m_paused.clear();
    }
    tf::AudioEngine* audio = tf::AudioEngine::getInstance();
    if (pause) {
        m_musicWasPlaying = audio->isBackgroundMusicPlaying();
        if (m_musicWasPlaying) audio->pauseBackgroundMusic();
    } else if (m_musicWasPlaying) {
        audio->resumeBackgroundMusic();
    }
}

void CPausePanel::_onResume() {
    tf::RefPtr<CPausePanel> keep(this);
    removeFromParent();
    pauseGame(false);
}

// The game leaves still paused: resumed, its timers would run once more before it goes (a
// game over, a result hand-off), and the destroyed nodes take their paused state with them.
void CPausePanel::_onRestart() {
    CModeTable* modes = CSingleton<CModeTable>::getInstance();
    tf::RefPtr<tf::Scene> game(tf::Director::getInstance()->getRunningScene());
    const int mode = m_mode;
    const int sub = m_sub;
    // The paused game stays on screen until the new one is made, and leaves as it comes.
    const auto leave = [game] {
        tf::Director* director = tf::Director::getInstance();
        if (director->getRunningScene() != game.get()) return false;
        director->popScene();
        return true;
    };
    modes->prepare(mode, [modes, game, leave, mode, sub] {
        if (tf::Director::getInstance()->getRunningScene() == game.get())
            modes->start(mode, sub, leave);
    });
}

void CPausePanel::_onBackToCatalogue() {
    tf::Director::getInstance()->popScene();
}

void CPausePanel::onEnter() {
    zokUIDialog::onEnter();
    // The game's own keys stand still with it: Escape, and the back key, close the panel.
    auto* listener = tf::EventListenerKeyboard::create();
    listener->onKeyReleased = [this](tf::EventKeyboard::KeyCode code, tf::Event* event) {
        if (code != tf::EventKeyboard::KeyCode::KEY_ESCAPE &&
            code != tf::EventKeyboard::KeyCode::KEY_BACK)
            return;
        // The resumed game must not hear the same key: Escape would pause it again.
        event->stopPropagation();
        _onResume();
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    m_keyListener = listener;
}

void CPausePanel::onExit() {
    if (m_keyListener) getEventDispatcher()->removeEventListener(m_keyListener.get());
    m_keyListener = nullptr;
    zokUIDialog::onExit();
}

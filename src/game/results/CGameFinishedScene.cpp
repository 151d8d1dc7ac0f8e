/*
 * Shows the outcome of a finished game, keeps the stored record up to date and leads on to a
 * retry, a random game or the screen below. init() lays out blank labels and default pictures,
 * which setMode() and setScore() or setScore_Ex() then fill. They have to run before onEnter(),
 * which reads the new-best result, adds the buttons and starts the entrance animation; the
 * new-best badge follows when that ends. All ways out share m_isLeaving, so that the screen is
 * popped once, and m_isReplaying blocks a second start while a game is being prepared.
 */
#include "game/results/CGameFinishedScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "engine/actions/CallFunc.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "game/data/GameData.h"
#include "game/host/CPlatformDelegate.h"
#include "game/host/FullAdsHandler.h"
#include "game/rating/CRateDialog.h"
#include "game/results/CReplayDispatcher.h"
#include "game/shell/CSingleton.h"
#include "game/sound/CMusicManager.h"
#include "game/sound/CStrinCfg.h"
#include "game/ui/MySprite.h"
#include "game/ui/Tools.h"
#include "game/ui/zokUIButton.h"
#include "game/ui/zokUiGlobalData.h"

namespace {

// A stored best at or above this, or below 0, was not written by a game.
constexpr float kCorruptBest = 99999.f;

std::string format(const char* pattern, double value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// Whole seconds are cut, not rounded: 125.9 becomes 125 and prints as 02:05. From 100 minutes on,
// the minutes simply take more digits.
std::string minutesAndSeconds(const std::string& prefix, float seconds) {
    const int t = static_cast<int>(std::floor(seconds));
    char text[64];
    std::snprintf(text, sizeof text, "%s%02d:%02d", prefix.c_str(), t / 60, t % 60);
    return text;
}

// See pictures().
constexpr const char* kPictures[] = {
    "js_bg_4.jpg", "js_bg_1.png",  "moshi_c_1.png",  "jsn_pic_1.png", "js_bg_2.png",
    "bk_t_73.png", "js_bt_1.png",  "giveBtn_bg.png", "jsn_bt_3.png",  "js_bg_3.png",
    "bk_t_74.png", "fonts/z3.png", "fonts/z4.png"};
// See occasionalPictures().
constexpr const char* kFailedPictures[] = {"js_bg_5.jpg", "bk_t_75.png"};
// The pictures CRateDialog::init() uses; a picture added there belongs here too.
constexpr const char* kRatePictures[] = {"gave_1.png", "bkn_pic_3.png", "pfn_t_1.png",
                                         "pfn_t_2.png", "pfn_t_3.png"};

// The rate prompt opens over the result screen of the game that reaches the count it waits for.
bool rateDialogDue() {
    GameData* data = GameData::getInstance();
    // Building a CRateDialog moves getYuanyiNum() on by 20, so this turns false as soon as one
    // exists: with both numbers at 30, the second becomes 50. Ask before the dialog is created.
    return data->getYuanYi() && data->getCountNumber() == data->getYuanyiNum();
}

// The pictures that sprites made by these names draw, each once: a title that is a frame of
// a loaded sheet draws from the sheet, not from its file.
template <size_t N>
void addDrawn(const char* const (&names)[N], std::vector<std::string>& drawn) {
    const tf::SpriteFrameCache* frames = tf::SpriteFrameCache::getInstance();
    for (const char* name : names) {
        std::string picture = frames->pictureDrawnFor(name);
        // Several names can lead to one sheet, which is then listed once, at its first place.
        if (std::find(drawn.begin(), drawn.end(), picture) == drawn.end())
            drawn.push_back(std::move(picture));
    }
}

// The picture stretched to exactly the window, at its centre.
tf::Sprite* windowPicture(const std::string& name) {
    tf::Sprite* picture = zok_CreateSprite(name);
    zok_ToNodeCenter(picture);
    zok_ToWinSize(picture);
    return picture;
}

CMusicManager* music() {
    return CSingleton<CMusicManager>::getInstance();
}

}  // namespace

CGameFinishedScene* CGameFinishedScene::create() {
    return tf::createWith(new CGameFinishedScene(),
                          [](CGameFinishedScene* scene) { return scene->init(); });
}

void CGameFinishedScene::preloadPictures() {
    tf::TextureCache* textures = tf::TextureCache::getInstance();
    // No callback is passed: nothing here waits for the pictures.
    for (const std::string& picture : pictures()) textures->addImageAsync(picture, nullptr);
}

// The answer depends on the sheets loaded at the moment of the call, since a name found in a sheet
// gives the sheet's picture.
std::vector<std::string> CGameFinishedScene::pictures() {
    std::vector<std::string> drawn;
    addDrawn(kPictures, drawn);
    return drawn;
}

// The caller passes `failed`, while the rate pictures follow the same test init() makes. Called
// after init() has built the dialog, it would leave them out.
std::vector<std::string> CGameFinishedScene::occasionalPictures(bool failed) {
    std::vector<std::string> drawn;
    if (failed) addDrawn(kFailedPictures, drawn);
    if (rateDialogDue()) addDrawn(kRatePictures, drawn);
    return drawn;
}

bool CGameFinishedScene::init() {
    if (!CSceneEx::init()) return false;
    // The next tile game draws a new random tile colour.
    GameData::getInstance()->setColorSuijiTo(true);

    const tf::Size win = tf::Director::getInstance()->getWinSize();
    m_root = tf::Node::create();
    m_root->setContentSize(win);
    // With the anchor in the middle, the scaling in onEnter() grows the content from the window's
    // centre.
    m_root->setAnchorPoint({0.5f, 0.5f});
    m_root->setPosition(win.width * 0.5f, win.height * 0.5f);
    addChild(m_root);
    m_background = windowPicture("js_bg_4.jpg");
    m_root->addChild(m_background);

    zokUiGlobalData* ui = zokUiGlobalData::getInstance();
    ui->setLabelFontSize(60.f);
    ui->setLabelColor(tf::Color3B::WHITE);
    tf::Sprite* titlePanel = zok_CreateSprite("js_bg_1.png");
    titlePanel->setPosition(win.width * 0.5f, win.height * 0.87f);
    // The panel itself is transparent; it serves as the frame in which the title and the mode
    // picture are placed.
    titlePanel->setOpacity(0);
    m_root->addChild(titlePanel);
    m_titleSprite = zok_CreateSprite("bk_t_78.png");
    m_titleSprite->setScale(1.3f);
    m_titleSprite->setPosition(perVec2(0.5f, 0.584f, titlePanel));
    titlePanel->addChild(m_titleSprite);
    ui->setLabelFontSize(25.f);
    // A placeholder: setMode() takes over its position and parent for the real picture and then
    // hides it.
    m_modeSprite = zok_CreateSprite("moshi_c_1.png");
    m_modeSprite->setPosition(perVec2(0.93f, 0.93f, titlePanel));
    titlePanel->addChild(m_modeSprite);

    tf::Sprite* stars = zok_CreateSprite("jsn_pic_1.png");
    stars->setPosition(win.width * 0.5f, win.height * 0.805f);
    m_root->addChild(stars);

    ui->setLabelFontSize(100.f);
    m_scoreLabel = tf::Label::createWithBMFont("fonts/z3.fnt", "");
    m_scoreLabel->setPosition(win.width * 0.5f, win.height * 0.673f);
    m_root->addChild(m_scoreLabel);

    ui->setLabelFontSize(35.f);
    m_bestPanel = zok_CreateSprite("js_bg_2.png");
    zok_ToNodeCenter(m_bestPanel);
    m_root->addChild(m_bestPanel);
    tf::Sprite* bestTitle = zok_CreateSprite("bk_t_73.png");
    // Anchored at its right edge, with the number below anchored at its left, so the gap between
    // them stays the same however long the number is.
    bestTitle->setAnchorPoint({1.f, 0.5f});
    bestTitle->setPosition(perVec2(0.48f, 0.5f, m_bestPanel));
    m_bestPanel->addChild(bestTitle);
    m_bestLabel = tf::Label::createWithBMFont("fonts/z4.fnt", "");
    m_bestLabel->setAnchorPoint({0.f, 0.5f});
    m_bestLabel->setPosition(perVec2(0.51f, 0.49f, m_bestPanel));
    m_bestPanel->addChild(m_bestLabel);
    // Stays hidden unless setScore() or setScore_Ex() finds an older best that still stands.
    m_bestPanel->setVisible(false);

    if (!music()->getIsEnablePlayMusic()) tf::AudioEngine::getInstance()->setEffectsVolume(0.f);

    if (rateDialogDue()) {
        // The high order keeps the dialog above the random button at 100 and the new-best badge at
        // 11.
        if (CRateDialog* rate = CRateDialog::create()) m_root->addChild(rate, 1000);
    }
    return true;
}

void CGameFinishedScene::setMode(int mode, const std::string& subText) {
    CReplayDispatcher* modes = CReplayDispatcher::getInstance();
    const std::string title = modes ? modes->resultTitle(mode) : std::string();
    // Without a title for the mode, the default picture from init() stays.
    if (title.empty()) {
        tf::log("result screen: mode %d has no title", mode);
    } else {
        setTitle(title);
    }
    m_mode = mode;
    const CReplayDispatcher::SubModeLook look =
        modes ? modes->subModeLook(mode, subText) : CReplayDispatcher::SubModeLook{};
    // Kept for _onRetry(), which starts the same variant again.
    m_subMode = look.index;
    // A negative index means there is no variant picture; an empty sprite stands in so that the
    // steps below work for both cases.
    tf::Sprite* subSprite = look.index >= 0 ? zok_CreateSprite(look.image) : tf::Sprite::create();
    subSprite->setPosition(m_modeSprite->getPosition());
    m_modeSprite->getParent()->addChild(subSprite);
    m_modeSprite->setVisible(false);
}

// Compares the score with the stored record, writes it at once if it is better and sets
// m_isNewBest. The return value is the best from before this game: with 12 stored and a
// lower-is-better score of 10.5, it stores 10.5 and returns 12.
float CGameFinishedScene::compareWithBest(const std::string& key, float score, bool lowerIsBetter) {
    tf::UserDefault* store = tf::UserDefault::getInstance();
    const std::string recordKey = key + kRecordSuffix;
    float best = store->getFloatForKey(recordKey, 0.f);
    // isfinite() is needed for NaN, which would pass both comparisons unnoticed.
    if (!std::isfinite(best) || best >= kCorruptBest || best < 0.f) {
        // Not a value a game wrote: it counts as no record, so this score becomes the record
        // and the player is never held to a best nobody played.
        tf::log("record \"%s\" holds %g, which no game stores; it counts as no record",
                recordKey.c_str(), best);
        // Changes just the local value; the store keeps the bad one until a score counts as a new
        // best.
        best = 0.f;
    }
    if (lowerIsBetter) {
        // 0 means "no record" in the store: a time of 0 (or less) must not erase a real one.
        m_isNewBest = score > 0.f && (best == 0.f || score < best);
    } else {
        // A score of 0 with no record is not a new best, because 0 > 0 is false.
        m_isNewBest = score > best;
    }
    if (m_isNewBest) store->setFloatForKey(recordKey, score);
    return best;
}

void CGameFinishedScene::setScore(const std::string& key, float score, bool isTime,
                                  bool lowerIsBetter) {
    const char* pattern = isTime ? "%.2f\"" : "%.0f";
    m_scoreLabel->setString(format(pattern, score));
    // The comparison uses the unrounded score: times of 12.341 and 12.344 both read 12.34, yet the
    // first beats the second when lower is better.
    const float best = compareWithBest(key, score, lowerIsBetter);
    // For a new best the panel stays hidden, and _onSceneActionEnd() shows the badge instead.
    if (m_isNewBest) return;
    m_bestLabel->setString(format(pattern, best));
    m_bestPanel->setVisible(true);
}

// The minutes-and-seconds form of setScore(), with the same record rules. Here the word for the
// best is part of the label's text.
void CGameFinishedScene::setScore_Ex(const std::string& key, float seconds, bool lowerIsBetter) {
    m_scoreLabel->setString(minutesAndSeconds("", seconds));
    const float best = compareWithBest(key, seconds, lowerIsBetter);
    if (m_isNewBest) return;
    m_bestLabel->setString(minutesAndSeconds(getLocalString("best"), best));
    m_bestPanel->setVisible(true);
}

void CGameFinishedScene::setTitle(const std::string& frameName) {
    m_titleSprite->setSpriteFrame(zok_GetSpriteFrame(frameName));
}

void CGameFinishedScene::addItem(tf::Node* node, int order) {
    // Added under the root so that the item takes part in the entrance scaling and the new-best
    // shake.
    m_root->addChild(node, order);
}

void CGameFinishedScene::onEnter() {
    CSceneEx::onEnter();
    music()->restoreIndex();
    CPlatformDelegate::setBannerVisible(true);

    const tf::Size win = tf::Director::getInstance()->getWinSize();
    m_retryButton = zokUIButton::create("js_bt_1.png");
    m_retryButton->setPosition(win.width * 0.5f, win.height * 0.27f);
    m_retryButton->setEndTouchCallback(tf::CallFuncN::create([this](tf::Node*) { _onRetry(); }));
    m_root->addChild(m_retryButton);
    const float retryHalf = m_retryButton->getNormalNode()->getContentSize().width * 0.5f;

    m_exitButton = zokUIButton::create("giveBtn_bg.png");
    const float exitHalf = m_exitButton->getNormalNode()->getContentSize().width * 0.5f;
    // Lines up the left edges of the exit and retry buttons. In a window 640 wide, with retry 300
    // and exit 120 wide, the centre is 320 - 150 + 60 = 230, and both edges lie at 170.
    m_exitButton->setPosition(win.width * 0.5f - retryHalf + exitHalf, win.height * 0.18f);
    m_exitButton->setEndTouchCallback(tf::CallFuncN::create([this](tf::Node*) { _onExit(); }));
    m_root->addChild(m_exitButton);

    if (MySprite* random =
            MySprite::create("jsn_bt_3.png", [this](MySprite*) { _onRandomPlay(); })) {
        const float randomHalf = random->getContentSize().width * 0.5f;
        // The mirror case: the right edge of the random button meets that of the retry button.
        random->setPosition(win.width * 0.5f + retryHalf - randomHalf, win.height * 0.18f);
        m_root->addChild(random, 100);
    }

    m_root->setScale(0.01f);
    // Overshoots to 1.2 and settles at 1 after 0.4 s in all; the new-best badge waits for that
    // end.
    m_root->runAction(tf::Sequence::create(tf::ScaleTo::create(0.3f, 1.2f),
                                           tf::ScaleTo::create(0.1f, 1.f),
                                           tf::CallFunc::create([this] { _onSceneActionEnd(); })));

    if (m_isNewBest) m_bestLabel->setString("");
    if (m_isFailed) {
        // The entrance animation has only been queued at this point, so clearing the flag still
        // keeps _onSceneActionEnd() from showing the badge.
        m_isNewBest = false;
        m_scoreLabel->setVisible(false);
        m_background->removeFromParent();
        m_background = windowPicture("js_bg_5.jpg");
        // The replacement is added after the other content; without the negative order it would be
        // drawn over the children of order 0.
        m_root->addChild(m_background, -2);
        tf::Sprite* sign = zok_CreateSprite("bk_t_75.png");
        sign->setPosition(win.width * 0.5f, win.height * 0.63f);
        m_root->addChild(sign);
    }
}

void CGameFinishedScene::_onSceneActionEnd() {
    if (!m_isNewBest) return;
    music()->playEffect("music/newBest.mp3");
    m_newBestSprite = zok_CreateSprite("js_bg_3.png");
    tf::Sprite* words = zok_CreateSprite("bk_t_74.png");
    words->setPosition(perVec2(0.5f, 2.f / 3.f, m_newBestSprite));
    m_newBestSprite->addChild(words);
    zok_ToNodeCenter(m_newBestSprite);
    // Starts five times as large and shrinks to full size in 0.1 s, so that it seems to slam onto
    // the screen; the sparks and the shake follow as it lands.
    m_newBestSprite->setScale(5.f);
    m_root->addChild(m_newBestSprite, 11);
    m_newBestSprite->runAction(tf::Sequence::create(
        tf::ScaleTo::create(0.1f, 1.f), tf::CallFunc::create([this] { _onBestActionEnd(); })));
}

void CGameFinishedScene::_onBestActionEnd() {
    if (tf::ParticleSystem* sparks = tf::ParticleSystem::create("newBestParticle.plist")) {
        sparks->setPosition(240.f, 380.f);
        sparks->setAutoRemoveOnFinish(true);
        // One below the badge's order of 11, so the sparks fly behind it.
        m_root->addChild(sparks, 10);
    }
    // The moves add up to zero (-15 + 30 - 15), so the root ends where it began after 0.18 s.
    m_root->runAction(tf::Sequence::create(tf::MoveBy::create(0.06f, {0.f, -15.f}),
                                           tf::MoveBy::create(0.06f, {0.f, 30.f}),
                                           tf::MoveBy::create(0.06f, {0.f, -15.f})));
}

bool CGameFinishedScene::leave() {
    // The screen leaves the stack once: a second way out taken in the same moment (a pending
    // pause and a random play, say) would otherwise pop the screen below it too.
    if (m_isLeaving) return false;
    m_isLeaving = true;
    tf::Director::getInstance()->popScene();
    return true;
}

void CGameFinishedScene::_onRetry() {
    // The callback owns a reference, so the screen outlives any wait before the callback runs.
    tf::RefPtr<CGameFinishedScene> self(this);
    FullAdsHandler::getInstance()->onPopScene(
        [self] { self->_onGameOver(self->m_subMode, self->m_mode); });
}

void CGameFinishedScene::_onExit() {
    tf::RefPtr<CGameFinishedScene> self(this);
    // leave() does the check when the callback runs, not at the tap, so an exit that comes after
    // another way out does nothing.
    FullAdsHandler::getInstance()->onPopScene([self] { self->leave(); });
}

void CGameFinishedScene::_onRandomPlay() {
    // Tested here as well as in _onGameOver(), so that a repeated tap does not restart the music
    // or report the event again.
    if (m_isLeaving || m_isReplaying) return;
    music()->doPlayMusic(true);
    CPlatformDelegate::doEventByName("randomInPage");
    // -1 as the mode lets _onGameOver() keep its random pick.
    _onGameOver(-1, -1);
}

void CGameFinishedScene::_onGameOver(int sub, int mode) {
    CReplayDispatcher* modes = CReplayDispatcher::getInstance();
    if (!modes) {
        tf::log("result screen: no modes to start");
        return;
    }
    if (m_isLeaving || m_isReplaying) return;
    // Set before prepare(), so taps made while the game is being prepared are ignored.
    m_isReplaying = true;
    // At least 1, because the remainder below would otherwise divide by zero.
    const int maxModes = std::max(1, modes->modeCount());
    int c = static_cast<int>(tf::Random::lrand48() % maxModes);
    // A valid mode replaces the random pick. With 39 modes, 38 is used as it is, while -1 and 39
    // keep the pick.
    if (mode >= 0 && mode < maxModes) c = mode;
    // This screen stays until the next game is made, and gives way to it as it comes; to the
    // screen below when none can be made.
    tf::RefPtr<CGameFinishedScene> self(this);
    modes->prepare(c, [self, modes, c, sub] {
        // The exit button still works during the preparation; if it has popped the screen by now,
        // no game may start.
        if (self->m_isLeaving) return;
        // The way out is taken here, so no other one is; the screen pops as the game comes.
        self->m_isLeaving = true;
        // Pops directly, because leave() would refuse now that m_isLeaving is set.
        const auto pop = [] {
            tf::Director::getInstance()->popScene();
            return true;
        };
        self->m_nextScene = modes->start(c, sub, pop);
        // With no game made, the player goes back to the screen below.
        if (!self->m_nextScene) pop();
    });
}

/*
 * Pins down the free helper functions the game's screens are built with: sprites, animations,
 * labels, sounds, string splitting, node lookup, scaling and the record of used textures. Several
 * of them depend on state that outlives a call, such as the label settings, the animation cache,
 * the sound switch and the texture record. The tests therefore check what a second call sees as
 * well as what the first returns. Tests that change such shared state put it back or clear it
 * before they end.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/actions/Animate.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/HeadlessView.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/ui/Tools.h"
#include "game/ui/UiTestFixture.h"
#include "game/ui/zokUiGlobalData.h"

using namespace tf;

namespace {

class ToolsTest : public UiTest {};

TEST_F(ToolsTest, SpritesFromMissingNamesAreEmptyButNeverNone) {
    // A missing picture still gives an object that carries the requested name but no texture, so
    // callers can go on setting it up without a null check.
    for (const char* name : {"", "no_such_picture.png"}) {
        Sprite* sprite = zok_CreateSprite(name);
        ASSERT_NE(sprite, nullptr) << name;
        EXPECT_EQ(sprite->getTexture(), nullptr);
        EXPECT_EQ(sprite->getName(), name);
        EXPECT_EQ(createSp(name)->getTexture(), nullptr);
        SpriteFrame* frame = zok_GetSpriteFrame(name);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->getTexture(), nullptr);
    }
    writeSolidPng("dot.png", 8, 6, Color4B::WHITE);
    EXPECT_EQ(zok_CreateSprite("dot.png")->getContentSize(), Size(8, 6));
    EXPECT_EQ(zok_GetSpriteFrame("dot.png")->getOriginalSize(), Size(8, 6));
}

TEST_F(ToolsTest, AnimationsAreBuiltOnceFromTheFramesThatExistAndThenReused) {
    writeSolidPng("walk1.png", 4, 4, Color4B::WHITE);
    writeSolidPng("walk2.png", 4, 4, Color4B::WHITE);
    writeSolidPng("walk4.png", 4, 4, Color4B::WHITE);
    // Numbers 1 to 4 are tried and walk3.png does not exist, so the animation has three frames
    // instead of failing.
    Animate* first = zok_CreateAni("walk", 4, 0.1f, true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getAnimation()->getFrames().size(), 3u);
    EXPECT_FLOAT_EQ(first->getAnimation()->getDelayPerUnit(), 0.1f);
    EXPECT_TRUE(first->getAnimation()->getRestoreOriginalFrame());

    // The animation built above is handed back, so the count of 2 and the delay of 0.5 given here
    // have no effect. A caller that needs other timing cannot get it by asking again with the same
    // name and start.
    Animate* again = zok_CreateAni("walk", 0, 2, 0.5f, false);
    EXPECT_EQ(again->getAnimation(), first->getAnimation());
    // Starting after 1 and trying three numbers covers 2, 3 and 4. This start gets an animation of
    // its own, and the missing third picture is skipped again.
    Animate* later = zok_CreateAni("walk", 1, 3, 0.2f, false);
    EXPECT_EQ(later->getAnimation()->getFrames().size(), 2u) << "frames 2 and 4";
}

TEST_F(ToolsTest, LabelsKeepTheSettingsOfTheMomentTheyWereMade) {
    zokUiGlobalData* ui = zokUiGlobalData::getInstance();
    // The label settings live in a singleton that the fixture does not reset, so they are saved
    // here and put back at the end. The checks between are EXPECT, which lets the test reach that
    // restore even when one fails.
    const float size = ui->getLabelFontSize();
    const Color3B colour = ui->getLabelColor();
    ui->setLabelFontSize(60.f);
    ui->setLabelColor(Color3B::WHITE);
    Label* start = zok_CreateLabel("Start");
    // Changed after the first label is made: a label copies the settings and does not follow them
    // later.
    ui->setLabelFontSize(20.f);
    ui->setLabelColor(Color3B(10, 20, 30));
    Label* small = zok_CreateLabel("small");
    EXPECT_FLOAT_EQ(start->getFontSize(), 60.f);
    EXPECT_EQ(start->getTextColor(), Color4B::WHITE);
    EXPECT_FLOAT_EQ(small->getFontSize(), 20.f);
    EXPECT_EQ(small->getTextColor(), Color4B(10, 20, 30, 255));
    ui->setLabelFontSize(size);
    ui->setLabelColor(colour);
}

TEST_F(ToolsTest, EffectsGetTheDefaultExtensionAndFollowTheSoundSwitch) {
    AudioEngine* audio = AudioEngine::getInstance();
    // A path without an extension gets .wav, and one that has its own is left as it is.
    zok_PlayEffect("shootmoon/hit8");
    EXPECT_EQ(audio->getLastEffectPath(), "shootmoon/hit8.wav");
    zok_PlayEffect("music/A3.mp3");
    EXPECT_EQ(audio->getLastEffectPath(), "music/A3.mp3");

    zokUiGlobalData* ui = zokUiGlobalData::getInstance();
    EXPECT_TRUE(ui->getEnableMusicEff());
    ui->setEnableMusicEff(false);
    EXPECT_FALSE(ui->getEnableMusicEff());
    // Switching effects off works by setting the engine's effects volume to 0.
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 0.f);
    // Throws away the store object so that the next read has to load the saved value again.
    UserDefault::destroyInstance();
    EXPECT_FALSE(ui->getEnableMusicEff()) << "kept in the store";
    ui->setEnableMusicEff(true);
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 1.f);
}

TEST_F(ToolsTest, SplitStringDropsTheTextAfterTheLastSeparator) {
    using V = std::vector<std::string>;
    // A piece is added only when a separator follows it, so "c" is lost here and a list must end
    // with its separator to be read whole.
    EXPECT_EQ(splitString("a,b,c", ","), (V{"a", "b"}));
    EXPECT_EQ(splitString("a,b,c,", ","), (V{"a", "b", "c"}));
    // Empty pieces are kept: each of the two commas closes one, and the "x" after them is dropped.
    EXPECT_EQ(splitString(",,x", ","), (V{"", ""}));
    EXPECT_EQ(splitString("a--b--", "--"), (V{"a", "b"}));
    // With no separator at all the result is an empty list, not the whole text.
    EXPECT_EQ(splitString("abc", ","), V{});
}

TEST_F(ToolsTest, NodeHelpersWalkTheTree) {
    // Builds layer, outer, inner, deep, each the child of the one before. The last two share a
    // name so that the search order can be seen.
    Node* outer = Node::create();
    outer->setContentSize(Size(200, 100));
    outer->setAnchorPoint(Vec2(0.5f, 0.5f));
    outer->setPosition(100, 300);
    Node* inner = Node::create();
    inner->setName("inner");
    inner->setPosition(10, 20);
    outer->addChild(inner);
    Node* deep = Node::create();
    deep->setName("inner");
    inner->addChild(deep);
    Node* root = Layer::create();
    root->setPosition(5, 0);
    root->addChild(outer);
    scene->addChild(root);

    // (100, 300) minus half of (200, 100), plus (10, 20), plus the layer's (5, 0): scenes and
    // layers stand on their corner, so their anchor takes nothing off.
    EXPECT_EQ(getLocationInWindow(inner), Vec2(15, 270));
    EXPECT_EQ(getLocationInWindow(nullptr), Vec2::ZERO);
    // Two nodes match, and the one nearer the root is returned.
    EXPECT_EQ(seekNodeByName(root, "inner"), inner);
    EXPECT_EQ(seekNodeByName(root, "none"), nullptr);
    // Fractions of the node's size: 0.5 x 200 = 100 and 0.25 x 100 = 25. Without a node the
    // window's 480 x 800 is used.
    EXPECT_EQ(perVec2(0.5f, 0.25f, outer), Vec2(100, 25));
    EXPECT_EQ(perVec2(1.f, 1.f), Vec2(480, 800));
    zok_ToNodeCenter(deep, outer);
    // Half of outer's 200 x 100, set as a plain position. Nothing is converted, although deep's
    // parent is inner and not outer.
    EXPECT_EQ(deep->getPosition(), Vec2(100, 50));
    EXPECT_EQ(toStr(-42), "-42");

    EXPECT_TRUE(isVisibleInScene(deep));
    outer->setVisible(false);
    // Deep's own flag is still on; a hidden ancestor is enough to make it count as unseen.
    EXPECT_FALSE(isVisibleInScene(deep));
    EXPECT_FALSE(isVisibleInScene(nullptr));

    int ticks = 0;
    deep->schedule([&](float) { ++ticks; }, "tick");
    // A 1 pauses and a 0 resumes. The timer sits two levels below outer, so the call has to reach
    // the whole subtree.
    operateAllSchedulerAndActions(outer, 1);
    frames(3);
    EXPECT_EQ(ticks, 0);
    operateAllSchedulerAndActions(outer, 0);
    frames(3);
    EXPECT_EQ(ticks, 3);
}

TEST_F(ToolsTest, ToWinSizeFillsTheWindowInDesignPoints) {
    // A frame twice the design size: the window is still 480 points across.
    std::unique_ptr<HeadlessView> dense = HeadlessView::create(960, 1600);
    ASSERT_TRUE(dense);
    dense->applyFrameSize(dense->getFrameSize());
    Node* picture = Node::create();
    picture->setContentSize(Size(240, 200));
    zok_ToWinSize(picture);
    // 480 / 240 = 2 and 800 / 200 = 4: each axis is scaled by itself, so proportions are not kept.
    // Counting in frame pixels would give 4 and 8.
    EXPECT_FLOAT_EQ(picture->getScaleX(), 2.f);
    EXPECT_FLOAT_EQ(picture->getScaleY(), 4.f);
}

TEST_F(ToolsTest, TextureBookDropsTheLeastUsedPictureWhenFull) {
    // The record is shared by the whole program, so it is emptied before and after to keep other
    // tests' pictures out of the counts.
    _clearMySpriteVector();
    _setPhoneMomoryMax(512);
    for (int i = 0; i < 5; ++i) {
        const std::string name = "t" + std::to_string(i) + ".png";
        writeSolidPng(name, 2, 2, Color4B::WHITE);
        zok_CreateSprite(name, true);
        // Every picture but t2 is asked for twice, leaving t2 with a count of 1 and the others
        // with 2. That makes it the one to go when a sixth picture arrives.
        if (i != 2) zok_CreateSprite(name, true);
    }
    ASSERT_NE(TextureCache::getInstance()->getTextureForKey("t2.png"), nullptr);
    writeSolidPng("t5.png", 2, 2, Color4B::WHITE);
    frames(1);  // the sprites made above are gone; only the cache holds the textures
    zok_CreateSprite("t5.png", true);
    const auto book = _getMySpriteVector();
    ASSERT_EQ(book.size(), 5u);
    for (const auto& entry : book) EXPECT_NE(entry.first, "t2.png");
    // The newcomer also has a count of 1 but is not the one dropped: room is made before it is
    // added at the end.
    EXPECT_EQ(book.back(), (std::pair<std::string, int>{"t5.png", 1}));
    // Leaving the record also takes the texture out of the cache, which is what frees the memory.
    EXPECT_EQ(TextureCache::getInstance()->getTextureForKey("t2.png"), nullptr);
    _clearMySpriteVector();
    EXPECT_TRUE(_getMySpriteVector().empty());
}

}  // namespace

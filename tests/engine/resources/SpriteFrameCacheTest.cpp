/*
 * Follows sprite sheets from their property list to drawn pixels. The fixture writes an 8 x 4
 * picture and a sheet that cuts it into frames; the tests load the sheet into the frame cache,
 * make sprites from its frames, draw them and read pixels back. Loading checks the picture's
 * header alone, and the texture is decoded when a frame is first used, can be let go when no
 * sprite shows it, and is decoded again on the next use. The frame, texture and animation caches
 * are shared singletons, so several tests empty the autorelease pool before checking what remains
 * in them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefPtr.h"
#include "engine/render/RenderFixture.h"
#include "engine/resources/Animation.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Sprite.h"

namespace tf {
namespace {

const Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlack = Color4B::BLACK;

class SpriteFrameCacheTest : public test::RenderFixture {
  protected:
    SpriteFrameCache* frames() { return SpriteFrameCache::getInstance(); }
    // sheets/tiles.png: red on the left 4 columns, green on the right 4, 8 x 4 pixels.
    void writeSheet(const std::string& entries, const std::string& metadata =
                                                    "<key>metadata</key><dict><key>textureFileName"
                                                    "</key><string>tiles.png</string></dict>") {
        pictures().writePng("sheets/tiles.png", 8, 4,
                            [](int x, int) { return x < 4 ? kRed : kGreen; });
        // The picture is named without a folder, yet the texture cache knows it as
        // sheets/tiles.png: the name is taken relative to the sheet.
        pictures().writeFile("sheets/tiles.plist",
                             "<plist version=\"1.0\"><dict><key>frames</key><dict>" + entries +
                                 "</dict>" + metadata + "</dict></plist>");
    }
    static std::string frame(const std::string& name, const std::string& rect,
                             const std::string& extra = "") {
        // Further keys go inside the frame's own dictionary, after its rectangle, and must be
        // whole key and value pairs.
        return "<key>" + name + "</key><dict><key>frame</key><string>" + rect + "</string>" +
               extra + "</dict>";
    }
};

TEST_F(SpriteFrameCacheTest, SheetFramesBecomeSpritesAndBadEntriesAreSkipped) {
    // turned.png is refused for its rotation, outside.png because 6 + 4 = 10 runs past the 8
    // columns, and garbled.png because its size has one number.
    writeSheet(frame("red.png", "{{0,0},{4,4}}") +
               frame("green.png", "{{4,0},{4,4}}",
                     "<key>offset</key><string>{1,-1}</string>"
                     "<key>sourceSize</key><string>{6,6}</string>") +
               frame("turned.png", "{{0,0},{4,4}}", "<key>rotated</key><true/>") +
               frame("outside.png", "{{6,0},{4,4}}") + frame("garbled.png", "{{0,0},{4}}"));
    ASSERT_TRUE(frames()->addSpriteFramesWithFile("sheets/tiles.plist"));
    EXPECT_TRUE(frames()->isSpriteFramesWithFileLoaded("sheets/tiles.plist"));
    for (const char* skipped : {"turned.png", "outside.png", "garbled.png"})
        EXPECT_EQ(frames()->findSpriteFrame(skipped), nullptr) << skipped;
    // A sprite made by a frame's name draws the sheet's picture; by any other name, its file.
    EXPECT_EQ(frames()->pictureDrawnFor("red.png"), "sheets/tiles.png");
    EXPECT_EQ(frames()->pictureDrawnFor("turned.png"), "turned.png");

    SpriteFrame* green = frames()->getSpriteFrameByName("green.png");
    ASSERT_NE(green, nullptr);
    EXPECT_EQ(green->getRect(), Rect(4, 0, 4, 4));
    EXPECT_EQ(green->getOriginalSize(), Size(6, 6));
    EXPECT_EQ(green->getOffset(), Vec2(1, -1));

    // The trimmed frame sits in its 6 x 6 box, moved right and down by one.
    Sprite* sprite = Sprite::createWithSpriteFrameName("green.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(6, 6));
    EXPECT_EQ(sprite->getDumpImage(), "green.png");
    sprite->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    // Centred, the 4 x 4 picture has a margin of 1 in its 6 x 6 box; the offset makes it 2 on the
    // left and 0 at the bottom, before scaling by 4.
    sprite->setScale(4);
    drawFrame(sprite);
    // Box 0..24; the 16-point picture starts at 4 + 4 = 8 across and 4 - 4 = 0 up.
    EXPECT_EQ(pixelAt(9, 1), kGreen);
    EXPECT_EQ(pixelAt(23, 15), kGreen);
    // The picture fills 8 to 24 across and 0 to 16 up, so x = 6 lies left of it and y = 17 above
    // it, though both are inside the 24-point box.
    EXPECT_EQ(pixelAt(6, 8), kBlack);
    EXPECT_EQ(pixelAt(12, 17), kBlack);

    sprite->setSpriteFrame("red.png");
    sprite->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    drawFrame(sprite);
    EXPECT_EQ(pixelAt(2, 2), kRed);
    // red.png gives no source size, so its 4 x 4 rectangle is the size of the sprite.
    EXPECT_EQ(sprite->getContentSize(), Size(4, 4));

    frames()->removeSpriteFramesFromFile("sheets/tiles.plist");
    EXPECT_EQ(frames()->findSpriteFrame("red.png"), nullptr);
    EXPECT_FALSE(frames()->isSpriteFramesWithFileLoaded("sheets/tiles.plist"));
}

TEST_F(SpriteFrameCacheTest, SheetsWithoutFramesOrPictureDoNotLoad) {
    EXPECT_FALSE(frames()->addSpriteFramesWithFile("sheets/none.plist"));
    writeSheet("");
    EXPECT_FALSE(frames()->addSpriteFramesWithFile("sheets/tiles.plist"));
    writeSheet(frame("a.png", "{{0,0},{1,1}}"),
               "<key>metadata</key><dict><key>textureFileName</key><string>lost.png</string>"
               "</dict>");
    EXPECT_FALSE(frames()->addSpriteFramesWithFile("sheets/tiles.plist"));
    // Without metadata the picture is the sheet's namesake.
    writeSheet(frame("a.png", "{{0,0},{1,1}}"), "");
    // The same path failed twice before this, so a failed load must not stand in the way of a
    // later one.
    EXPECT_TRUE(frames()->addSpriteFramesWithFile("sheets/tiles.plist"));
    EXPECT_NE(frames()->findSpriteFrame("a.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("unknown.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, ASheetsPictureIsDecodedWhenAFrameOfItIsFirstUsed) {
    writeSheet(frame("red.png", "{{0,0},{4,4}}") + frame("green.png", "{{4,0},{4,4}}") +
               frame("outside.png", "{{6,0},{4,4}}"));
    ASSERT_TRUE(frames()->addSpriteFramesWithFile("sheets/tiles.plist"));
    TextureCache* textures = TextureCache::getInstance();
    EXPECT_EQ(textures->getTextureForKey("sheets/tiles.png"), nullptr);
    EXPECT_EQ(frames()->findSpriteFrame("outside.png"), nullptr)
        << "rectangles are checked against the size in the picture's header";
    // Dropping the frames of a renderer looks at loaded textures only.
    frames()->removeSpriteFramesOf(&renderer());
    EXPECT_EQ(textures->getTextureForKey("sheets/tiles.png"), nullptr);

    SpriteFrame* red = frames()->getSpriteFrameByName("red.png");
    ASSERT_NE(red, nullptr) << "a sheet not yet drawn belongs to no renderer";
    Sprite* sprite = Sprite::createWithSpriteFrame(red);
    ASSERT_NE(sprite->getTexture(), nullptr);
    // Using the frame has decoded the picture, and the sprite and the texture cache share that one
    // texture; green.png then gets it too.
    EXPECT_EQ(textures->getTextureForKey("sheets/tiles.png"), sprite->getTexture());
    EXPECT_EQ(frames()->getSpriteFrameByName("green.png")->getTexture(), sprite->getTexture());
    sprite->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    drawFrame(sprite);
    EXPECT_EQ(pixelAt(2, 2), kRed);

    // The same call left the frames alone above, when no texture was loaded; now the sheet's
    // texture belongs to this renderer, so its frames go, green.png included.
    frames()->removeSpriteFramesOf(&renderer());
    EXPECT_EQ(frames()->findSpriteFrame("green.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, ASheetPictureNoSpriteShowsIsLetGoAndDecodedAgainWhenNextDrawn) {
    writeSheet(frame("red.png", "{{0,0},{4,4}}") + frame("green.png", "{{4,0},{4,4}}"));
    ASSERT_TRUE(frames()->addSpriteFramesWithFile("sheets/tiles.plist"));
    TextureCache* textures = TextureCache::getInstance();
    SpriteFrame* green = frames()->getSpriteFrameByName("green.png");
    // An animation holds its frames for the whole run; that must not hold the picture.
    AnimationCache::getInstance()->addAnimation(
        Animation::createWithSpriteFrames({green, frames()->getSpriteFrameByName("red.png")}, 1.f),
        "tiles");
    RefPtr<Sprite> shown = Sprite::createWithSpriteFrameName("red.png");
    // Drops the pool's references, so from here on only shown keeps the sprite, and with it the
    // texture, in use.
    AutoreleasePool::getInstance().drain();

    textures->removeUnusedTextures();
    EXPECT_NE(textures->getTextureForKey("sheets/tiles.png"), nullptr) << "a sprite shows it";
    EXPECT_EQ(green->getLoadedTexture(), shown->getTexture());

    // The last reference to the sprite goes, so the picture is unused although the cache and the
    // animation still hold the frames.
    shown = nullptr;
    textures->removeUnusedTextures();
    EXPECT_EQ(textures->getTextureForKey("sheets/tiles.png"), nullptr);
    EXPECT_EQ(green->getLoadedTexture(), nullptr);
    ASSERT_EQ(frames()->findSpriteFrame("green.png"), green) << "the frames stay as data";

    Sprite* again = Sprite::createWithSpriteFrame(green);
    again->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    drawFrame(again);
    EXPECT_EQ(pixelAt(2, 2), kGreen);
    // Lets the sprite go, so the next check is about a texture that only the list of names can
    // save.
    AutoreleasePool::getInstance().drain();

    // A picture named to stay stays, its sheet's frames finding the same texture again.
    Texture2D* kept = textures->getTextureForKey("sheets/tiles.png");
    ASSERT_NE(kept, nullptr);
    const char* const keep[] = {"sheets/tiles.png"};
    textures->removeUnusedTextures(keep);
    EXPECT_EQ(textures->getTextureForKey("sheets/tiles.png"), kept);
    EXPECT_EQ(green->getTexture(), kept);
    // The animation cache outlives the test, so the entry is taken out by hand.
    AnimationCache::getInstance()->removeAnimation("tiles");
}

// A game's preparation decodes its sheets' pictures before the game reads the sheets.
TEST_F(SpriteFrameCacheTest, ASheetReadAfterItsPictureWasDecodedLetsItGoAllTheSame) {
    writeSheet(frame("red.png", "{{0,0},{4,4}}") + frame("green.png", "{{4,0},{4,4}}"));
    TextureCache* textures = TextureCache::getInstance();
    // Decoding comes before the sheet is read; the reference keeps the texture alive until the
    // frame's texture has been compared with it.
    RefPtr<Texture2D> decoded(textures->addImage("sheets/tiles.png"));
    ASSERT_NE(decoded, nullptr);
    ASSERT_TRUE(frames()->addSpriteFramesWithFile("sheets/tiles.plist"));
    SpriteFrame* green = frames()->getSpriteFrameByName("green.png");
    EXPECT_EQ(green->getLoadedTexture(), decoded.get()) << "the decoded picture is taken over";
    // This reference and the pool's must both be gone, or the texture would count as used and
    // stay.
    decoded = nullptr;
    AutoreleasePool::getInstance().drain();

    textures->removeUnusedTextures();
    EXPECT_EQ(textures->getTextureForKey("sheets/tiles.png"), nullptr);
    EXPECT_EQ(green->getLoadedTexture(), nullptr);

    Sprite* again = Sprite::createWithSpriteFrame(green);
    again->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    drawFrame(again);
    EXPECT_EQ(pixelAt(2, 2), kGreen);
    AutoreleasePool::getInstance().drain();
}

TEST_F(SpriteFrameCacheTest, ADamagedSheetPictureLogsOnceAndDrawsNothing) {
    writeSheet(frame("red.png", "{{0,0},{4,4}}"));
    const std::string picture = pictures().path() + "/sheets/tiles.png";
    std::ifstream in(picture, std::ios::binary);
    const std::string png{std::istreambuf_iterator<char>(in), {}};
    in.close();
    // Signature and size (33 bytes) and the closing IEND chunk (12) around a ruined body.
    const std::string ruined =
        png.substr(0, 33) + std::string(40, '\xff') + png.substr(png.size() - 12);
    struct Case {
        const char* name;
        std::string bytes;
        bool loads;  // the header passes: the fault shows when the picture is decoded
    };
    // The ruined file is 33 + 40 + 12 = 85 bytes: its header and end are those of the real
    // picture, so the sheet loads and decoding is what fails.
    const Case cases[] = {
        {"cut off", png.substr(0, png.size() / 2), false},
        {"not a picture", "plain text, not a picture at all", false},
        {"ruined body", ruined, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Frames and textures of the case before must both go, or they could answer for the file
        // written next.
        frames()->removeSpriteFrames();
        TextureCache::getInstance()->removeAllTextures();
        pictures().writeFile("sheets/tiles.png", c.bytes);
        testing::internal::CaptureStderr();
        EXPECT_EQ(frames()->addSpriteFramesWithFile("sheets/tiles.plist"), c.loads);
        // Runs only where the sheet loads, and twice, so that a second message for the same
        // picture would be noticed.
        for (int use = 0; c.loads && use < 2; ++use) {
            Sprite* sprite = Sprite::createWithSpriteFrameName("red.png");
            ASSERT_NE(sprite, nullptr);
            // The sprite exists even so, and drawing it without a texture has to be harmless.
            EXPECT_EQ(sprite->getTexture(), nullptr);
            drawFrame(sprite);
        }
        const std::string log = testing::internal::GetCapturedStderr();
        // The image library may add lines of its own; ours start with the program's name.
        size_t ours = 0;
        for (size_t at = log.find("tilefall:"); at != std::string::npos;
             at = log.find("tilefall:", at + 1))
            ++ours;
        if (c.loads) {
            EXPECT_EQ(ours, 1u) << "drawn twice, reported once: " << log;
        }
        // Sheets that do not load must also name the picture, but may do so more than once.
        EXPECT_NE(log.find("tiles.png"), std::string::npos) << log;
    }
}

TEST_F(SpriteFrameCacheTest, AnimationsAreSharedByName) {
    writeSheet(frame("red.png", "{{0,0},{4,4}}") + frame("green.png", "{{4,0},{4,4}}"));
    ASSERT_TRUE(frames()->addSpriteFramesWithFile("sheets/tiles.plist"));
    Animation* blink = Animation::createWithSpriteFrames(
        {frames()->getSpriteFrameByName("red.png"), frames()->getSpriteFrameByName("green.png")},
        0.25f, 3);
    AnimationCache::getInstance()->addAnimation(blink, "blink");
    EXPECT_EQ(AnimationCache::getInstance()->getAnimation("blink"), blink);
    // Two frames of 0.25 make 0.5; the 3 passed last does not enter into it.
    EXPECT_FLOAT_EQ(blink->getDuration(), 0.5f);
    EXPECT_EQ(AnimationCache::getInstance()->getAnimation("other"), nullptr);
    AnimationCache::getInstance()->removeAnimation("blink");
    EXPECT_EQ(AnimationCache::getInstance()->getAnimation("blink"), nullptr);
}

}  // namespace
}  // namespace tf

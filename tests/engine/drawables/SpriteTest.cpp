/*
 * Draws small generated pictures through Sprite and checks orientation, flipping, partial
 * pictures, tint, opacity, blending, inherited colour and the grey look by reading pixels back.
 * The fixture helpers write a picture, load it and place it enlarged in the middle of the frame.
 * Tests then change that one sprite and draw it again, so they also check that a new setting takes
 * effect in the next frame and that an old one leaves no trace.
 */
#include <gtest/gtest.h>

#include "engine/render/RenderFixture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace tf {
namespace {

using test::near;

const Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255),
    kWhite(255, 255, 255, 255);

class SpriteTest : public test::RenderFixture {
  protected:
    // A 4 x 4 picture with a colour per quadrant, shown 8 times as big in the frame's middle.
    Sprite* quadrantSprite() {
        pictures().writePng("quads.png", 4, 4, [](int x, int y) {
            if (y < 2) return x < 2 ? kRed : kGreen;  // top row of the picture
            return x < 2 ? kBlue : kWhite;
        });
        Sprite* sprite = Sprite::create("quads.png");
        // GoogleTest's ASSERT macros need a function returning void, so a helper that returns the
        // sprite uses EXPECT.
        EXPECT_NE(sprite, nullptr);
        sprite->setPosition(32, 32);
        sprite->setScale(8);
        return sprite;
    }
    // Eight pixels at scale 4 also span 16..48, which leaves (4, 4) as pure background.
    Sprite* solidSprite(const Color4B& colour) {
        pictures().writeSolidPng("solid.png", 8, 8, colour);
        Sprite* sprite = Sprite::create("solid.png");
        EXPECT_NE(sprite, nullptr);
        sprite->setPosition(32, 32);
        sprite->setScale(4);
        return sprite;
    }
};

TEST_F(SpriteTest, DrawsItsPictureUprightAroundItsAnchorAndFlipped) {
    struct Case {
        bool flipX, flipY;
        Color4B topLeft, topRight, bottomLeft, bottomRight;
    };
    // A flip on x swaps left and right, so red moves from top left to top right; flipping both
    // ways equals a half turn.
    const Case cases[] = {
        {false, false, kRed, kGreen, kBlue, kWhite},
        {true, false, kGreen, kRed, kWhite, kBlue},
        {false, true, kBlue, kWhite, kRed, kGreen},
        {true, true, kWhite, kBlue, kGreen, kRed},
    };
    Sprite* sprite = quadrantSprite();
    // The content size is that of the unscaled picture: 4, not the 32 points seen on screen.
    EXPECT_EQ(sprite->getContentSize().width, 4.f);
    for (const Case& c : cases) {
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        drawFrame(sprite);
        SCOPED_TRACE(testing::Message() << "flipX " << c.flipX << " flipY " << c.flipY);
        // The 32 x 32 picture spans 16..48 each way; design y runs upwards.
        EXPECT_EQ(pixelAt(20, 44), c.topLeft);
        EXPECT_EQ(pixelAt(44, 44), c.topRight);
        EXPECT_EQ(pixelAt(20, 20), c.bottomLeft);
        EXPECT_EQ(pixelAt(44, 20), c.bottomRight);
        EXPECT_EQ(pixelAt(12, 32), Color4B::BLACK);
        EXPECT_EQ(pixelAt(32, 52), Color4B::BLACK);
    }
}

TEST_F(SpriteTest, PartOfAPictureAndAnEmptySprite) {
    Sprite* sprite = quadrantSprite();
    sprite->setTextureRect(Rect(2, 0, 2, 2));  // the top-right quadrant only
    EXPECT_EQ(sprite->getContentSize(), Size(2, 2));
    drawFrame(sprite);
    // The content is now 2 x 2 and the scale of 8 still applies, so the sprite covers 24..40
    // around the same centre. That makes x 24 its first column and x 20 background.
    EXPECT_EQ(pixelAt(32, 32), kGreen);
    EXPECT_EQ(pixelAt(24, 32), kGreen);
    EXPECT_EQ(pixelAt(20, 32), Color4B::BLACK);

    // A sprite without a picture draws nothing and leaves the background as it was, whereas a
    // missing file gives no sprite at all.
    drawFrame(Sprite::create(), Color4B(9, 9, 9, 255));
    EXPECT_EQ(pixelAt(32, 32), Color4B(9, 9, 9, 255));
    EXPECT_EQ(Sprite::create("missing.png"), nullptr);
}

TEST_F(SpriteTest, TintOpacityAndBlendModes) {
    struct Case {
        const char* what;
        Color3B tint;
        uint8_t opacity;
        BlendMode blend;
        Color4B background;
        Color4B expected;
    };
    // Half faded, the blue background keeps 200 * 127 / 255, about 100, under a red of 128.
    // Additive blending leaves the background whole: 100 at opacity 128 adds about 50 to the green
    // of 50. Red 200 + 100 stops at 255.
    const Case cases[] = {
        {"tinted", Color3B(255, 128, 0), 255, BlendMode::Normal, Color4B::BLACK,
         Color4B(255, 128, 0, 255)},
        {"half faded", Color3B(255, 0, 0), 128, BlendMode::Normal, Color4B(0, 0, 200, 255),
         Color4B(128, 0, 100, 255)},
        {"invisible", Color3B(255, 0, 0), 0, BlendMode::Normal, Color4B(0, 0, 200, 255),
         Color4B(0, 0, 200, 255)},
        {"added", Color3B(100, 100, 0), 255, BlendMode::Additive, Color4B(0, 50, 200, 255),
         Color4B(100, 150, 200, 255)},
        {"added half", Color3B(100, 100, 0), 128, BlendMode::Additive, Color4B(0, 50, 200, 255),
         Color4B(50, 100, 200, 255)},
        {"added saturates", Color3B(200, 0, 0), 255, BlendMode::Additive, Color4B(100, 0, 0, 255),
         Color4B(255, 0, 0, 255)},
    };
    Sprite* sprite = solidSprite(kWhite);
    for (const Case& c : cases) {
        sprite->setColor(c.tint);
        sprite->setOpacity(c.opacity);
        sprite->setBlendMode(c.blend);
        drawFrame(sprite, c.background);
        EXPECT_TRUE(near(pixelAt(32, 32), c.expected)) << c.what;
        // Neither tint nor blending may touch pixels outside the sprite.
        EXPECT_EQ(pixelAt(4, 4), c.background) << c.what;
    }
}

TEST_F(SpriteTest, ParentOpacityAndColourCascadeWhenAsked) {
    Node* parent = Node::create();
    Sprite* sprite = solidSprite(kWhite);
    parent->addChild(sprite);
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    parent->setOpacity(128);
    parent->setColor(Color3B(255, 0, 0));
    drawFrame(parent);
    // The child is opaque white itself, so it takes on the parent's red at 128 / 255 over black.
    EXPECT_TRUE(near(pixelAt(32, 32), Color4B(128, 0, 0, 255)));

    // The parent keeps its colour and opacity here; with the cascade off they no longer reach the
    // child.
    parent->setCascadeOpacityEnabled(false);
    parent->setCascadeColorEnabled(false);
    drawFrame(parent);
    EXPECT_EQ(pixelAt(32, 32), kWhite);
}

TEST_F(SpriteTest, GreyLookUsesLuminanceAndKeepsAlphaTintAndColour) {
    pictures().writePng("two.png", 2, 1, [](int x, int) {
        return x == 0 ? Color4B(200, 100, 50, 255) : Color4B(0, 0, 255, 255);
    });
    Sprite* sprite = Sprite::create("two.png");
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(32, 32);
    // The picture becomes 32 x 16: its first pixel covers x 16..32 and its second 32..48.
    sprite->setScale(16);
    sprite->setGreyscale(true);
    drawFrame(sprite);
    // 0.299 * 200 + 0.587 * 100 + 0.114 * 50 = 124.2; pure blue is 0.114 * 255 = 29.
    EXPECT_TRUE(near(pixelAt(24, 32), Color4B(124, 124, 124, 255), 1));
    EXPECT_TRUE(near(pixelAt(40, 32), Color4B(29, 29, 29, 255), 1));

    sprite->setColor(Color3B(255, 0, 0));
    drawFrame(sprite);
    // The tint multiplies the grey value. Applied before the grey step, it would leave (200, 0,
    // 0), which turns into an even grey of about 60.
    EXPECT_TRUE(near(pixelAt(24, 32), Color4B(124, 0, 0, 255), 1));

    // The picture itself stays in colour for other sprites.
    sprite->setGreyscale(false);
    // White is the neutral tint, so the picture's own colours must return unchanged.
    sprite->setColor(Color3B::WHITE);
    drawFrame(sprite);
    EXPECT_EQ(pixelAt(24, 32), Color4B(200, 100, 50, 255));
}

}  // namespace
}  // namespace tf

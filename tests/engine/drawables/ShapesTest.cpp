/*
 * Builds nine-slice sprites, drawn shapes, progress timers and clipping nodes, renders them into a
 * 64 x 64 frame and compares chosen pixels with expected colours. A test sets up a node, hands it
 * to drawFrame and then reads the result with pixelAt, whose y runs upwards from the bottom. The
 * draw has to come first, because a changed property shows up only in the next frame drawn. The
 * timer and clipping tables reuse one node across their rows, so each row sets all the properties
 * it lists before drawing again.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/RenderFixture.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"

namespace tf {
namespace {

constexpr float kPi = 3.14159265f;
const Color4F kRedF(1, 0, 0, 1);
const Color4B kRed(255, 0, 0, 255), kWhite(255, 255, 255, 255), kBlack = Color4B::BLACK;

using ShapesTest = test::RenderFixture;

// A 9 x 9 picture whose 3 x 3 cells each have their own colour: cell (col, row) from the
// top-left is (40 + 80 col, 40 + 80 row, 200).
Color4B cellColour(int col, int row) {
    // Indices 0..2 give 40, 120 and 200, so the nine cells differ from one another and from the
    // black background.
    return Color4B(uint8_t(40 + 80 * col), uint8_t(40 + 80 * row), 200, 255);
}

TEST_F(ShapesTest, NineSliceKeepsCornersAndStretchesEdgesToThePreferredSize) {
    // Integer division groups the pixels: 0..2 fall in cell 0, 3..5 in cell 1 and 6..8 in cell 2.
    pictures().writePng("nine.png", 9, 9, [](int x, int y) { return cellColour(x / 3, y / 3); });
    Scale9Sprite* nine = Scale9Sprite::create("nine.png", Rect(0, 0, 9, 9), Rect(3, 3, 3, 3));
    ASSERT_NE(nine, nullptr);
    EXPECT_EQ(nine->getPreferredSize(), Size(9, 9));
    // With this anchor the position is the lower-left corner, so position 10, 10 and size 40 x 30
    // reach x 50 and y 40.
    nine->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    nine->setPosition(10, 10);
    nine->setPreferredSize(Size(40, 30));
    drawFrame(nine);
    // Corners 3 points each; edges and centre fill the rest. The frame spans x 10..50, y 10..40.
    EXPECT_EQ(pixelAt(11, 38), cellColour(0, 0));
    EXPECT_EQ(pixelAt(48, 38), cellColour(2, 0));
    // Picture rows count down from the top and frame rows up from the bottom, so y 11 shows
    // picture row 2.
    EXPECT_EQ(pixelAt(11, 11), cellColour(0, 2));
    EXPECT_EQ(pixelAt(48, 11), cellColour(2, 2));
    EXPECT_EQ(pixelAt(14, 11), cellColour(1, 2));  // just past the corner: bottom edge
    // The right-hand corner takes up x 47..50, so x 45 still belongs to the stretched top edge.
    EXPECT_EQ(pixelAt(45, 38), cellColour(1, 0));
    EXPECT_EQ(pixelAt(11, 25), cellColour(0, 1));
    EXPECT_EQ(pixelAt(30, 25), cellColour(1, 1));
    // The next three probes lie just outside the left, right and top borders.
    EXPECT_EQ(pixelAt(9, 25), kBlack);
    EXPECT_EQ(pixelAt(51, 25), kBlack);
    EXPECT_EQ(pixelAt(30, 41), kBlack);

    // Smaller than both caps: they shrink alike and nothing spills out.
    nine->setPreferredSize(Size(4, 4));
    drawFrame(nine);
    // Two caps of 3 points need 6 but have 4, so each shrinks to 2: the left one covers x 10..12,
    // the right one 12..14, and no centre remains. Pixel 13 is the last one inside on either axis.
    EXPECT_EQ(pixelAt(10, 13), cellColour(0, 0));
    EXPECT_EQ(pixelAt(13, 10), cellColour(2, 2));
    EXPECT_EQ(pixelAt(14, 10), kBlack);
    EXPECT_EQ(pixelAt(10, 14), kBlack);
}

TEST_F(ShapesTest, NineSliceOnFractionalCutsLeavesNoSeam) {
    // A plain white 10 x 10 picture with the default thirds: the cuts fall between pixels.
    pictures().writePng("white.png", 10, 10, [](int, int) { return kWhite; });
    Scale9Sprite* nine = Scale9Sprite::create("white.png");
    ASSERT_NE(nine, nullptr);
    nine->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    nine->setPosition(3.4f, 5.6f);
    // The sprite now spans x 3.4..50.7 and y 5.6..25.8, so columns 5..49 and rows 7..24 lie wholly
    // inside it. A gap or a half-blended column where two slices meet would break the exact match
    // with white.
    nine->setPreferredSize(Size(47.3f, 20.2f));
    drawFrame(nine);
    for (int x = 5; x <= 49; ++x) EXPECT_EQ(pixelAt(x, 15), kWhite) << "column " << x;
    for (int y = 7; y <= 24; ++y) EXPECT_EQ(pixelAt(25, y), kWhite) << "row " << y;
}

TEST_F(ShapesTest, DrawNodeShapesCoverWhatTheyShould) {
    struct Probe {
        int x, y;
        bool covered;
    };
    struct Case {
        const char* what;
        std::function<void(DrawNode*)> draw;
        std::vector<Probe> probes;
    };
    const Vec2 centre(32, 32);
    // An L with its inner corner at (20, 20). Point (25, 25) lies in the notch but inside the
    // convex hull, so a fill that ignores the concave corner would wrongly cover it.
    const Vec2 ell[] = {{10, 10}, {50, 10}, {50, 20}, {20, 20}, {20, 50}, {10, 50}};
    // Some misses are picked by distance: (37, 37) is 7.07 from the centre, outside a dot of
    // radius 6 yet inside its bounding square. Sector angles are radians, turning
    // counter-clockwise from the x axis. A sweep of -kPi / 2 therefore fills the lower right: (43,
    // 21) is about 15.6 out, between radii 10 and 20, while (43, 43) is equally far but in the
    // wrong quarter.
    const Case cases[] = {
        {"dot",
         [&](DrawNode* d) { d->drawDot(centre, 6, kRedF); },
         {{32, 32, true}, {36, 32, true}, {32, 27, true}, {40, 32, false}, {37, 37, false}}},
        {"solid circle",
         [&](DrawNode* d) { d->drawSolidCircle(centre, 10, 0, 32, kRedF); },
         {{32, 32, true}, {40, 32, true}, {32, 24, true}, {44, 32, false}, {40, 40, false}}},
        {"circle outline",
         [&](DrawNode* d) {
             // Width 2 puts the line at radius 19..21. The probe at (42, 32) lies on the radius at
             // angle 0, where a line drawn to the centre would show.
             d->setLineWidth(2);
             d->drawCircle(centre, 20, 0, 64, false, kRedF);
         },
         {{52, 32, true}, {32, 12, true}, {32, 32, false}, {42, 32, false}, {56, 32, false}}},
        {"concave polygon with border",
         [&](DrawNode* d) { d->drawPolygon(ell, 6, kRedF, 0, kRedF); },
         {{15, 15, true}, {45, 15, true}, {15, 45, true}, {35, 35, false}, {25, 25, false}}},
        {"segment with round ends",
         [&](DrawNode* d) {
             // Radius 4 gives both the half thickness and the caps: (13, 32) is 3 before the start
             // and covered, (10, 32) is 6 before it and not.
             d->drawSegment({16, 32}, {48, 32}, 4, kRedF);
         },
         {{32, 32, true}, {32, 35, true}, {13, 32, true}, {32, 38, false}, {10, 32, false}}},
        {"pie slice",
         [&](DrawNode* d) { d->drawSolidSector(centre, 0, 20, 0, kPi / 2, 32, kRedF); },
         {{40, 40, true}, {34, 45, true}, {45, 34, true}, {24, 40, false}, {40, 24, false}}},
        {"ring sector turning clockwise",
         [&](DrawNode* d) { d->drawSolidSector(centre, 10, 20, 0, -kPi / 2, 32, kRedF); },
         {{43, 21, true}, {35, 35, false}, {34, 30, false}, {43, 43, false}}},
        {"rectangle outline with whole corners",
         [&](DrawNode* d) {
             // The line straddles the edge and covers 9..11 on the left and bottom, so pixel (9,
             // 9) is lit only if the outer corner square is filled too.
             d->setLineWidth(2);
             d->drawRect({10, 10}, {50, 50}, kRedF);
         },
         {{9, 9, true}, {50, 50, true}, {30, 10, true}, {30, 30, false}, {12, 30, false}}},
        {"rectangle",
         [&](DrawNode* d) {
             d->drawSolidRect({8, 8}, {24, 16}, kRedF);
         },
         {{9, 9, true}, {23, 15, true}, {25, 12, false}, {12, 17, false}}},
    };
    for (const Case& c : cases) {
        // A fresh node per case keeps shapes and line width from carrying over into the next one.
        DrawNode* node = DrawNode::create();
        c.draw(node);
        drawFrame(node);
        for (const Probe& p : c.probes) {
            // An uncovered probe may hold any colour but pure red, so a blended edge pixel also
            // counts as uncovered.
            EXPECT_EQ(pixelAt(p.x, p.y) == kRed, p.covered)
                << c.what << " at (" << p.x << ", " << p.y << ")";
        }
    }
}

TEST_F(ShapesTest, DrawNodeIsTintedByItsNodeAndClearedOnDemand) {
    DrawNode* node = DrawNode::create();
    node->drawSolidRect({0, 0}, {64, 64}, Color4F(1, 1, 1, 1));
    node->setColor(Color3B(0, 255, 0));
    node->setOpacity(128);
    drawFrame(node);
    // White times the node's green at 128 / 255 opacity over black leaves a green of 128.
    EXPECT_TRUE(test::near(pixelAt(32, 32), Color4B(0, 128, 0, 255)));
    node->setBlendMode(BlendMode::Additive);
    node->setOpacity(255);
    // Additive drawing keeps the background: red 100 stays and full green is added to it.
    drawFrame(node, Color4B(100, 0, 0, 255));
    EXPECT_TRUE(test::near(pixelAt(32, 32), Color4B(100, 255, 0, 255)));
    node->clear();
    EXPECT_EQ(node->getTriangleCount(), 0u);
    // A cleared node can still be drawn; it just leaves the frame as it was.
    drawFrame(node);
    EXPECT_EQ(pixelAt(32, 32), kBlack);
}

class ProgressTimerTest : public test::RenderFixture {
  protected:
    // A white 32 x 32 sprite centred in the frame: it spans 16..48 each way.
    ProgressTimer* timer() {
        // The picture must exist before Sprite::create looks it up by name.
        pictures().writeSolidPng("bar.png", 32, 32, kWhite);
        ProgressTimer* t = ProgressTimer::create(Sprite::create("bar.png"));
        t->setPosition(32, 32);
        return t;
    }
    // Which of the four probes 6 points in from each corner are lit: TL, TR, BL, BR.
    std::string corners(ProgressTimer* t) {
        // Draws by itself, so callers only set the timer's properties and compare the string.
        drawFrame(t);
        std::string out;
        // The first element is spelled out as a pair to give the list its element type; the others
        // follow it.
        for (auto [x, y] : {std::pair{20, 44}, {44, 44}, {20, 20}, {44, 20}})
            out += pixelAt(x, y) == kWhite ? '#' : '.';
        return out;
    }
};

TEST_F(ProgressTimerTest, BarsGrowFromTheirMidpointAlongTheirChangeRate) {
    struct Case {
        // The midpoint is a fraction of the sprite, (0, 0) being its lower-left corner. A rate of
        // 1 on an axis makes that axis follow the percentage, and 0 keeps it at full extent.
        Vec2 midpoint, rate;
        float percent;
        const char* lit;  // TL TR BL BR
    };
    // Rate {1, 1} at 50 % halves both width and height, leaving only the lower-left quarter. Rate
    // {0, 0} shows the whole sprite even at 10 %.
    const Case cases[] = {
        {{0, 0}, {1, 0}, 50, "#.#."}, {{1, 0}, {1, 0}, 50, ".#.#"},
        {{0, 0}, {0, 1}, 50, "..##"}, {{0, 1}, {0, 1}, 50, "##.."},
        {{0, 0}, {1, 1}, 50, "..#."}, {{0, 0}, {1, 0}, 100, "####"},
        {{0, 0}, {1, 0}, 0, "...."},  {{0.5f, 0.5f}, {1, 0}, 20, "...."},
        {{0, 0}, {0, 0}, 10, "####"},
    };
    ProgressTimer* t = timer();
    t->setType(ProgressTimer::Type::BAR);
    for (const Case& c : cases) {
        t->setMidpoint(c.midpoint);
        t->setBarChangeRate(c.rate);
        t->setPercentage(c.percent);
        EXPECT_EQ(corners(t), c.lit)
            << "midpoint (" << c.midpoint.x << ", " << c.midpoint.y << ") rate (" << c.rate.x
            << ", " << c.rate.y << ") " << c.percent << "%";
    }
    // A centred bar at 20 % shows the middle fifth.
    t->setMidpoint({0.5f, 0.5f});
    t->setBarChangeRate({1, 0});
    t->setPercentage(20);
    drawFrame(t);
    // A fifth of 32 points is 6.4, so the bar spans x 28.8..35.2: 32 is inside, 38 outside.
    EXPECT_EQ(pixelAt(32, 32), kWhite);
    EXPECT_EQ(pixelAt(38, 32), kBlack);
}

TEST_F(ProgressTimerTest, RadialSweepsClockwiseFromTwelveOClock) {
    struct Case {
        float percent;
        bool reverse;
        const char* lit;
    };
    // Each 25 % adds a quarter: top right, bottom right, bottom left, top left. Reversed, the
    // first quarter is the top left. A value of 150 shows the same as 100.
    const Case cases[] = {
        {25, false, ".#.."}, {50, false, ".#.#"}, {75, false, ".###"},  {100, false, "####"},
        {25, true, "#..."},  {0, false, "...."},  {150, false, "####"},
    };
    ProgressTimer* t = timer();
    t->setType(ProgressTimer::Type::RADIAL);
    for (const Case& c : cases) {
        t->setReverseDirection(c.reverse);
        t->setPercentage(c.percent);
        EXPECT_EQ(corners(t), c.lit) << c.percent << "% reverse " << c.reverse;
    }
    t->setReverseDirection(false);
    // The sprite is white, so a red pixel proves that the timer's own colour reaches the picture.
    t->setColor(Color3B(255, 0, 0));
    t->setPercentage(100);
    drawFrame(t);
    EXPECT_EQ(pixelAt(32, 32), kRed);
}

// The content is white over the whole frame, so a black pixel in these tests means that clipping
// removed it.
class ClippingTest : public test::RenderFixture {
  protected:
    // A clipping node over a full-frame white sprite, clipped by `stencil`.
    ClippingNode* clipped(Node* stencil) {
        pictures().writeSolidPng("full.png", 64, 64, kWhite);
        ClippingNode* clip = ClippingNode::create(stencil);
        Sprite* content = Sprite::create("full.png");
        content->setPosition(32, 32);
        clip->addChild(content);
        return clip;
    }
};

TEST_F(ClippingTest, ChildrenShowOnlyThroughTheStencilOrOutsideItWhenInverted) {
    DrawNode* stencil = DrawNode::create();
    // The stencil is blue and faint, yet the content must come out pure white: the stencil gives
    // its shape but neither its colour nor its opacity.
    stencil->drawSolidRect({16, 16}, {48, 48}, Color4F(0, 0, 1, 0.2f));
    ClippingNode* clip = clipped(stencil);
    drawFrame(clip);
    EXPECT_EQ(pixelAt(32, 32), kWhite);
    EXPECT_EQ(pixelAt(10, 32), kBlack);
    EXPECT_EQ(pixelAt(32, 52), kBlack);

    clip->setInverted(true);
    drawFrame(clip);
    EXPECT_EQ(pixelAt(32, 32), kBlack);
    EXPECT_EQ(pixelAt(10, 32), kWhite);
    EXPECT_EQ(pixelAt(32, 52), kWhite);
}

TEST_F(ClippingTest, AlphaThresholdKeepsOnlyStencilPixelsAboveIt) {
    // Left half of the stencil picture nearly opaque, right half faint.
    pictures().writePng("mask.png", 32, 32,
                        [](int x, int) { return Color4B(255, 255, 255, x < 16 ? 230 : 40); });
    Sprite* stencil = Sprite::create("mask.png");
    stencil->setPosition(32, 32);
    ClippingNode* clip = clipped(stencil);
    struct Case {
        float threshold;
        bool inverted;
        // Expected colours over the mask's left half, its right half, and beside the mask.
        Color4B left, right, outside;
    };
    // The mask's alphas are 0.90 and 0.16 as fractions, so 0.1 lets both halves through and 0.95
    // neither. Inverted at 0.5, the faint half fails the test and therefore shows, as does the
    // area beside the mask.
    const Case cases[] = {
        {1.f, false, kWhite, kWhite, kBlack},   // the shape counts, whatever its alpha
        {0.5f, false, kWhite, kBlack, kBlack},  // 230 / 255 passes, 40 / 255 does not
        {0.1f, false, kWhite, kWhite, kBlack}, {0.95f, false, kBlack, kBlack, kBlack},
        {0.5f, true, kBlack, kWhite, kWhite},
    };
    for (const Case& c : cases) {
        clip->setAlphaThreshold(c.threshold);
        clip->setInverted(c.inverted);
        drawFrame(clip);
        // The trace lasts until the end of this loop pass and names the case in any failure below.
        SCOPED_TRACE(testing::Message()
                     << "threshold " << c.threshold << " inverted " << c.inverted);
        EXPECT_EQ(pixelAt(22, 32), c.left);
        EXPECT_EQ(pixelAt(42, 32), c.right);
        // The mask spans 16..48, so x 8 lies outside its quad altogether.
        EXPECT_EQ(pixelAt(8, 32), c.outside);
    }
}

TEST_F(ClippingTest, WithoutAStencilChildrenDrawUnclippedAndStencilsMayNest) {
    ClippingNode* open = clipped(nullptr);
    drawFrame(open);
    EXPECT_EQ(pixelAt(2, 2), kWhite);

    // An inner clip inside an outer one shows only where both let through.
    DrawNode* left = DrawNode::create();
    left->drawSolidRect({0, 0}, {40, 64}, kRedF);
    DrawNode* right = DrawNode::create();
    right->drawSolidRect({24, 0}, {64, 64}, kRedF);
    // The outer stencil covers x 0..40 and the inner one 24..64, so content shows only in 24..40.
    // Probe 16 passes just the outer clip and 48 just the inner one.
    ClippingNode* inner = clipped(right);
    ClippingNode* outer = ClippingNode::create(left);
    outer->addChild(inner);
    drawFrame(outer);
    EXPECT_EQ(pixelAt(32, 32), kWhite);
    EXPECT_EQ(pixelAt(16, 32), kBlack);
    EXPECT_EQ(pixelAt(48, 32), kBlack);
}

}  // namespace
}  // namespace tf

/*
 * Checks a label that draws text with fixed-size cells cut from one strip image. A test writes the
 * strip, sets a string and then reads back the sprites, their texture rectangles and their
 * positions. Positions are sprite centres relative to the label's origin. The label is reused
 * between strings, so leftovers from an earlier text would show up in the later checks.
 */
#include <gtest/gtest.h>

#include "engine/scene/Sprite.h"
#include "game/ui/UiTestFixture.h"
#include "game/ui/zokUILabel.h"

using namespace tf;

namespace {

// A strip "-./0123456789" of 10 x 20 cells; cell i has red = 10 * i so the cells can be told apart.
class zokUILabelTest : public UiTest {
  protected:
    zokUILabel* makeLabel() {
        writePng("digits.png", 130, 20,
                 [](int x, int) { return Color4B(uint8_t(10 * (x / 10)), 0, 0, 255); });
        zokUILabel* label = zokUILabel::create("digits.png", 10, 20, '-');
        scene->addChild(label);
        return label;
    }
    static std::vector<float> xs(const zokUILabel* label) {
        std::vector<float> out;
        for (Sprite* s : label->getCharSprites()) out.push_back(s->getPositionX());
        return out;
    }
};

TEST_F(zokUILabelTest, EachCharacterShowsItsCellOfTheStrip) {
    zokUILabel* label = makeLabel();
    // A cell's x is (character - '-') * 10: '9' is 57 - 45 = 12, so 120, and '0' is 48 - 45 = 3,
    // so 30.
    label->setString("-90");
    ASSERT_EQ(label->getCharSprites().size(), 3u);
    EXPECT_EQ(label->getContentSize(), Size(30, 20));
    EXPECT_EQ(label->getCharSprites()[0]->getTextureRect(), Rect(0, 0, 10, 20));
    EXPECT_EQ(label->getCharSprites()[1]->getTextureRect(), Rect(120, 0, 10, 20));
    EXPECT_EQ(label->getCharSprites()[2]->getTextureRect(), Rect(30, 0, 10, 20));
    // A character the strip does not hold shows nothing.
    label->setString("1a");
    EXPECT_TRUE(label->getCharSprites()[0]->isVisible());
    EXPECT_FALSE(label->getCharSprites()[1]->isVisible());
}

TEST_F(zokUILabelTest, AlignmentPlacesTheCharactersAroundTheOrigin) {
    zokUILabel* label = makeLabel();
    // Three cells are 30 wide. Aligned left their centres lie at 5, 15 and 25; centring shifts
    // them by -15 and right alignment by -30. With kTop the 20 high cell hangs below the origin,
    // hence -10.
    struct Case {
        int h, v;
        const char* text;
        std::vector<float> x;
        float y;
    } cases[] = {
        {zokUILabel::kLeft, zokUILabel::kTop, "123", {5, 15, 25}, -10},
        {zokUILabel::kHCenter, zokUILabel::kVCenter, "123", {-10, 0, 10}, 0},
        {zokUILabel::kHCenter, zokUILabel::kVCenter, "12", {-5, 5}, 0},
        {zokUILabel::kRight, zokUILabel::kBottom, "123", {-25, -15, -5}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        label->setHorizontalAlignment(c.h);
        label->setVerticalAlignment(c.v);
        label->setString(c.text);
        EXPECT_EQ(xs(label), c.x);
        EXPECT_FLOAT_EQ(label->getCharSprites()[0]->getPositionY(), c.y);
    }
}

TEST_F(zokUILabelTest, ShorterTextsReuseTheFirstSpritesAndStayCentred) {
    zokUILabel* label = makeLabel();
    // The colour is set while there are no sprites yet, so sprites made later must take it over.
    label->setColor(Color3B(1, 2, 3));
    label->setString("1234");
    Sprite* first = label->getCharSprites()[0];
    label->setString("56");
    ASSERT_EQ(label->getCharSprites().size(), 2u);
    EXPECT_EQ(label->getCharSprites()[0], first);
    // The two spare sprites must leave the child list too, not just be hidden.
    EXPECT_EQ(label->getChildrenCount(), 2u);
    EXPECT_EQ(xs(label), (std::vector<float>{-5, 5}));
    EXPECT_EQ(label->getCharSprites()[1]->getColor(), Color3B(1, 2, 3));

    label->setString("");
    EXPECT_EQ(label->getChildrenCount(), 0u);
    EXPECT_FLOAT_EQ(label->getContentSize().width, 0.f);
}

}  // namespace

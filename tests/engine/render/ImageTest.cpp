/*
 * Checks how Image addresses its pixels and which sizes and byte counts it turns down.
 */
#include <gtest/gtest.h>

#include "engine/render/FramePixels.h"
#include "engine/render/Image.h"

namespace tf {
namespace {

TEST(ImageTest, PixelsAreReadFromTheTopLeftAndBadSizesGiveNoImage) {
    // Two by two: red, green on top; blue, half-transparent white below.
    const Image image(2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128});
    ASSERT_FALSE(image.empty());
    EXPECT_EQ(image.getPixel(1, 0), Color4B(0, 255, 0, 255));
    EXPECT_EQ(image.getPixel(0, 1), Color4B(0, 0, 255, 255));
    EXPECT_EQ(image.getPixel(1, 1), Color4B(255, 255, 255, 128));
    // Each pair lies one step beyond a different edge: left, right, bottom, top.
    for (auto [x, y] : {std::pair{-1, 0}, {2, 0}, {0, 2}, {0, -1}})
        EXPECT_EQ(image.getPixel(x, y), Color4B::TRANSPARENT) << x << "," << y;

    EXPECT_TRUE(Image(2, 2, {1, 2, 3}).empty()) << "too few bytes";
    EXPECT_TRUE(Image(0, 3, {}).empty());
    // Here -1 * -1 * 4 equals the four bytes given, so comparing the byte count alone would accept
    // it; the sign has to be checked too.
    EXPECT_TRUE(Image(-1, -1, {1, 2, 3, 4}).empty());
}

}  // namespace
}  // namespace tf

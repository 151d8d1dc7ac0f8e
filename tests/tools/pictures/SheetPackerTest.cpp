/*
 * Checks the sheet packer by its geometry and by what the engine reads back. The first tests call
 * pack, which fills in each frame's position and the sheet's size, on two lists of frames, and
 * look at bounds, gaps and wasted area. The fixture tests also write the sheet's picture and
 * property list to a temporary folder, the only search path while they run, and load them through
 * the sprite frame cache to compare rectangles and pixels.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "pictures/Canvas.h"
#include "pictures/ImageCodec.h"
#include "pictures/SheetPacker.h"
#include "support/TempFolder.h"

namespace {

using assetgen::Canvas;
using assetgen::SheetPacker;

// Edges are half-open, so frames that merely touch do not overlap: one ending at x = 10 and one
// starting at x = 10 give 10 < 10, which is false.
bool overlap(const SheetPacker::Frame& a, const SheetPacker::Frame& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// Frames of mixed sizes, one wider than the smallest sheet and several of equal height.
std::vector<SheetPacker::Frame> mixedFrames() {
    std::vector<SheetPacker::Frame> frames;
    const int sizes[][2] = {{120, 200}, {300, 56},  {20, 20}, {20, 20}, {480, 30}, {6, 100},
                            {134, 134}, {134, 134}, {1, 1},   {90, 70}, {44, 64},  {200, 200}};
    for (size_t i = 0; i < std::size(sizes); ++i) {
        // Only name and size are given; the position is for pack to fill in.
        frames.push_back({"frame_" + std::to_string(i) + ".png", sizes[i][0], sizes[i][1]});
    }
    // Names the property list must escape, and a folder-style name.
    frames[0].name = "Snake/bvs_fk_1.png";
    frames[1].name = "a&b<c>.png";
    return frames;
}

// What the game's largest sheet holds, at a quarter of the size: full-screen backgrounds, one
// wide scene, tiles and small pieces.
std::vector<SheetPacker::Frame> sheetOfBackgrounds() {
    std::vector<SheetPacker::Frame> frames;
    // Width, height and how many of that size, 51 frames in all. Size and index together keep the
    // names unique, as in "30x50_0.png", which matters because the cache finds frames by name.
    const int sizes[][3] = {{120, 200, 5}, {192, 160, 1}, {80, 80, 1}, {120, 35, 1},
                            {30, 50, 12},  {20, 20, 20},  {40, 16, 8}, {9, 5, 3}};
    for (const auto& [w, h, count] : sizes) {
        for (int i = 0; i < count; ++i)
            frames.push_back(
                {std::to_string(w) + "x" + std::to_string(h) + "_" + std::to_string(i) + ".png", w,
                 h});
    }
    return frames;
}

// Expects frames that pack has already placed in a sheet of w by h.
void expectApartInside(const std::vector<SheetPacker::Frame>& frames, int w, int h) {
    for (size_t i = 0; i < frames.size(); ++i) {
        const SheetPacker::Frame& f = frames[i];
        EXPECT_GE(f.x, 0);
        EXPECT_GE(f.y, 0);
        EXPECT_LE(f.x + f.width, w) << f.name;
        EXPECT_LE(f.y + f.height, h) << f.name;
        // Starting after i visits each pair once and never compares a frame with itself.
        for (size_t j = i + 1; j < frames.size(); ++j) {
            // Only one frame of the pair is grown, by the gap on each side; growing both would
            // demand twice the gap. A frame that starts exactly kGap after the other still passes,
            // because touching edges do not count as overlap.
            SheetPacker::Frame grown = frames[j];
            grown.x -= SheetPacker::kGap;
            grown.y -= SheetPacker::kGap;
            grown.width += 2 * SheetPacker::kGap;
            grown.height += 2 * SheetPacker::kGap;
            EXPECT_FALSE(overlap(f, grown)) << f.name << " touches " << frames[j].name;
        }
    }
}

TEST(SheetPacker, FramesLieInsideTheSheetApartByTheGap) {
    // Taken by value because pack writes positions into the frames, while the elements of an
    // initializer list are const.
    for (std::vector<SheetPacker::Frame> frames : {mixedFrames(), sheetOfBackgrounds()}) {
        int w = 0, h = 0;
        SheetPacker::pack(frames, w, h);
        expectApartInside(frames, w, h);
    }
}

// A sheet is decoded whole while any of its frames shows: the space between frames is memory
// the game holds for nothing.
TEST(SheetPacker, SheetsWasteLittleBesideTheirFramesAndGaps) {
    for (std::vector<SheetPacker::Frame> frames : {mixedFrames(), sheetOfBackgrounds()}) {
        // The yardstick is the area of the frames, each widened by one gap to the right and below.
        // No packing order is assumed, only the total.
        long boxes = 0;
        for (const SheetPacker::Frame& f : frames)
            boxes += long(f.width + SheetPacker::kGap) * (f.height + SheetPacker::kGap);
        int w = 0, h = 0;
        SheetPacker::pack(frames, w, h);
        // Allows a tenth more than that area. Multiplying before dividing keeps the integer
        // arithmetic precise, and the cast widens w before the product is formed.
        EXPECT_LE(long(w) * h, boxes * 11 / 10) << w << " x " << h << " for " << frames.size();
    }
}

// The exact size shows that no gap is added along the sheet's border. An empty list still has to
// give a sheet of one pixel, so there is a picture to write.
TEST(SheetPacker, OneFrameFillsItsSheetAndNoneMakesAPixel) {
    std::vector<SheetPacker::Frame> one{{"only.png", 37, 5}};
    int w = 0, h = 0;
    SheetPacker::pack(one, w, h);
    EXPECT_EQ(w, 37);
    EXPECT_EQ(h, 5);
    EXPECT_EQ(one[0].x, 0);
    EXPECT_EQ(one[0].y, 0);
    std::vector<SheetPacker::Frame> none;
    // w and h still hold 37 and 5 here, so the checks below also prove that pack sets them for an
    // empty list.
    SheetPacker::pack(none, w, h);
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 1);
}

// A packed sheet written the way the generator writes it, read back by the game's cache:
// every frame has the rectangle it was packed at, on the texture beside the plist.
class SheetReadBack : public ::testing::Test {
  protected:
    void SetUp() override {
        m_renderer = tf::Renderer::createOffscreen(32, 32);
        ASSERT_NE(m_renderer, nullptr);
        tf::Director::getInstance()->setRenderer(m_renderer.get());
        m_searchPaths = tf::FileUtils::getInstance()->getSearchPaths();
        tf::FileUtils::getInstance()->setSearchPaths({m_folder.path()});
    }
    // Autoreleased objects go first, then the frames, then the textures those frames use, and the
    // renderer after everything that may hold on to it. The search paths are put back because
    // FileUtils outlives the test.
    void TearDown() override {
        tf::AutoreleasePool::getInstance().drain();
        tf::SpriteFrameCache::destroyInstance();
        tf::TextureCache::destroyInstance();
        tf::Director::destroyInstance();
        tf::FileUtils::getInstance()->setSearchPaths(m_searchPaths);
        m_renderer.reset();
    }

    // gtest makes a new fixture for each test, so each has its own folder, which lasts until after
    // TearDown.
    tftest::TempFolder m_folder;
    std::unique_ptr<tf::Renderer> m_renderer;
    std::vector<std::string> m_searchPaths;
};

TEST_F(SheetReadBack, TheEngineFindsEveryFrameWhereItWasPacked) {
    std::vector<SheetPacker::Frame> frames = mixedFrames();
    int w = 0, h = 0;
    SheetPacker::pack(frames, w, h);
    // Left unpainted, since this test looks only at rectangles and the texture's size.
    const Canvas texture(w, h);
    const std::vector<uint8_t> png = assetgen::ImageCodec::png(texture);
    // Building the string from iterators keeps the zero bytes of the PNG, at which a C string
    // would stop.
    m_folder.write("img/test.png", std::string(png.begin(), png.end()));
    // The list names its picture without the img folder, so the cache has to look beside the list
    // to find it.
    m_folder.write("img/test.plist", SheetPacker::plist(frames, "test.png", w, h));

    tf::SpriteFrameCache* cache = tf::SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("img/test.plist"));
    for (const SheetPacker::Frame& f : frames) {
        tf::SpriteFrame* frame = cache->findSpriteFrame(f.name);
        ASSERT_NE(frame, nullptr) << f.name;
        EXPECT_EQ(frame->getRect().origin.x, f.x) << f.name;
        EXPECT_EQ(frame->getRect().origin.y, f.y) << f.name;
        EXPECT_EQ(frame->getRect().size.width, f.width) << f.name;
        EXPECT_EQ(frame->getRect().size.height, f.height) << f.name;
        EXPECT_EQ(frame->getOriginalSize().width, f.width) << f.name;
    }
    // The texture the cache loaded is the one beside the plist, at its full size.
    tf::SpriteFrame* any = cache->findSpriteFrame(frames.front().name);
    ASSERT_NE(any->getTexture(), nullptr);
    EXPECT_EQ(any->getTexture()->getPixelsWide(), w);
    EXPECT_EQ(any->getTexture()->getPixelsHigh(), h);
}

// Every frame painted its own way, blitted where it was packed as the generator does, and
// read back through the game's cache: each frame's pixels are its picture's, none lost to a
// neighbour.
TEST_F(SheetReadBack, EveryFrameKeepsItsPixels) {
    std::vector<SheetPacker::Frame> frames = sheetOfBackgrounds();
    int w = 0, h = 0;
    SheetPacker::pack(frames, w, h);
    std::vector<Canvas> pictures;
    for (size_t i = 0; i < frames.size(); ++i) {
        Canvas picture(frames[i].width, frames[i].height);
        for (int y = 0; y < picture.height(); ++y) {
            // Red tells the frames apart, green and blue give the position, and alpha falls with
            // the index: pixel (3, 5) of frame 2 is 14, 3, 5, 253. Red wraps after frame 36, but
            // steps of 7 do not repeat within 256 frames. No frame is wider or higher than 200, so
            // the coordinates fit in a byte. As alpha is below 255 for all but the first frame,
            // colours altered by alpha on the way would show up as well.
            for (int x = 0; x < picture.width(); ++x)
                picture.set(x, y, {uint8_t(i * 7), uint8_t(x), uint8_t(y), uint8_t(255 - i)});
        }
        pictures.push_back(std::move(picture));
    }
    Canvas texture(w, h);
    for (size_t i = 0; i < frames.size(); ++i) texture.blit(pictures[i], frames[i].x, frames[i].y);
    const std::vector<uint8_t> png = assetgen::ImageCodec::png(texture);
    m_folder.write("sheet.png", std::string(png.begin(), png.end()));
    m_folder.write("sheet.plist", SheetPacker::plist(frames, "sheet.png", w, h));
    tf::SpriteFrameCache* cache = tf::SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("sheet.plist"));

    tf::Texture2D* loaded = cache->findSpriteFrame(frames.front().name)->getTexture();
    ASSERT_NE(loaded, nullptr);
    // The surface belongs to the caller and is freed at the end of the test.
    SDL_Surface* pixels = m_renderer->readTexturePixels(loaded);
    ASSERT_NE(pixels, nullptr);
    for (size_t i = 0; i < frames.size(); ++i) {
        const tf::Rect rect = cache->findSpriteFrame(frames[i].name)->getRect();
        // Wrong pixels are counted so that a bad frame gives one failure, not thousands.
        int wrong = 0;
        for (int y = 0; y < frames[i].height; ++y) {
            // Rows are found through pitch, the byte length of a row, because a surface may pad
            // its rows beyond four bytes a pixel.
            const uint8_t* row = static_cast<const uint8_t*>(pixels->pixels) +
                                 (int(rect.origin.y) + y) * pixels->pitch;
            for (int x = 0; x < frames[i].width; ++x) {
                const uint8_t* p = row + (int(rect.origin.x) + x) * 4;
                const assetgen::Rgba want = pictures[i].at(x, y);
                wrong += p[0] != want.r || p[1] != want.g || p[2] != want.b || p[3] != want.a;
            }
        }
        EXPECT_EQ(wrong, 0) << frames[i].name;
    }
    // Reached even after mismatches, since EXPECT_EQ records a failure without leaving the test.
    SDL_FreeSurface(pixels);
}

}  // namespace

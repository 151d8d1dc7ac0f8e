/*
 * Draws small frames through an offscreen Renderer and compares the pixels read back with colours
 * worked out by hand. The tests cover screenshots, scaling and clipping, blend modes and batching,
 * textures made from several pixel layouts, and textures whose renderer is gone. Quads are given
 * in design points with y upwards, whereas FramePixels counts rows downwards, so expected
 * positions are flipped wherever a frame is read directly instead of through pixelAt.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "engine/render/FramePixels.h"
#include "engine/render/RenderFixture.h"
#include "engine/render/Renderer.h"

namespace tf {
namespace {

using RendererTest = test::RenderFixture;

void square(Renderer& renderer, float x, float y, float size, const Color4B& colour,
            BlendMode blend = BlendMode::Normal) {
    // Corners go bottom-left, bottom-right, top-left, top-right. v is 1 at the bottom because
    // texture rows run downwards while design y runs upwards.
    const Vertex corners[4] = {{{x, y}, colour, {0, 1}},
                               {{x + size, y}, colour, {1, 1}},
                               {{x, y + size}, colour, {0, 0}},
                               {{x + size, y + size}, colour, {1, 0}}};
    renderer.drawQuad(nullptr, corners, blend);
}

// One frame on black with the whole of `texture` over the 64 x 64 output.
void drawWhole(Renderer& renderer, Texture2D* texture) {
    renderer.beginFrame(Color4B::BLACK);
    const Vertex corners[4] = {{{0, 0}, Color4B::WHITE, {0, 1}},
                               {{64, 0}, Color4B::WHITE, {1, 1}},
                               {{0, 64}, Color4B::WHITE, {0, 0}},
                               {{64, 64}, Color4B::WHITE, {1, 0}}};
    renderer.drawQuad(texture, corners);
    renderer.endFrame();
}

TEST_F(RendererTest, ScreenshotHoldsTheFrameWithDesignYUpwards) {
    renderer().beginFrame(Color4B(10, 20, 30, 255));
    square(renderer(), 0, 0, 8, Color4B(255, 0, 0, 255));  // bottom-left corner
    renderer().endFrame();
    const std::string path = pictures().path() + "/shot.png";
    ASSERT_TRUE(renderer().saveScreenshot(path));
    test::FramePixels shot(IMG_Load(path.c_str()));
    ASSERT_TRUE(shot.valid());
    EXPECT_EQ(shot.width(), kWidth);
    // Row 62 of 64 is the second from the bottom, inside the 8-point red square; row 2 below is
    // near the top and shows the clear colour.
    EXPECT_EQ(shot.at(2, kHeight - 2), Color4B(255, 0, 0, 255));
    EXPECT_EQ(shot.at(2, 2), Color4B(10, 20, 30, 255));
    // A folder that does not exist must be reported as false, not create anything or pass
    // unnoticed.
    EXPECT_FALSE(renderer().saveScreenshot(pictures().path() + "/no/such/folder/shot.png"));
}

TEST_F(RendererTest, DesignPointsScaleToTheOutputAndClipRectanglesNest) {
    renderer().resizeOutput(32, 32);  // half the design size each way
    renderer().beginFrame(Color4B::BLACK);
    renderer().pushClipRect(Rect(0, 0, 32, 64));   // left half of the design
    // The two rectangles intersect to x 16 to 32, y 0 to 32. If the inner one replaced the outer,
    // green would reach the right half.
    renderer().pushClipRect(Rect(16, 0, 48, 32));  // ... and its bottom half, from x 16
    square(renderer(), 0, 0, 64, Color4B(0, 255, 0, 255));
    renderer().popClipRect();
    renderer().popClipRect();
    // Were an empty clip taken for no clip, the red square would cover the whole frame and fail
    // each colour check below.
    renderer().pushClipRect(Rect(40, 40, 0, 10));  // empty: nothing at all
    square(renderer(), 0, 0, 64, Color4B(255, 0, 0, 255));
    renderer().popClipRect();
    renderer().endFrame();
    test::FramePixels frame(renderer());
    EXPECT_EQ(frame.width(), 32);
    // Design (24, 16) halves to (12, 8) from the bottom, which is row 32 - 8 = 24 from the top.
    EXPECT_EQ(frame.at(12, 24), Color4B(0, 255, 0, 255));  // design (24, 16)
    EXPECT_EQ(frame.at(4, 24), Color4B::BLACK);            // design (8, 16): left of x 16
    EXPECT_EQ(frame.at(12, 4), Color4B::BLACK);            // top half
    EXPECT_EQ(frame.at(20, 24), Color4B::BLACK);           // right half
}

TEST_F(RendererTest, UntexturedAdditiveShapesAddWhateverTheirSize) {
    // The sizes run from a single pixel to the whole output; pixel (0, 0) is covered by all of
    // them.
    for (float size : {1.f, 3.f, 8.f, 64.f}) {
        renderer().beginFrame(Color4B(100, 0, 0, 255));
        square(renderer(), 0, 0, size, Color4B(0, 128, 0, 255), BlendMode::Additive);
        renderer().endFrame();
        // Red stays at 100 + 0 and green becomes 0 + 128. Normal blending of the same opaque
        // colour would wipe out the red.
        EXPECT_TRUE(test::near(pixelAt(0, 0), Color4B(100, 128, 0, 255))) << size;
    }
    // Batches break where the blend mode changes, so both kinds keep their own look.
    renderer().beginFrame(Color4B(100, 0, 0, 255));
    square(renderer(), 0, 0, 8, Color4B(0, 128, 0, 255), BlendMode::Additive);
    square(renderer(), 8, 0, 8, Color4B(0, 128, 0, 255));
    renderer().endFrame();
    EXPECT_TRUE(test::near(pixelAt(2, 2), Color4B(100, 128, 0, 255)));
    // The normal square is opaque, so it replaces the clear colour and its red of 100.
    EXPECT_EQ(pixelAt(10, 2), Color4B(0, 128, 0, 255));
    EXPECT_EQ(renderer().getDrawCallCount(), 2);
}

TEST_F(RendererTest, TakenPicturesKeepTheirColoursWhateverTheirPixelLayout) {
    // Red, green, blue and half-transparent white in a 2 x 2 picture, in each layout a loader
    // may hand over: the 32-bit ones become the texture where they lie, the rest are copied.
    const Color4B colours[4] = {Color4B(255, 0, 0, 255), Color4B(0, 255, 0, 255),
                                Color4B(0, 0, 255, 255), Color4B(255, 255, 255, 128)};
    for (Uint32 format : {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_BGRA32,
                          SDL_PIXELFORMAT_RGB24}) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, format);
        ASSERT_NE(surface, nullptr) << SDL_GetPixelFormatName(format);
        for (int i = 0; i < 4; ++i) {
            // i counts along the rows: 0 and 1 are the top texels, 2 and 3 the bottom ones.
            const SDL_Rect texel{i % 2, i / 2, 1, 1};
            SDL_FillRect(surface, &texel,
                         SDL_MapRGBA(surface->format, colours[i].r, colours[i].g, colours[i].b,
                                     colours[i].a));
        }
        // The surface is not freed here, since createTakingSurface takes it over.
        RefPtr<Texture2D> texture = Texture2D::createTakingSurface(renderer(), surface, "taken");
        ASSERT_TRUE(texture) << SDL_GetPixelFormatName(format);
        drawWhole(renderer(), texture);
        const bool alpha = SDL_ISPIXELFORMAT_ALPHA(format);
        // Each texel is stretched over 32 x 32 points and looked at in the middle of its quarter.
        // (16, 48) is top left, thus texel 0.
        EXPECT_EQ(pixelAt(16, 48), colours[0]) << SDL_GetPixelFormatName(format);
        EXPECT_EQ(pixelAt(48, 48), colours[1]) << SDL_GetPixelFormatName(format);
        EXPECT_EQ(pixelAt(16, 16), colours[2]) << SDL_GetPixelFormatName(format);
        // White at alpha 128 over black gives 255 * 128 / 255 = 128. A layout without alpha drops
        // the 128, so the texel is drawn as solid white.
        EXPECT_TRUE(
            test::near(pixelAt(48, 16), alpha ? Color4B(128, 128, 128, 255) : Color4B::WHITE))
            << SDL_GetPixelFormatName(format);
    }
}

TEST_F(RendererTest, TexturesOutlivingTheirRendererDrawNothing) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
    RefPtr<Texture2D> texture;
    {
        // The second renderer dies at the end of this block while the texture is still held
        // outside it.
        auto other = Renderer::createOffscreen(8, 8);
        texture = Texture2D::createWithSurface(*other, surface, "gone");
        ASSERT_TRUE(texture->isUsable());
    }
    SDL_FreeSurface(surface);
    EXPECT_FALSE(texture->isUsable());
    // With no renderer left to make a grey copy, the texture hands back itself rather than null.
    EXPECT_EQ(texture->getGreyscaleTexture(), texture.get());
    drawWhole(renderer(), texture);
    // Only the clear colour is left, so drawing with the dead texture is skipped, not replaced by
    // a plain white quad.
    EXPECT_EQ(pixelAt(32, 32), Color4B::BLACK);
}

}  // namespace
}  // namespace tf

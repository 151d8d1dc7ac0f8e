#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/RenderFixture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace tf {
namespace {

using RendererHiddenWorkTest = test::RenderFixture;

void rect(Renderer& renderer, Texture2D* texture, float x, float y, float w, float h,
          const Color4B& colour) {
    const Vertex corners[4] = {{{x, y}, colour, {0, 1}},
                               {{x + w, y}, colour, {1, 1}},
                               {{x, y + h}, colour, {0, 0}},
                               {{x + w, y + h}, colour, {1, 0}}};
    renderer.drawQuad(texture, corners);
}

// A 4 x 4 picture: opaque red, except one half-transparent pixel in the top-left corner when
// asked for.
RefPtr<Texture2D> picture(Renderer& renderer, bool translucentCorner) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 255, 0, 0, 255));
    if (translucentCorner) {
        SDL_Rect corner{0, 0, 1, 1};
        SDL_FillRect(surface, &corner, SDL_MapRGBA(surface->format, 255, 0, 0, 128));
    }
    RefPtr<Texture2D> texture = Texture2D::createWithSurface(renderer, surface, "");
    SDL_FreeSurface(surface);
    return texture;
}

TEST_F(RendererHiddenWorkTest, OnlyWhatIsWhollyHiddenByOpaquePixelsIsLeftOut) {
    RefPtr<Texture2D> opaque = picture(renderer(), false);
    RefPtr<Texture2D> cornered = picture(renderer(), true);
    EXPECT_TRUE(opaque->isOpaque(0, 0, 4, 4));
    EXPECT_FALSE(cornered->isOpaque(0, 0, 4, 4));
    EXPECT_TRUE(cornered->isOpaque(1, 0, 4, 4));
    EXPECT_FALSE(opaque->isOpaque(0, 0, 5, 4));  // outside the picture

    const Color4B blue(0, 0, 255, 255), green(0, 255, 0, 255);
    const Color4B halfGreen(0, 255, 0, 128);
    struct Case {
        const char* what;
        Texture2D* top;
        Color4B tint;
        bool hides;
    };
    const Case cases[] = {
        {"opaque picture", opaque.get(), Color4B::WHITE, true},
        {"opaque colour", nullptr, green, true},
        {"picture with a see-through pixel", cornered.get(), Color4B::WHITE, false},
        {"half-transparent colour", nullptr, halfGreen, false},
        {"opaque picture drawn half-transparent", opaque.get(), Color4B(255, 255, 255, 128), false},
    };
    // The blue square lies under the top quad's top-left corner, where the see-through pixel
    // lands; the top one is drawn with and without it below.
    auto draw = [&](const Case& c, bool withBlue) {
        renderer().beginFrame(Color4B(10, 10, 10, 255));
        if (withBlue) rect(renderer(), nullptr, 1, 25, 6, 6, blue);
        rect(renderer(), c.top, 0, 0, 32, 32, c.tint);
        renderer().endFrame();
        return pixelAt(4, 28);
    };
    for (const Case& c : cases) {
        const Color4B alone = draw(c, false);
        const Color4B overBlue = draw(c, true);
        EXPECT_EQ(renderer().getDrawCallCount(), c.hides ? 1 : 2) << c.what;
        if (c.hides) {
            EXPECT_EQ(overBlue, alone) << c.what;
        } else {
            EXPECT_NE(overBlue, alone) << c.what;
        }
    }
}

// Whichever way a picture becomes a texture (a copy, taken where it lies in either byte order,
// or made ready on the loader's thread), its pixels answer which parts are opaque the same way.
TEST_F(RendererHiddenWorkTest, EveryWayOfMakingATextureKnowsItsOpaquePixels) {
    struct Way {
        const char* what;
        Uint32 format;
        RefPtr<Texture2D> (*make)(Renderer&, SDL_Surface*);
    };
    const Way ways[] = {
        {"copied", SDL_PIXELFORMAT_RGBA32,
         [](Renderer& r, SDL_Surface* s) {
             RefPtr<Texture2D> t = Texture2D::createWithSurface(r, s, "");
             SDL_FreeSurface(s);
             return t;
         }},
        {"taken as ARGB", SDL_PIXELFORMAT_ARGB8888,
         [](Renderer& r, SDL_Surface* s) {
             return RefPtr<Texture2D>(Texture2D::createTakingSurface(r, s, ""));
         }},
        {"taken as ABGR", SDL_PIXELFORMAT_ABGR8888,
         [](Renderer& r, SDL_Surface* s) {
             return RefPtr<Texture2D>(Texture2D::createTakingSurface(r, s, ""));
         }},
        {"prepared", SDL_PIXELFORMAT_ABGR8888,
         [](Renderer&, SDL_Surface* s) {
             std::shared_ptr<Texture2D::Prepared> prepared = Texture2D::prepare(s);
             return RefPtr<Texture2D>(Texture2D::createPrepared(*prepared, ""));
         }},
    };
    for (const Way& way : ways) {
        // 70 pixels wide, so that a row spans more than one word of any bit mask; one
        // see-through pixel at (66, 2).
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 70, 4, 32, way.format);
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 255, 0, 0, 255));
        SDL_Rect hole{66, 2, 1, 1};
        SDL_FillRect(surface, &hole, SDL_MapRGBA(surface->format, 255, 0, 0, 254));
        RefPtr<Texture2D> texture = way.make(renderer(), surface);
        ASSERT_TRUE(texture) << way.what;
        EXPECT_TRUE(texture->isOpaque(0, 0, 66, 4)) << way.what;
        EXPECT_TRUE(texture->isOpaque(60, 3, 70, 4)) << way.what;
        EXPECT_FALSE(texture->isOpaque(64, 0, 70, 4)) << way.what;
        EXPECT_FALSE(texture->isOpaque(66, 2, 67, 3)) << way.what;
        EXPECT_TRUE(texture->isOpaque(67, 0, 70, 4)) << way.what;
        // Asked again, from what was worked out the first time.
        EXPECT_FALSE(texture->isOpaque(64, 0, 70, 4)) << way.what;
    }
    // A picture without alpha is opaque everywhere; one whose colour key marks a pixel is not
    // there.
    SDL_Surface* plain = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 24, SDL_PIXELFORMAT_RGB24);
    SDL_FillRect(plain, nullptr, SDL_MapRGB(plain->format, 1, 2, 3));
    RefPtr<Texture2D> jpegLike = Texture2D::createTakingSurface(renderer(), plain, "");
    EXPECT_TRUE(jpegLike->isOpaque(0, 0, 8, 8));
    SDL_Surface* keyed = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 24, SDL_PIXELFORMAT_RGB24);
    SDL_FillRect(keyed, nullptr, SDL_MapRGB(keyed->format, 1, 2, 3));
    SDL_Rect spot{5, 5, 1, 1};
    SDL_FillRect(keyed, &spot, SDL_MapRGB(keyed->format, 9, 9, 9));
    SDL_SetColorKey(keyed, SDL_TRUE, SDL_MapRGB(keyed->format, 9, 9, 9));
    RefPtr<Texture2D> withKey = Texture2D::createTakingSurface(renderer(), keyed, "");
    EXPECT_FALSE(withKey->isOpaque(0, 0, 8, 8));
    EXPECT_TRUE(withKey->isOpaque(0, 0, 5, 8));
}

TEST_F(RendererHiddenWorkTest, HidingTakesSeveralQuadsTogetherAndHonoursClipping) {
    const Color4B red(255, 0, 0, 255), green(0, 255, 0, 255), blue(0, 0, 255, 255);
    // Two halves side by side hide what spans both, and the clear with it.
    renderer().beginFrame(Color4B(10, 10, 10, 255));
    rect(renderer(), nullptr, 0, 0, 64, 64, blue);
    rect(renderer(), nullptr, 0, 0, 32, 64, red);
    rect(renderer(), nullptr, 32, 0, 32, 64, green);
    renderer().endFrame();
    EXPECT_EQ(renderer().getDrawCallCount(), 1);  // red and green, in one call
    EXPECT_EQ(pixelAt(10, 10), red);
    EXPECT_EQ(pixelAt(50, 10), green);

    // A clipped opaque quad covers only its clip: the one below shows around it.
    renderer().beginFrame(Color4B(10, 10, 10, 255));
    rect(renderer(), nullptr, 0, 0, 64, 64, blue);
    renderer().pushClipRect(Rect(0, 0, 32, 64));
    rect(renderer(), nullptr, 0, 0, 64, 64, red);
    renderer().popClipRect();
    renderer().endFrame();
    EXPECT_EQ(pixelAt(10, 10), red);
    EXPECT_EQ(pixelAt(50, 10), blue);

    // Fully transparent and off-screen quads draw nothing and cost no call.
    renderer().beginFrame(Color4B(10, 10, 10, 255));
    rect(renderer(), nullptr, 0, 0, 64, 64, Color4B(255, 0, 0, 0));
    rect(renderer(), nullptr, 100, 100, 16, 16, red);
    renderer().endFrame();
    EXPECT_EQ(renderer().getDrawCallCount(), 0);
    EXPECT_EQ(pixelAt(10, 10), Color4B(10, 10, 10, 255));
}

}  // namespace
}  // namespace tf

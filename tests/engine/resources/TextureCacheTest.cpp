#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/render/RenderFixture.h"
#include "engine/render/Renderer.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/TextureCache.h"

namespace tf {
namespace {

class TextureCacheTest : public test::RenderFixture {
  protected:
    TextureCache* cache() { return TextureCache::getInstance(); }
    // Runs frames until `done` holds; gives up after a generous while so a lost callback fails
    // the test instead of hanging it.
    template <class Done>
    bool runFramesUntil(Done done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            Director::getInstance()->mainLoop();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
};

TEST_F(TextureCacheTest, SynchronousLoadsAreSharedByFileAndMissingOnesAreNull) {
    pictures().writeSolidPng("a.png", 3, 2, Color4B::WHITE);
    Texture2D* first = cache()->addImage("a.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getContentSize(), Size(3, 2));
    EXPECT_EQ(first->getPath(), "a.png");
    // The same file by its full path is the same texture.
    EXPECT_EQ(cache()->addImage(pictures().path() + "/a.png"), first);
    EXPECT_EQ(cache()->getTextureForKey("a.png"), first);
    EXPECT_EQ(cache()->getTextureCount(), 1u);

    pictures().writeFile("text.png", "not a picture at all");
    EXPECT_EQ(cache()->addImage("text.png"), nullptr);
    EXPECT_EQ(cache()->addImage("nowhere.png"), nullptr);
    EXPECT_EQ(cache()->getTextureCount(), 1u);

    AutoreleasePool::getInstance().drain();  // the end of the frame that made it
    cache()->removeUnusedTextures();
    EXPECT_EQ(cache()->getTextureForKey("a.png"), nullptr);
}

TEST_F(TextureCacheTest, PicturesAreCheckedByTheirHeaderBeforeTheyAreDecoded) {
    pictures().writeSolidPng("small.png", 2, 2, Color4B::WHITE);
    std::ifstream in(pictures().path() + "/small.png", std::ios::binary);
    std::string png((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(png.size(), 24u);

    // A few bytes that claim 30000 x 30000 pixels cost nothing: they are refused unread.
    std::string huge = png;
    for (int at : {16, 20}) huge.replace(at, 4, std::string("\x00\x00\x75\x30", 4));
    pictures().writeFile("huge.png", huge);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(cache()->addImage("huge.png"), nullptr);
    // A picture that did not load is not read again, nor reported again.
    EXPECT_EQ(cache()->addImage("huge.png"), nullptr);
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("30000 x 30000"), std::string::npos) << log;
    EXPECT_EQ(log.find("huge.png"), log.rfind("huge.png")) << log;

    // A JPEG cut short decodes with a grey end: it loads, and says so.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 200, 30, 30, 255));
    const std::string jpegPath = pictures().path() + "/whole.jpg";
    ASSERT_EQ(IMG_SaveJPG(surface, jpegPath.c_str(), 90), 0);
    SDL_FreeSurface(surface);
    std::ifstream jpegIn(jpegPath, std::ios::binary);
    const std::string jpeg((std::istreambuf_iterator<char>(jpegIn)), {});
    pictures().writeFile("cut.jpg", jpeg.substr(0, jpeg.size() - 20));
    ::testing::internal::CaptureStderr();
    EXPECT_NE(cache()->addImage("whole.jpg"), nullptr);
    EXPECT_NE(cache()->addImage("cut.jpg"), nullptr);
    log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("whole.jpg"), std::string::npos) << log;
    EXPECT_NE(log.find("cut.jpg\" is cut short"), std::string::npos) << log;

    // Another format under the name loads, and says so.
    pictures().writeFile("photo.jpg", png);
    ::testing::internal::CaptureStderr();
    EXPECT_NE(cache()->addImage("photo.jpg"), nullptr);
    log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("not the JPEG picture"), std::string::npos) << log;
}

TEST_F(TextureCacheTest, EncodedPicturesAreDecodedOnTheirWayIn) {
    // The picture's bytes XORed with the key's low byte, then the trailer.
    const std::string plain = [&] {
        pictures().writeSolidPng("plain.png", 2, 2, Color4B(255, 0, 0, 255));
        return FileUtils::getInstance()->getStringFromFile("plain.png");
    }();
    std::string encoded = plain;
    for (char& c : encoded) c = static_cast<char>(c ^ 0x5a);
    pictures().writeFile("secret.png", encoded + "dataencrypto");
    FileUtils::getInstance()->setDataDecodeFun(
        [](const std::string&, unsigned char* bytes, uint32_t& count, int key) {
            if (count < 12 ||
                std::string(reinterpret_cast<char*>(bytes) + count - 12, 12) != "dataencrypto")
                return;
            count -= 12;
            for (uint32_t i = 0; i < count; ++i) bytes[i] ^= static_cast<unsigned char>(key);
        });
    FileUtils::getInstance()->setEnableDataCrypto("png", 0x15a);
    Texture2D* texture = cache()->addImage("secret.png");
    FileUtils::getInstance()->setDataDecodeFun(nullptr);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getContentSize(), Size(2, 2));
}

TEST_F(TextureCacheTest, AsyncLoadsCallBackOnTheMainThreadInALaterFrame) {
    pictures().writeSolidPng("bg.png", 5, 7, Color4B::WHITE);
    pictures().writeFile("junk.png", "junk");
    const std::thread::id mainThread = std::this_thread::get_id();
    struct Call {
        std::string what;
        Texture2D* texture;
        bool onMainThread;
    };
    std::vector<Call> calls;
    auto record = [&](const std::string& what) {
        return [&, what](Texture2D* t) {
            calls.push_back({what, t, std::this_thread::get_id() == mainThread});
        };
    };
    // Two requests for one file, as the loading screen makes them, a missing file and junk.
    cache()->addImageAsync("bg.png", record("first"));
    cache()->addImageAsync("bg.png", record("second"));
    cache()->addImageAsync("gone.png", record("missing"));
    cache()->addImageAsync("junk.png", record("junk"));
    EXPECT_TRUE(calls.empty()) << "never inside addImageAsync";
    ASSERT_TRUE(runFramesUntil([&] { return calls.size() == 4; }));

    Texture2D* bg = cache()->getTextureForKey("bg.png");
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->getContentSize(), Size(5, 7));
    for (const Call& c : calls) {
        EXPECT_TRUE(c.onMainThread) << c.what;
        EXPECT_EQ(c.texture, c.what == "first" || c.what == "second" ? bg : nullptr) << c.what;
    }

    // A picture already here still answers in a later frame, with the same texture.
    calls.clear();
    cache()->addImageAsync("bg.png", record("cached"));
    EXPECT_TRUE(calls.empty());
    ASSERT_TRUE(runFramesUntil([&] { return calls.size() == 1; }));
    EXPECT_EQ(calls[0].texture, bg);
}

// The loader thread converts a picture and learns its opacity before the main thread sees it:
// the texture it makes must show and hide exactly what a synchronous load of the same file does.
TEST_F(TextureCacheTest, AsyncLoadsGiveTheSamePixelsAndOpacityAsSynchronousOnes) {
    // Opaque red on the left, half-transparent blue on the right, a clear bottom row.
    const auto colourAt = [](int x, int y) {
        if (y == 5) return Color4B(0, 0, 0, 0);
        return x < 3 ? Color4B(255, 0, 0, 255) : Color4B(0, 0, 255, 128);
    };
    pictures().writePng("sync.png", 6, 6, colourAt);
    pictures().writePng("async.png", 6, 6, colourAt);
    Texture2D* sync = cache()->addImage("sync.png");
    Texture2D* async = nullptr;
    bool answered = false;
    cache()->addImageAsync("async.png", [&](Texture2D* t) {
        async = t;
        answered = true;
    });
    ASSERT_TRUE(runFramesUntil([&] { return answered; }));
    ASSERT_NE(sync, nullptr);
    ASSERT_NE(async, nullptr);

    Renderer* renderer = Director::getInstance()->getRenderer();
    SDL_Surface* syncPixels = renderer->readTexturePixels(sync);
    SDL_Surface* asyncPixels = renderer->readTexturePixels(async);
    ASSERT_NE(syncPixels, nullptr);
    ASSERT_NE(asyncPixels, nullptr);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            Uint8 r[2], g[2], b[2], a[2];
            SDL_Surface* both[2] = {syncPixels, asyncPixels};
            for (int i = 0; i < 2; ++i) {
                const Uint32 pixel =
                    static_cast<const Uint32*>(both[i]->pixels)[y * both[i]->pitch / 4 + x];
                SDL_GetRGBA(pixel, both[i]->format, &r[i], &g[i], &b[i], &a[i]);
            }
            EXPECT_EQ(std::vector<int>({r[0], g[0], b[0], a[0]}),
                      std::vector<int>({r[1], g[1], b[1], a[1]}))
                << "pixel " << x << ", " << y;
        }
    }
    SDL_FreeSurface(syncPixels);
    SDL_FreeSurface(asyncPixels);
    EXPECT_EQ(static_cast<int>(async->getContentSize().width), 6);
    struct Region {
        int x0, y0, x1, y1;
        bool opaque;
    };
    for (const Region& region : {Region{0, 0, 3, 5, true}, Region{0, 0, 4, 5, false},
                                 Region{0, 0, 3, 6, false}, Region{3, 0, 6, 5, false}}) {
        EXPECT_EQ(sync->isOpaque(region.x0, region.y0, region.x1, region.y1), region.opaque);
        EXPECT_EQ(async->isOpaque(region.x0, region.y0, region.x1, region.y1), region.opaque)
            << region.x0 << "," << region.y0 << " to " << region.x1 << "," << region.y1;
    }
}

TEST_F(TextureCacheTest, DestroyingTheCacheDropsCallbacksStillUnderWay) {
    pictures().writeSolidPng("late.png", 64, 64, Color4B::WHITE);
    int calls = 0;
    for (int i = 0; i < 3; ++i) cache()->addImageAsync("late.png", [&](Texture2D*) { ++calls; });
    TextureCache::destroyInstance();
    for (int i = 0; i < 5; ++i) Director::getInstance()->mainLoop();
    EXPECT_EQ(calls, 0);
    // A fresh cache works as before.
    bool done = false;
    cache()->addImageAsync("late.png", [&](Texture2D* t) { done = t != nullptr; });
    EXPECT_TRUE(runFramesUntil([&] { return done; }));
}

}  // namespace
}  // namespace tf

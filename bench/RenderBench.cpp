// 2000 sprites drawn through the node tree against the same quads handed to the offscreen
// renderer's drawing device in one hand-made batch. The node tree's overhead is the ratio of the
// two times (goal: at most 1.3); BM_NodeTreeOverDirectRatio reports it as its "ratio" counter,
// timing both sides alternately so that they see the same machine load.
// BM_CanvasOverSdlRatio compares that drawing device, our CPU rasteriser, with SDL's own software
// renderer drawing the same batch with SDL_RenderGeometry.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr int kSprites = 2000;
constexpr int kWidth = 480;
constexpr int kHeight = 800;
constexpr int kSpriteSize = 24;

struct Placement {
    float x, y;
    tf::Color4B color;
};

// The same scattered, tinted, half-transparent sprites for both sides.
std::vector<Placement> placements() {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(0.f, kWidth), y(0.f, kHeight);
    std::uniform_int_distribution<int> channel(64, 255);
    std::vector<Placement> out;
    for (int i = 0; i < kSprites; ++i) {
        out.push_back({x(random), y(random),
                       tf::Color4B(uint8_t(channel(random)), uint8_t(channel(random)),
                                   uint8_t(channel(random)), 200)});
    }
    return out;
}

struct SpriteField {
    std::unique_ptr<tf::Renderer> renderer = tf::Renderer::createOffscreen(kWidth, kHeight);
    tf::RefPtr<tf::Texture2D> texture;
    tf::RefPtr<tf::Node> root;
    std::vector<Placement> sprites = placements();

    SpriteField() {
        renderer->setDesignSize(tf::Size(kWidth, kHeight));
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, kSpriteSize, kSpriteSize, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 255, 255, 255, 255));
        texture = tf::Texture2D::createWithSurface(*renderer, surface, "bench");
        SDL_FreeSurface(surface);
        root = tf::Node::create();
        for (const Placement& p : sprites) {
            tf::Sprite* sprite = tf::Sprite::createWithTexture(texture);
            sprite->setPosition(p.x, p.y);
            sprite->setColor(tf::Color3B(p.color.r, p.color.g, p.color.b));
            sprite->setOpacity(p.color.a);
            root->addChild(sprite);
        }
        tf::AutoreleasePool::getInstance().drain();
    }
    ~SpriteField() {
        root = nullptr;
        texture = nullptr;
        tf::AutoreleasePool::getInstance().drain();
    }
};

// The hand-made batch: what the renderer would be asked to draw with no node tree in between.
struct DirectBatch {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;

    explicit DirectBatch(const std::vector<Placement>& sprites) {
        const float half = kSpriteSize * 0.5f;
        for (const Placement& p : sprites) {
            const int base = static_cast<int>(vertices.size());
            SDL_Color c{p.color.r, p.color.g, p.color.b, p.color.a};
            // Pixel rows run downwards; the sprite's centre is at design (x, y).
            float left = p.x - half, right = p.x + half;
            float top = kHeight - (p.y + half), bottom = kHeight - (p.y - half);
            vertices.push_back({{left, bottom}, c, {0.f, 1.f}});
            vertices.push_back({{right, bottom}, c, {1.f, 1.f}});
            vertices.push_back({{left, top}, c, {0.f, 0.f}});
            vertices.push_back({{right, top}, c, {1.f, 0.f}});
            for (int i : {0, 1, 2, 2, 1, 3}) indices.push_back(base + i);
        }
    }
    void draw(SpriteField& scene) const {
        // Same frame start and end as the node tree's side: through the renderer.
        scene.renderer->beginFrame(tf::Color4B::BLACK);
        scene.renderer->submitBatch({scene.texture.get(), vertices.data(),
                                     static_cast<int>(vertices.size()), indices.data(),
                                     static_cast<int>(indices.size()), SDL_BLENDMODE_BLEND});
        scene.renderer->endFrame();
    }
};

// SDL's software renderer drawing into a frame of its own, with the same picture.
struct SdlSoftware {
    SDL_Surface* frame =
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = frame ? SDL_CreateSoftwareRenderer(frame) : nullptr;
    SDL_Texture* texture = nullptr;
    SdlSoftware() {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kSpriteSize, kSpriteSize, 32,
                                                              SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 255, 255, 255, 255));
        if (renderer) texture = SDL_CreateTextureFromSurface(renderer, surface);
        SDL_FreeSurface(surface);
        if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    ~SdlSoftware() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (frame) SDL_FreeSurface(frame);
    }
    void draw(const DirectBatch& batch) const {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderGeometry(renderer, texture, batch.vertices.data(),
                           static_cast<int>(batch.vertices.size()), batch.indices.data(),
                           static_cast<int>(batch.indices.size()));
        SDL_RenderFlush(renderer);
    }
};

void drawTree(SpriteField& scene) {
    scene.renderer->beginFrame(tf::Color4B::BLACK);
    scene.root->visit(*scene.renderer, tf::AffineTransform::IDENTITY);
    scene.renderer->endFrame();
}

void BM_SpritesThroughNodeTree(benchmark::State& state) {
    SpriteField scene;
    for (auto _ : state) drawTree(scene);
    state.counters["draw_calls"] = scene.renderer->getDrawCallCount();
}
BENCHMARK(BM_SpritesThroughNodeTree)->Unit(benchmark::kMillisecond);

void BM_SpritesDirectGeometry(benchmark::State& state) {
    SpriteField scene;
    DirectBatch batch(scene.sprites);
    for (auto _ : state) batch.draw(scene);
}
BENCHMARK(BM_SpritesDirectGeometry)->Unit(benchmark::kMillisecond);

// Times `first` and `second` alternately, once each per iteration, and reports the time of the
// first over that of the second as the "ratio" counter.
template <typename First, typename Second>
void reportAlternatingRatio(benchmark::State& state, First first, Second second) {
    using Clock = std::chrono::steady_clock;
    Clock::duration firstTime{}, secondTime{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        first();
        const auto t1 = Clock::now();
        second();
        firstTime += t1 - t0;
        secondTime += Clock::now() - t1;
    }
    state.counters["ratio"] =
        secondTime.count() > 0 ? static_cast<double>(firstTime.count()) / secondTime.count() : 0.0;
}

void BM_NodeTreeOverDirectRatio(benchmark::State& state) {
    SpriteField scene;
    DirectBatch batch(scene.sprites);
    reportAlternatingRatio(
        state, [&] { drawTree(scene); }, [&] { batch.draw(scene); });
}
BENCHMARK(BM_NodeTreeOverDirectRatio)->Unit(benchmark::kMillisecond);

void BM_CanvasOverSdlRatio(benchmark::State& state) {
    SpriteField scene;
    DirectBatch batch(scene.sprites);
    SdlSoftware sdl;
    if (!sdl.texture) {
        state.SkipWithError("no SDL software renderer");
        return;
    }
    reportAlternatingRatio(
        state, [&] { batch.draw(scene); }, [&] { sdl.draw(batch); });
}
BENCHMARK(BM_CanvasOverSdlRatio)->Unit(benchmark::kMillisecond);

}  // namespace

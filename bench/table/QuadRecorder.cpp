#include "QuadRecorder.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

#include "engine/render/Renderer.h"

namespace {

using GeometryFunction = int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Vertex*, int, const int*,
                                 int);
using DestroyFunction = void (*)(SDL_Texture*);

QuadRecorder* g_recorder = nullptr;

// Without SDL's own function behind ours nothing would be drawn and every time measured would
// be meaningless.
void* sdlFunction(const char* name) {
    void* function = dlsym(RTLD_NEXT, name);
    if (!function) {
        std::fprintf(stderr, "bench: SDL's %s is not found behind this program's\n", name);
        std::abort();
    }
    return function;
}

// SDL's own functions, found behind the ones this program defines.
GeometryFunction sdlRenderGeometry() {
    static const auto function =
        reinterpret_cast<GeometryFunction>(sdlFunction("SDL_RenderGeometry"));
    return function;
}

DestroyFunction sdlDestroyTexture() {
    static const auto function =
        reinterpret_cast<DestroyFunction>(sdlFunction("SDL_DestroyTexture"));
    return function;
}

}  // namespace

extern "C" int SDL_RenderGeometry(SDL_Renderer* renderer, SDL_Texture* texture,
                                  const SDL_Vertex* vertices, int num_vertices, const int* indices,
                                  int num_indices) {
    QuadRecorder::onGeometry(renderer, texture, vertices, num_vertices, indices, num_indices);
    return sdlRenderGeometry()(renderer, texture, vertices, num_vertices, indices, num_indices);
}

extern "C" void SDL_DestroyTexture(SDL_Texture* texture) {
    QuadRecorder::onDestroyTexture(texture);
    sdlDestroyTexture()(texture);
}

QuadRecorder::QuadRecorder() {
    g_recorder = this;
}

QuadRecorder::~QuadRecorder() {
    if (g_recorder == this) g_recorder = nullptr;
}

void QuadRecorder::beginFrame() {
    m_calls.clear();
    m_vertices.clear();
    m_indices.clear();
    m_groups.clear();
    m_recording = true;
}

void QuadRecorder::endFrame() {
    m_recording = false;
}

size_t QuadRecorder::lostTriangles() const {
    size_t lost = 0;
    for (const Call& call : m_calls) {
        if (call.lost) lost += call.indexCount / 3;
    }
    return lost;
}

void QuadRecorder::onGeometry(SDL_Renderer* renderer, SDL_Texture* texture,
                              const SDL_Vertex* vertices, int vertexCount, const int* indices,
                              int indexCount) {
    if (g_recorder && g_recorder->m_recording)
        g_recorder->record(renderer, texture, vertices, vertexCount, indices, indexCount);
}

void QuadRecorder::onDestroyTexture(SDL_Texture* texture) {
    if (!g_recorder || !texture) return;
    for (Call& call : g_recorder->m_calls) {
        if (call.texture == texture) call.lost = true;
    }
}

// Inside the timed frame: kept to plain copies.
void QuadRecorder::record(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices,
                          int vertexCount, const int* indices, int indexCount) {
    if (vertexCount <= 0 || !vertices) return;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    if (texture) {
        SDL_GetTextureBlendMode(texture, &blend);
    } else {
        SDL_GetRenderDrawBlendMode(renderer, &blend);
    }
    Call call{texture, blend, m_vertices.size(), size_t(vertexCount), m_indices.size(), 0, false};
    m_vertices.insert(m_vertices.end(), vertices, vertices + vertexCount);
    if (indices && indexCount > 0) {
        call.indexCount = size_t(indexCount);
        m_indices.insert(m_indices.end(), indices, indices + indexCount);
    } else {
        // Without indices SDL takes the vertices three by three.
        call.indexCount = size_t(vertexCount) / 3 * 3;
        for (size_t i = 0; i < call.indexCount; ++i) m_indices.push_back(int(i));
    }
    m_calls.push_back(call);
}

void QuadRecorder::groupByTexture() {
    m_groups.clear();
    for (const Call& call : m_calls) {
        if (call.lost) continue;
        Group* group = nullptr;
        for (Group& existing : m_groups) {
            if (existing.texture == call.texture && existing.blend == call.blend) group = &existing;
        }
        if (!group) group = &m_groups.emplace_back(Group{call.texture, call.blend, {}, {}});
        const int base = int(group->vertices.size());
        group->vertices.insert(group->vertices.end(), m_vertices.begin() + call.firstVertex,
                               m_vertices.begin() + call.firstVertex + call.vertexCount);
        for (size_t i = 0; i < call.indexCount; ++i)
            group->indices.push_back(base + m_indices[call.firstIndex + i]);
    }
}

void QuadRecorder::drawDirect(tf::Renderer& renderer) const {
    SDL_Renderer* sdl = renderer.getSDLRenderer();
    renderer.beginFrame(tf::Color4B::BLACK);
    for (const Group& group : m_groups) {
        if (group.texture) {
            SDL_SetTextureBlendMode(group.texture, group.blend);
        } else {
            SDL_SetRenderDrawBlendMode(sdl, group.blend);
        }
        sdlRenderGeometry()(sdl, group.texture, group.vertices.data(), int(group.vertices.size()),
                            group.indices.data(), int(group.indices.size()));
    }
    renderer.endFrame();
}

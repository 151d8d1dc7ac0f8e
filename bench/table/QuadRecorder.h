#pragma once

#include <SDL.h>

#include <cstddef>
#include <vector>

namespace tf {
class Renderer;
}

// Keeps a copy of every batch of triangles the game hands to SDL in one frame, so that the same
// triangles can then be drawn again the plainest way: one SDL_RenderGeometry call per texture
// and blend mode, straight into the frame.
//
// This program defines SDL_RenderGeometry and SDL_DestroyTexture itself; the engine's calls land
// here first, are copied while a frame is being recorded, and go on to SDL's own functions. One
// recorder at a time; main thread only.
class QuadRecorder {
  public:
    QuadRecorder();
    ~QuadRecorder();
    QuadRecorder(const QuadRecorder&) = delete;
    QuadRecorder& operator=(const QuadRecorder&) = delete;

    // Forgets the last frame and copies every batch from now on.
    void beginFrame();
    void endFrame();

    // What the recorded frame handed to SDL.
    size_t drawCalls() const { return m_calls.size(); }
    size_t triangles() const { return m_indices.size() / 3; }
    // Triangles whose texture was destroyed after they were drawn; they cannot be drawn again.
    size_t lostTriangles() const;

    // Sorts the recorded triangles into one batch per texture and blend mode, in the order each
    // pair was first drawn. Not part of the direct drawing's time.
    void groupByTexture();
    size_t groups() const { return m_groups.size(); }
    // The direct drawing of the grouped triangles: the renderer's frame start (clear) and end
    // around one SDL_RenderGeometry call per group.
    void drawDirect(tf::Renderer& renderer) const;

    // Called by the interposed SDL functions.
    static void onGeometry(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices,
                           int vertexCount, const int* indices, int indexCount);
    static void onDestroyTexture(SDL_Texture* texture);

  private:
    struct Call {
        SDL_Texture* texture;
        SDL_BlendMode blend;
        size_t firstVertex, vertexCount;
        size_t firstIndex, indexCount;
        bool lost;
    };
    struct Group {
        SDL_Texture* texture;
        SDL_BlendMode blend;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };

    void record(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices,
                int vertexCount, const int* indices, int indexCount);

    bool m_recording = false;
    std::vector<Call> m_calls;
    std::vector<SDL_Vertex> m_vertices;
    std::vector<int> m_indices;
    std::vector<Group> m_groups;
};

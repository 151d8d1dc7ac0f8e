#pragma once

#include <SDL.h>

#include <cstddef>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

// Keeps a copy of every batch of triangles the game's renderer hands its drawing device in one
// frame, so that the same triangles can then be drawn again the plainest way: one batch per
// texture and blend mode, straight into the frame.
//
// It listens through the renderer's batch observer while it lives; main thread only.
class QuadRecorder {
  public:
    explicit QuadRecorder(tf::Renderer& renderer);
    ~QuadRecorder();
    QuadRecorder(const QuadRecorder&) = delete;
    QuadRecorder& operator=(const QuadRecorder&) = delete;

    // Forgets the last frame and copies every batch from now on.
    void beginFrame();
    void endFrame();
    // Lets go of the recorded frame, the textures it drew with and the room it took.
    void forget();

    // What the recorded frame handed to the drawing device.
    size_t drawCalls() const { return m_calls.size(); }
    size_t triangles() const { return m_indices.size() / 3; }

    // Sorts the recorded triangles into one batch per texture and blend mode, in the order each
    // pair was first drawn. Not part of the direct drawing's time.
    void groupByTexture();
    size_t groups() const { return m_groups.size(); }
    // The direct drawing of the grouped triangles: the renderer's frame start (clear) and end
    // around one batch per group handed straight to its drawing device.
    void drawDirect() const;

  private:
    struct Call {
        tf::RefPtr<tf::Texture2D> texture;
        int blend;
        size_t firstVertex, vertexCount;
        size_t firstIndex, indexCount;
    };
    struct Group {
        tf::RefPtr<tf::Texture2D> texture;
        int blend;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };

    void record(const tf::Renderer::Batch& batch);

    tf::Renderer& m_renderer;
    bool m_recording = false;
    std::vector<Call> m_calls;
    std::vector<SDL_Vertex> m_vertices;
    std::vector<int> m_indices;
    std::vector<Group> m_groups;
};

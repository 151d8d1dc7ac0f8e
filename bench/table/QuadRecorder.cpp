/*
 * Copies the batches a renderer submits during a frame into common vertex and index arrays, then
 * merges them by texture and blend mode and submits the merged ones again. The order is
 * beginFrame, endFrame, groupByTexture, drawDirect. The observer stays in place between frames, so
 * the recording flag is what keeps batches submitted outside the first two calls out of the copy.
 */
#include "QuadRecorder.h"

QuadRecorder::QuadRecorder(tf::Renderer& renderer) : m_renderer(renderer) {
    m_renderer.setBatchObserver([this](const tf::Renderer::Batch& batch) {
        if (m_recording) record(batch);
    });
}

QuadRecorder::~QuadRecorder() {
    m_renderer.setBatchObserver({});
}

void QuadRecorder::beginFrame() {
    // clear() keeps the room already allocated, so a frame no larger than an earlier one is copied
    // without growing the arrays.
    m_calls.clear();
    m_vertices.clear();
    m_indices.clear();
    m_groups.clear();
    m_recording = true;
}

void QuadRecorder::endFrame() {
    m_recording = false;
}

void QuadRecorder::forget() {
    m_recording = false;
    m_calls = {};
    m_vertices = {};
    m_indices = {};
    m_groups = {};
}

// Inside the timed frame: kept to plain copies.
void QuadRecorder::record(const tf::Renderer::Batch& batch) {
    if (batch.vertexCount <= 0 || !batch.vertices || batch.indexCount <= 0) return;
    // The starts are kept as positions, not pointers, because the arrays may move as they grow.
    // They must be read before the inserts below.
    m_calls.push_back({tf::RefPtr<tf::Texture2D>(batch.texture), batch.blend, m_vertices.size(),
                       size_t(batch.vertexCount), m_indices.size(), size_t(batch.indexCount)});
    m_vertices.insert(m_vertices.end(), batch.vertices, batch.vertices + batch.vertexCount);
    m_indices.insert(m_indices.end(), batch.indices, batch.indices + batch.indexCount);
}

void QuadRecorder::groupByTexture() {
    m_groups.clear();
    for (const Call& call : m_calls) {
        Group* group = nullptr;
        for (Group& existing : m_groups) {
            if (existing.texture.get() == call.texture.get() && existing.blend == call.blend)
                group = &existing;
        }
        if (!group) group = &m_groups.emplace_back(Group{call.texture, call.blend, {}, {}});
        // A batch's indices count from its own first vertex. Joining a group that holds 8
        // vertices, its 0, 1, 2 become 8, 9, 10.
        const int base = int(group->vertices.size());
        group->vertices.insert(group->vertices.end(), m_vertices.begin() + call.firstVertex,
                               m_vertices.begin() + call.firstVertex + call.vertexCount);
        for (size_t i = 0; i < call.indexCount; ++i)
            group->indices.push_back(base + m_indices[call.firstIndex + i]);
    }
}

// Draws nothing but the cleared frame until groupByTexture has run.
void QuadRecorder::drawDirect() const {
    m_renderer.beginFrame(tf::Color4B::BLACK);
    for (const Group& group : m_groups) {
        m_renderer.submitBatch({group.texture.get(), group.vertices.data(),
                                int(group.vertices.size()), group.indices.data(),
                                int(group.indices.size()), group.blend});
    }
    m_renderer.endFrame();
}

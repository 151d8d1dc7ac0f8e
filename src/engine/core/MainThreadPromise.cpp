/*
 * Ties one promised step to a queue: construction registers the promise, and a non-null m_queue
 * means it is still open, so fulfil(), a move or withdraw() clears the pointer to keep it from
 * being settled twice.
 */
#include "engine/core/MainThreadPromise.h"

#include <utility>

#include "engine/core/MainThreadQueue.h"

namespace tf {

MainThreadPromise::MainThreadPromise(std::shared_ptr<MainThreadQueue> queue, uint64_t frame)
    : m_queue(std::move(queue)), m_frame(frame) {
    if (m_queue) m_queue->promise(m_frame);
}

MainThreadPromise::MainThreadPromise(MainThreadPromise&& other) noexcept
    : m_queue(std::move(other.m_queue)), m_frame(other.m_frame) {
    other.m_queue = nullptr;
}

MainThreadPromise& MainThreadPromise::operator=(MainThreadPromise&& other) noexcept {
    if (this != &other) {
        // The promise held until now is settled first, or a waiting drain() would wait for it
        // forever.
        withdraw();
        m_queue = std::move(other.m_queue);
        other.m_queue = nullptr;
        m_frame = other.m_frame;
    }
    return *this;
}

MainThreadPromise::~MainThreadPromise() {
    withdraw();
}

void MainThreadPromise::fulfil(std::function<void()> step) {
    if (!m_queue) return;
    m_queue->fulfil(m_frame, std::move(step));
    m_queue = nullptr;
}

void MainThreadPromise::withdraw() {
    if (!m_queue) return;
    m_queue->withdraw(m_frame);
    m_queue = nullptr;
}

}  // namespace tf

#include "FifoRecorder.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

FifoRecorder::FifoRecorder(std::string path) : m_path(std::move(path)) {
    std::remove(m_path.c_str());
    if (mkfifo(m_path.c_str(), 0600) != 0) return;
    // Open without waiting for a writer, so the writer's own open does not wait either.
    m_fd = open(m_path.c_str(), O_RDONLY | O_NONBLOCK);
    if (m_fd >= 0) m_reader = std::thread([this] { readUntilStopped(); });
}

FifoRecorder::~FifoRecorder() {
    stop();
    std::remove(m_path.c_str());
}

void FifoRecorder::stop() {
    m_stop = true;
    if (m_reader.joinable()) m_reader.join();
    if (m_fd >= 0) close(m_fd);
    m_fd = -1;
}

void FifoRecorder::readUntilStopped() {
    std::vector<uint8_t> buffer(1 << 16);
    while (!m_stop) {
        pollfd fd{m_fd, POLLIN, 0};
        if (poll(&fd, 1, 50) <= 0) continue;
        const ssize_t got = read(m_fd, buffer.data(), buffer.size());
        const Time now = std::chrono::steady_clock::now();
        if (got <= 0) {
            // No writer (not yet, or no more): poll() reports that at once, so rest a little.
            usleep(2000);
            continue;
        }
        m_bytes.insert(m_bytes.end(), buffer.begin(), buffer.begin() + got);
        m_pieces.push_back({m_bytes.size(), now});
    }
}

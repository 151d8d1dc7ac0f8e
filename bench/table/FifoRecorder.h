#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

// Everything a program writes into a named pipe, kept with the moment each piece arrived: what
// SDL's disk audio driver plays, as it plays it. The pipe exists from construction on; it is
// read on a thread of its own until stop().
class FifoRecorder {
  public:
    using Time = std::chrono::steady_clock::time_point;
    struct Piece {
        size_t end;  // bytes received up to the end of this piece
        Time arrived;
    };

    explicit FifoRecorder(std::string path);
    ~FifoRecorder();
    FifoRecorder(const FifoRecorder&) = delete;
    FifoRecorder& operator=(const FifoRecorder&) = delete;

    bool ready() const { return m_fd >= 0; }
    const std::string& path() const { return m_path; }
    // Ends the reading; then bytes() and pieces() hold all that came.
    void stop();
    const std::vector<uint8_t>& bytes() const { return m_bytes; }
    const std::vector<Piece>& pieces() const { return m_pieces; }

  private:
    void readUntilStopped();

    std::string m_path;
    int m_fd = -1;
    std::atomic<bool> m_stop{false};
    std::thread m_reader;
    std::vector<uint8_t> m_bytes;
    std::vector<Piece> m_pieces;
};

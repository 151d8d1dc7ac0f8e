#include "MixedOutput.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "FifoRecorder.h"

namespace {

constexpr size_t kFrameBytes = 4;
constexpr size_t kStdioPiece = 4096;
// Samples of a note compared with the output to place it: at most, and at the least.
constexpr size_t kMatchFrames = 4096;
constexpr size_t kFewestFrames = 128;
// At most one compared sample in this many may differ.
constexpr size_t kClippedShare = 32;

double secondsOf(FifoRecorder::Time time) {
    return std::chrono::duration<double>(time.time_since_epoch()).count();
}

}  // namespace

MixedOutput::MixedOutput(const FifoRecorder& fifo, int bufferFrames)
    : m_bufferFrames(size_t(std::max(bufferFrames, 1))) {
    const std::vector<uint8_t>& bytes = fifo.bytes();
    m_left.resize(bytes.size() / kFrameBytes);
    for (size_t i = 0; i < m_left.size(); ++i)
        m_left[i] = int16_t(bytes[i * kFrameBytes] | bytes[i * kFrameBytes + 1] << 8);
    const std::vector<FifoRecorder::Piece>& pieces = fifo.pieces();
    // The first piece is the start and the last the close, not the steady pace.
    if (pieces.size() < 4) return;
    const size_t bufferBytes = m_bufferFrames * kFrameBytes;
    const FifoRecorder::Piece& first = pieces[1];
    const FifoRecorder::Piece& last = pieces[pieces.size() - 2];
    m_period = (secondsOf(last.arrived) - secondsOf(first.arrived)) /
               double((last.end - first.end) / bufferBytes);
    m_whole = kStdioPiece % bufferBytes == 0;
    size_t buffer = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        m_whole = m_whole && (i + 1 == pieces.size() || pieces[i].end % kStdioPiece == 0);
        const size_t end = pieces[i].end / bufferBytes;
        for (; buffer < end; ++buffer)
            m_mixed.push_back(secondsOf(pieces[i].arrived) - m_period * double(end - buffer));
        if (i < 2 || i + 2 >= pieces.size()) continue;
        // The driver writes each buffer a fixed rest after the one before and never catches up:
        // a mixer that was held up moves every later piece too. A piece this reader picked up
        // late is followed by one that comes early by as much.
        const double length = double(m_bufferFrames) / kRate;
        const double delay = lateness(pieces, i, bufferBytes);
        if (delay <= length) continue;
        if (delay + lateness(pieces, i + 1, bufferBytes) > length) {
            ++m_late;
        } else {
            ++m_readLate;
        }
    }
}

double MixedOutput::lateness(const std::vector<FifoRecorder::Piece>& pieces, size_t i,
                             size_t bufferBytes) const {
    const double gap = secondsOf(pieces[i].arrived) - secondsOf(pieces[i - 1].arrived);
    return gap - double((pieces[i].end - pieces[i - 1].end) / bufferBytes) * m_period;
}

double MixedOutput::frameTime(size_t frame) const {
    const size_t buffer = frame / m_bufferFrames;
    if (buffer >= m_mixed.size()) return m_mixed.empty() ? 0 : m_mixed.back();
    return m_mixed[buffer] + double(frame % m_bufferFrames) / kRate;
}

size_t MixedOutput::frameAt(double time) const {
    const auto found = std::lower_bound(m_mixed.begin(), m_mixed.end(), time);
    return std::min(m_left.size(), size_t(found - m_mixed.begin()) * m_bufferFrames);
}

std::optional<size_t> MixedOutput::place(const std::vector<int16_t>& note, size_t from,
                                         size_t until, size_t alone) {
    for (size_t start = (from + m_bufferFrames - 1) / m_bufferFrames * m_bufferFrames;
         start < until; start += m_bufferFrames) {
        const size_t compared =
            std::min({note.size(), kMatchFrames, m_left.size() - std::min(start, m_left.size()),
                      alone > start ? alone - start : 0});
        if (compared < kFewestFrames) break;
        // Where the mixer's running sum clipped, the output is not the sum of its notes, even
        // when a later note brought it back into range: a few samples may differ.
        size_t differing = 0;
        for (size_t i = 0; i < compared && differing <= compared / kClippedShare; ++i)
            differing += std::abs(m_left[start + i] - note[i]) > 1;
        const bool same = differing <= compared / kClippedShare;
        if (!same) continue;
        for (size_t i = 0; i < note.size() && start + i < m_left.size(); ++i)
            m_left[start + i] -= note[i];
        return start;
    }
    return std::nullopt;
}

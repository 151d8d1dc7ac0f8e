#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "FifoRecorder.h"

// What SDL's disk audio driver wrote into a pipe: the left channel of the mixer's 16-bit
// stereo output, and when each of its buffers was mixed. The pipe gets whole buffers a few at a
// time: stdio passes 4096 bytes on while the driver writes the buffer after them, that is right
// after mixing it, and the driver mixes one buffer per steady period. So the last buffer of a
// piece was mixed one period before the piece arrived, the one before it two periods, and so
// on.
class MixedOutput {
  public:
    static constexpr int kRate = 44100;

    MixedOutput(const FifoRecorder& fifo, int bufferFrames);

    // False when the output did not come in whole stdio pieces at a steady pace.
    bool measured() const { return m_period > 0 && m_whole; }
    // Seconds from one buffer to the next.
    double period() const { return m_period; }
    size_t buffers() const { return m_mixed.size(); }
    // Pieces that came later than the steady pace by more than a buffer's length: the mixer
    // was held up (every later piece came late too), or only this reader was.
    int late() const { return m_late; }
    int readLate() const { return m_readLate; }
    // When `frame` was mixed, in seconds of the monotonic clock, as if its buffer began to
    // play then.
    double frameTime(size_t frame) const;
    // The first frame of the first buffer mixed at or after `time`.
    size_t frameAt(double time) const;
    // Where `note` starts in [from, until): notes start on a buffer's first frame, and every
    // note placed before is taken out of the output first. It is compared with the output up
    // to frame `alone`, where the next sound may begin. The note is then taken out too.
    std::optional<size_t> place(const std::vector<int16_t>& note, size_t from, size_t until,
                                size_t alone);

  private:
    // Seconds piece `i` came after the piece before it, beyond the steady pace.
    double lateness(const std::vector<FifoRecorder::Piece>& pieces, size_t i,
                    size_t bufferBytes) const;

    size_t m_bufferFrames;
    std::vector<int32_t> m_left;
    std::vector<double> m_mixed;
    double m_period = 0;
    int m_late = 0;
    int m_readLate = 0;
    bool m_whole = false;
};

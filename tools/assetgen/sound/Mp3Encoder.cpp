#include "Mp3Encoder.h"

#include <lame/lame.h>

#include <algorithm>

namespace assetgen {

std::vector<uint8_t> Mp3Encoder::encode(const std::vector<float>& samples, int sampleRate,
                                        int kbps) {
    lame_global_flags* lame = lame_init();
    lame_set_in_samplerate(lame, sampleRate);
    lame_set_out_samplerate(lame, sampleRate);
    lame_set_num_channels(lame, 1);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, kbps);
    lame_set_quality(lame, 2);
    // The tag frame tells the decoder how many samples of coder delay and padding to drop.
    lame_set_bWriteVbrTag(lame, 1);
    std::vector<uint8_t> out;
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        return out;
    }
    const int chunk = 8192;
    std::vector<unsigned char> buffer(size_t(chunk * 5 / 4 + 7200));
    for (size_t pos = 0; pos < samples.size(); pos += chunk) {
        const int count = int(std::min(samples.size() - pos, size_t(chunk)));
        const int bytes = lame_encode_buffer_ieee_float(lame, samples.data() + pos, nullptr, count,
                                                        buffer.data(), int(buffer.size()));
        if (bytes > 0) out.insert(out.end(), buffer.begin(), buffer.begin() + bytes);
    }
    const int bytes = lame_encode_flush(lame, buffer.data(), int(buffer.size()));
    if (bytes > 0) out.insert(out.end(), buffer.begin(), buffer.begin() + bytes);
    // lame left room for the tag frame at the start; it can only be filled in now that the
    // whole sound is known.
    const size_t tagBytes = lame_get_lametag_frame(lame, buffer.data(), buffer.size());
    if (tagBytes > 0 && tagBytes <= buffer.size() && tagBytes <= out.size())
        std::copy(buffer.begin(), buffer.begin() + long(tagBytes), out.begin());
    lame_close(lame);
    return out;
}

}  // namespace assetgen

#include "app/songs/MidiReader.h"

#include <smf.h>

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>

namespace tf::app {

namespace {

// libsmf reports through glib's log under its own domain. While a file is read its messages
// are kept (the last one explains a refusal) instead of going to the terminal.
class SmfMessages {
  public:
    SmfMessages()
        : m_handler(g_log_set_handler(
              "libsmf", GLogLevelFlags(G_LOG_LEVEL_MASK | G_LOG_FLAG_FATAL | G_LOG_FLAG_RECURSION),
              &SmfMessages::keep, this)) {}
    ~SmfMessages() { g_log_remove_handler("libsmf", m_handler); }
    SmfMessages(const SmfMessages&) = delete;
    SmfMessages& operator=(const SmfMessages&) = delete;

    const std::string& last() const { return m_last; }

  private:
    static void keep(const gchar*, GLogLevelFlags, const gchar* message, gpointer self) {
        static_cast<SmfMessages*>(self)->m_last = message ? message : "";
    }

    guint m_handler;
    std::string m_last;
};

struct SmfDeleter {
    void operator()(smf_t* smf) const { smf_delete(smf); }
};

// The text of a name event without control characters, trimmed.
std::string cleanTitle(const char* text) {
    std::string title;
    for (const char* c = text; c && *c; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        title += byte < 0x20 || byte == 0x7f ? ' ' : *c;
    }
    const size_t first = title.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return title.substr(first, title.find_last_not_of(' ') - first + 1);
}

// Reads a variable-length quantity (at most four bytes) at `at`; false past `end`.
bool varLength(const std::vector<uint8_t>& bytes, size_t& at, size_t end, uint32_t& value) {
    value = 0;
    for (int i = 0; i < 4; ++i) {
        if (at >= end) return false;
        const uint8_t byte = bytes[at++];
        value = value << 7 | (byte & 0x7f);
        if (!(byte & 0x80)) return true;
    }
    return false;
}

void putVarLength(std::vector<uint8_t>& out, uint32_t value) {
    uint8_t bytes[4];
    int count = 0;
    do {
        bytes[count++] = value & 0x7f;
        value >>= 7;
    } while (value && count < 4);
    while (count > 1) out.push_back(bytes[--count] | 0x80);
    out.push_back(bytes[0]);
}

void putBe32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(value >> shift));
}

// Ticks a track may span: far more than any song, and clear of libsmf's int arithmetic.
constexpr uint64_t kMaxTrackTicks = 1u << 30;

// One track walked event by event and written again in the plain form libsmf reads safely:
// every channel message with its status byte, tempo changes and names, one end of track. The
// rest (system exclusive messages, other meta events) plays no part in a song and is left out,
// its time added to the next event kept. libsmf stops the whole program on some inputs (a track
// that runs out before its end, a system exclusive escape first in a track), so it never sees
// the file as it came. False when an event does not lie whole inside the track or the track
// lacks its end.
bool plainTrack(const std::vector<uint8_t>& bytes, size_t at, size_t end,
                std::vector<uint8_t>& track) {
    int running = -1;
    uint64_t pending = 0;  // ticks since the last event kept
    uint64_t ticks = 0;
    auto keep = [&](std::initializer_list<uint8_t> head, const uint8_t* data, size_t size) {
        putVarLength(track, uint32_t(pending));
        pending = 0;
        track.insert(track.end(), head);
        track.insert(track.end(), data, data + size);
    };
    while (at < end) {
        uint32_t delta = 0;
        if (!varLength(bytes, at, end, delta) || at >= end) return false;
        pending += delta;
        ticks += delta;
        if (ticks > kMaxTrackTicks) return false;
        int status = bytes[at];
        if (status & 0x80) {
            ++at;
        } else if (running < 0) {
            return false;
        } else {
            status = running;
        }
        if (status == 0xff || status == 0xf0 || status == 0xf7) {
            const int type = status == 0xff && at < end ? bytes[at++] : -1;
            if (status == 0xff && type < 0) return false;
            uint32_t length = 0;
            if (!varLength(bytes, at, end, length) || length > end - at) return false;
            const uint8_t* data = bytes.data() + at;
            at += length;
            if (type == 0x2f) {
                keep({0xff, 0x2f, 0x00}, nullptr, 0);
                return true;
            }
            if ((type == 0x51 && length == 3) || (type == 0x03 && length < 128))
                keep({0xff, uint8_t(type), uint8_t(length)}, data, length);
            continue;
        }
        if (status > 0xf0) return false;
        running = status;
        const size_t data = (status & 0xf0) == 0xc0 || (status & 0xf0) == 0xd0 ? 1 : 2;
        if (data > end - at) return false;
        for (size_t i = 0; i < data; ++i)
            if (bytes[at + i] & 0x80) return false;
        keep({uint8_t(status)}, bytes.data() + at, data);
        at += data;
    }
    return false;
}

// The header a standard MIDI file starts with and its tracks, checked here so that a file of
// another kind gets a plain answer, and written again with plain tracks (plainTrack) for
// libsmf. Format 2 (independent patterns, no common time) and SMPTE timing, which libsmf
// cannot read, are refused.
bool plainFile(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& plain, std::string& error) {
    auto be32 = [&](size_t at) {
        return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 |
               uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
    };
    if (bytes.size() < 14 || !std::equal(bytes.begin(), bytes.begin() + 4, "MThd") ||
        be32(4) != 6) {
        error = "not a standard MIDI file";
        return false;
    }
    const int format = bytes[8] << 8 | bytes[9];
    if (format > 1) {
        error = "MIDI format " + std::to_string(format) + " is not supported (only 0 and 1)";
        return false;
    }
    const int expected = bytes[10] << 8 | bytes[11];
    const int division = bytes[12] << 8 | bytes[13];
    if (division == 0) {
        error = "damaged MIDI file (no time division)";
        return false;
    }
    if (division & 0x8000) {
        error = "MIDI files timed in SMPTE frames are not supported";
        return false;
    }
    plain.assign(bytes.begin(), bytes.begin() + 14);
    int tracks = 0;
    for (size_t at = 14; at + 8 <= bytes.size();) {
        const uint32_t length = be32(at + 4);
        if (length > bytes.size() - at - 8) break;
        if (std::equal(bytes.begin() + long(at), bytes.begin() + long(at) + 4, "MTrk")) {
            std::vector<uint8_t> track;
            if (!plainTrack(bytes, at + 8, at + 8 + length, track)) {
                error = "damaged or truncated MIDI file (track " + std::to_string(tracks + 1) +
                        " is cut short)";
                return false;
            }
            plain.insert(plain.end(), {'M', 'T', 'r', 'k'});
            putBe32(plain, uint32_t(track.size()));
            plain.insert(plain.end(), track.begin(), track.end());
            ++tracks;
        }
        at += 8 + length;
    }
    if (tracks == 0 || tracks != expected || (format == 0 && tracks != 1)) {
        error = "damaged or truncated MIDI file (" + std::to_string(tracks) +
                " whole tracks where its header says " + std::to_string(expected) + ")";
        return false;
    }
    return true;
}

}  // namespace

bool MidiReader::read(const std::vector<uint8_t>& bytes, MidiScore& score, std::string& error) {
    if (bytes.size() > kMaxFileBytes) {
        error = "the file is larger than a song can be (" + std::to_string(kMaxFileBytes >> 20) +
                " MB)";
        return false;
    }
    std::vector<uint8_t> plain;
    if (!plainFile(bytes, plain, error)) return false;

    SmfMessages messages;
    std::unique_ptr<smf_t, SmfDeleter> smf(
        smf_load_from_memory(plain.data(), static_cast<int>(plain.size())));
    if (!smf) {
        error = "damaged or truncated MIDI file";
        if (!messages.last().empty()) error += " (" + messages.last() + ")";
        return false;
    }

    MidiScore read;
    read.tracks = smf->number_of_tracks;
    // Notes sounding now, by track, channel and key; a key struck again before its note-off
    // ends the earlier note there.
    std::map<std::tuple<int, int, int>, size_t> sounding;
    auto finish = [&](const std::tuple<int, int, int>& where, double time) {
        const auto open = sounding.find(where);
        if (open == sounding.end()) return;
        read.notes[open->second].end = std::max(time, read.notes[open->second].start);
        sounding.erase(open);
    };
    double last = 0;
    while (smf_event_t* event = smf_get_next_event(smf.get())) {
        last = std::max(last, event->time_seconds);
        const unsigned char* message = event->midi_buffer;
        const int length = event->midi_buffer_length;
        if (!message || length < 1) continue;
        if (smf_event_is_metadata(event)) {
            // A sequence or track name (meta type 3) in the first track is the song's title.
            if (read.title.empty() && event->track_number == 1 && length >= 2 &&
                message[1] == 0x03) {
                char* text = smf_event_extract_text(event);
                read.title = cleanTitle(text);
                free(text);
            }
            continue;
        }
        const int status = message[0] & 0xf0;
        if ((status != 0x80 && status != 0x90) || length < 3) continue;
        const int channel = message[0] & 0x0f;
        const int key = message[1] & 0x7f;
        const int velocity = message[2] & 0x7f;
        const auto where = std::make_tuple(event->track_number, channel, key);
        finish(where, event->time_seconds);
        if (status == 0x90 && velocity > 0) {
            if (read.notes.size() >= kMaxNotes) {
                error = "the file has more notes than a song can hold";
                return false;
            }
            sounding[where] = read.notes.size();
            read.notes.push_back(ScoreNote{event->track_number, channel, key, velocity,
                                           event->time_seconds, event->time_seconds});
        }
    }
    // A note never released rings to the end of the song.
    while (!sounding.empty()) finish(sounding.begin()->first, last);
    std::stable_sort(read.notes.begin(), read.notes.end(),
                     [](const ScoreNote& a, const ScoreNote& b) { return a.start < b.start; });
    score = std::move(read);
    return true;
}

}  // namespace tf::app

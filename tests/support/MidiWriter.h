#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tftest {

// Writes standard MIDI files byte by byte, so a test holds exactly the file it describes:
// events at absolute ticks per track, tempo changes, names, note-offs written as note-on with
// velocity 0, and running status (a repeated status byte left out).
class MidiWriter {
  public:
    class Track {
      public:
        // Quarter notes per minute from `tick` on.
        Track& tempo(uint32_t tick, double bpm) {
            const auto micros = static_cast<uint32_t>(60000000.0 / bpm);
            return meta(tick, 0x51,
                        {char(micros >> 16), char((micros >> 8) & 0xff), char(micros & 0xff)});
        }
        Track& name(const std::string& text) { return meta(0, 0x03, text); }
        Track& on(uint32_t tick, int channel, int key, int velocity = 100) {
            return event(tick, 0x90 | channel, key, velocity);
        }
        // With `asNoteOn`, a note-on of velocity 0.
        Track& off(uint32_t tick, int channel, int key, bool asNoteOn = false) {
            return asNoteOn ? event(tick, 0x90 | channel, key, 0)
                            : event(tick, 0x80 | channel, key, 64);
        }
        // A note on channel 0 (or `channel`) from `tick`, `length` ticks long.
        Track& note(uint32_t tick, int key, uint32_t length, int channel = 0) {
            return on(tick, channel, key).off(tick + length, channel, key);
        }
        // Any event as its bytes (status first): system exclusive messages, other meta events.
        Track& raw(uint32_t tick, const std::string& bytes) {
            m_events.push_back({tick, bytes});
            return *this;
        }
        Track& runningStatus(bool use = true) {
            m_running = use;
            return *this;
        }

        std::string chunk() const {
            std::vector<Event> events = m_events;
            std::stable_sort(events.begin(), events.end(),
                             [](const Event& a, const Event& b) { return a.tick < b.tick; });
            std::string body;
            uint32_t now = 0;
            int status = -1;
            for (const Event& e : events) {
                body += varLength(e.tick - now);
                now = e.tick;
                const auto first = static_cast<unsigned char>(e.bytes[0]);
                const bool channelMessage = first < 0xf0;
                if (m_running && channelMessage && first == status) {
                    body += e.bytes.substr(1);
                } else {
                    body += e.bytes;
                }
                status = channelMessage ? first : -1;
            }
            body += varLength(0) + std::string("\xff\x2f\x00", 3);
            return "MTrk" + be32(uint32_t(body.size())) + body;
        }

      private:
        struct Event {
            uint32_t tick;
            std::string bytes;
        };
        Track& event(uint32_t tick, int status, int key, int velocity) {
            m_events.push_back({tick, {char(status), char(key), char(velocity)}});
            return *this;
        }
        Track& meta(uint32_t tick, int type, const std::string& data) {
            m_events.push_back(
                {tick, std::string{'\xff', char(type)} + varLength(uint32_t(data.size())) + data});
            return *this;
        }
        bool m_running = false;
        std::vector<Event> m_events;
    };

    explicit MidiWriter(int format = 1, int ticksPerQuarter = 480)
        : m_format(format), m_division(ticksPerQuarter) {}

    // A new track; references to earlier ones stay valid.
    Track& track() {
        m_tracks.push_back(std::make_unique<Track>());
        return *m_tracks.back();
    }

    std::string bytes() const {
        std::string file =
            "MThd" + be32(6) + be16(m_format) + be16(int(m_tracks.size())) + be16(m_division);
        for (const auto& track : m_tracks) file += track->chunk();
        return file;
    }

    static std::string varLength(uint32_t value) {
        std::string bytes(1, char(value & 0x7f));
        while (value >>= 7) bytes.insert(bytes.begin(), char(0x80 | (value & 0x7f)));
        return bytes;
    }
    static std::string be32(uint32_t v) {
        return {char(v >> 24), char((v >> 16) & 0xff), char((v >> 8) & 0xff), char(v & 0xff)};
    }
    static std::string be16(int v) { return {char((v >> 8) & 0xff), char(v & 0xff)}; }

  private:
    int m_format;
    int m_division;
    std::vector<std::unique_ptr<Track>> m_tracks;
};

}  // namespace tftest

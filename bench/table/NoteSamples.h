#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The left channel of each note file as the game's mixer holds it: SDL_mixer in the game's
// output format decodes it the same way here.
class NoteSamples {
  public:
    static constexpr int kRate = 44100;

    // Opens SDL_mixer on SDL's silent driver, in the game's output format.
    explicit NoteSamples(std::string resources);
    ~NoteSamples();
    NoteSamples(const NoteSamples&) = delete;
    NoteSamples& operator=(const NoteSamples&) = delete;

    bool open() const { return m_open; }
    // The samples of a resource, null when it cannot be decoded.
    const std::vector<int16_t>* of(const std::string& file);

  private:
    std::string m_resources;
    bool m_open = false;
    std::map<std::string, std::vector<int16_t>> m_samples;
};

#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace assetgen {

// The particle effects of assets/particles/*.txt: a "[NAME.plist]" header, then "key = value"
// lines with the particle-designer keys ("startColor = r g b a" sets the four channels, as do
// startColorVariance, finishColor and finishColorVariance) and "texture = PICTURE" naming the
// catalog picture each particle shows. Keys left out take neutral defaults.
class ParticleLibrary {
  public:
    struct Effect {
        std::string name;
        std::string texture;
        std::map<std::string, double> values;
        std::string where;
    };

    bool parse(const std::string& content, const std::string& fileName, std::string& error);
    const std::vector<Effect>& effects() const { return m_effects; }

    // The effect's property list; the texture is named and embedded (gzip, base64).
    static std::string plist(const Effect& effect, const std::string& textureFile,
                             const std::vector<uint8_t>& texturePng);
    static std::vector<uint8_t> gzip(const std::vector<uint8_t>& bytes);
    static std::string base64(const std::vector<uint8_t>& bytes);
    // Every numeric key the engine reads, with its default.
    static const std::vector<std::pair<std::string, double>>& keys();

  private:
    std::vector<Effect> m_effects;
};

}  // namespace assetgen

/*
 * Reads particle effects from text and writes each as a property list with its texture packed
 * inside. parse() appends to m_effects, so several files can be read one after another, and an
 * effect stores only the values its text gives. The table in keys() serves both directions:
 * parse() checks key names against it, and plist() walks it in order and fills the gaps with its
 * defaults. The texture's bytes pass through gzip() and then base64() to become text that XML can
 * carry.
 */
#include "pictures/ParticleLibrary.h"

#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <sstream>

namespace assetgen {

namespace {

// Dropping '\r' lets files with Windows line ends parse; std::getline has already removed the
// '\n'.
std::string trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// Six significant digits without trailing zeros: 0.5 gives "0.5", and 1234567 gives "1.23457e+06".
std::string number(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6g", v);
    return buffer;
}

}  // namespace

// The order of this table is the order of the keys in the written property list. A key added here
// is at once accepted by parse() and written for every effect, with its default where the text is
// silent.
const std::vector<std::pair<std::string, double>>& ParticleLibrary::keys() {
    static const std::vector<std::pair<std::string, double>> k = {
        {"maxParticles", 50},
        {"duration", -1},
        {"emitterType", 0},
        {"angle", 90},
        {"angleVariance", 0},
        {"speed", 100},
        {"speedVariance", 0},
        {"gravityx", 0},
        {"gravityy", 0},
        {"radialAcceleration", 0},
        {"radialAccelVariance", 0},
        {"tangentialAcceleration", 0},
        {"tangentialAccelVariance", 0},
        {"maxRadius", 0},
        {"maxRadiusVariance", 0},
        {"minRadius", 0},
        {"minRadiusVariance", 0},
        {"rotatePerSecond", 0},
        {"rotatePerSecondVariance", 0},
        {"particleLifespan", 1},
        {"particleLifespanVariance", 0},
        {"startParticleSize", 32},
        {"startParticleSizeVariance", 0},
        {"finishParticleSize", -1},
        {"finishParticleSizeVariance", 0},
        {"rotationStart", 0},
        {"rotationStartVariance", 0},
        {"rotationEnd", 0},
        {"rotationEndVariance", 0},
        {"sourcePositionx", 0},
        {"sourcePositiony", 0},
        {"sourcePositionVariancex", 0},
        {"sourcePositionVariancey", 0},
        {"startColorRed", 1},
        {"startColorGreen", 1},
        {"startColorBlue", 1},
        {"startColorAlpha", 1},
        {"startColorVarianceRed", 0},
        {"startColorVarianceGreen", 0},
        {"startColorVarianceBlue", 0},
        {"startColorVarianceAlpha", 0},
        {"finishColorRed", 1},
        {"finishColorGreen", 1},
        {"finishColorBlue", 1},
        {"finishColorAlpha", 0},
        {"finishColorVarianceRed", 0},
        {"finishColorVarianceGreen", 0},
        {"finishColorVarianceBlue", 0},
        {"finishColorVarianceAlpha", 0},
        {"blendFuncSource", 770},
        {"blendFuncDestination", 771},
    };
    return k;
}

// Stops at the first bad line. Effects read up to then stay in m_effects, so after a false the
// library holds a partial result.
bool ParticleLibrary::parse(const std::string& content, const std::string& fileName,
                            std::string& error) {
    std::istringstream in(content);
    std::string line;
    int number = 0;
    // Colours are in the table by channel, so "startColorRed = 1" is accepted as a plain number,
    // besides the four-number form of "startColor".
    auto known = [](const std::string& key) {
        for (const auto& k : keys()) {
            if (k.first == key) return true;
        }
        return false;
    };
    while (std::getline(in, line)) {
        ++number;
        const std::string t = trim(line);
        const std::string where = fileName + ":" + std::to_string(number);
        if (t.empty() || t[0] == '#') continue;
        if (t.front() == '[' && t.back() == ']') {
            m_effects.push_back({t.substr(1, t.size() - 2), "", {}, where});
            continue;
        }
        const size_t eq = t.find('=');
        // A setting belongs to the last header read, so one that comes before any header has no
        // effect to go to.
        if (m_effects.empty() || eq == std::string::npos) {
            error = where + ": expected \"[NAME.plist]\" or \"key = value\"";
            return false;
        }
        Effect& e = m_effects.back();
        const std::string key = trim(t.substr(0, eq));
        const std::string value = trim(t.substr(eq + 1));
        if (key == "texture") {
            e.texture = value;
            continue;
        }
        std::istringstream numbers(value);
        std::vector<double> v;
        for (double d; numbers >> d;) v.push_back(d);
        const bool isColor = key == "startColor" || key == "startColorVariance" ||
                             key == "finishColor" || key == "finishColorVariance";
        // "startColor = 1 0.5 0 1" stores startColorRed 1, startColorGreen 0.5, startColorBlue 0
        // and startColorAlpha 1, the names that keys() lists.
        if (isColor && v.size() == 4) {
            const char* channels[] = {"Red", "Green", "Blue", "Alpha"};
            for (int i = 0; i < 4; ++i) e.values[key + channels[i]] = v[i];
        } else if (!isColor && known(key) && v.size() == 1) {
            // A key given twice in one effect keeps its last value.
            e.values[key] = v[0];
        } else {
            error = where + ": unknown key or bad value \"" + t + "\"";
            return false;
        }
    }
    // Checked after the last line, since "texture" may stand anywhere below its header.
    for (const Effect& e : m_effects) {
        if (e.texture.empty()) {
            error = e.where + ": effect " + e.name + " has no texture";
            return false;
        }
    }
    return true;
}

std::vector<uint8_t> ParticleLibrary::gzip(const std::vector<uint8_t>& bytes) {
    z_stream z{};
    // 15 + 16: gzip wrapper; zlib writes a zero time stamp unless told otherwise.
    deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // deflateBound() counts the wrapper chosen in deflateInit2(), so it has to come after it. With
    // that much room a single deflate() call with Z_FINISH can complete the stream.
    std::vector<uint8_t> out(deflateBound(&z, uLong(bytes.size())) + 32);
    z.next_in = const_cast<Bytef*>(bytes.data());
    z.avail_in = uInt(bytes.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

std::string ParticleLibrary::base64(const std::vector<uint8_t>& bytes) {
    static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // Three bytes form 24 bits, read out as four 6-bit indexes: "Man" is 0x4d616e, giving 19,
        // 22, 5, 46 and so "TWFu". Absent bytes count as zero and their characters become '=': "M"
        // alone gives "TQ==".
        const uint32_t n = (uint32_t(bytes[i]) << 16) |
                           (i + 1 < bytes.size() ? uint32_t(bytes[i + 1]) << 8 : 0) |
                           (i + 2 < bytes.size() ? uint32_t(bytes[i + 2]) : 0);
        out += table[(n >> 18) & 63];
        out += table[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? table[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? table[n & 63] : '=';
    }
    return out;
}

std::string ParticleLibrary::plist(const Effect& effect, const std::string& textureFile,
                                   const std::vector<uint8_t>& texturePng) {
    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      << "<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [key, fallback] : keys()) {
        auto it = effect.values.find(key);
        const double v = it == effect.values.end() ? fallback : it->second;
        // These four are written as integer elements, rounded to the nearest whole number; the
        // other keys are written as reals.
        const bool whole = key == "maxParticles" || key == "emitterType" ||
                           key == "blendFuncSource" || key == "blendFuncDestination";
        o << "\t<key>" << key << "</key>\n";
        if (whole)
            o << "\t<integer>" << std::lround(v) << "</integer>\n";
        else
            o << "\t<real>" << number(v) << "</real>\n";
    }
    o << "\t<key>textureFileName</key>\n\t<string>" << textureFile << "</string>\n"
      << "\t<key>textureImageData</key>\n\t<string>" << base64(gzip(texturePng)) << "</string>\n"
      << "</dict>\n</plist>\n";
    return o.str();
}

}  // namespace assetgen

/*
 * Turns a particle-designer dictionary into emitter settings, then simulates and draws the
 * particles as textured quads. Creation reads the settings and finds a picture, either embedded in
 * the dictionary or in an image file. Each update first emits into m_particles, then ages and
 * moves the particles and drops the dead ones. draw reads that same vector and rebuilds the
 * vertices from it. Per-particle rates are fixed at birth from randomly varied settings, so a
 * later change of those settings affects new particles only, while the gravity vector and the
 * emitter mode are read afresh in each update.
 */
#include "engine/scene/ParticleSystem.h"

#include <SDL.h>
#include <SDL_image.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/TextureCache.h"

namespace tf {

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.f;
// An embedded picture larger than this once inflated is taken as damaged.
constexpr size_t kMaxInflatedBytes = 32u << 20;

// Collects six bits per character and emits a byte whenever eight are ready. For "TW" the values
// 19 and 22 make 1238 in 12 bits; shifting right by 4 gives 77, the letter M, and 4 bits wait for
// the next character. Whitespace is skipped, '=' ends the input, and a character outside the
// alphabet makes the whole result empty.
std::vector<unsigned char> decodeBase64(const std::string& text) {
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    std::vector<unsigned char> out;
    out.reserve(text.size() * 3 / 4);
    unsigned buffer = 0;
    int bits = 0;
    for (char c : text) {
        if (c == '=') break;
        int v = value(c);
        if (v < 0) {
            if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
            return {};
        }
        // Bits already emitted stay in buffer and drift off the top. That is harmless, because it
        // is unsigned and the mask below keeps just the current byte.
        buffer = (buffer << 6) | unsigned(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<unsigned char>((buffer >> bits) & 0xFF));
        }
    }
    return out;
}

// gzip or zlib data inflated; empty when it is neither or is damaged.
std::vector<unsigned char> inflateBytes(const std::vector<unsigned char>& in) {
    z_stream z{};
    if (inflateInit2(&z, 15 + 32) != Z_OK) return {};  // 32: detect gzip or zlib headers
    // Four times the input is a first guess at the inflated size; the loop doubles it when it
    // proves too small.
    std::vector<unsigned char> out(std::max<size_t>(in.size() * 4, 4096));
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = static_cast<uInt>(in.size());
    int status = Z_OK;
    while (status == Z_OK) {
        // A full buffer at the size limit leaves status at Z_OK, so the result counts as failed
        // rather than being returned cut short.
        if (z.total_out == out.size()) {
            if (out.size() >= kMaxInflatedBytes) break;
            out.resize(std::min(out.size() * 2, kMaxInflatedBytes));
        }
        // Set again on each pass because resize may have moved the storage. total_out is the
        // running write position.
        z.next_out = out.data() + z.total_out;
        z.avail_out = static_cast<uInt>(out.size() - z.total_out);
        status = inflate(&z, Z_NO_FLUSH);
        if (status == Z_BUF_ERROR && z.avail_in == 0) break;  // input ended early
        // With input left over, this status means no progress was possible in the space given, so
        // the loop goes round again instead of giving up.
        if (status == Z_BUF_ERROR) status = Z_OK;
    }
    bool ok = status == Z_STREAM_END;
    out.resize(z.total_out);
    inflateEnd(&z);
    return ok ? out : std::vector<unsigned char>{};
}

// Pictures embedded in particle files, by the file's full path, so repeated bursts of one effect
// decode it once. A texture left over from a renderer that is gone is made again.
std::unordered_map<std::string, RefPtr<Texture2D>>& embeddedTextures() {
    static std::unordered_map<std::string, RefPtr<Texture2D>> textures;
    return textures;
}

Texture2D* textureFromEmbeddedData(const std::string& data, const std::string& key) {
    auto& cache = embeddedTextures();
    auto it = cache.find(key);
    // An entry that is no longer usable falls through to a new decode, and the new texture
    // replaces it under the same key.
    if (it != cache.end() && it->second->isUsable()) return it->second.get();
    std::vector<unsigned char> bytes = decodeBase64(data);
    // Compressed data is recognised by its first bytes. Anything else goes to the image loader as
    // it is, so a picture that was only base64 encoded works too.
    if (bytes.size() >= 2 && ((bytes[0] == 0x1f && bytes[1] == 0x8b) || bytes[0] == 0x78))
        bytes = inflateBytes(bytes);
    if (bytes.empty()) return nullptr;
    // The stream reads straight from bytes without copying, so bytes must live until the load is
    // done. The 1 passed to IMG_Load_RW makes it close the stream, on failure as well.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!surface) return nullptr;
    Texture2D* texture = Texture2D::createTakingSurface(surface, key);
    // Failures are not stored, so data that does not decode is tried again at the next request.
    if (texture) cache[key] = texture;
    return texture;
}

// A key that is present but null counts as missing, so both give the fallback.
float number(const ValueMap& map, const char* key, float fallback = 0.f) {
    auto it = map.find(key);
    return it == map.end() || it->second.isNull() ? fallback : it->second.asFloat();
}

std::string text(const ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? std::string() : it->second.asString();
}

Color4F color(const ValueMap& map, const std::string& prefix, float fallback) {
    return {number(map, (prefix + "Red").c_str(), fallback),
            number(map, (prefix + "Green").c_str(), fallback),
            number(map, (prefix + "Blue").c_str(), fallback),
            number(map, (prefix + "Alpha").c_str(), fallback)};
}

float clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}

// Scales a by b/255. Adding 127 before the division rounds to nearest: 200 by 200 gives 40127 /
// 255 = 157, where plain truncation would give 156. 255 leaves the other factor unchanged.
uint8_t multiply(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>((a * b + 127) / 255);
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    ValueMap dictionary = FileUtils::getInstance()->getValueMapFromFile(plistFile);
    if (dictionary.empty() || dictionary.find("maxParticles") == dictionary.end()) {
        log("particles %s: missing or not a particle file", plistFile.c_str());
        return nullptr;
    }
    // The slash stays in the folder, so "fx/fire.plist" gives "fx/" and a texture name can be
    // appended directly. A bare file name gives an empty folder.
    size_t slash = plistFile.find_last_of('/');
    std::string folder = slash == std::string::npos ? "" : plistFile.substr(0, slash + 1);
    return createWith(new ParticleSystem(), [&](ParticleSystem* system) {
        return system->initWithDictionary(dictionary, folder, plistFile);
    });
}

ParticleSystem* ParticleSystem::createWithDictionary(const ValueMap& dictionary,
                                                     const std::string& folder) {
    return createWith(new ParticleSystem(), [&](ParticleSystem* system) {
        return system->initWithDictionary(dictionary, folder, folder + "(dictionary)");
    });
}

ParticleSystem::~ParticleSystem() = default;

bool ParticleSystem::initWithDictionary(const ValueMap& d, const std::string& folder,
                                        const std::string& name) {
    Node::init();
    // One draw from the shared engine random: the effect is repeatable under a seed without
    // each particle shifting the game's own sequence.
    m_random.seed(static_cast<unsigned>(Random::random(1, INT_MAX - 1)));

    const float maxParticles = number(d, "maxParticles");
    // Written as a negated comparison so that NaN is refused along with negative counts. Zero is
    // accepted and gives a system that never emits until its limit and rate are raised.
    if (!(maxParticles >= 0.f)) {
        log("particles %s: maxParticles %g is not a count", name.c_str(), maxParticles);
        return false;
    }
    // A bound for damaged files: the game's effects use a few hundred at most.
    setTotalParticles(static_cast<int>(std::min(maxParticles, 10000.f)));
    m_duration = number(d, "duration", DURATION_INFINITY);
    m_mode = number(d, "emitterType") == 1.f ? Mode::RADIUS : Mode::GRAVITY;
    m_angle = number(d, "angle");
    m_angleVar = number(d, "angleVariance");
    m_speed = number(d, "speed");
    m_speedVar = number(d, "speedVariance");
    m_gravity = {number(d, "gravityx"), number(d, "gravityy")};
    m_radialAccel = number(d, "radialAcceleration");
    m_radialAccelVar = number(d, "radialAccelVariance");
    m_tangentialAccel = number(d, "tangentialAcceleration");
    m_tangentialAccelVar = number(d, "tangentialAccelVariance");
    // Particles start at the file's maximum radius and end at its minimum, so in radius mode they
    // normally spiral inwards.
    m_startRadius = number(d, "maxRadius");
    m_startRadiusVar = number(d, "maxRadiusVariance");
    m_endRadius = number(d, "minRadius");
    m_endRadiusVar = number(d, "minRadiusVariance");
    m_rotatePerSecond = number(d, "rotatePerSecond");
    m_rotatePerSecondVar = number(d, "rotatePerSecondVariance");
    m_life = number(d, "particleLifespan");
    m_lifeVar = number(d, "particleLifespanVariance");
    m_startSize = number(d, "startParticleSize");
    m_startSizeVar = number(d, "startParticleSizeVariance");
    // A missing finish size becomes the marker that makes addParticle leave the size constant.
    m_endSize = number(d, "finishParticleSize", END_SIZE_EQUAL_TO_START_SIZE);
    m_endSizeVar = number(d, "finishParticleSizeVariance");
    m_startSpin = number(d, "rotationStart");
    m_startSpinVar = number(d, "rotationStartVariance");
    m_endSpin = number(d, "rotationEnd");
    m_endSpinVar = number(d, "rotationEndVariance");
    m_posVar = {number(d, "sourcePositionVariancex"), number(d, "sourcePositionVariancey")};
    m_startColor = color(d, "startColor", 1.f);
    m_startColorVar = color(d, "startColorVariance", 0.f);
    m_endColor = color(d, "finishColor", 1.f);
    m_endColorVar = color(d, "finishColorVariance", 0.f);
    // At this rate births replace deaths once the system is full: 300 particles living 1.5 s need
    // 200 per second. It is worked out just here, so setLife and setTotalParticles do not change
    // it afterwards. A lifespan of zero or less gives rate 0, which emits nothing.
    m_emissionRate = m_life > 0.f ? float(m_totalParticles) / m_life : 0.f;
    // The designer's emitter position is where the effect sits until the game places it.
    setPosition(number(d, "sourcePositionx"), number(d, "sourcePositiony"));

    const float source = number(d, "blendFuncSource", 770.f);
    const float destination = number(d, "blendFuncDestination", 771.f);
    // Only a destination of 1 with a source of 770 or 1 selects Additive. Other pairs, the
    // defaults 770 and 771 included, become Normal.
    m_blend = destination == 1.f && (source == 770.f || source == 1.f) ? BlendMode::Additive
                                                                       : BlendMode::Normal;
    loadTexture(d, folder, name);
    return true;
}

// Tries the embedded picture first, then the image file. Finding neither does not fail the init:
// the system runs without a texture.
void ParticleSystem::loadTexture(const ValueMap& d, const std::string& folder,
                                 const std::string& name) {
    const std::string fileName = text(d, "textureFileName");
    const std::string data = text(d, "textureImageData");
    Texture2D* texture = nullptr;
    if (!data.empty()) {
        texture = textureFromEmbeddedData(
            data, FileUtils::getInstance()->fullPathForFilename(name) + "#textureImageData");
        if (!texture && !fileName.empty())
            log("particles %s: embedded picture does not decode; using %s", name.c_str(),
                fileName.c_str());
    }
    if (!texture && !fileName.empty()) {
        FileUtils* files = FileUtils::getInstance();
        // A file next to the property list wins; otherwise the bare name is handed to the texture
        // cache.
        std::string path = files->isFileExist(folder + fileName) ? folder + fileName : fileName;
        texture = TextureCache::getInstance()->addImage(path);
    }
    // Stored before the early return, so getDumpImage reports the name even when the picture could
    // not be loaded.
    m_textureName = fileName;
    if (!texture) {
        log("particles %s: no picture; particles are drawn as plain squares", name.c_str());
        return;
    }
    setTexture(texture);
}

// Lowering the limit drops particles from the end of the vector at once. Reserving the full count
// means addParticle does not reallocate while update keeps within the limit.
void ParticleSystem::setTotalParticles(int count) {
    m_totalParticles = std::max(0, count);
    if (int(m_particles.size()) > m_totalParticles) m_particles.resize(m_totalParticles);
    m_particles.reserve(m_totalParticles);
}

// Uses the whole texture, replacing a sub-rectangle set earlier. Null clears both picture and
// rectangle.
void ParticleSystem::setTexture(Texture2D* texture) {
    setTextureWithRect(texture, texture ? Rect(Vec2::ZERO, texture->getContentSize()) : Rect());
}

void ParticleSystem::setTextureWithRect(Texture2D* texture, const Rect& rect) {
    m_texture = texture;
    m_textureRect = rect;
}

void ParticleSystem::setDisplayFrame(SpriteFrame* frame) {
    if (frame) setTextureWithRect(frame->getTexture(), frame->getRect());
}

// Matching m_elapsed to m_duration marks the run as complete, and clearing the counter leaves no
// emission time over. Only resetSystem sets m_active again.
void ParticleSystem::stopSystem() {
    m_active = false;
    m_elapsed = m_duration;
    m_emitCounter = 0.f;
}

void ParticleSystem::resetSystem() {
    m_active = true;
    m_elapsed = 0.f;
    m_emitCounter = 0.f;
    m_particles.clear();
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

float ParticleSystem::randomMinus1To1() {
    return std::uniform_real_distribution<float>(-1.f, 1.f)(m_random);
}

// Draws one particle's varied values and turns start and end pairs into changes per second. The
// random draws happen in a fixed order, braced lists being evaluated left to right, so adding,
// removing or reordering one changes how a seeded effect replays.
void ParticleSystem::addParticle() {
    Particle p;
    p.timeToLive = std::max(0.f, m_life + m_lifeVar * randomMinus1To1());
    p.pos = {m_posVar.x * randomMinus1To1(), m_posVar.y * randomMinus1To1()};
    // The origin is recorded in the space that must hold still: the world for FREE, the parent for
    // RELATIVE. GROUPED needs none, as drawnPosition uses pos alone.
    switch (m_positionType) {
        case PositionType::FREE:
            p.origin = convertToWorldSpace(Vec2::ZERO);
            break;
        case PositionType::RELATIVE:
            p.origin = getPosition();
            break;
        case PositionType::GROUPED:
            break;
    }

    auto vary = [this](const Color4F& base, const Color4F& var) {
        return Color4F{clamp01(base.r + var.r * randomMinus1To1()),
                       clamp01(base.g + var.g * randomMinus1To1()),
                       clamp01(base.b + var.b * randomMinus1To1()),
                       clamp01(base.a + var.a * randomMinus1To1())};
    };
    const Color4F start = vary(m_startColor, m_startColorVar);
    const Color4F end = vary(m_endColor, m_endColorVar);
    p.color = start;
    // Guards the divisions below when the variance brings the lifetime down to 0. Such a particle
    // is removed by the update that emitted it.
    const float life = p.timeToLive > 0.f ? p.timeToLive : 1.f;
    p.deltaColor = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                    (end.a - start.a) / life};

    p.size = std::max(0.f, m_startSize + m_startSizeVar * randomMinus1To1());
    // Without an end size deltaSize keeps its default of 0. Otherwise, growing from 10 to 30 over
    // 2 s gives 10 per second.
    if (m_endSize != END_SIZE_EQUAL_TO_START_SIZE) {
        float endSize = std::max(0.f, m_endSize + m_endSizeVar * randomMinus1To1());
        p.deltaSize = (endSize - p.size) / life;
    }
    p.rotation = m_startSpin + m_startSpinVar * randomMinus1To1();
    float endSpin = m_endSpin + m_endSpinVar * randomMinus1To1();
    p.deltaRotation = (endSpin - p.rotation) / life;

    const float angle = (m_angle + m_angleVar * randomMinus1To1()) * kDegToRad;
    if (m_mode == Mode::GRAVITY) {
        p.dir = Vec2::forAngle(angle) * (m_speed + m_speedVar * randomMinus1To1());
        p.radialAccel = m_radialAccel + m_radialAccelVar * randomMinus1To1();
        p.tangentialAccel = m_tangentialAccel + m_tangentialAccelVar * randomMinus1To1();
    } else {
        p.radius = m_startRadius + m_startRadiusVar * randomMinus1To1();
        float endRadius = m_endRadius + m_endRadiusVar * randomMinus1To1();
        p.deltaRadius = (endRadius - p.radius) / life;
        p.angle = angle;
        // Holds radians per second after the conversion, since update adds it to an angle in
        // radians.
        p.degreesPerSecond =
            (m_rotatePerSecond + m_rotatePerSecondVar * randomMinus1To1()) * kDegToRad;
        // Replaces the position drawn above, so the position variance has no effect in radius
        // mode.
        p.pos = Vec2::forAngle(p.angle) * p.radius;
    }
    m_particles.push_back(p);
}

void ParticleSystem::update(float dt) {
    if (m_active && m_emissionRate > 0.f) {
        const float interval = 1.f / m_emissionRate;
        // Time counts towards emission only while there is room, so a long full spell does not
        // build up into a burst.
        if (int(m_particles.size()) < m_totalParticles) m_emitCounter += dt;
        // At 50 per second the interval is 0.02 s: a 0.05 s step emits two particles and carries
        // 0.01 s over to the next update, which keeps the average rate independent of the frame
        // rate.
        while (int(m_particles.size()) < m_totalParticles && m_emitCounter > interval) {
            addParticle();
            m_emitCounter -= interval;
        }
        m_elapsed += dt;
        // A negative duration never ends by itself. The check follows the emission, so the step
        // that passes the end still emits.
        if (m_duration >= 0.f && m_elapsed > m_duration) stopSystem();
    } else if (m_active && m_duration >= 0.f) {
        m_elapsed += dt;
        if (m_elapsed > m_duration) stopSystem();
    }

    for (size_t i = 0; i < m_particles.size();) {
        Particle& p = m_particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0.f) {
            // The last particle fills the gap, which avoids shifting the rest but does not keep
            // their order. i stays put so that the moved particle is processed next; p must not be
            // used after pop_back.
            p = m_particles.back();
            m_particles.pop_back();
            continue;
        }
        if (m_mode == Mode::GRAVITY) {
            // pos is relative to the emission origin, so radial points away from it. The
            // tangential direction is radial turned a quarter counter-clockwise: (1, 0) becomes
            // (0, 1).
            Vec2 radial = p.pos.getNormalized();
            Vec2 tangential{-radial.y, radial.x};
            Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + m_gravity;
            // Velocity changes before position. With an upward speed of 50, gravity of -100 and a
            // 0.1 s step, the speed becomes 40 and the particle rises 4; the other order would
            // give 5.
            p.dir += accel * dt;
            p.pos += p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            p.pos = Vec2::forAngle(p.angle) * p.radius;
        }
        p.color = {
            clamp01(p.color.r + p.deltaColor.r * dt), clamp01(p.color.g + p.deltaColor.g * dt),
            clamp01(p.color.b + p.deltaColor.b * dt), clamp01(p.color.a + p.deltaColor.a * dt)};
        p.size = std::max(0.f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }

    // Checked last, after dead particles are gone, so removal happens in the same update in which
    // the last one dies.
    if (m_autoRemoveOnFinish && isFinished()) removeWhenFinished();
}

void ParticleSystem::removeWhenFinished() {
    unscheduleUpdate();
    if (!getParent()) return;
    // Deleting ourselves inside our own update is not safe: the pool lets go after the frame.
    retain();
    // The parent's reference may be the last one, hence the retain before this call; autorelease
    // then gives that extra reference back.
    removeFromParentAndCleanup(true);
    autorelease();
}

// Brings the stored origin into the node's present space and adds the offset. If an unrotated,
// unscaled emitter moves from world x 100 to 130, a FREE origin becomes -30 in node space, which
// cancels the move on screen.
Vec2 ParticleSystem::drawnPosition(const Particle& p, const AffineTransform& worldToNode,
                                   const AffineTransform& parentToNode) const {
    switch (m_positionType) {
        case PositionType::FREE:
            return worldToNode.apply(p.origin) + p.pos;
        case PositionType::RELATIVE:
            return parentToNode.apply(p.origin) + p.pos;
        case PositionType::GROUPED:
            break;
    }
    return p.pos;
}

std::vector<ParticleSystem::ParticleState> ParticleSystem::getParticles() const {
    const AffineTransform worldToNode = getWorldToNodeTransform();
    const AffineTransform parentToNode = getParentToNodeTransform();
    std::vector<ParticleState> states;
    states.reserve(m_particles.size());
    for (const Particle& p : m_particles)
        states.push_back({drawnPosition(p, worldToNode, parentToNode), p.color, p.size, p.rotation,
                          p.timeToLive});
    return states;
}

std::string ParticleSystem::getDumpImage() const {
    return m_textureName;
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& transform) {
    if (m_particles.empty()) return;
    // FREE origins pass through this inverse and then through transform again in corner, so they
    // land where they were emitted.
    const AffineTransform worldToNode = transform.inverse();
    const AffineTransform parentToNode = getParentToNodeTransform();
    const Color3B& tint = getDisplayedColor();
    const uint8_t opacity = getDisplayedOpacity();

    Vec2 uv0{0.f, 0.f}, uv1{1.f, 1.f};
    if (m_texture) {
        const float w = float(m_texture->getPixelsWide()), h = float(m_texture->getPixelsHigh());
        if (w > 0.f && h > 0.f) {
            // Texture coordinates are fractions of the texture: a rectangle spanning x 64 to 128
            // in a 256 pixel wide texture gives 0.25 to 0.5. Without a texture the full 0 to 1
            // range stays.
            uv0 = {m_textureRect.getMinX() / w, m_textureRect.getMinY() / h};
            uv1 = {m_textureRect.getMaxX() / w, m_textureRect.getMaxY() / h};
        }
    }
    m_vertices.resize(m_particles.size() * 4);
    // The indices depend only on the quad's number, so the buffer is rebuilt when it must grow and
    // its front part serves smaller counts. Quad 1 gets 4, 5, 6, 6, 5, 7.
    if (m_indices.size() < m_particles.size() * 6) {
        m_indices.resize(m_particles.size() * 6);
        for (size_t q = 0; q < m_particles.size(); ++q) {
            const int base = int(q * 4);
            const int corners[6] = {0, 1, 2, 2, 1, 3};
            for (int k = 0; k < 6; ++k) m_indices[q * 6 + k] = base + corners[k];
        }
    }
    for (size_t q = 0; q < m_particles.size(); ++q) {
        const Particle& p = m_particles[q];
        Color4B c = p.color.toColor4B();
        // The node's colour tints red, green and blue, while its opacity scales alpha alone.
        c = {multiply(c.r, tint.r), multiply(c.g, tint.g), multiply(c.b, tint.b),
             multiply(c.a, opacity)};
        const Vec2 centre = drawnPosition(p, worldToNode, parentToNode);
        const float half = p.size * 0.5f;
        // Spin is clockwise, like node rotation.
        const float a = -p.rotation * kDegToRad;
        const float cs = std::cos(a), sn = std::sin(a);
        // Spins the corner about the particle's centre in node space, then applies the node's
        // transform, so the node's own rotation and scale act on the whole square.
        auto corner = [&](float x, float y) {
            return transform.apply(Vec2{centre.x + x * cs - y * sn, centre.y + x * sn + y * cs});
        };
        Vertex* v = &m_vertices[q * 4];
        // The corners with the smaller y take the larger v, because v runs opposite to the node's
        // y axis.
        v[0] = {corner(-half, -half), c, {uv0.x, uv1.y}};
        v[1] = {corner(half, -half), c, {uv1.x, uv1.y}};
        v[2] = {corner(-half, half), c, {uv0.x, uv0.y}};
        v[3] = {corner(half, half), c, {uv1.x, uv0.y}};
    }
    // The index count comes from the particles, not from m_indices, which may still hold entries
    // from a fuller frame.
    renderer.drawTriangles(m_texture.get(), m_vertices.data(), int(m_vertices.size()),
                           m_indices.data(), int(m_particles.size() * 6), m_blend);
}

}  // namespace tf

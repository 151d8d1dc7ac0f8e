#pragma once

#include <random>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Value.h"
#include "engine/scene/Node.h"

namespace tf {

class SpriteFrame;

// A particle effect from a particle-designer property list: an emitter that sends out up to
// maxParticles textured squares, each living its lifespan while it moves (gravity mode: speed,
// gravity, radial and tangential acceleration; radius mode: circling in or out), grows or
// shrinks, spins and changes colour from the start to the finish colour. Angles in the file
// are degrees, counter-clockwise from +x for directions, clockwise for the particles' spin.
//
// The emitter runs while the node is in a running scene; the random draws come from a
// generator of its own seeded from the engine's Random, so a seeded game replays its effects.
class ParticleSystem : public Node {
  public:
    enum class Mode { GRAVITY, RADIUS };
    // Where particles live once emitted: FREE stay where they were emitted in the world,
    // RELATIVE follow the emitter's parent but not the emitter, GROUPED move with the emitter.
    enum class PositionType { FREE, RELATIVE, GROUPED };
    static constexpr float DURATION_INFINITY = -1.f;
    static constexpr float END_SIZE_EQUAL_TO_START_SIZE = -1.f;

    // nullptr (one log line) when the file is missing or is not a particle property list.
    static ParticleSystem* create(const std::string& plistFile);
    // From an already read dictionary; `folder` is where its texture file names are relative to.
    static ParticleSystem* createWithDictionary(const ValueMap& dictionary,
                                                const std::string& folder);
    ~ParticleSystem() override;

    // --- running --------------------------------------------------------------------------------
    // Stops emitting; the particles alive go on to the end of their lives.
    void stopSystem();
    // Starts emitting afresh; the particles alive are dropped.
    void resetSystem();
    bool isActive() const { return m_active; }
    // Not emitting any more and no particle left.
    bool isFinished() const { return !m_active && m_particles.empty(); }
    // Removes the system from its parent once it has finished.
    void setAutoRemoveOnFinish(bool autoRemove) { m_autoRemoveOnFinish = autoRemove; }
    bool isAutoRemoveOnFinish() const { return m_autoRemoveOnFinish; }
    int getParticleCount() const { return static_cast<int>(m_particles.size()); }

    // --- emitter ---------------------------------------------------------------------------------
    void setTotalParticles(int count);
    int getTotalParticles() const { return m_totalParticles; }
    // Seconds of emission; DURATION_INFINITY emits until stopped.
    void setDuration(float seconds) { m_duration = seconds; }
    float getDuration() const { return m_duration; }
    // Particles per second; the file gives maxParticles / lifespan.
    void setEmissionRate(float perSecond) { m_emissionRate = perSecond > 0.f ? perSecond : 0.f; }
    float getEmissionRate() const { return m_emissionRate; }
    void setEmitterMode(Mode mode) { m_mode = mode; }
    Mode getEmitterMode() const { return m_mode; }
    void setPositionType(PositionType type) { m_positionType = type; }
    PositionType getPositionType() const { return m_positionType; }
    // Spread of the emission point around the emitter, in points.
    void setPosVar(const Vec2& variance) { m_posVar = variance; }
    const Vec2& getPosVar() const { return m_posVar; }

    // --- particles -------------------------------------------------------------------------------
    void setLife(float seconds) { m_life = seconds; }
    float getLife() const { return m_life; }
    void setLifeVar(float seconds) { m_lifeVar = seconds; }
    void setAngle(float degrees) { m_angle = degrees; }
    float getAngle() const { return m_angle; }
    void setAngleVar(float degrees) { m_angleVar = degrees; }
    void setSpeed(float speed) { m_speed = speed; }
    float getSpeed() const { return m_speed; }
    void setSpeedVar(float speed) { m_speedVar = speed; }
    void setGravity(const Vec2& gravity) { m_gravity = gravity; }
    const Vec2& getGravity() const { return m_gravity; }
    void setRadialAccel(float accel) { m_radialAccel = accel; }
    void setTangentialAccel(float accel) { m_tangentialAccel = accel; }
    void setStartRadius(float radius) { m_startRadius = radius; }
    void setEndRadius(float radius) { m_endRadius = radius; }
    void setRotatePerSecond(float degrees) { m_rotatePerSecond = degrees; }
    void setStartSize(float size) { m_startSize = size; }
    float getStartSize() const { return m_startSize; }
    void setStartSizeVar(float size) { m_startSizeVar = size; }
    // END_SIZE_EQUAL_TO_START_SIZE keeps each particle at its start size.
    void setEndSize(float size) { m_endSize = size; }
    float getEndSize() const { return m_endSize; }
    void setEndSizeVar(float size) { m_endSizeVar = size; }
    void setStartSpin(float degrees) { m_startSpin = degrees; }
    void setStartSpinVar(float degrees) { m_startSpinVar = degrees; }
    void setEndSpin(float degrees) { m_endSpin = degrees; }
    void setEndSpinVar(float degrees) { m_endSpinVar = degrees; }

    // Colours in 0..1; each particle draws its own within ± the variance.
    void setStartColor(const Color4F& color) { m_startColor = color; }
    const Color4F& getStartColor() const { return m_startColor; }
    void setStartColorVar(const Color4F& variance) { m_startColorVar = variance; }
    const Color4F& getStartColorVar() const { return m_startColorVar; }
    void setEndColor(const Color4F& color) { m_endColor = color; }
    const Color4F& getEndColor() const { return m_endColor; }
    void setEndColorVar(const Color4F& variance) { m_endColorVar = variance; }
    const Color4F& getEndColorVar() const { return m_endColorVar; }

    // --- look ------------------------------------------------------------------------------------
    void setTexture(Texture2D* texture);
    void setTextureWithRect(Texture2D* texture, const Rect& rect);
    // A sheet frame's picture for every particle.
    void setDisplayFrame(SpriteFrame* frame);
    Texture2D* getTexture() const { return m_texture.get(); }
    void setBlendAdditive(bool additive) {
        m_blend = additive ? BlendMode::Additive : BlendMode::Normal;
    }
    bool isBlendAdditive() const { return m_blend == BlendMode::Additive; }

    // What one particle is now, for inspection.
    struct ParticleState {
        Vec2 position;  // in the node's space, as drawn
        Color4F color;
        float size;
        float rotation;
        float timeToLive;
    };
    std::vector<ParticleState> getParticles() const;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    std::string getDumpImage() const override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;

  protected:
    ParticleSystem() = default;
    bool initWithDictionary(const ValueMap& dictionary, const std::string& folder,
                            const std::string& name);

  private:
    struct Particle {
        Vec2 pos;     // relative to the emission origin
        Vec2 origin;  // where it was emitted, in the space its position type keeps
        Color4F color;
        Color4F deltaColor;
        float size = 0.f;
        float deltaSize = 0.f;
        float rotation = 0.f;
        float deltaRotation = 0.f;
        float timeToLive = 0.f;
        // gravity mode
        Vec2 dir;
        float radialAccel = 0.f;
        float tangentialAccel = 0.f;
        // radius mode
        float angle = 0.f;
        float degreesPerSecond = 0.f;
        float radius = 0.f;
        float deltaRadius = 0.f;
    };

    float randomMinus1To1();
    void addParticle();
    void loadTexture(const ValueMap& dictionary, const std::string& folder,
                     const std::string& name);
    // The particle's centre in the node's space, given the current node-to-world transform.
    Vec2 drawnPosition(const Particle& p, const AffineTransform& worldToNode,
                       const AffineTransform& parentToNode) const;
    void removeWhenFinished();

    std::vector<Particle> m_particles;
    int m_totalParticles = 0;
    float m_duration = DURATION_INFINITY;
    float m_emissionRate = 0.f;
    float m_emitCounter = 0.f;
    float m_elapsed = 0.f;
    bool m_active = true;
    bool m_autoRemoveOnFinish = false;
    Mode m_mode = Mode::GRAVITY;
    PositionType m_positionType = PositionType::FREE;
    Vec2 m_posVar;

    float m_life = 1.f, m_lifeVar = 0.f;
    float m_angle = 90.f, m_angleVar = 0.f;
    float m_speed = 0.f, m_speedVar = 0.f;
    Vec2 m_gravity;
    float m_radialAccel = 0.f, m_radialAccelVar = 0.f;
    float m_tangentialAccel = 0.f, m_tangentialAccelVar = 0.f;
    float m_startRadius = 0.f, m_startRadiusVar = 0.f;
    float m_endRadius = 0.f, m_endRadiusVar = 0.f;
    float m_rotatePerSecond = 0.f, m_rotatePerSecondVar = 0.f;
    float m_startSize = 0.f, m_startSizeVar = 0.f;
    float m_endSize = END_SIZE_EQUAL_TO_START_SIZE, m_endSizeVar = 0.f;
    float m_startSpin = 0.f, m_startSpinVar = 0.f;
    float m_endSpin = 0.f, m_endSpinVar = 0.f;
    Color4F m_startColor, m_startColorVar{0.f, 0.f, 0.f, 0.f};
    Color4F m_endColor, m_endColorVar{0.f, 0.f, 0.f, 0.f};

    RefPtr<Texture2D> m_texture;
    Rect m_textureRect;
    BlendMode m_blend = BlendMode::Normal;
    std::string m_textureName;
    std::minstd_rand m_random;

    std::vector<Vertex> m_vertices;
    std::vector<int> m_indices;
};

}  // namespace tf

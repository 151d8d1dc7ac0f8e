#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/scene/Node.h"
#include "game/physics/Obstacle_Type.h"

namespace tf {
class Scale9Sprite;
}

// One obstacle of the rising ball game, centred on its node: its moving parts carry bodies that
// report the ball. A passed obstacle of the turning kinds fades and stops reporting it.
class Obstacle : public tf::Node {
  public:
    static Obstacle* create(Obstacle_Type kind);

    // A piece in the obstacles' look: a nine-slice bar of `size` in `color`, its alpha as
    // opacity.
    static tf::Scale9Sprite* createPiece(const tf::Size& size, const tf::Color4B& color);

    void initView();
    // Ready for another round: active, not passed, visible, dangerous and opaque again.
    void resetInitState();

    Obstacle_Type getObType() const { return m_obType; }
    void setObType(Obstacle_Type kind) { m_obType = kind; }
    bool getActive() const { return m_active; }
    // Also shows or hides the obstacle.
    void setActive(bool active);
    bool getHadPassed() const { return m_hadPassed; }
    void setHadPassed(bool passed);
    float getObsHeight() const { return m_obsHeight; }
    void setObsHeight(float height) { m_obsHeight = height; }
    int getPreAlpha() const { return m_preAlpha; }
    void setPreAlpha(int alpha) { m_preAlpha = alpha; }
    const std::vector<tf::Node*>& getParts() const { return m_parts; }

    // The turning direction of the next rotating obstacle.
    static inline bool isReverse = false;

  protected:
    Obstacle() = default;

  private:
    bool init(Obstacle_Type kind);
    void initSlide();
    void initRotateBar();
    void initRotateThree();
    void addSideBars();
    // Gives `node` a dangerous box body of `size`.
    static void giveBoxBody(tf::Node* node, const tf::Size& size);
    static void makeDangerous(tf::Node* node);
    // The directions of the next pair of turning pieces, each a full turn every 6 s.
    static std::pair<float, float> nextTurns();
    // The nodes whose bodies report the ball: the parts, or for rotors the rotors.
    std::vector<tf::Node*> bodyNodes() const;

    Obstacle_Type m_obType = Obstacle_Slide;
    std::vector<tf::Node*> m_parts;
    std::vector<tf::Node*> m_rotors;
    bool m_active = true;
    bool m_hadPassed = false;
    float m_obsHeight = 0.f;
    int m_preAlpha = 200;
};

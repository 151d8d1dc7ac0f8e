#pragma once

#include <map>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/RefPtr.h"
#include "game/physics/Obstacle.h"
#include "game/shell/CSingleton.h"

// The pools of obstacles of the rising ball game, one per kind, and the two colours of the
// current game. It outlives the game scene; each game ends by emptying the pools, so the next
// one builds new obstacles in new colours.
class ObstacleManaer : public CSingleton<ObstacleManaer> {
  public:
    // A free obstacle of that kind, taken at random from its pool and made ready, or a new one
    // added to the pool.
    Obstacle* getOrCreateObstacle(Obstacle_Type kind);
    // Obstacles that have left the bottom of the screen are free again; each one's tag is its
    // place in its pool.
    void reCycleObstacle();
    void releaseObstaclePool();
    // Two colours drawn from the tile colour set's upper colours, at alpha 200.
    void resetColor();

    const tf::Color4B& getCreateObsColor() const { return m_obsColor; }
    void setCreateObsColor(const tf::Color4B& color) { m_obsColor = color; }
    const tf::Color4B& getCreateHeroColor() const { return m_heroColor; }
    void setCreateHeroColor(const tf::Color4B& color) { m_heroColor = color; }
    const std::map<Obstacle_Type, std::vector<tf::RefPtr<Obstacle>>>& getPools() const {
        return m_pools;
    }

  private:
    friend class CSingleton<ObstacleManaer>;
    ObstacleManaer();

    std::map<Obstacle_Type, std::vector<tf::RefPtr<Obstacle>>> m_pools;
    tf::Color4B m_obsColor;
    tf::Color4B m_heroColor;
};

/*
 * Hands out obstacles from one pool per kind and takes them back through their active flag, which
 * is cleared once they sink below the screen; dropping the pools also draws new colours.
 */
#include "game/physics/ObstacleManaer.h"

#include <utility>

#include "engine/core/Random.h"
#include "game/data/CGameBlockColorConfig.h"

namespace {

constexpr uint8_t kAlpha = 200;

tf::Color4B randomTopColor() {
    const std::vector<tf::Color3B>& colors =
        CSingleton<CGameBlockColorConfig>::getInstance()->getTopColors();
    // Without this an empty list would make the upper index below -1.
    if (colors.empty()) return {tf::Color3B::GRAY, kAlpha};
    return {colors[tf::Random::random(0, static_cast<int>(colors.size()) - 1)], kAlpha};
}

}  // namespace

ObstacleManaer::ObstacleManaer() {
    resetColor();
}

Obstacle* ObstacleManaer::getOrCreateObstacle(Obstacle_Type kind) {
    std::vector<tf::RefPtr<Obstacle>>& pool = m_pools[kind];
    // Shuffles the pool in place, so the first free obstacle found below is a random one.
    for (size_t i = pool.size(); i > 1; --i)
        std::swap(pool[i - 1], pool[tf::Random::lrand48() % static_cast<long>(i)]);
    for (auto& obstacle : pool) {
        if (obstacle->getActive()) continue;
        obstacle->resetInitState();
        return obstacle;
    }
    Obstacle* made = Obstacle::create(kind);
    if (made) pool.emplace_back(made);
    return made;
}

void ObstacleManaer::reCycleObstacle() {
    for (auto& [kind, pool] : m_pools) {
        for (size_t i = 0; i < pool.size(); ++i) {
            Obstacle* obstacle = pool[i];
            obstacle->setTag(static_cast<int>(i));
            if (!obstacle->getActive()) continue;
            // With height 125 and the centre at y -130 the top is at -5, so the obstacle is freed;
            // at -120 it is still in use.
            const float top =
                obstacle->convertToWorldSpace(tf::Vec2::ZERO).y + obstacle->getObsHeight();
            if (top < 0.f) obstacle->setActive(false);
        }
    }
}

void ObstacleManaer::releaseObstaclePool() {
    m_pools.clear();
    resetColor();
}

void ObstacleManaer::resetColor() {
    m_obsColor = randomTopColor();
    m_heroColor = randomTopColor();
}

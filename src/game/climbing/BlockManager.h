#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"

class Block;

namespace tf {
class Layer;
}

// Makes the blocks of the centre line dodge at the top of the window at an interval, on one or
// both sides of the line, and moves the layer that holds them down. Blocks that have left the
// window are used again.
class BlockManager : public tf::Node {
  public:
    static BlockManager* create();
    ~BlockManager() override;

    // The layer the blocks stand in; it is what moves.
    void setBlockLayer(tf::Layer* layer) { m_blockLayer = layer; }
    void update(float dt) override;
    void createBlocks();
    void moveBlocks(float dy);
    // Each channel a random integer from 100 to 200.
    static tf::Color3B getRandomColor();
    // A small block or a long bar on that side; at `position` in the block layer, or where
    // blocks come in when the position is (0, 0).
    Block* addBlock(bool left, bool small, const tf::Color3B& colour, const tf::Vec2& position);
    Block* getOrCreateBlock(const tf::Size& size, const tf::Color3B& colour);
    std::vector<Block*> getActiveBlocksVec() const;
    size_t getPoolSize() const { return m_pool.size(); }

    // Points per second; negative is downwards.
    virtual float getBlockSpeed() const { return m_blockSpeed; }
    virtual void setBlockSpeed(float speed) { m_blockSpeed = speed; }
    virtual float getCreateBlockInterVal() const { return m_createBlockInterVal; }
    virtual void setCreateBlockInterVal(float seconds) { m_createBlockInterVal = seconds; }
    virtual int getMaxBlocksInScreen() const { return m_maxBlocksInScreen; }
    virtual void setMaxBlocksInScreen(int count) { m_maxBlocksInScreen = count; }
    virtual const tf::Vec2& getSpawnPos() const { return m_spawnPos; }
    virtual void setSpawnPos(const tf::Vec2& position) { m_spawnPos = position; }

  protected:
    BlockManager() = default;
    bool init() override;

  private:
    float m_blockSpeed = -100.f;
    float m_createBlockInterVal = 2.5f;
    int m_maxBlocksInScreen = 50;
    tf::Vec2 m_spawnPos;
    // Starts full, so that the first blocks come as soon as play starts.
    float m_spawnTimer = 2.5f;
    std::vector<tf::RefPtr<Block>> m_pool;
    tf::Layer* m_blockLayer = nullptr;
};

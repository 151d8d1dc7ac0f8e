/*
 * Spawns blocks on a timer and scrolls them by moving their common layer instead of each block.
 * createBlocks picks kinds and sides, addBlock sizes and places a block, and getOrCreateBlock
 * takes it from the pool. The pool holds a reference to its blocks, so one taken off the layer
 * lives on until it is used again. Without a block layer nothing is added or moved.
 */
#include "game/climbing/BlockManager.h"

#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/scene/Layer.h"
#include "game/climbing/Block.h"

namespace {

constexpr int kBlockOrder = 99;
// Long bars reach this share of the window's width from the line: too far to leap over.
constexpr float kBarLength = 0.6f;

}  // namespace

BlockManager* BlockManager::create() {
    return tf::createWith(new BlockManager(),
                          [](BlockManager* manager) { return manager->init(); });
}

BlockManager::~BlockManager() = default;

bool BlockManager::init() {
    if (!tf::Node::init()) return false;
    const tf::Size win = tf::Director::getInstance()->getWinSize();
    m_spawnPos = {win.width / 2.f, win.height + 40.f};
    return true;
}

void BlockManager::update(float dt) {
    m_spawnTimer += dt;
    if (m_spawnTimer > m_createBlockInterVal) {
        // Time beyond the interval is not carried over, so one long frame brings one set of
        // blocks, not several.
        m_spawnTimer = 0.f;
        createBlocks();
    }
    moveBlocks(dt * m_blockSpeed);
}

void BlockManager::moveBlocks(float dy) {
    if (m_blockLayer) m_blockLayer->setPositionY(m_blockLayer->getPositionY() + dy);
}

tf::Color3B BlockManager::getRandomColor() {
    const auto channel = [] { return static_cast<uint8_t>(tf::Random::random(100, 200)); };
    const uint8_t r = channel();
    const uint8_t g = channel();
    const uint8_t b = channel();
    return {r, g, b};
}

void BlockManager::createBlocks() {
    const tf::Color3B colour = getRandomColor();
    const float side = tf::Random::rand_0_1();
    const float kind = tf::Random::rand_0_1();
    // About 35 rolls in 100 give a long bar, and a fifth of those also get a small block. The rest
    // give a small block, with a second one about 70 times in 100. The paired calls test `side` in
    // opposite ways, so the two never share a side.
    if (kind > 0.65f) {
        addBlock(side <= 0.5f, false, colour, tf::Vec2::ZERO);
        if (tf::Random::rand_0_1() > 0.8f) addBlock(side > 0.5f, true, colour, tf::Vec2::ZERO);
        return;
    }
    if (tf::Random::rand_0_1() > 0.3f) addBlock(side > 0.5f, true, colour, tf::Vec2::ZERO);
    addBlock(side <= 0.5f, true, colour, tf::Vec2::ZERO);
}

Block* BlockManager::addBlock(bool left, bool small, const tf::Color3B& colour,
                              const tf::Vec2& position) {
    if (!m_blockLayer) return nullptr;
    const float width = tf::Director::getInstance()->getWinSize().width;
    tf::Size size;
    if (small) {
        const float w = static_cast<float>(tf::Random::random(20, 35));
        size = {w, static_cast<float>(tf::Random::random(20, 40))};
    } else {
        size = {kBarLength * width, static_cast<float>(tf::Random::random(8, 15))};
    }
    Block* block = getOrCreateBlock(size, colour);
    if (!block) return nullptr;
    const bool atSpawn = position.x == 0.f && position.y == 0.f;
    // The layer scrolls, so the spawn point is turned into its coordinates: with the layer at y
    // -300 and the spawn point at 840, the block is put at 1140 and shows at 840.
    block->setPosition(atSpawn ? m_spawnPos - m_blockLayer->getPosition() : position);
    block->setLeft(left);
    m_blockLayer->addChild(block, kBlockOrder);
    return block;
}

Block* BlockManager::getOrCreateBlock(const tf::Size& size, const tf::Color3B& colour) {
    // Blocks that have left the window are taken back only here, when another one is asked for;
    // until then they still count as active. Each is also removed from its parent, because
    // addBlock adds a reused block to the layer afresh.
    for (auto& block : m_pool) {
        if (block->getIsActive() && block->getParent() && block->isOutofScreen()) {
            block->removeFromParent();
            block->setIsActive(false);
        }
    }
    for (auto& block : m_pool) {
        if (block->getIsActive()) continue;
        block->updateSizeAndColor(size, colour);
        block->setIsActive(true);
        return block.get();
    }
    Block* block = Block::create(size, colour);
    if (block) m_pool.emplace_back(block);
    return block;
}

std::vector<Block*> BlockManager::getActiveBlocksVec() const {
    std::vector<Block*> active;
    for (const auto& block : m_pool)
        if (block->getIsActive()) active.push_back(block.get());
    return active;
}

/*
 * Walks the visible nodes of a scene, works out each one's transform on screen and compares it
 * with the one kept from the walk before.
 */
#include "SceneActivity.h"

#include "engine/scene/Node.h"
#include "engine/scene/ParticleSystem.h"

namespace {

// Compares exactly, so the smallest change counts as a move.
bool same(const tf::AffineTransform& x, const tf::AffineTransform& y) {
    return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.tx == y.tx && x.ty == y.ty;
}

}  // namespace

SceneActivity::Count SceneActivity::count(const tf::Node& scene) {
    Count count;
    m_now.clear();
    visit(scene, tf::AffineTransform::IDENTITY, count);
    // This walk becomes the one the next count compares with.
    m_last.swap(m_now);
    return count;
}

void SceneActivity::visit(const tf::Node& node, const tf::AffineTransform& parent, Count& count) {
    // Leaves out the whole subtree. A node coming back into view has no last transform and does
    // not count as moved.
    if (!node.isVisible()) return;
    const tf::AffineTransform world = parent * node.getNodeToParentTransform();
    m_now[&node] = world;
    if (auto last = m_last.find(&node); last != m_last.end() && !same(last->second, world))
        ++count.movingNodes;
    if (auto* particles = dynamic_cast<const tf::ParticleSystem*>(&node))
        count.particles += particles->getParticleCount();
    for (const tf::Node* child : node.getChildren()) visit(*child, world, count);
}

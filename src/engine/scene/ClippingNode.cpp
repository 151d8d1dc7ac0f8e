/*
 * Clips a subtree by drawing the stencil and then the children into two separate layers, which the
 * renderer combines. The stencil is no child, so the enter and exit events are passed on to it by
 * hand, also when it is swapped while the node runs.
 */
#include "engine/scene/ClippingNode.h"

#include "engine/render/Renderer.h"

namespace tf {

ClippingNode* ClippingNode::create() {
    return create(nullptr);
}

ClippingNode* ClippingNode::create(Node* stencil) {
    auto* node = new ClippingNode();
    node->init();
    node->setStencil(stencil);
    node->autorelease();
    return node;
}

ClippingNode::~ClippingNode() {
    if (m_stencil && m_stencil->isRunning()) m_stencil->onExit();
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == m_stencil.get()) return;
    // The old stencil must be stopped before the assignment below, which may let go of the last
    // reference to it.
    if (m_stencil && m_stencil->isRunning()) {
        m_stencil->onExitTransitionDidStart();
        m_stencil->onExit();
    }
    m_stencil = stencil;
    // A stencil set on a running node has missed both enter events, so it gets them at once.
    if (m_stencil && isRunning()) {
        m_stencil->onEnter();
        m_stencil->onEnterTransitionDidFinish();
    }
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (m_stencil) m_stencil->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (m_stencil) m_stencil->onEnterTransitionDidFinish();
}

// On the way out the stencil goes first and the node second, the reverse of entering.
void ClippingNode::onExitTransitionDidStart() {
    if (m_stencil) m_stencil->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (m_stencil) m_stencil->onExit();
    Node::onExit();
}

void ClippingNode::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!isVisible()) return;
    // Without a stencil there is nothing to clip against; the children draw as they are.
    if (!m_stencil) {
        Node::visit(renderer, parentTransform);
        return;
    }
    // The stencil is visited directly and needs this node's own transform included; Node::visit
    // below takes the parent's transform, just as this method does.
    const AffineTransform world = parentTransform * getNodeToParentTransform();
    // A threshold of 1 or more asks for the stencil's shape: coverage ignores its pixels.
    const LayerMode maskMode = m_alphaThreshold >= 1.f ? LayerMode::Coverage : LayerMode::Pixels;
    if (!renderer.beginLayer(maskMode)) {
        Node::visit(renderer, parentTransform);  // the renderer logged why
        return;
    }
    m_stencil->visit(renderer, world);
    RefPtr<Texture2D> mask = renderer.endLayer();
    // The mask layer is closed before this one opens, so the two never nest. If this one cannot
    // open, the children are drawn unclipped rather than lost.
    if (!renderer.beginLayer(LayerMode::Pixels)) {
        Node::visit(renderer, parentTransform);
        return;
    }
    Node::visit(renderer, parentTransform);
    RefPtr<Texture2D> content = renderer.endLayer();
    if (content && mask) renderer.drawLayerMasked(content, mask, m_alphaThreshold, m_inverted);
}

}  // namespace tf

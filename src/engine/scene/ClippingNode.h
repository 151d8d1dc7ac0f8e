#pragma once

#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"

namespace tf {

// Draws its children only where its stencil node draws (or, inverted, only where it does
// not). The stencil is not a child: it is drawn in the clipping node's space, into a mask that
// is never shown. With the alpha threshold at 1 (the default) the stencil's shape counts,
// whatever its pixels; below 1 only the stencil pixels whose alpha is above the threshold do.
class ClippingNode : public Node {
  public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    ~ClippingNode() override;

    // The stencil is retained; it runs (actions, timers) while the clipping node does.
    void setStencil(Node* stencil);
    Node* getStencil() const { return m_stencil.get(); }
    void setInverted(bool inverted) { m_inverted = inverted; }
    bool isInverted() const { return m_inverted; }
    // 0..1; see the class comment.
    void setAlphaThreshold(float threshold) { m_alphaThreshold = threshold; }
    float getAlphaThreshold() const { return m_alphaThreshold; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

  protected:
    ClippingNode() = default;

  private:
    RefPtr<Node> m_stencil;
    bool m_inverted = false;
    float m_alphaThreshold = 1.f;
};

}  // namespace tf

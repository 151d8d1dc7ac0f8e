/*
 * Checks the default size and placement of scenes and layers against the visible area, then that
 * scaling or turning a layer pivots on its centre although its position names its corner.
 */
#include <gtest/gtest.h>

#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "support/DirectorFixture.h"

using namespace tf;

namespace {

class LayerTest : public tftest::DirectorFixture {};

TEST_F(LayerTest, ScenesAndLayersFillTheVisibleAreaFromTheirCorner) {
    // The width stays at 480 units, a scale of 384 / 480 = 0.8, so the height becomes 680.4 / 0.8
    // = 850.5.
    director()->setFrameSize({384.f, 680.4f});
    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    LayerColor* colour = LayerColor::create(Color4B(10, 20, 30, 40));
    for (Node* n :
         {static_cast<Node*>(scene), static_cast<Node*>(layer), static_cast<Node*>(colour)}) {
        EXPECT_EQ(n->getContentSize(), Size(480.f, 850.5f)) << n->getTypeName();
        EXPECT_EQ(n->getBoundingBox(), Rect(0.f, 0.f, 480.f, 850.5f)) << n->getTypeName();
    }
    EXPECT_EQ(colour->getColor(), Color3B(10, 20, 30));
    EXPECT_EQ(colour->getOpacity(), 40);
    EXPECT_EQ(LayerColor::create(Color4B::BLACK, 100.f, 50.f)->getContentSize(), Size(100.f, 50.f));
}

TEST_F(LayerTest, AScaledOrTurnedLayerKeepsItsCentre) {
    Layer* layer = Layer::create();  // 480 x 800
    layer->setPosition(10.f, 20.f);
    layer->setScale(0.5f);
    // The centre stays at (10 + 240, 20 + 400) = (250, 420); half of 240 x 400 back from it gives
    // (130, 220).
    EXPECT_EQ(layer->getBoundingBox(), Rect(130.f, 220.f, 240.f, 400.f));
    layer->setScale(1.f);
    layer->setRotation(180.f);
    const Vec2 centre = layer->getNodeToParentTransform().apply(Vec2{240.f, 400.f});
    EXPECT_NEAR(centre.x, 250.f, 1e-3f);
    EXPECT_NEAR(centre.y, 420.f, 1e-3f);
}

}  // namespace

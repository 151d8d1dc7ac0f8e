#include <gtest/gtest.h>

#include "engine/core/RefPtr.h"
#include "game/catalogue/CModeTable.h"
#include "game/data/GameData.h"
#include "game/dots/Dian.h"
#include "game/modes/ModeTestFixture.h"
#include "game/shell/CSingleton.h"

namespace {

class CMiniGameTest : public ModeTest {};

TEST_F(CMiniGameTest, AGameShownAgainAfterItsResultMakesWayForAFreshOneOfTheSameSubMode) {
    tf::RefPtr<Dian> first(
        static_cast<Dian*>(CSingleton<CModeTable>::getInstance()->createScene(Dian::kMode, 1)));
    ASSERT_TRUE(first);
    show(first.get());
    EXPECT_EQ(GameData::getInstance()->getPlayTimes("playMode_29"), 1);
    // A shot onto a pin right at the landing point.
    first->getPins()[0]->stopAllActions();
    first->getPins()[0]->setRotation(0.f);
    tap(240.f, 200.f);
    ASSERT_TRUE(waitForResult());
    ASSERT_TRUE(first->getResultRequested());

    director()->pushScene(first.get());
    frames(3);
    auto* fresh = dynamic_cast<Dian*>(director()->getRunningScene());
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, first.get());
    EXPECT_EQ(fresh->m_modeKey, "gaoji");
    EXPECT_EQ(fresh->getScore(), 0);
    EXPECT_FALSE(fresh->getIsOver());
    EXPECT_EQ(GameData::getInstance()->getPlayTimes("playMode_29"), 2)
        << "the fresh game counts its play, the old one none";
}

}  // namespace

/*
 * Checks how a scroll view turns finger movement into a content offset: dragging, gliding after a
 * release, bouncing at the limits, clipping and telling its delegate. Most tests place a small
 * view over longer content, set a starting offset, feed in touches and then run frames, because
 * glides and bounces advance frame by frame. The same checks run along both axes through helpers
 * that pick the coordinate in use.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/DrawNode.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/ScrollViewDelegate.h"
#include "engine/ui/UiFixture.h"

namespace tf {
namespace {

// The view covers 12 to 52 on both axes. With content of 200 over a view of 40, the offset along
// the axis may rest between 40 - 200 = -160 and 0.
class ScrollViewTest : public test::UiFixture {
  protected:
    // A 40 x 40 view at (12, 12) over content 5 times as long along `direction`.
    ScrollView* makeView(ScrollView::Direction direction) {
        ScrollView* view = ScrollView::create(Size(40, 40));
        view->setPosition(12, 12);
        view->setDirection(direction);
        view->setContentSize(direction == ScrollView::Direction::HORIZONTAL ? Size(200, 40)
                                                                            : Size(40, 200));
        scene()->addChild(view);
        return view;
    }
    // The offset along the view's axis.
    static float along(ScrollView* view, const Vec2& v) {
        return view->getDirection() == ScrollView::Direction::HORIZONTAL ? v.x : v.y;
    }
    // The inverse of along(): builds a vector that moves only on the view's own axis, so that one
    // test body serves both directions.
    static Vec2 axis(ScrollView* view, float amount) {
        return view->getDirection() == ScrollView::Direction::HORIZONTAL ? Vec2(amount, 0)
                                                                         : Vec2(0, amount);
    }
};

TEST_F(ScrollViewTest, DragMovesTheContentAlongItsAxisOnlyOncePastTheTapThreshold) {
    ScrollView* view = makeView(ScrollView::Direction::VERTICAL);
    view->setContentOffset(Vec2(0, -80));
    touches()->handleTouchBegan(0, Vec2(30, 30));
    EXPECT_TRUE(view->isDragging());
    // From (30, 30) this is a move of (3, 4), whose length is 5; the content must stay where it is
    // until the threshold is passed.
    touches()->handleTouchMoved(0, Vec2(33, 34));  // a wobble: 5 points
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -80));
    EXPECT_FALSE(view->isTouchMoved());
    touches()->handleTouchMoved(0, Vec2(45, 50));  // past it: the content catches up, x ignored
    EXPECT_TRUE(view->isTouchMoved());
    // The whole travel since the touch began counts, wobble included: y went from 30 to 50, so -80
    // becomes -60.
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -60));
    touches()->handleTouchMoved(0, Vec2(45, 40));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -70));
    touches()->handleTouchEnded(0, Vec2(45, 40));
    EXPECT_FALSE(view->isDragging());

    // A finger outside the view leaves it alone.
    touches()->handleTouchBegan(1, Vec2(5, 5));
    EXPECT_FALSE(view->isDragging());
    touches()->handleTouchEnded(1, Vec2(5, 5));
}

TEST_F(ScrollViewTest, ContentDraggedPastItsLimitsBouncesBackInBothDirections) {
    for (auto direction : {ScrollView::Direction::VERTICAL, ScrollView::Direction::HORIZONTAL}) {
        for (float sign : {1.f, -1.f}) {
            ScrollView* view = makeView(direction);
            // Start at the far end that the drag pushes beyond.
            view->setContentOffset(sign > 0 ? Vec2::ZERO : view->getMinContainerOffset());
            // The resting limit that the content must return to: 0 for a positive drag, -160 for a
            // negative one.
            const float limit = along(view, view->getContentOffset());
            touches()->handleTouchBegan(0, Vec2(30, 30));
            for (int i = 1; i <= 3; ++i)
                touches()->handleTouchMoved(0, Vec2(30, 30) + axis(view, sign * 10 * i));
            // The content follows the finger one to one even beyond the limit: three moves of 10
            // give 30, so it stands at 30 or at -190. The finger also leaves the view on the way,
            // which doesn't end the drag.
            EXPECT_FLOAT_EQ(along(view, view->getContentOffset()), limit + sign * 30);
            frames(10);  // the finger rests, so the release is no fling
            touches()->handleTouchEnded(0, Vec2(30, 30) + axis(view, sign * 30));
            frames(30);
            EXPECT_FLOAT_EQ(along(view, view->getContentOffset()), limit)
                << "direction " << int(direction) << " sign " << sign;
            // The next round puts its view in the same place, where a leftover one would receive
            // the touches too.
            view->removeFromParent();
        }
    }
}

TEST_F(ScrollViewTest, AFlingGlidesOnSlowingDownAndEndsInsideTheLimits) {
    for (auto direction : {ScrollView::Direction::VERTICAL, ScrollView::Direction::HORIZONTAL}) {
        for (float sign : {1.f, -1.f}) {
            ScrollView* view = makeView(direction);
            // Halfway between the limits, which leaves 80 points of room whichever way the fling
            // goes.
            view->setContentOffset(axis(view, -80));
            swipe(Vec2(30, 30), axis(view, sign * 4), 4);  // past the threshold, then 4 a frame
            const float released = along(view, view->getContentOffset());
            std::vector<float> steps;
            float last = released;
            for (int i = 0; i < 20; ++i) {
                frames(1);
                const float now = along(view, view->getContentOffset());
                // Multiplying by the sign makes progress in the direction of the fling positive,
                // so the checks below hold for both signs.
                steps.push_back((now - last) * sign);
                last = now;
            }
            SCOPED_TRACE(testing::Message() << "direction " << int(direction) << " sign " << sign);
            EXPECT_GT(steps.front(), 3.f);  // it keeps the finger's speed ...
            // No step may be longer than the one before; the 1e-3 only absorbs float rounding.
            for (size_t i = 1; i < steps.size(); ++i) EXPECT_LE(steps[i], steps[i - 1] + 1e-3f);
            EXPECT_LT(steps.back(), steps.front());  // ... and slows down
            frames(300);
            const float rest = along(view, view->getContentOffset());
            EXPECT_GT((rest - released) * sign, 20.f);
            // These are the two ends of the allowed range, so a glide may not leave the content
            // resting beyond either.
            EXPECT_GE(rest, -160.f);
            EXPECT_LE(rest, 0.f);
            EXPECT_FALSE(view->isDragging());
            view->removeFromParent();
        }
    }
}

TEST_F(ScrollViewTest, AGlideIntoAnEdgeBouncesBackToIt) {
    ScrollView* view = makeView(ScrollView::Direction::VERTICAL);
    view->setContentOffset(Vec2(0, -20));
    swipe(Vec2(30, 20), Vec2(0, 15), 2);  // hard towards the top limit
    bool passed = false;
    for (int i = 0; i < 120; ++i) {
        frames(1);
        // Remembers an overshoot in any frame, since by the end the content is back at 0 and would
        // show no trace of it.
        passed = passed || view->getContentOffset().y > 0.f;
    }
    EXPECT_TRUE(passed) << "the glide carries the content past its limit";
    EXPECT_FLOAT_EQ(view->getContentOffset().y, 0.f);
}

TEST_F(ScrollViewTest, WithoutBounceTheContentStopsAtItsLimits) {
    ScrollView* view = makeView(ScrollView::Direction::BOTH);
    // The content is as wide as the view, so 40 - 40 = 0 is the only horizontal offset allowed,
    // even though the direction is BOTH.
    view->setContentSize(Size(40, 200));  // only taller than the view
    view->setBounceable(false);
    view->setContentOffset(Vec2(0, -10));
    // Moves 30 points from -10, which would reach 20 if the drag were not stopped at 0.
    swipe(Vec2(30, 30), Vec2(0, 10), 3);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    frames(60);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    // A slightly slanted fling still glides along the axis that has room.
    view->setContentOffset(Vec2(0, -100));
    swipe(Vec2(30, 30), Vec2(1, 6), 4);
    const float released = view->getContentOffset().y;
    frames(10);
    EXPECT_GT(view->getContentOffset().y, released + 10.f);
    // The sideways part of the fling, 1 point per step, has no room and must neither move the
    // content nor stop the vertical glide.
    EXPECT_EQ(view->getContentOffset().x, 0.f);
}

TEST_F(ScrollViewTest, ContentIsClippedToTheViewAndTheDelegateHearsEveryMove) {
    struct Counter : ScrollViewDelegate {
        int scrolls = 0;
        void scrollViewDidScroll(ScrollView*) override { ++scrolls; }
    } counter;
    ScrollView* view = makeView(ScrollView::Direction::VERTICAL);
    view->setDelegate(&counter);
    DrawNode* fill = DrawNode::create();
    // Reaches past the view on every side, so the black pixels outside it can come only from
    // clipping.
    fill->drawSolidRect(Vec2(-100, -100), Vec2(200, 300), Color4F(1, 1, 1, 1));
    view->getContainer()->addChild(fill);
    frames(1);
    EXPECT_EQ(pixelAt(20, 20), Color4B::WHITE);
    // Pixel 51 is the last one inside the view and 52 the first outside; on the near side, 12 is
    // inside and 11 outside.
    EXPECT_EQ(pixelAt(51, 51), Color4B::WHITE);
    for (auto [x, y] : {std::pair{11, 30}, {52, 30}, {30, 11}, {30, 52}})
        EXPECT_EQ(pixelAt(x, y), Color4B::BLACK) << x << ", " << y;

    view->setClippingToBounds(false);
    frames(1);
    EXPECT_EQ(pixelAt(5, 5), Color4B::WHITE);

    swipe(Vec2(30, 30), Vec2(0, -10), 2);
    EXPECT_GE(counter.scrolls, 2);
    // The scene still holds the view when the local counter goes out of scope, so the view must
    // let go of it first.
    view->setDelegate(nullptr);
}

}  // namespace
}  // namespace tf

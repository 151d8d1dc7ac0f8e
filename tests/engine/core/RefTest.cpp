#include <gtest/gtest.h>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "support/DirectorFixture.h"

using namespace tf;

namespace {

// Counts its destructions so a test sees exactly when the pool or a holder frees it.
class Counted : public Ref {
  public:
    explicit Counted(int& deaths) : m_deaths(deaths) {}
    ~Counted() override { ++m_deaths; }

    static Counted* create(int& deaths) {
        auto* c = new Counted(deaths);
        c->autorelease();
        return c;
    }

  private:
    int& m_deaths;
};

class RefTest : public tftest::DirectorFixture {};

TEST_F(RefTest, PoolFreesWhatNobodyRetainedAtTheEndOfTheFrame) {
    int deaths = 0;
    Counted* loose = Counted::create(deaths);
    RefPtr<Counted> held = Counted::create(deaths);
    EXPECT_TRUE(AutoreleasePool::getInstance().contains(loose));
    EXPECT_EQ(held->getReferenceCount(), 2u);

    frames(1);
    EXPECT_EQ(deaths, 1);  // only the loose one
    EXPECT_EQ(held->getReferenceCount(), 1u);
    EXPECT_EQ(AutoreleasePool::getInstance().size(), 0u);

    frames(1);  // a second drain releases nothing again
    EXPECT_EQ(deaths, 1);
    held.reset();
    EXPECT_EQ(deaths, 2);
}

TEST_F(RefTest, EachAutoreleaseIsOneReleaseAndLateOnesWaitForTheNextDrain) {
    int deaths = 0;
    auto* twice = new Counted(deaths);
    twice->retain();
    twice->autorelease();
    twice->autorelease();
    AutoreleasePool::getInstance().drain();
    EXPECT_EQ(deaths, 1);

    // An object autoreleased by a destructor running inside the drain survives that drain.
    struct Spawner : Ref {
        int& deaths;
        explicit Spawner(int& d) : deaths(d) {}
        ~Spawner() override { Counted::create(deaths); }
    };
    (new Spawner(deaths))->autorelease();
    AutoreleasePool::getInstance().drain();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(AutoreleasePool::getInstance().size(), 1u);
    AutoreleasePool::getInstance().drain();
    EXPECT_EQ(deaths, 2);
}

TEST_F(RefTest, RefPtrHoldsExactlyOneRetainThroughCopiesMovesAndSelfAssignment) {
    int deaths = 0;
    auto* object = new Counted(deaths);  // count 1, owned by this test
    {
        RefPtr<Counted> a = object;
        RefPtr<Counted> b = a;
        EXPECT_EQ(object->getReferenceCount(), 3u);
        RefPtr<Counted> c = std::move(b);
        EXPECT_FALSE(b);  // NOLINT(bugprone-use-after-move): a moved-from holder is empty
        EXPECT_EQ(object->getReferenceCount(), 3u);
        a = object;  // the object already held
        RefPtr<Counted>& alias = c;
        a = alias;
        c = std::move(alias);
        EXPECT_EQ(object->getReferenceCount(), 3u);
        c = nullptr;
        EXPECT_EQ(object->getReferenceCount(), 2u);
    }
    EXPECT_EQ(object->getReferenceCount(), 1u);
    EXPECT_EQ(deaths, 0);

    // Replacing the last holder of one object by another frees the first.
    RefPtr<Counted> holder = object;
    object->release();
    holder = new Counted(deaths);
    EXPECT_EQ(deaths, 1);
    holder->release();  // the `new` above
    holder.reset();
    EXPECT_EQ(deaths, 2);
}

}  // namespace

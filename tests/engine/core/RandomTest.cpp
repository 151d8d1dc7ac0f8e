/*
 * Checks the random generator against the C library's lrand48 and its helpers against their
 * ranges. Both rest on one shared state, which a test seeds before it draws.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "engine/core/Random.h"

using tf::Random;

namespace {

TEST(RandomTest, DrawsMatchTheCLibraryForTheSameSeed) {
    // Seeds above 32 bits keep only their low 32 bits, as srand48 does.
    const uint64_t seeds[] = {0, 1, 42, 1767225600, 0xFFFFFFFFull, (1ull << 33) + 7};
    for (uint64_t seed : seeds) {
        SCOPED_TRACE(seed);
        Random::seed(seed);
        ::srand48(static_cast<long>(seed));
        // Stops at the first difference, since later draws would differ too.
        for (int i = 0; i < 1000; ++i) ASSERT_EQ(Random::lrand48(), ::lrand48()) << "draw " << i;
    }
    // Known values of the generator, independent of any library.
    Random::seed(0);
    EXPECT_EQ(Random::lrand48(), 366850414);
    EXPECT_EQ(Random::lrand48(), 1610402240);
}

TEST(RandomTest, UniformHelpersStayInRangeAndReplayFromTheSeed) {
    Random::seed(7);
    std::set<int> seen;
    std::vector<float> reals;
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::random(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LE(v, 3);
        seen.insert(v);
        const float r = Random::rand_0_1();
        ASSERT_GE(r, 0.f);
        ASSERT_LT(r, 1.f);
        reals.push_back(r);
    }
    // -2 to 3 are six values.
    EXPECT_EQ(seen.size(), 6u);  // both ends are reached
    EXPECT_EQ(Random::random(5, 5), 5);
    // With the bounds reversed, the first one is returned.
    EXPECT_EQ(Random::random(5, 1), 5);

    Random::seed(7);
    for (int i = 0; i < 2000; ++i) {
        // The result is ignored, but the draw moves the generator on; without it the reals would
        // no longer line up.
        Random::random(-2, 3);
        ASSERT_EQ(Random::rand_0_1(), reals[static_cast<size_t>(i)]);
    }
}

}  // namespace

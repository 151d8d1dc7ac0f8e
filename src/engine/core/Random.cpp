#include "engine/core/Random.h"

#include <random>

namespace tf {

namespace {

constexpr uint64_t kMultiplier = 0x5DEECE66DULL;
constexpr uint64_t kIncrement = 0xB;
constexpr uint64_t kMask48 = (1ULL << 48) - 1;

// The state srand48(0) would leave, so unseeded runs are still reproducible.
uint64_t g_lcgState = 0x330E;
std::mt19937_64 g_uniform;

}  // namespace

void Random::seed(uint64_t seed) {
    // srand48 keeps the low 32 bits of its argument above the fixed 0x330E.
    g_lcgState = ((seed & 0xFFFFFFFFULL) << 16) | 0x330EULL;
    g_uniform.seed(seed);
}

long Random::lrand48() {
    g_lcgState = (kMultiplier * g_lcgState + kIncrement) & kMask48;
    return static_cast<long>(g_lcgState >> 17);
}

int Random::random(int lo, int hi) {
    if (hi <= lo) return lo;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
    // Multiply-shift maps a 32-bit draw onto the span the same way on every platform.
    const uint64_t draw = g_uniform() >> 32;
    return static_cast<int>(lo + static_cast<int64_t>((draw * span) >> 32));
}

float Random::rand_0_1() {
    // 24 bits: every value is exactly representable and below 1.
    return static_cast<float>(g_uniform() >> 40) / static_cast<float>(1 << 24);
}

}  // namespace tf

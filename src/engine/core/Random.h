#pragma once

#include <cstdint>

namespace tf {

// The two random sources of the game, seeded together so that a seed replays a whole game:
// the 48-bit linear congruential generator with the semantics of srand48/lrand48 (the game's
// draws), and the engine's uniform helpers. Main thread only.
class Random {
  public:
    // Seeds both sources: the LCG as srand48(seed) does, the uniform helpers from the same seed.
    static void seed(uint64_t seed);

    // Next non-negative 31-bit draw of the LCG, as lrand48() gives it.
    static long lrand48();

    // Uniform integer in [lo, hi], both ends included; lo when hi < lo.
    static int random(int lo, int hi);
    // Uniform real in [0, 1).
    static float rand_0_1();
};

}  // namespace tf

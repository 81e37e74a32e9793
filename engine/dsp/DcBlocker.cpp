#include "engine/dsp/DcBlocker.h"

#include "engine/dsp/FastMath.h"

namespace dsp {

// The generator's step applied n times is itself a step of the same form,
// s -> s x a^n + c (a^(n-1) + ... + 1) modulo 2^32; it is found once for each
// new n (pieces keep their length while the tempo and rate stay).
uint32_t DcBlocker::jump(int32_t n, uint32_t seed) {
    if (n != jumpSteps) {
        uint32_t mul = 1u, add = 0u;
        for (int32_t i = 0; i < n; ++i) {
            mul *= 196314165u;
            add = lcgNext(add);
        }
        jumpSteps = n;
        jumpMul = mul;
        jumpAdd = add;
    }
    return seed * jumpMul + jumpAdd;
}

DcFeed DcBlocker::feedFor(int32_t n, uint32_t seed) {
    return {dcCoef, {dcState[0], dcState[1]}, {seed, n > 0 ? jump(n, seed) : seed}};
}

void DcBlocker::takeFeed(const DcFeed& feed, uint32_t& seed) {
    dcState[0] = feed.state[0];
    dcState[1] = feed.state[1];
    seed = feed.seed[1];
}

// The left channel draws the generator's next n values and the right channel
// the n after them, as when the channels run one after the other; the right
// channel's first draw is found by stepping the generator n times ahead at
// once (integer steps, modulo 2^32, so the same values), and then both
// channels run in one loop, so that their two chains of dependent operations
// overlap.
void DcBlocker::process(float* left, float* right, int32_t n, uint32_t& seed) {
    DcFeed feed = feedFor(n, seed);
    for (int32_t i = 0; i < n; ++i) {
        left[i] = feed.next<0>(left[i]);
        right[i] = feed.next<1>(right[i]);
    }
    takeFeed(feed, seed);
}

}  // namespace dsp

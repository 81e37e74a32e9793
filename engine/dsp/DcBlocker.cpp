#include "engine/dsp/DcBlocker.h"

#include "engine/dsp/FastMath.h"

namespace dsp {

namespace {

// Samples per run of the two loops of process: their stretch of states and
// draws stays in registers' reach on the stack.
constexpr int32_t kRun = 64;

}  // namespace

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
// channel's first draw is found by stepping a copy of the generator n times
// ahead at once (integer steps, modulo 2^32, so the same values). The two
// one-pole chains then run in one loop, so that they overlap, and keep their
// states and draws; a second loop, free of any chain, adds them to the
// samples with the dither.
void DcBlocker::process(float* left, float* right, int32_t n, uint32_t& seed) {
    if (n <= 0) return;
    const float k = dcCoef;
    uint32_t sl = seed;
    uint32_t sr = jump(n, seed);
    float stateL = dcState[0];
    float stateR = dcState[1];
    float heldL[kRun], heldR[kRun], drawL[kRun], drawR[kRun];
    for (int32_t from = 0; from < n; from += kRun) {
        const int32_t count = n - from < kRun ? n - from : kRun;
        float* const l = left + from;
        float* const r = right + from;
        for (int32_t i = 0; i < count; ++i) {
            stateL = DcFeed::follow(stateL, l[i], k);
            stateR = DcFeed::follow(stateR, r[i], k);
            heldL[i] = stateL;
            heldR[i] = stateR;
            sl = lcgNext(sl);
            sr = lcgNext(sr);
            drawL[i] = static_cast<float>(sl);
            drawR[i] = static_cast<float>(sr);
        }
        for (int32_t i = 0; i < count; ++i) {
            l[i] = DcFeed::blocked(l[i], heldL[i], drawL[i]);
            r[i] = DcFeed::blocked(r[i], heldR[i], drawR[i]);
        }
    }
    dcState[0] = stateL;
    dcState[1] = stateR;
    seed = sr;
}

}  // namespace dsp

#pragma once
// The torture host's own random numbers: splitmix64, so that a sequence is
// fixed by its 64-bit seed on every machine and every build.

#include <cstdint>

namespace torture {

class Rng {
public:
    explicit Rng(uint64_t seed) : state(seed) {}

    uint64_t next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 .. n - 1 (n > 0).
    uint32_t below(uint32_t n) { return static_cast<uint32_t>(next() % n); }
    // lo .. hi inclusive.
    int32_t between(int32_t lo, int32_t hi) {
        return lo + static_cast<int32_t>(next() % static_cast<uint64_t>(static_cast<int64_t>(hi) - lo + 1));
    }
    // [0, 1)
    double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    float unitf() { return static_cast<float>(next() >> 40) * (1.0f / 16777216.0f); }
    bool chance(double p) { return unit() < p; }
    template <typename T, size_t N>
    const T& pick(const T (&items)[N]) {
        return items[below(N)];
    }

private:
    uint64_t state;
};

// A seed derived from another and a number, for episodes and threads.
inline uint64_t derive(uint64_t seed, uint64_t n) {
    Rng r(seed ^ (n * 0xD1B54A32D192ED03ull));
    r.next();
    return r.next();
}

}  // namespace torture

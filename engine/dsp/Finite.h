#pragma once
// Finiteness tests of the sound path's recovery (engine/Recovery.cpp). A
// float is finite exactly when its exponent bits are not all ones; the array
// test compares every element's exponent field without a branch, so the
// compiler vectorises it. Both only read.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace dsp {

inline bool isFinite(float x) {
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return (bits & 0x7F800000u) != 0x7F800000u;
}

inline bool isFinite(double x) { return std::isfinite(x); }

// Gathers the finiteness of many values and arrays without a branch, so that
// a check of a few hundred values in tens of places costs one test at the end.
class FiniteScan {
public:
    void operator()(float x) { nonFinite_ |= nonFinite(x); }
    void operator()(const float* x, size_t n) {
        uint32_t found = 0;
        for (size_t i = 0; i < n; ++i) found |= nonFinite(x[i]);
        nonFinite_ |= found;
    }
    template <size_t N>
    void operator()(const float (&x)[N]) {
        (*this)(x, N);
    }
    bool finite() const { return nonFinite_ == 0; }

private:
    static uint32_t nonFinite(float x) { return static_cast<uint32_t>(!isFinite(x)); }
    uint32_t nonFinite_ = 0;
};

inline bool allFinite(const float* x, size_t n) {
    FiniteScan scan;
    scan(x, n);
    return scan.finite();
}

template <size_t N>
bool allFinite(const float (&x)[N]) {
    return allFinite(x, N);
}

}  // namespace dsp

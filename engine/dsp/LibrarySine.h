#pragma once
// std::sin(float) for many arguments at once, bit for bit what the C library
// returns for each of them.
//
// Where the processor has AVX2 and FMA, glibc's sinf is its FMA build: a
// double-precision reduction by a multiple of pi/2 and two short polynomials,
// every step rounded to double. librarySines runs those same steps, in the same
// order and with the same fused operations, four arguments at a time, for the
// arguments in [2^-12, 120); every other argument (and every argument on
// another processor, or where a check at load time finds the library giving
// other values) goes to std::sin itself.

#include <cstdint>

namespace dsp {

// out[i] = std::sin(x[i]) for i in [0, n); out may be x.
void librarySines(const float* x, float* out, int32_t n);

// Whether librarySines computes the sines itself (for the test that compares
// it with the library over every argument it computes).
bool librarySinesOwnPath();

// The arguments librarySines computes itself: 2^-12 <= x < 120.
inline constexpr float kLibrarySineLow = 0x1p-12f;
inline constexpr float kLibrarySineHigh = 120.0f;

}  // namespace dsp

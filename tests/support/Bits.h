#pragma once
// The bits of a float or a double, and a float made from its bits, for tests
// that compare values to the bit or plant particular NaNs.

#include <bit>
#include <cstdint>

namespace testsupport {

inline uint32_t bitsOf(float f) { return std::bit_cast<uint32_t>(f); }
inline uint64_t bitsOf(double d) { return std::bit_cast<uint64_t>(d); }
inline float fromBits(uint32_t u) { return std::bit_cast<float>(u); }

}  // namespace testsupport

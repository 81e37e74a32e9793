#pragma once
// Shared fixtures of the filter tests: heap-held state blocks (an exact block
// for the address sanitizer, and one framed by guard blocks whose untouched
// sentinels show that nothing was written outside it), the kernel list, and
// the analytic response of a biquad section.

#include <complex>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/dsp/filters/Filter.h"

namespace filtertest {

inline constexpr int32_t kSize = dsp::kFilterStateSize;

// A zeroed FilterState of exactly 65536 floats on the heap.
class Block {
public:
    Block() : data(new float[kSize]()) {}
    float* get() { return data.get(); }
    const float* get() const { return data.get(); }
    float& operator[](int32_t i) { return data[i]; }
    float operator[](int32_t i) const { return data[i]; }
    void fill(float v) {
        for (int32_t i = 0; i < kSize; ++i) data[i] = v;
    }

private:
    std::unique_ptr<float[]> data;
};

// A FilterState with one guard block before and one after it.
class GuardedBlock {
public:
    static constexpr uint32_t kSentinel = 0x7FA5A5A5u;  // a NaN no kernel produces
    GuardedBlock() : memory(3 * static_cast<size_t>(kSize)) {
        for (float& f : memory) std::memcpy(&f, &kSentinel, sizeof f);
        for (int32_t i = 0; i < kSize; ++i) get()[i] = 0.0f;
    }
    float* get() { return memory.data() + kSize; }
    bool guardsIntact() const {
        for (int32_t i = 0; i < kSize; ++i) {
            if (!isSentinel(memory[i]) || !isSentinel(memory[2 * static_cast<size_t>(kSize) + i])) return false;
        }
        return true;
    }

private:
    static bool isSentinel(float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        return bits == kSentinel;
    }
    std::vector<float> memory;
};

struct NamedKernel {
    const char* name;
    dsp::FilterKernel kernel;
};

inline const std::vector<NamedKernel>& allKernels() {
    static const std::vector<NamedKernel> kernels = {
        {"calcNone", dsp::calcNone},
        {"calcFilterBiQuadSerial", dsp::calcFilterBiQuadSerial},
        {"calcFilterBiQuadParallel", dsp::calcFilterBiQuadParallel},
        {"calcFilterBiQuadPhaser", dsp::calcFilterBiQuadPhaser},
        {"calcFilterSVF", dsp::calcFilterSVF},
        {"calcFilterSVFanalog", dsp::calcFilterSVFanalog},
        {"calcFilterMoog4Pole", dsp::calcFilterMoog4Pole},
        {"calcFilterAnalog2", dsp::calcFilterAnalog2},
        {"calcFilterResampling", dsp::calcFilterResampling},
        {"calcAM", dsp::calcAM},
        {"calcFilterDelay", dsp::calcFilterDelay},
        {"calcFilterComb2Stage", dsp::calcFilterComb2Stage},
        {"calcFilterResonator", dsp::calcFilterResonator},
        {"calcFilterComb3Stage", dsp::calcFilterComb3Stage},
        {"calcFilterComb5Stage", dsp::calcFilterComb5Stage},
        {"calcFilterDiffuseDelay", dsp::calcFilterDiffuseDelay},
        {"calcFM", dsp::calcFM},
    };
    return kernels;
}

// H(e^jw) of a section with coefficients c0..c4 (feedback stored negated) at a
// frequency in cycles per sample.
inline std::complex<double> sectionResponse(const float* c, double cycles) {
    const double w = 2.0 * 3.14159265358979323846 * cycles;
    const std::complex<double> z1 = std::polar(1.0, -w);
    const std::complex<double> z2 = z1 * z1;
    const std::complex<double> num = double(c[0]) + double(c[1]) * z1 + double(c[2]) * z2;
    const std::complex<double> den = 1.0 - double(c[3]) * z1 - double(c[4]) * z2;
    return num / den;
}

}  // namespace filtertest

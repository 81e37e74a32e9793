#include "engine/dsp/LibrarySine.h"

#include <cmath>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define CORDANE_LIBRARY_SINE_FMA 1
#endif

namespace dsp {

namespace {

#if CORDANE_LIBRARY_SINE_FMA

// The library's constants: 2/pi scaled by 2^24 (the quadrant is the top
// byte of the truncated product, rounded by adding 2^23), pi/2, and the
// coefficients of the cosine (c0..c4) and sine (s1..s3) polynomials.
constexpr double kHalfPiInverse = 0x1.45f306dc9c883p+23;
constexpr double kHalfPi = 0x1.921fb54442d18p+0;
constexpr double kC0 = 0x1.0000000000000p+0;
constexpr double kC1 = -0x1.ffffffd0c621cp-2;
constexpr double kC2 = 0x1.55553e1068f19p-5;
constexpr double kC3 = -0x1.6c087e89a359dp-10;
constexpr double kC4 = 0x1.99343027bf8c3p-16;
constexpr double kS1 = -0x1.555545995a603p-3;
constexpr double kS2 = 0x1.1107605230bc4p-7;
constexpr double kS3 = -0x1.994eb3774cf24p-13;

// Four sines. The quadrant n = ((int32) (x * 2^24 * 2/pi) + 2^23) >> 24 and
// the reduced argument r = x - n pi/2 in one fused step; then, for even n,
// sin r = (r + r^3 s1) + r^7 (s2 + r^2 s3), for odd n,
// cos r = (c0 + r^2 c1 + r^4 c2) + r^6 (c3 + r^2 c4), each sum of a product a
// fused step, negated in the quadrants 2 and 3. (The library negates the
// argument of the sine, or every coefficient of the cosine, there: the same
// values, since each rounding is symmetric.) Below 0.75 n is 0 and r is x.
__attribute__((target("avx2,fma"))) __m128 fourSines(__m128 xf) {
    const __m256d x = _mm256_cvtps_pd(xf);
    const __m256d product = _mm256_mul_pd(x, _mm256_set1_pd(kHalfPiInverse));
    const __m128i n = _mm_srai_epi32(_mm_add_epi32(_mm256_cvttpd_epi32(product), _mm_set1_epi32(0x800000)), 24);
    const __m256d r = _mm256_fnmadd_pd(_mm256_cvtepi32_pd(n), _mm256_set1_pd(kHalfPi), x);
    const __m256d r2 = _mm256_mul_pd(r, r);

    const __m256d r3 = _mm256_mul_pd(r, r2);
    const __m256d r7 = _mm256_mul_pd(r3, r2);
    const __m256d sineHigh = _mm256_fmadd_pd(r2, _mm256_set1_pd(kS3), _mm256_set1_pd(kS2));
    const __m256d sineLow = _mm256_fmadd_pd(r3, _mm256_set1_pd(kS1), r);
    const __m256d sine = _mm256_fmadd_pd(sineHigh, r7, sineLow);

    const __m256d r4 = _mm256_mul_pd(r2, r2);
    const __m256d cosineLow = _mm256_fmadd_pd(r2, _mm256_set1_pd(kC1), _mm256_set1_pd(kC0));
    const __m256d cosineHigh = _mm256_fmadd_pd(r2, _mm256_set1_pd(kC4), _mm256_set1_pd(kC3));
    const __m256d r6 = _mm256_mul_pd(r2, r4);
    const __m256d cosineMid = _mm256_fmadd_pd(r4, _mm256_set1_pd(kC2), cosineLow);
    const __m256d cosine = _mm256_fmadd_pd(cosineHigh, r6, cosineMid);

    const __m256i quadrant = _mm256_cvtepi32_epi64(n);
    const __m256i odd = _mm256_cmpeq_epi64(_mm256_and_si256(quadrant, _mm256_set1_epi64x(1)), _mm256_set1_epi64x(1));
    const __m256i lower = _mm256_cmpeq_epi64(_mm256_and_si256(quadrant, _mm256_set1_epi64x(2)), _mm256_set1_epi64x(2));
    const __m256d value = _mm256_blendv_pd(sine, cosine, _mm256_castsi256_pd(odd));
    const __m256d sign = _mm256_and_pd(_mm256_castsi256_pd(lower), _mm256_set1_pd(-0.0));
    return _mm256_cvtpd_ps(_mm256_xor_pd(value, sign));
}

__attribute__((target("avx2,fma"))) void sinesFma(const float* x, float* out, int32_t n) {
    const __m128 low = _mm_set1_ps(kLibrarySineLow);
    const __m128 high = _mm_set1_ps(kLibrarySineHigh);
    int32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128 xf = _mm_loadu_ps(x + i);
        // NaN fails both comparisons.
        const int inside = _mm_movemask_ps(_mm_and_ps(_mm_cmpge_ps(xf, low), _mm_cmplt_ps(xf, high)));
        float args[4];
        _mm_storeu_ps(args, xf);
        _mm_storeu_ps(out + i, fourSines(xf));
        if (inside != 0xF)
            for (int32_t k = 0; k < 4; ++k)
                if ((inside & (1 << k)) == 0) out[i + k] = std::sin(args[k]);
    }
    for (; i < n; ++i) out[i] = std::sin(x[i]);
}

// Whether this library's sinf is the one fourSines follows: the processor has
// what the library's FMA build needs, and a spread of arguments over every
// quadrant of the range come out the same.
bool ownPathMatches() {
    __builtin_cpu_init();
    if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma")) return false;
    constexpr int32_t kCount = 4096;
    float x[kCount];
    float mine[kCount];
    for (int32_t i = 0; i < kCount; ++i)
        x[i] = kLibrarySineLow + (kLibrarySineHigh - kLibrarySineLow) * (static_cast<float>(i) / kCount);
    sinesFma(x, mine, kCount);
    for (int32_t i = 0; i < kCount; ++i) {
        const float library = std::sin(x[i]);
        if (std::memcmp(&library, &mine[i], sizeof library) != 0) return false;
    }
    return true;
}

const bool kOwnPath = ownPathMatches();

#else

const bool kOwnPath = false;

#endif

}  // namespace

void librarySines(const float* x, float* out, int32_t n) {
#if CORDANE_LIBRARY_SINE_FMA
    if (kOwnPath) {
        sinesFma(x, out, n);
        return;
    }
#endif
    for (int32_t i = 0; i < n; ++i) out[i] = std::sin(x[i]);
}

bool librarySinesOwnPath() { return kOwnPath; }

}  // namespace dsp

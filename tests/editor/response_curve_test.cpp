// The response curve's arithmetic: the FFT against a direct DFT, the spectrum
// and height scales at their fixed points (781 and 55 for an untouched
// impulse, the ceiling 166, the floor -78), the curve of each routing, a
// low-pass knee that follows its cutoff, and curves that depend only on the
// settings passed, never on what the filter block held before.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "editor/ResponseCurve.h"
#include "engine/dsp/DspRandom.h"

namespace {

using Heights = std::array<long, kResponseColumns>;

// List values as the engine stores entry i: (i + 1) / 100.
float entry(int i) { return static_cast<float>(i + 1) * 0.01f; }

constexpr int kBypassType = 0;
constexpr int kLp30 = 1;  // "LP 30dB"
constexpr int kHpSvf = 13;  // "HP SVF"
constexpr int kDelay = 46;
constexpr int kReverb = 48;

// The editor's working storage, as it holds it.
struct Display {
    float impulseA[kImpulseLength] = {};
    float impulseB[kImpulseLength] = {};
    std::unique_ptr<float[]> filter = std::make_unique<float[]>(dsp::kFilterStateSize);
    dsp::FilterKernel kernel = nullptr;
    dsp::DspRandomState random;

    int32_t curve(const ResponseSettings& s, Heights& heights) {
        dsp::ScopedRandomBinding bind(random);
        return calcResponseCurve(s, impulseA, impulseB, filter.get(), kernel, heights.data());
    }
    Heights curve(const ResponseSettings& s) {
        Heights h{};
        curve(s, h);
        return h;
    }
};

ResponseSettings settings(int type1, int type2, float routing, float cutoff = 0.5f, float reso = 0.2f) {
    ResponseSettings s;
    s.filterType1 = entry(type1);
    s.filterType2 = entry(type2);
    s.routing = routing;
    s.cutoff1 = cutoff;
    s.reso1 = reso;
    s.cutoff2 = cutoff;
    s.reso2 = reso;
    return s;
}

Heights filled(long v) {
    Heights h;
    h.fill(v);
    return h;
}

// ---- FFT ----

// Bin k of sum x[n] e^(-2 pi i k n / N), in double precision.
void directDft(const std::vector<float>& x, int k, double& re, double& im) {
    re = 0.0;
    im = 0.0;
    const double n = static_cast<double>(x.size());
    for (size_t t = 0; t < x.size(); ++t) {
        const double phase = 2.0 * M_PI * static_cast<double>(k) * static_cast<double>(t) / n;
        re += static_cast<double>(x[t]) * std::cos(phase);
        im -= static_cast<double>(x[t]) * std::sin(phase);
    }
}

std::vector<float> seededNoise(uint32_t seed) {
    std::vector<float> x(kImpulseLength);
    for (float& v : x) {
        seed = seed * 196314165u + 907633515u;
        v = static_cast<float>(seed) * 2.33e-10f - 0.5f;
    }
    return x;
}

TEST(ResponseFft, MatchesADirectDftInTheSplitLayout) {
    struct Case {
        const char* name;
        std::vector<float> x;
    };
    std::vector<Case> cases;
    cases.push_back({"impulse", std::vector<float>(kImpulseLength, 0.0f)});
    cases.back().x[0] = 1.0f;
    cases.push_back({"late impulse", std::vector<float>(kImpulseLength, 0.0f)});
    cases.back().x[77] = 3.0f;
    cases.push_back({"constant", std::vector<float>(kImpulseLength, 0.25f)});
    std::vector<float> tone(kImpulseLength);
    for (int t = 0; t < kImpulseLength; ++t) tone[t] = static_cast<float>(std::sin(2.0 * M_PI * 5.0 * t / 256.0 + 0.3));
    cases.push_back({"tone at bin 5", tone});
    cases.push_back({"noise A", seededNoise(1)});
    cases.push_back({"noise B", seededNoise(987654321)});

    // The twiddles of 3a come from fastSin up to 5 pi / 4, where it is off by
    // up to 2e-4; a wrong butterfly is off by the size of the input.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double scale = 1.0;
        for (float v : c.x) scale += std::fabs(v);
        std::vector<float> data = c.x;
        realFft256(data.data());
        for (int k = 0; k <= kImpulseLength / 2; ++k) {
            double re = 0.0, im = 0.0;
            directDft(c.x, k, re, im);
            EXPECT_NEAR(data[k], re, 5e-4 * scale) << "real part of bin " << k;
            if (k > 0 && k < kImpulseLength / 2) {
                EXPECT_NEAR(data[kImpulseLength - k], im, 5e-4 * scale) << "imaginary part of bin " << k;
            }
        }
    }
}

// ---- scales ----

TEST(ResponseSpectrum, ImpulsesGiveFlatColumnsUpToTheCeiling) {
    // An impulse of height h at sample 0: window 2, so every bin is 2h / 256.
    struct Case {
        float height;
        long column;
    };
    const Case cases[] = {
        {100000.0f, 781},  // 781.25 truncated: the untouched impulse
        {0.0f, 0},
        {-100000.0f, 781},  // magnitudes
        {25600000.0f, 200000},  // exactly the ceiling
        {1.0e9f, 200000},  // beyond it
        {std::numeric_limits<float>::infinity(), 200000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("height " + std::to_string(c.height));
        float samples[kImpulseLength] = {};
        samples[0] = c.height;
        long columns[kResponseColumns];
        calcSpectrum(samples, columns);
        for (int i = 0; i < kResponseColumns; ++i) ASSERT_EQ(columns[i], c.column) << "column " << i;
    }
}

TEST(ResponseSpectrum, ColumnsFollowTheBinsOnALogAxis) {
    // A tone at bin 20 (3750 Hz at 48000 Hz) peaks in column 82, which reads
    // bins 19 and 20 at f = 1.037^82 = 19.67, and falls to the window's
    // leakage (about 1 %) far from it.
    float samples[kImpulseLength];
    for (int t = 0; t < kImpulseLength; ++t)
        samples[t] = static_cast<float>(100000.0 * std::cos(2.0 * M_PI * 20.0 * t / 256.0));
    long columns[kResponseColumns];
    calcSpectrum(samples, columns);
    int peak = 0;
    for (int c = 1; c < kResponseColumns; ++c)
        if (columns[c] > columns[peak]) peak = c;
    EXPECT_EQ(peak, 82);
    EXPECT_GT(columns[83], columns[peak] / 2);
    EXPECT_LT(columns[10], columns[peak] / 50);
    EXPECT_LT(columns[133], columns[peak] / 50);
}

TEST(ResponseHeight, TwentyNaturalLogsLessTheOffset) {
    struct Case {
        long column;
        long height;
    };
    const Case cases[] = {
        {0, -78},  // log of 0 is minus infinity
        {1, -78},  // 0 - 78
        {2, -65},  // 13.86
        {781, 55},  // 133.2: the untouched impulse
        {200000, 166},  // the ceiling: 244.1
        {-5, -78},  // not a number
        {-2147483647L - 1, -78},
    };
    for (const Case& c : cases) EXPECT_EQ(responseHeight(c.column), c.height) << "column " << c.column;
}

// ---- the curve by routing ----

TEST(ResponseCurve, EachRoutingWithUntouchedFilters) {
    // Both filters "Bypass" (the empty kernel): every drawn routing shows the
    // untouched impulse at 55 except the difference, which cancels to the
    // floor; "Bypass" itself is the flat line at 52.
    struct Case {
        const char* name;
        float routing;
        int32_t kind;
        long height;
    };
    const Case cases[] = {
        {"Bypass", entry(0), kResponseCombined, 52},      {"value 0", 0.0f, kResponseCombined, 52},
        {"below the list", -0.5f, kResponseCombined, 52}, {"Filter 1", entry(1), kResponseFilter1, 55},
        {"Filter 2", entry(2), kResponseFilter2, 55},     {"Filter 1->2", entry(3), kResponseCombined, 55},
        {"Filter 1+2", entry(4), kResponseCombined, 55},  {"Filter 1-2", entry(5), kResponseCombined, -78},
        {"1=L 2=R", entry(6), kResponseCombined, 55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Display display;
        Heights h = filled(999);
        EXPECT_EQ(display.curve(settings(kBypassType, kBypassType, c.routing), h), c.kind);
        EXPECT_EQ(h, filled(c.height));
    }
}

TEST(ResponseCurve, BypassIsFlatWhateverTheFilters) {
    Display display;
    for (int type : {kLp30, kHpSvf, kDelay, kReverb, 57})
        for (float cutoff : {0.0f, 0.4f, 1.0f}) {
            Heights h{};
            EXPECT_EQ(display.curve(settings(type, type, entry(0), cutoff, 0.9f), h), kResponseCombined);
            EXPECT_EQ(h, filled(kResponseFlatHeight)) << "type " << type << " cutoff " << cutoff;
        }
}

TEST(ResponseCurve, PastTheDrawnRoutingsTheCurveIsLeftAlone) {
    // "AM 1=L 2=R" and values above the list keep the display's curve; values
    // whose product truncates to -2^31 (NaN, 2^31 and more) count as below the
    // list, which the engine plays and the display draws as "Bypass".
    struct Case {
        float routing;
        bool unchanged;
    };
    const Case cases[] = {{entry(7), true}, {0.5f, true}, {1.0f, true}, {1.0e9f, false}, {NAN, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.routing);
        Display display;
        Heights h = filled(999);
        const int32_t kind = display.curve(settings(kLp30, kLp30, c.routing), h);
        if (c.unchanged) {
            EXPECT_EQ(kind, kResponseUnchanged);
            EXPECT_EQ(h, filled(999));
        } else {
            EXPECT_EQ(kind, kResponseCombined);
            EXPECT_EQ(h, filled(kResponseFlatHeight));
        }
    }
}

TEST(ResponseCurve, SumAndStereoDrawTheSameAndTheDifferenceDiffers) {
    Display display;
    const Heights sum = display.curve(settings(kLp30, kHpSvf, entry(4), 0.45f, 0.3f));
    const Heights stereo = display.curve(settings(kLp30, kHpSvf, entry(6), 0.45f, 0.3f));
    const Heights difference = display.curve(settings(kLp30, kHpSvf, entry(5), 0.45f, 0.3f));
    EXPECT_EQ(sum, stereo);
    EXPECT_NE(sum, difference);
    // Filter 1 alone, filter 2 alone and in series differ from each other too.
    const Heights one = display.curve(settings(kLp30, kHpSvf, entry(1), 0.45f, 0.3f));
    const Heights two = display.curve(settings(kLp30, kHpSvf, entry(2), 0.45f, 0.3f));
    const Heights serial = display.curve(settings(kLp30, kHpSvf, entry(3), 0.45f, 0.3f));
    EXPECT_NE(one, two);
    EXPECT_NE(serial, one);
    EXPECT_NE(serial, two);
}

// The last column still within 20 pixels (about 8.7 dB) of the lowest column.
int knee(const Heights& h) {
    int last = 0;
    for (int c = 0; c < kResponseColumns; ++c)
        if (h[c] >= h[0] - 20) last = c;
    return last;
}

TEST(ResponseCurve, ALowPassKneeMovesRightAsTheCutoffRises) {
    Display display;
    int previous = -1;
    for (float cutoff : {0.3f, 0.45f, 0.6f, 0.75f}) {
        const Heights h = display.curve(settings(kLp30, kBypassType, entry(1), cutoff, 0.0f));
        const int k = knee(h);
        EXPECT_GT(k, previous) << "cutoff " << cutoff;
        EXPECT_LT(k, kResponseColumns - 1) << "cutoff " << cutoff;
        // Past the knee the low-pass falls well below its pass band.
        EXPECT_LT(h[kResponseColumns - 1], h[0] - 40) << "cutoff " << cutoff;
        previous = k;
    }
}

TEST(ResponseCurve, DependsOnlyOnTheSettingsPassed) {
    // The same settings give the same curve whatever the block held before:
    // a delay or a reverb fills its lines, the next design clears them.
    const ResponseSettings probe = settings(kDelay, kLp30, entry(3), 0.35f, 0.6f);
    Display fresh;
    const Heights expected = fresh.curve(probe);

    Display used;
    for (int type : {kReverb, kDelay, 57, kHpSvf}) {
        used.curve(settings(type, type, entry(4), 0.8f, 0.9f));
        EXPECT_EQ(used.curve(probe), expected) << "after type " << type;
    }
}

TEST(ResponseCurve, FilterTypesPastTheListUseTheEnginesBoundedLookup) {
    // Values from about 0.64 up index past the 64-entry type table; the
    // lookup reads its last entry, "LP 30dB", as the engine does.
    Display display;
    const Heights lp = display.curve(settings(kLp30, kBypassType, entry(1), 0.5f, 0.3f));
    for (float value : {0.65f, 1.0f}) {
        ResponseSettings s = settings(kLp30, kBypassType, entry(1), 0.5f, 0.3f);
        s.filterType1 = value;
        EXPECT_EQ(display.curve(s), lp) << "type value " << value;
    }
    ResponseSettings below = settings(kLp30, kBypassType, entry(1));
    below.filterType1 = -1.0f;  // before the list: "Bypass"
    EXPECT_EQ(display.curve(below), filled(55));
}

}  // namespace

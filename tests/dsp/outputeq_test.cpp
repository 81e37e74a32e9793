// The instrument's fixed output EQ: shelf designs, corners, gains measured
// from the output, and the state that carries across host blocks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <iterator>
#include <random>
#include <vector>

#include "engine/dsp/OutputEq.h"

namespace {

using namespace dsp;

using Block = OutputEq;

// Compares every entry of the two blocks with ==, coefficients and filter states alike. A NaN in
// either block makes the result false, even against an identical copy.
bool sameBlock(const Block& a, const Block& b) {
    return std::equal(std::begin(a.block), std::end(a.block), std::begin(b.block));
}

constexpr double kPi = 3.14159265358979323846;
// A gain in dB becomes an amplitude ratio as 10^(dB / 20). The 8 dB here and the 6 dB below are
// the gains the corner test passes to BiQuad_new_LD.
const double kLowShelfGain = std::pow(10.0, 8.0 / 20.0);  // 2.512
const double kHighShelfGain = std::pow(10.0, 6.0 / 20.0);  // 1.995

// Response of section k of the block at f Hz.
std::complex<double> response(const Block& eq, int k, double f, double fs) {
    // z1 is a delay of one sample at f. At 0 Hz it is 1 and at fs / 2 it is -1, so the response
    // there reduces to (b0 + b1 + b2) / (1 + a1 + a2) and (b0 - b1 + b2) / (1 - a1 + a2).
    const std::complex<double> z1 = std::polar(1.0, -2.0 * kPi * f / fs);
    const std::complex<double> z2 = z1 * z1;
    // Each quantity has one entry per section, four in a row, so adding k to the quantity's first
    // index picks the section.
    const float* q = eq.block;
    const std::complex<double> num =
        double{q[Block::kB0 + k]} + double{q[Block::kB1 + k]} * z1 + double{q[Block::kB2 + k]} * z2;
    // The leading 1.0 stands for a0: the stored coefficients are already divided by it, and a1 and
    // a2 carry the sign they have in the denominator.
    const std::complex<double> den = 1.0 + double{q[Block::kA1 + k]} * z1 + double{q[Block::kA2 + k]} * z2;
    return num / den;
}

// A call with zero frames is enough to get the design for fs: loudness works out the coefficients
// before any sample is processed. The two floats only give it valid pointers.
Block designed(float fs) {
    Block eq{};
    float l = 0.0f, r = 0.0f;
    eq.loudness(&l, &r, 0, fs);
    return eq;
}

// Walks the five coefficients at a stride of four entries; with q = 3 and ka = 2 it reads entry
// 14. The comparison is exact, so both designs must come from the same single-precision
// arithmetic.
void expectSameCoefficients(const Block& a, int ka, const Block& b, int kb) {
    for (int q = 0; q < 5; ++q) {
        EXPECT_EQ(a.block[q * 4 + ka], b.block[q * 4 + kb]) << "quantity " << q;
    }
}

TEST(OutputEq, ShelfGainsAtDcAndNyquist) {
    for (const float fs : {11025.0f, 22050.0f, 44100.0f, 48000.0f, 96000.0f}) {
        SCOPED_TRACE(fs);
        const Block eq = designed(fs);
        // Sections 0 and 2 are the low shelves, 1 and 3 the high shelves. Each shelf must reach
        // its full gain at its own end of the spectrum and leave the other end at 1.
        for (const int low : {0, 2}) {
            // The tolerance is relative and wider than for the high shelf. With a corner of 150 Hz
            // the sum 1 + a1 + a2 is tiny at high rates, so the rounding of the float coefficients
            // weighs more at DC.
            EXPECT_NEAR(std::abs(response(eq, low, 0.0, fs)), kLowShelfGain, 2e-3 * kLowShelfGain);
            EXPECT_NEAR(std::abs(response(eq, low, fs / 2.0, fs)), 1.0, 1e-5);
        }
        for (const int high : {1, 3}) {
            EXPECT_NEAR(std::abs(response(eq, high, 0.0, fs)), 1.0, 1e-5);
            EXPECT_NEAR(std::abs(response(eq, high, fs / 2.0, fs)), kHighShelfGain, 1e-4);
        }
    }
}

TEST(OutputEq, HighShelfCornerFollowsTheSampleRate) {
    struct CornerCase {
        float fs, corner;
    };
    // The expected corner is 0.4 of the rate below 14000 Hz, and from there on the smaller of 7000
    // Hz and 0.45 of the rate. At 15000 Hz that gives 6750, at 16000 Hz 7000 because 0.45 of it is
    // 7200, and at 13999 Hz about 5600.
    const CornerCase cases[] = {
        {44100.0f, 7000.0f},          {96000.0f, 7000.0f}, {16000.0f, 7000.0f},         {14000.0f, 0.45f * 14000.0f},
        {15000.0f, 0.45f * 15000.0f}, {11025.0f, 4410.0f}, {13999.0f, 0.4f * 13999.0f}, {8000.0f, 3200.0f},
    };
    for (const CornerCase& c : cases) {
        SCOPED_TRACE(c.fs);
        const Block eq = designed(c.fs);
        // The reference calls the designer directly with the corner from the table, low shelf into
        // section 0 and high shelf into section 1. Both pairs of the real EQ must then carry the
        // same coefficients.
        Block ref{};
        ref.BiQuad_new_LD(0, 8.0f, 150.0f, c.fs, 0.5f, 0);
        ref.BiQuad_new_LD(1, 6.0f, c.corner, c.fs, 0.0f, 1);
        expectSameCoefficients(eq, 0, ref, 0);
        expectSameCoefficients(eq, 2, ref, 0);
        expectSameCoefficients(eq, 1, ref, 1);
        expectSameCoefficients(eq, 3, ref, 1);
        // Leaves out the 14000 and 15000 Hz cases, whose corner is exactly 0.45 of the rate. For
        // the others half the dB is the square root of the gain: 3 dB, or about 1.413, for the
        // high shelf.
        if (c.corner < 0.45f * c.fs) {
            // A cookbook shelf passes half its gain (in dB) at its corner.
            EXPECT_NEAR(std::abs(response(eq, 1, c.corner, c.fs)), std::sqrt(kHighShelfGain), 1e-4);
            EXPECT_NEAR(std::abs(response(eq, 0, 150.0, c.fs)), std::sqrt(kLowShelfGain), 1e-3);
        }
    }
}

TEST(OutputEq, HighShelfStaysStableWhereItsCornerWouldReachNyquist) {
    // 7000 Hz is Nyquist at 14000 Hz; the corner is held below it, so the
    // poles stay inside the unit circle (a2 is their squared radius).
    for (float fs = 13000.0f; fs <= 17000.0f; fs += 0.5f) {
        // Steps of 0.5 Hz cross both places where the corner rule changes: 14000 Hz, and about
        // 15556 Hz, where 0.45 of the rate reaches 7000.
        const Block eq = designed(fs);
        ASSERT_LT(std::abs(eq.block[Block::kA2 + 1]), 1.0f) << fs;
        ASSERT_LT(std::abs(eq.block[Block::kA2 + 3]), 1.0f) << fs;
    }
}

TEST(OutputEq, SilenceSettlesToTheOffsetsTimesTheGains) {
    Block eq{};
    std::vector<float> l(512), r(512);
    // 100 blocks of 512 make about 1.16 s, long enough for the filters to settle. The buffers are
    // cleared each time because loudness writes its output over its input.
    for (int block = 0; block < 100; ++block) {
        std::fill(l.begin(), l.end(), 0.0f);
        std::fill(r.begin(), r.end(), 0.0f);
        eq.loudness(l.data(), r.data(), 512, 44100.0f);
    }
    // One offset of 0.0001 enters before the low shelf and is raised by 2.512; a second is added
    // after it and stays as it is, as the high shelf has gain 1 at DC. The sum is about 0.00035.
    const double expected = 0.0001 * (kLowShelfGain + 1.0);
    EXPECT_NEAR(l.back(), expected, 2e-3 * expected);
    EXPECT_EQ(l, r);
}

TEST(OutputEq, MeasuredGainMatchesTheDesignedResponse) {
    const double fs = 44100.0;
    struct ToneCase {
        double f, approx;
    };
    // approx: the two cookbook shelves evaluated in double precision.
    for (const ToneCase& t :
         {ToneCase{30.0, 2.50765}, ToneCase{1000.0, 1.00075}, ToneCase{5000.0, 1.13732}, ToneCase{15000.0, 1.98349}}) {
        SCOPED_TRACE(t.f);
        Block eq{};
        // Half a second is skipped so the start-up transient is gone, then exactly one second is
        // measured. Every tone is a whole number of Hz, so that second holds whole cycles.
        const int settle = 22050, n = 44100;
        std::vector<float> l(settle + n), r(settle + n);
        for (size_t i = 0; i < l.size(); ++i) {
            l[i] = static_cast<float>(0.1 * std::sin(2.0 * kPi * t.f * static_cast<double>(i) / fs));
            r[i] = -l[i];
        }
        eq.loudness(l.data(), r.data(), static_cast<int32_t>(l.size()), static_cast<float>(fs));
        // Amplitude at the tone over whole cycles (the DC offset drops out).
        auto amplitude = [&](const std::vector<float>& y) {
            double s = 0.0, c = 0.0;
            for (int i = 0; i < n; ++i) {
                const double ph = 2.0 * kPi * t.f * static_cast<double>(settle + i) / fs;
                s += y[settle + i] * std::sin(ph);
                c += y[settle + i] * std::cos(ph);
            }
            // Correlating with sine and cosine makes the result independent of the filter's phase
            // shift. 2 / n turns the sums into an amplitude, and dividing by the input's 0.1 turns
            // that into a gain.
            return 2.0 / n * std::hypot(s, c) / 0.1;
        };
        // The two shelves run in series, so their responses multiply. The measured output is held
        // to this product, and the product to the precomputed value, so a wrong design fails even
        // when the processing follows it faithfully.
        const double designedGain = std::abs(response(eq, 0, t.f, fs) * response(eq, 1, t.f, fs));
        EXPECT_NEAR(amplitude(l), designedGain, 2e-3 * designedGain);
        EXPECT_NEAR(amplitude(r), designedGain, 2e-3 * designedGain);
        EXPECT_NEAR(designedGain, t.approx, 1e-3);
    }
}

TEST(OutputEq, DcInputIsScaledByTheLowShelf) {
    Block eq{};
    std::vector<float> l(44100, 0.5f), r(44100, -0.25f);
    eq.loudness(l.data(), r.data(), 44100, 44100.0f);
    // With 0.5 in, 0.5001 * 2.512 + 0.0001 gives about 1.2563; the right channel's -0.25 gives
    // about -0.6276.
    EXPECT_NEAR(l.back(), (0.5 + 0.0001) * kLowShelfGain + 0.0001, 1e-3);
    EXPECT_NEAR(r.back(), (-0.25 + 0.0001) * kLowShelfGain + 0.0001, 1e-3);
}

TEST(OutputEq, StateCarriesAcrossBlocksAndChannelsStayApart) {
    std::mt19937 gen(3);
    std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
    std::vector<float> inL(1000), inR(1000);
    for (size_t i = 0; i < inL.size(); ++i) {
        inL[i] = dist(gen);
        inR[i] = 0.0f;
    }
    Block whole{};
    std::vector<float> wl = inL, wr = inR;
    whole.loudness(wl.data(), wr.data(), 1000, 48000.0f);

    Block split{};
    std::vector<float> sl = inL, sr = inR;
    size_t pos = 0;
    // The lengths add up to 1000. They include a single frame, an empty call, which must leave the
    // states alone, and lengths that are no multiple of four.
    for (const size_t len : {1u, 100u, 0u, 512u, 387u}) {
        split.loudness(sl.data() + pos, sr.data() + pos, static_cast<int32_t>(len), 48000.0f);
        pos += len;
    }
    EXPECT_EQ(sl, wl);
    EXPECT_EQ(sr, wr);
    EXPECT_TRUE(sameBlock(split, whole));

    // The right channel got silence: it matches a silent run, whatever the left did.
    Block quiet{};
    std::vector<float> ql(1000, 0.0f), qr(1000, 0.0f);
    quiet.loudness(ql.data(), qr.data(), 1000, 48000.0f);
    EXPECT_EQ(wr, qr);
    // Shows that the left channel really carried a signal; otherwise the match on the right would
    // prove nothing about separation.
    EXPECT_NE(wl, ql);
}

TEST(OutputEq, ASampleRateChangeRedesignsAtTheNextBlockAndStartsFromRest) {
    // Loud blocks at one rate, then the same input at another: from the change
    // on the output is that of an EQ that only ever ran at the new rate (the
    // old design's states would ring through the new one, at 2 to 16 times the
    // bound of either design).
    struct Change {
        float from, to;
    };
    for (const Change c : {Change{44100.0f, 11025.0f}, Change{8000.0f, 384000.0f}, Change{1200.0f, 96000.0f},
                           Change{100.0f, 48000.0f}}) {
        SCOPED_TRACE(testing::Message() << c.from << " Hz to " << c.to << " Hz");
        Block eq{};
        std::vector<float> l(512), r(512);
        for (size_t i = 0; i < l.size(); ++i) {
            // A square wave of height 5 that flips every 7 samples.
            l[i] = (i / 7) % 2 == 0 ? 5.0f : -5.0f;
            r[i] = -l[i];
        }
        std::vector<float> loudL = l, loudR = r;
        eq.loudness(loudL.data(), loudR.data(), 512, c.from);
        // The old states must be nonzero here, or a missing reset would go unnoticed.
        ASSERT_NE(eq.block[Block::kY1], 0.0f);

        Block fresh{};
        std::vector<float> el = l, er = r, fl = l, fr = r;
        eq.loudness(el.data(), er.data(), 512, c.to);
        fresh.loudness(fl.data(), fr.data(), 512, c.to);
        EXPECT_EQ(el, fl);
        EXPECT_EQ(er, fr);
        EXPECT_TRUE(sameBlock(eq, fresh));
    }
}

TEST(OutputEq, DesignOutsideTheBlockWritesNothing) {
    Block eq{};
    // Numbering the entries gives each a distinct value, so a stray write shows up at its index.
    for (int i = 0; i < kOutputEqSize; ++i) eq.block[i] = static_cast<float>(i);
    const Block before = eq;
    // First three sections outside 0 to 3, then two shelf types other than 0 and 1. With
    // INT32_MAX, adding the section to an index before checking it would overflow.
    eq.BiQuad_new_LD(0, 8.0f, 150.0f, 44100.0f, 0.5f, 4);
    eq.BiQuad_new_LD(0, 8.0f, 150.0f, 44100.0f, 0.5f, -1);
    eq.BiQuad_new_LD(1, 6.0f, 7000.0f, 44100.0f, 0.0f, INT32_MAX);
    eq.BiQuad_new_LD(2, 6.0f, 7000.0f, 44100.0f, 0.0f, 1);
    eq.BiQuad_new_LD(-1, 6.0f, 7000.0f, 44100.0f, 0.0f, 1);
    EXPECT_TRUE(sameBlock(eq, before));
    // A valid call on the last section shows the other side: it changes the coefficients of
    // section 3 and leaves the other sections and all states untouched.
    eq.BiQuad_new_LD(1, 6.0f, 7000.0f, 44100.0f, 0.0f, 3);
    for (int i = 0; i < kOutputEqSize; ++i) {
        const bool coefficientOf3 = i % 4 == 3 && i < Block::kX1;
        if (!coefficientOf3) {
            EXPECT_EQ(eq.block[i], before.block[i]) << "entry " << i;
        }
    }
    EXPECT_NE(eq.block[Block::kB0 + 3], before.block[Block::kB0 + 3]);
}

}  // namespace

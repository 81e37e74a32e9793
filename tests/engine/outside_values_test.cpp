// Values far outside what the system writes: parameters are kept as written
// (hosts read them back) but the sound path hears them limited to
// 0 .. kParamCeiling with NaN as 0, and host time fields count only where the
// record's flags make them valid and they are usable numbers. Each case is
// compared, to the bit, with an engine given the value it must sound as.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/RoadTestSupport.h"
#include "support/Bits.h"

namespace {

using roadtest::Block;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr int32_t kBlock = 256;
constexpr int32_t kBlocks = 120;

using testsupport::bitsOf;

// Renders two engines block by block, `before` called with each engine and
// its number ahead of its block, and compares every output sample to the bit;
// "" when all were finite and equal.
template <typename Before>
std::string renderPair(VornAudio& a, VornAudio& b, Before before) {
    Block in(kBlock), outA(kBlock), outB(kBlock);
    for (int32_t block = 0; block < kBlocks; ++block) {
        roadtest::fillSines(in, static_cast<int64_t>(block) * kBlock);
        before(a, 0);
        a.processReplacing(in.data(), outA.data(), kBlock);
        before(b, 1);
        b.processReplacing(in.data(), outB.data(), kBlock);
        for (size_t i = 0; i < static_cast<size_t>(kBlock); ++i) {
            if (!std::isfinite(outA.left[i]) || !std::isfinite(outA.right[i]))
                return "block " + std::to_string(block) + " sample " + std::to_string(i) + " is not finite";
            if (bitsOf(outA.left[i]) != bitsOf(outB.left[i]) || bitsOf(outA.right[i]) != bitsOf(outB.right[i]))
                return "block " + std::to_string(block) + " sample " + std::to_string(i) +
                       " differs: " + std::to_string(outA.left[i]) + " against " + std::to_string(outB.left[i]);
        }
    }
    return "";
}

TEST(OutsideValues, ParametersSoundAsTheNearestValueTheSystemWrites) {
    const struct {
        const char* what;
        int32_t index;
        float written;
        float soundsAs;
    } cases[] = {
        {"Volume 1e38", kVolume, 1e38f, kParamCeiling},
        {"Volume 1e20", kVolume, 1e20f, kParamCeiling},
        {"Volume +inf", kVolume, kInf, kParamCeiling},
        {"Volume NaN", kVolume, kNaN, 0.0f},
        {"Volume -1e20", kVolume, -1e20f, 0.0f},
        {"DryWet 1e20", kDryWet, 1e20f, kParamCeiling},
        {"Drive 50", kDrive, 50.0f, kParamCeiling},
        {"LFO2 send 1e20", kLfo2Send, 1e20f, kParamCeiling},
        {"LFO2 rate 1e6", kLfo2f, 1e6f, kParamCeiling},
        {"Envelope send FLT_MAX", kEnvSend, FLT_MAX, kParamCeiling},
        {"Cutoff NaN", kCutoff, kNaN, 0.0f},
        {"Reso -3", kReso, -3.0f, 0.0f},
        {"Delay send 1e10", kDelaySend, 1e10f, kParamCeiling},
        {"Routing 1e30", kRouting, 1e30f, kParamCeiling},
        {"Filter type -1", kFilterType2, -1.0f, 0.0f},
        {"Step 1 NaN", kStep1, kNaN, 0.0f},
        // The largest value the random patch writes is used as it is.
        {"LFO2 send 1.0007", kLfo2Send, kParamCeiling, kParamCeiling},
    };
    for (const auto& c : cases) {
        roadtest::ScopedSettingsFolder settings;
        auto a = enginetest::makeEngine();
        auto b = enginetest::makeEngine();
        roadtest::playEveryUnit(*a);
        roadtest::playEveryUnit(*b);
        a->setParameter(c.index, c.written);
        b->setParameter(c.index, c.soundsAs);
        EXPECT_EQ(bitsOf(a->getParameter(c.index)), bitsOf(c.written)) << c.what << ": read back as written";
        EXPECT_EQ(renderPair(*a, *b, [](VornAudio&, int) {}), "") << c.what;
    }
}

TEST(OutsideValues, HostTimeCountsWhereItsFlagsMakeItValidAndItIsAUsableNumber) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr int32_t kValid = kVstTempoValid | kVstPpqPosValid | kVstTransportPlaying;
    const struct {
        const char* what;
        double tempo, ppq;
        int32_t flags;
        double soundsAsTempo, soundsAsPpq;
    } cases[] = {
        {"tempo 0 without its flag", 0.0, 8.0, kVstPpqPosValid | kVstTransportPlaying, 120.0, 8.0},
        {"tempo NaN without its flag", nan, 8.0, kVstPpqPosValid | kVstTransportPlaying, 120.0, 8.0},
        {"tempo DBL_MAX", DBL_MAX, 8.0, kValid, 120.0, 8.0},
        {"tempo -90", -90.0, 8.0, kValid, 120.0, 8.0},
        {"position NaN", 140.0, nan, kValid, 140.0, 0.0},
        {"position 1e300 without its flag", 140.0, 1e300, kVstTempoValid | kVstTransportPlaying, 140.0, 0.0},
    };
    for (const auto& c : cases) {
        roadtest::ScopedSettingsFolder settings;
        enginetest::ScopedHost scoped;
        const auto place = [&](VornAudio&, int which) {
            VstTimeInfo& t = scoped.host.time;
            scoped.host.setTempo(which == 0 ? c.tempo : c.soundsAsTempo, which == 0 ? c.ppq : c.soundsAsPpq, true);
            t.flags = which == 0 ? c.flags : kValid;
        };
        auto a = enginetest::makeEngine();
        auto b = enginetest::makeEngine();
        for (VornAudio* e : {a.get(), b.get()}) {
            roadtest::playEveryUnit(*e);
            // Tempo-synced LFO on the cutoffs and a synced sequencer on the volume.
            e->setParameter(kLfo2Sync, 0.17f);
            e->setParameter(kStepDest, 0.10f);
            e->setParameter(kStepSend, 0.8f);
        }
        EXPECT_EQ(renderPair(*a, *b, place), "") << c.what;
    }
}

}  // namespace

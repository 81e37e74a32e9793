// Recovery by itself: one non-finite value in any state the sound path
// carries from piece to piece (filters and their lines, the echo, the DC
// blocker, the envelope follower, the distortion, the sources, the output
// limiter and EQ) never reaches the host, and the next control period sounds
// normally again, whatever edition.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "engine/RoadTestSupport.h"
#include "engine/dsp/filters/FilterLayout.h"

namespace {

using roadtest::Block;
namespace slot = dsp::filterslot;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr int32_t kBlock = 256;

class Recovery : public ::testing::Test {
protected:
    roadtest::ScopedSettingsFolder settings;
    std::unique_ptr<VornAudio> engine = enginetest::makeEngine();
    Block in{kBlock};
    Block out{kBlock};
    int64_t frame = 0;

    void SetUp() override { start(); }

    // A fresh engine playing every unit for 80 blocks.
    void start() {
        engine = enginetest::makeEngine();
        frame = 0;
        roadtest::playEveryUnit(*engine);
        for (int32_t b = 0; b < 80; ++b) render();
    }

    // One host block; false when a sample is not finite.
    bool render() {
        roadtest::fillSines(in, frame);
        engine->processReplacing(in.data(), out.data(), kBlock);
        frame += kBlock;
        for (int32_t i = 0; i < kBlock; ++i)
            if (!std::isfinite(out.left[static_cast<size_t>(i)]) || !std::isfinite(out.right[static_cast<size_t>(i)]))
                return false;
        return true;
    }

    bool soundsAfter(int32_t from) const {
        for (int32_t i = from; i < kBlock; ++i)
            if (out.left[static_cast<size_t>(i)] != 0.0f || out.right[static_cast<size_t>(i)] != 0.0f) return true;
        return false;
    }

    bool everyStateFinite() const {
        const VornAudio& e = *engine;
        for (const auto& block : e.filterState)
            for (float v : block)
                if (!std::isfinite(v)) return false;
        for (const auto& line : e.echo.delayLine)
            for (float v : line)
                if (!std::isfinite(v)) return false;
        for (float v : e.outputEq.block)
            if (!std::isfinite(v)) return false;
        return std::isfinite(e.limiter.limiterEnvelope) && std::isfinite(e.dcBlocker.dcState[0]) &&
               std::isfinite(e.envelope.envLevel) && std::isfinite(e.echo.delayLength) && std::isfinite(e.lfo2.phase) &&
               std::isfinite(e.smoothedParams[kSmoothVolume]);
    }
};

struct Poison {
    const char* what;
    std::function<void(VornAudio&)> apply;
    bool instrumentOnly = false;
    // A state of the passes over a whole block (limiter, EQ): the block that
    // meets the fault may be silence, the next one sounds.
    bool wholeBlock = false;
};

// Every tap of the echo reads its line somewhere in the next block: a value
// in a line acts only where it is read.
void poisonEchoReads(VornAudio& e) {
    for (int32_t j = 0; j < 4; ++j) {
        const auto delay = static_cast<int32_t>(e.echo.delayTaps[kTapTime + j] * e.echo.delayLength);
        for (int32_t i = 0; i < kBlock + 2; ++i)
            e.echo.delayLine[j % 2][static_cast<size_t>(e.echo.delayWriteIndex + i - delay - 1) & kDelayLineMask] =
                kNaN;
    }
}

const std::vector<Poison>& poisons() {
    static const std::vector<Poison> all = {
        {"filter 1 ladder stage",
         [](VornAudio& e) { e.filterState[kFilter1Left][slot::ladder::kStageOutput + 2] = kNaN; }},
        {"filter 2 comb line",
         [](VornAudio& e) {
             for (int32_t i = 0; i < slot::kLineLength; ++i) e.filterState[kFilter2Right][slot::kLine + i] = kInf;
         }},
        {"echo line", poisonEchoReads},
        {"echo length", [](VornAudio& e) { e.echo.delayLength = kNaN; }},
        {"echo limiter", [](VornAudio& e) { e.echo.delayLimiterEnvelope = kInf; }},
        {"DC blocker", [](VornAudio& e) { e.dcBlocker.dcState[1] = kNaN; }},
        {"envelope follower", [](VornAudio& e) { e.envelope.envLevel = kInf; }},
        {"distortion ring",
         [](VornAudio& e) {
             for (float& v : e.distortion[0].distInputRing) v = kNaN;
         }},
        {"LFO phase", [](VornAudio& e) { e.lfo2.phase = kNaN; }},
        {"smoothed volume", [](VornAudio& e) { e.smoothedParams[kSmoothVolume] = kInf; }},
        {"output limiter", [](VornAudio& e) { e.limiter.limiterEnvelope = kNaN; }, false, true},
        {"output EQ", [](VornAudio& e) { e.outputEq.block[dsp::OutputEq::kY1 + 2] = kNaN; }, true, true},
        {"oscillator level", [](VornAudio& e) { e.oscillators.noteAmp[60] = kNaN; }, true},
    };
    return all;
}

TEST_F(Recovery, ANonFiniteCarriedValueNeverReachesTheHostAndTheNextControlPeriodSounds) {
    for (const Poison& poison : poisons()) {
        if (poison.instrumentOnly && !kIsInstrument) continue;
        start();
        ASSERT_TRUE(everyStateFinite()) << poison.what;
        poison.apply(*engine);
        int32_t bad = -1;
        for (int32_t b = 0; b < 8 && bad < 0; ++b)
            if (!render()) bad = b;
        EXPECT_EQ(bad, -1) << poison.what << ": a sample that is not finite in block " << bad << " after the fault";
        EXPECT_TRUE(everyStateFinite()) << poison.what;
        // A fault at the start of a block: from its second control period on
        // it sounds again, or from the next block for the whole-block passes.
        poison.apply(*engine);
        EXPECT_TRUE(render()) << poison.what;
        if (poison.wholeBlock) {
            EXPECT_TRUE(render()) << poison.what;
        }
        EXPECT_TRUE(soundsAfter(poison.wholeBlock ? 0 : 2 * engine->controlBlock)) << poison.what;
    }
}

}  // namespace

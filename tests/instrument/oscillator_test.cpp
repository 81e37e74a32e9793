// The oscillator bank, heard at the dry output of the signal chain (DryWet 0,
// transparent chain), piece by piece with a control tick between pieces.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

#include "engine/OscillatorBank.h"
#include "engine/RoadTestSupport.h"
#include "engine/dsp/Lfo.h"

namespace {

using roadtest::send;

struct Stereo {
    std::vector<float> left, right;
};

class Oscillator : public ::testing::Test {
protected:
    roadtest::ScopedSettingsFolder settings;
    std::unique_ptr<VornAudio> engine = enginetest::makeEngine();

    void SetUp() override {
        roadtest::makeTransparent(*engine);
        setOscillator(0, 0.07f, 0.16f, 1.0f);  // LFO1: "Square" on "Input L&R", send 1
        engine->setParameter(kLfo1f, 1.0f);
        engine->setParameter(kLfo1Sync, 0.0f);
    }

    void setOscillator(int32_t osc, float shape, float dest, float send) {
        engine->setParameter(osc == 0 ? kLfo1Shape : kLfo2Shape, shape);
        engine->setParameter(osc == 0 ? kLfo1Dest : kLfo2Dest, dest);
        engine->setParameter(osc == 0 ? kLfo1Send : kLfo2Send, send);
    }

    // Renders `frames` samples as the block driver would: a tick, then a control period.
    Stereo render(int32_t frames) {
        Stereo out{std::vector<float>(static_cast<size_t>(frames)), std::vector<float>(static_cast<size_t>(frames))};
        const int32_t period = dsp::truncToInt32(engine->getSampleRate() * 0.00083333335f);
        engine->controlBlock = period;
        for (int32_t at = 0; at < frames; at += period) {
            engine->modulation();
            const int32_t n = std::min(period, frames - at);
            engine->renderDSP(n, nullptr, nullptr, out.left.data(), out.right.data(), at);
        }
        return out;
    }
};

float peakOf(const std::vector<float>& x) {
    float p = 0.0f;
    for (float v : x) p = std::fmax(p, std::fabs(v));
    return p;
}

// Frequency from the rising zero crossings of one second of signal.
double frequencyOf(const std::vector<float>& x, double sampleRate) {
    std::vector<double> crossings;
    for (size_t i = 1; i < x.size(); ++i)
        if (x[i - 1] < 0.0f && x[i] >= 0.0f) crossings.push_back(static_cast<double>(i));
    if (crossings.size() < 2) return 0.0;
    return (static_cast<double>(crossings.size()) - 1.0) * sampleRate / (crossings.back() - crossings.front());
}

TEST_F(Oscillator, SquareOnNote69SettlesAtItsLevelAndPitch) {
    send(*engine, 0x90, 69, 127);
    render(22050);  // the level settles within half a second
    const Stereo out = render(44100);
    EXPECT_NEAR(peakOf(out.left), 127.0f / 2048.0f, 0.0005f);
    EXPECT_NEAR(127.0f / 2048.0f, 0.062f, 0.0005f);
    EXPECT_NEAR(frequencyOf(out.left, 44100.0), 442.6, 0.5);
    EXPECT_EQ(out.left, out.right);  // "Input L&R" copies left to right
    // A square: every sample sits at plus or minus the level.
    for (float v : out.left) ASSERT_NEAR(std::fabs(v), 127.0f / 2048.0f, 0.0005f);
}

TEST_F(Oscillator, PitchFollowsBendAndRate) {
    send(*engine, 0x90, 69, 127);
    send(*engine, 0xE0, 0, 127);
    render(4410);
    EXPECT_NEAR(frequencyOf(render(44100).left, 44100.0), 442.6 * std::exp(0.118), 1.0);
    send(*engine, 0xE0, 0, 64);
    engine->setParameter(kLfo1f, 0.5f);  // half the rate: an octave lower
    render(44100);
    EXPECT_NEAR(frequencyOf(render(44100).left, 44100.0), 442.6 / 2.0, 0.5);
}

TEST_F(Oscillator, PitchIsTheSameAtAnySampleRate) {
    engine->setSampleRate(96000.0f);
    send(*engine, 0x90, 69, 127);
    render(9600);
    EXPECT_NEAR(frequencyOf(render(96000).left, 96000.0), 442.6, 0.5);
}

TEST_F(Oscillator, DestinationsChooseTheBuffer) {
    struct Case {
        float dest;
        bool left, right;
    };
    const Case cases[] = {{0.14f, true, false}, {0.15f, false, true}, {0.16f, true, true}, {0.13f, false, false}};
    send(*engine, 0x90, 60, 127);
    for (const Case& c : cases) {
        engine->setParameter(kLfo1Dest, c.dest);
        const Stereo out = render(2000);
        EXPECT_EQ(peakOf(out.left) > 0.01f, c.left) << c.dest;
        EXPECT_EQ(peakOf(out.right) > 0.01f, c.right) << c.dest;
        EXPECT_EQ(engine->oscillators.oscActive[0], c.left || c.right) << c.dest;
    }
}

TEST_F(Oscillator, ASyncedLfoPlaysNoNotes) {
    engine->setParameter(kLfo1Sync, 0.04f);  // "16"
    engine->setParameter(kLfo1Dest, 0.14f);  // "Input L"
    send(*engine, 0x90, 60, 127);
    render(2000);
    EXPECT_FALSE(engine->oscillators.oscActive[0]);
    EXPECT_EQ(engine->dryBuffer[0][0], 0.0f);
}

TEST_F(Oscillator, SendOfHalfIsSilentButStillSmooths) {
    engine->setParameter(kLfo1Send, 0.5f);
    send(*engine, 0x90, 60, 127);
    const Stereo out = render(4000);
    EXPECT_EQ(peakOf(out.left), 0.0f);
    EXPECT_GT(engine->oscillators.noteAmp[60], 0.05f);
}

TEST_F(Oscillator, BothOscillatorsOnBothInputsGiveTheSumTwice) {
    setOscillator(1, 0.03f, 0.16f, 1.0f);  // LFO2: "Saw Up" on "Input L&R"
    engine->setParameter(kLfo2Sync, 0.0f);
    engine->setParameter(kLfo2f, 1.0f);
    send(*engine, 0x90, 57, 100);
    const Stereo out = render(4000);
    EXPECT_EQ(out.left, out.right);
    EXPECT_TRUE(engine->oscillators.oscActive[0] && engine->oscillators.oscActive[1]);
    // More than either alone: a square of 100/2048 plus a saw.
    EXPECT_GT(peakOf(out.left), 100.0f / 2048.0f * 1.2f);
}

struct ShapeCase {
    const char* name;
    float value;  // LFO1shape
    float bound;  // |sample| / level never exceeds this
    bool smoothed;
};

void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class Shapes : public Oscillator, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(Shapes, SoundWithinTheirRangeAtLowAndHighNotes) {
    const ShapeCase& c = GetParam();
    engine->setParameter(kLfo1Shape, c.value);
    const float level = 100.0f / 2048.0f;
    for (const uint8_t note : {uint8_t{45}, uint8_t{100}}) {
        send(*engine, 0x90, note, 100);
        const Stereo out = render(8000);
        const float peak = peakOf(out.left);
        EXPECT_GT(peak, 0.1f * level) << c.name << " note " << int(note);
        EXPECT_LE(peak, c.bound * level * 1.001f) << c.name << " note " << int(note);
        for (float v : out.left) ASSERT_TRUE(std::isfinite(v));
        send(*engine, 0x80, note, 0);
        if (!c.smoothed) {
            // These shapes stop at once with the note.
            EXPECT_EQ(peakOf(render(36).left), 0.0f) << c.name;
        }
        render(20000);  // let smoothed voices fade out
    }
}

INSTANTIATE_TEST_SUITE_P(
    OscillatorBank, Shapes,
    ::testing::Values(ShapeCase{"Tri", 0.01f, 2.0f, true}, ShapeCase{"SawUp", 0.03f, 1.0f, true},
                      ShapeCase{"Sin", 0.05f, 2.0f, true}, ShapeCase{"Square", 0.07f, 1.0f, true},
                      ShapeCase{"Random", 0.08f, 1.0015f, false}, ShapeCase{"RandSine", 0.09f, 2.0f, true},
                      ShapeCase{"Impulse", 0.1f, 8.0f, false}, ShapeCase{"Noise", 0.11f, 1.0015f, false},
                      ShapeCase{"Pwm", 0.12f, 1.0f, true}, ShapeCase{"Layer", 0.13f, 1.0f, true},
                      ShapeCase{"Strings", 0.14f, 2.0f, true}, ShapeCase{"Organ", 0.15f, 2.0f, true}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

TEST_F(Oscillator, PairedShapesSoundTheSame) {
    const std::pair<float, float> pairs[] = {{0.01f, 0.02f}, {0.03f, 0.04f}, {0.05f, 0.06f}};
    for (const auto& [a, b] : pairs) {
        std::vector<float> heard[2];
        for (int32_t k = 0; k < 2; ++k) {
            auto fresh = enginetest::makeEngine();
            std::swap(engine, fresh);
            SetUp();
            engine->setParameter(kLfo1Shape, k == 0 ? a : b);
            send(*engine, 0x90, 81, 110);
            heard[k] = render(3000).left;
        }
        EXPECT_EQ(heard[0], heard[1]) << a << " / " << b;
    }
}

TEST_F(Oscillator, HighSquareNotesAverageTheirSubSteps) {
    // Four sub-steps per sample put the jumps between the two levels.
    for (const auto& [note, expectSteps] : {std::pair{uint8_t{60}, false}, std::pair{uint8_t{100}, true}}) {
        send(*engine, 0x90, note, 127);
        render(22050);
        const Stereo out = render(4410);
        const float level = engine->oscillators.noteAmp[note];
        bool between = false;
        for (float v : out.left) between = between || std::fabs(std::fabs(v) - level) > 1e-4f;
        EXPECT_EQ(between, expectSteps) << int(note);
        send(*engine, 0x80, note, 0);
        render(44100);
    }
}

TEST_F(Oscillator, ReleasedVoicesFadeAndKeepTheirPhase) {
    send(*engine, 0x90, 64, 127);
    render(4410);
    send(*engine, 0x80, 64, 0);
    const Stereo fading = render(720);
    EXPECT_GT(peakOf(fading.left), 0.0f);
    render(44100);
    EXPECT_LE(engine->oscillators.noteAmp[64], 0.001f);
    const float phase = engine->oscillators.oscPhase[0][64];
    render(4410);
    EXPECT_EQ(engine->oscillators.oscPhase[0][64], phase);  // no longer processed
    EXPECT_EQ(engine->dryBuffer[0][0], 0.0f);
}

TEST_F(Oscillator, NoiseDrawsFromTheGeneratorOfTheDither) {
    engine->setParameter(kLfo1Shape, 0.11f);  // "Noise"
    send(*engine, 0x90, 60, 100);
    send(*engine, 0x90, 62, 100);
    uint32_t expected = engine->engineSeed;
    // Per sample two notes draw noise; then the dither draws once per sample and channel.
    for (int32_t i = 0; i < 2 * 20 + 2 * 20; ++i) expected = dsp::lcgNext(expected);
    std::vector<float> l(20), r(20);
    engine->renderDSP(20, nullptr, nullptr, l.data(), r.data(), 0);
    EXPECT_EQ(engine->engineSeed, expected);
}

// The bank plays its voices together; each voice must still add to every
// sample exactly what it adds when it sounds alone, in note order: a chord
// through one bank equals, to the bit, the same notes through banks that each
// sound one of them, run one after the other on the same buffer. The chord
// has more voices than run together, low and sub-stepped high notes, and
// voices whose phase, state or step lies outside 0..1 (the range in which
// the bank takes its shortcuts).
TEST(OscillatorVoices, AChordAddsWhatItsNotesAddOneByOne) {
    const uint8_t notes[] = {30, 45, 52, 60, 64, 71, 74, 80, 99, 127};
    constexpr int32_t kPieces = 6;
    constexpr int32_t kLength = 37;
    for (int32_t shape = 0; shape < dsp::kNumLfoShapes; ++shape) {
        for (const float pitch : {1.0f, 5.0f, -0.7f}) {
            OscillatorBank chord;
            std::vector<OscillatorBank> alone(std::size(notes));
            chord.setNoteIncrements();
            for (size_t k = 0; k < std::size(notes); ++k) {
                const uint8_t n = notes[k];
                OscillatorBank& b = alone[k];
                b.setNoteIncrements();
                for (OscillatorBank* bank : {&chord, &b}) {
                    bank->noteLevel[n] = 0.05f + 0.001f * static_cast<float>(n);
                    bank->noteAmp[n] = 0.02f;
                    // Some voices start outside 0..1.
                    bank->oscPhase[0][n] = k % 4 == 3 ? 1.25f : 0.1f * static_cast<float>(k % 10);
                    bank->oscNoteState[0][n] = k % 5 == 2 ? -0.5f : 0.05f * static_cast<float>(k);
                }
            }
            std::vector<float> together(kPieces * kLength, 0.01f), oneByOne(together);
            uint32_t seedTogether = 22222u;
            uint32_t seedOneByOne = 22222u;
            for (int32_t piece = 0; piece < kPieces; ++piece) {
                const size_t at = static_cast<size_t>(piece * kLength);
                chord.calcOSC12(together.data() + at, kLength, 0, shape, pitch, 0.8f, 44100.0f, seedTogether);
                for (OscillatorBank& b : alone)
                    b.calcOSC12(oneByOne.data() + at, kLength, 0, shape, pitch, 0.8f, 44100.0f, seedOneByOne);
            }
            // The noise shapes draw in turn, so only the ones without noise compare sample for sample.
            const bool noisy = shape == dsp::kLfoRandom || shape == dsp::kLfoRandSine || shape == dsp::kLfoNoise;
            if (noisy) continue;
            for (size_t i = 0; i < together.size(); ++i)
                ASSERT_EQ(std::memcmp(&together[i], &oneByOne[i], sizeof(float)), 0)
                    << LFOShapeList[shape] << " at pitch " << pitch << ", sample " << i;
            for (size_t k = 0; k < std::size(notes); ++k) {
                const uint8_t n = notes[k];
                EXPECT_EQ(std::memcmp(&chord.oscPhase[0][n], &alone[k].oscPhase[0][n], sizeof(float)), 0)
                    << LFOShapeList[shape] << " note " << int(n);
                EXPECT_EQ(std::memcmp(&chord.oscNoteState[0][n], &alone[k].oscNoteState[0][n], sizeof(float)), 0)
                    << LFOShapeList[shape] << " note " << int(n);
            }
        }
    }
}

}  // namespace

// Every factory program of the edition, auditioned as `cordane-host render-all`
// auditions it (tools/audition): the instrument plays its phrase of a chord
// over a bass line, the effect processes the drum loop, with the host's
// transport playing at the audition tempo, at 44.1 and at 48 kHz. Each render
// must stay finite and within the mix's +-5, sound, move, and engage the output
// limiter in few of its blocks; no two programs may render the same.
//
// The renders run on a few threads (each engine binds its own random
// generators), and the checks on the test's thread afterwards.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "Audition.h"
#include "EngineTestSupport.h"
#include "support/MidiList.h"

namespace {

using enginetest::makeEngine;
using enginetest::ScopedHost;

constexpr int32_t kBlock = 512;
// Two seconds hold the first chord and two bass notes of the phrase, or a bar
// of the drum loop, and the effect's echo gate opening after the program change.
constexpr double kSeconds = 2.0;
// Fingerprint frames: per channel, every kFrame samples, the level of the
// signal, of its low band (a one-pole low-pass near 200 Hz) and of its first
// and second differences (which weigh the highs more and more).
constexpr int64_t kFrame = 1024;
// The share of host blocks in which the output limiter may engage.
constexpr double kLimiterShare = 0.05;

struct Render {
    bool finite = true;
    float peak = 0.0f;
    double deviation = 0.0;  // standard deviation of the samples about their mean
    int32_t blocks = 0;
    int32_t limitedBlocks = 0;
    std::vector<double> fingerprint;  // dB
};

double decibels(double power) { return 10.0 * std::log10(std::max(power, 1e-9)); }

// The phrase's messages that fall into [from, to): note-offs first, as a host
// sends them, so a note that ends where the next one starts does not cut it.
testsupport::MidiList eventsIn(const std::vector<audition::Note>& notes, float rate, int64_t from, int64_t to) {
    testsupport::MidiList list;
    auto frame = [rate](double seconds) { return static_cast<int64_t>(std::llround(seconds * rate)); };
    auto inBlock = [from, to](int64_t f) { return f >= from && f < to; };
    for (const audition::Note& n : notes)
        if (inBlock(frame(n.start + n.length))) list.add(0x80, static_cast<uint8_t>(n.note), 0);
    for (const audition::Note& n : notes)
        if (inBlock(frame(n.start))) list.add(0x90, static_cast<uint8_t>(n.note), static_cast<uint8_t>(n.velocity));
    return list;
}

Render renderProgram(int32_t program, float rate, const audition::Stereo& input) {
    const auto frames = static_cast<int64_t>(kSeconds * rate);
    ScopedHost scoped;
    scoped.host.setTempo(audition::kTempo, 0.0, true);
    scoped.host.time.sampleRate = rate;
    auto engine = makeEngine();
    engine->setSampleRate(rate);
    engine->setBlockSize(kBlock);
    engine->setProgram(program);

    const std::vector<audition::Note> phrase = audition::instrumentPhrase();
    std::vector<float> left(static_cast<size_t>(frames)), right(static_cast<size_t>(frames));
    std::vector<float> silence(kBlock, 0.0f);
    Render r;
    for (int64_t at = 0; at < frames; at += kBlock) {
        const auto n = static_cast<int32_t>(std::min<int64_t>(kBlock, frames - at));
        if constexpr (kIsInstrument) {
            eventsIn(phrase, rate, at, at + n).sendTo(*engine);
        }
        float* inputs[2] = {silence.data(), silence.data()};
        if constexpr (kIsEffect) {
            inputs[0] = const_cast<float*>(input.left.data()) + at;
            inputs[1] = const_cast<float*>(input.right.data()) + at;
        }
        float* outputs[2] = {left.data() + at, right.data() + at};
        engine->processReplacing(inputs, outputs, n);
        ++r.blocks;
        if (engine->limiterActive) ++r.limitedBlocks;
        scoped.host.time.ppqPos += static_cast<double>(n) / rate * audition::kTempo / 60.0;
        scoped.host.time.samplePos += n;
    }

    double sum = 0.0, squares = 0.0;
    for (const auto* channel : {&left, &right}) {
        for (const float v : *channel) {
            if (!std::isfinite(v)) r.finite = false;
            r.peak = std::max(r.peak, std::fabs(v));
            sum += v;
            squares += static_cast<double>(v) * v;
        }
    }
    const double count = 2.0 * static_cast<double>(frames);
    r.deviation = std::sqrt(std::max(0.0, squares / count - (sum / count) * (sum / count)));
    for (const auto* channel : {&left, &right}) {
        const double lowCoefficient = 1.0 - std::exp(-2.0 * 3.14159265 * 200.0 / rate);
        double low = 0.0, previous = 0.0, previousDifference = 0.0;
        for (int64_t f = 0; f + kFrame <= frames; f += kFrame) {
            double level = 0.0, lowLevel = 0.0, first = 0.0, second = 0.0;
            for (int64_t i = f; i < f + kFrame; ++i) {
                const double v = (*channel)[static_cast<size_t>(i)];
                low += lowCoefficient * (v - low);
                const double d = v - previous;
                const double dd = d - previousDifference;
                previous = v;
                previousDifference = d;
                level += v * v;
                lowLevel += low * low;
                first += d * d;
                second += dd * dd;
            }
            for (const double power : {level, lowLevel, first, second})
                r.fingerprint.push_back(decibels(power / kFrame));
        }
    }
    return r;
}

std::vector<Render> renderEveryProgram(float rate) {
    const auto frames = static_cast<int64_t>(kSeconds * rate);
    const audition::Stereo input = kIsEffect ? audition::drumLoop(rate, frames) : audition::Stereo{};
    std::vector<Render> renders(static_cast<size_t>(kNumPrograms));
    std::atomic<int32_t> next{0};
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) {
        pool.emplace_back([&] {
            for (int32_t p = next++; p < kNumPrograms; p = next++)
                renders[static_cast<size_t>(p)] = renderProgram(p, rate, input);
        });
    }
    for (std::thread& t : pool) t.join();
    return renders;
}

std::string nameOf(int32_t program) {
    return std::to_string(program) + " \"" + Traits::factoryPresets()[program].name + "\"";
}

// The mean difference of two fingerprints, in dB.
double distance(const Render& a, const Render& b) {
    double d = 0.0;
    for (size_t i = 0; i < a.fingerprint.size(); ++i) d += std::fabs(a.fingerprint[i] - b.fingerprint[i]);
    return d / static_cast<double>(a.fingerprint.size());
}

// Stored list values select the entries they were written for: the engine's
// decoding and the editor menus' (trunc(v * 100 - 0.005)) agree on an entry
// inside the list. In the instrument every program has an oscillator: LFO1 or
// LFO2 runs free into an Input destination at a level other than 0.
TEST(FactoryProgramValues, ListsSelectTheirEntriesAndInstrumentProgramsHaveAnOscillator) {
    for (int32_t p = 0; p < kNumPrograms; ++p) {
        SCOPED_TRACE(nameOf(p));
        const float* values = Traits::factoryPresets()[p].values;
        for (int32_t i = 0; i < kNumParams; ++i) {
            EXPECT_GE(values[i], 0.0f) << i;
            EXPECT_LE(values[i], 1.0f) << i;
            const ParameterList list = parameterList(i);
            if (list.list == nullptr) continue;
            const int32_t entry = decodeListEntry(i, values[i]);
            EXPECT_GE(entry, 0) << ParameterNameTab[i];
            EXPECT_LT(entry, list.count) << ParameterNameTab[i];
            EXPECT_EQ(dsp::truncToInt32(values[i] * 100.0f - 0.005f), entry) << ParameterNameTab[i];
        }
        if constexpr (kIsInstrument) {
            bool oscillator = false;
            for (const auto& [sync, send, dest] :
                 {std::array{kLfo1Sync, kLfo1Send, kLfo1Dest}, std::array{kLfo2Sync, kLfo2Send, kLfo2Dest}}) {
                const int32_t d = decodeListEntry(dest, values[dest]);
                oscillator = oscillator ||
                             (decodeListEntry(sync, values[sync]) == 0 && d >= 13 && d <= 15 && values[send] != 0.5f);
            }
            EXPECT_TRUE(oscillator);
        }
    }
}

class FactoryPrograms : public ::testing::TestWithParam<float> {};

TEST_P(FactoryPrograms, EverySoundsWithinBoundsAndNoTwoAlike) {
    const std::vector<Render> renders = renderEveryProgram(GetParam());
    for (int32_t p = 0; p < kNumPrograms; ++p) {
        const Render& r = renders[static_cast<size_t>(p)];
        SCOPED_TRACE(nameOf(p));
        EXPECT_TRUE(r.finite);
        EXPECT_LE(r.peak, 5.0f);
        EXPECT_GT(r.peak, 0.01f) << "silent";
        EXPECT_GT(r.deviation, 0.001) << "constant";
        EXPECT_LE(r.limitedBlocks, kLimiterShare * r.blocks)
            << "limited in " << r.limitedBlocks << " of " << r.blocks << " blocks";
    }
    // Two renders count as the same when their frames differ by less than a
    // tenth of a decibel on average.
    for (int32_t a = 0; a < kNumPrograms; ++a)
        for (int32_t b = a + 1; b < kNumPrograms; ++b)
            EXPECT_GT(distance(renders[static_cast<size_t>(a)], renders[static_cast<size_t>(b)]), 0.1)
                << nameOf(a) << " and " << nameOf(b) << " render alike";
}

INSTANTIATE_TEST_SUITE_P(AtHostRates, FactoryPrograms, ::testing::Values(44100.0f, 48000.0f),
                         [](const auto& info) { return std::to_string(static_cast<int>(info.param)) + "Hz"; });

}  // namespace

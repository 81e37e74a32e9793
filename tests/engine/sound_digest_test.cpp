// The sound digests of the matrix both editions share: every filter type as
// filter 1 and as filter 2, every routing, every distortion, every echo type,
// LFO2 shapes on every destination, the step sequencer's shapes, the envelope
// follower, and program 0 at every rate and host block pattern. The source is
// the edition's own: the instrument plays its default chord on oscillator 1,
// the effect hears the generated input. Each edition keeps its own digest file.

#include <set>

#include "SoundDigest.h"

namespace {

using digest::Case;
using digest::entry;
using digest::identifier;
using digest::makeCase;
using digest::twoDigits;

// Rates at which every design of the filter list is stable.
constexpr float kRates[] = {44100.0f, 48000.0f, 96000.0f};
// Host block patterns: odd and even sizes, single frames, sizes that are and
// are not multiples of the control period, blocks longer than many periods.
const std::vector<std::vector<int32_t>> kBlockPatterns = {
    {37}, {512}, {4096}, {1, 63, 200}, {100, 7, 1024, 36},
};

float rateAt(size_t i) { return kRates[i % std::size(kRates)]; }
const std::vector<int32_t>& blocksAt(size_t i) { return kBlockPatterns[i % kBlockPatterns.size()]; }

constexpr int32_t kRoutingFilter1 = 1;

std::vector<Case> filter1Cases() {
    std::vector<Case> cases;
    for (int32_t t = 0; t < 58; ++t) {
        const auto i = static_cast<size_t>(t);
        Case c = makeCase("Filter1_" + twoDigits(t) + "_" + identifier(FilterList[t]), rateAt(i), blocksAt(i), 16384);
        c.settings = {{kFilterType, entry(t)}, {kRouting, entry(kRoutingFilter1)}, {kDryWet, 1.0f}};
        c.sweeps = {{kCutoff, 0.2f, 0.85f}, {kReso, 0.1f, 0.7f}};
        cases.push_back(c);
    }
    return cases;
}

std::vector<Case> filter2Cases() {
    // Filter 2 under every routing that runs it, filter 1 on its own sweep.
    const int32_t routings[] = {2, 3, 4, 5, 6, 7};
    std::vector<Case> cases;
    for (int32_t t = 0; t < 58; ++t) {
        const auto i = static_cast<size_t>(t);
        const int32_t routing = routings[i % std::size(routings)];
        Case c = makeCase(
            "Filter2_" + twoDigits(t) + "_" + identifier(FilterList[t]) + "_" + identifier(RoutingList[routing]),
            rateAt(i + 1), blocksAt(i + 2), 16384);
        c.settings = {{kFilterType2, entry(t)}, {kRouting, entry(routing)}, {kDryWet, 1.0f}};
        c.sweeps = {{kCutoff2, 0.8f, 0.25f}, {kReso2, 0.6f, 0.2f}, {kCutoff, 0.4f, 0.7f}};
        cases.push_back(c);
    }
    return cases;
}

std::vector<Case> routingCases() {
    // Both filters resonant and far apart; half way filter 1 changes type,
    // which clears every filter state.
    std::vector<Case> cases;
    for (int32_t r = 0; r < 8; ++r) {
        const auto i = static_cast<size_t>(r);
        Case c =
            makeCase("Routing_" + twoDigits(r) + "_" + identifier(RoutingList[r]), rateAt(i + 2), blocksAt(i), 16384);
        c.settings = {{kRouting, entry(r)},      {kFilterType, entry(2)}, {kCutoff, 0.5f}, {kReso, 0.6f},
                      {kFilterType2, entry(12)}, {kCutoff2, 0.55f},       {kReso2, 0.5f},  {kDryWet, 0.9f}};
        c.sweeps = {{kDryWet, 0.9f, 0.6f}};
        c.changes = {{8000, kFilterType, entry(17)}};
        cases.push_back(c);
    }
    return cases;
}

std::vector<Case> distortionCases() {
    std::vector<Case> cases;
    for (int32_t d = 0; d < 12; ++d) {
        const auto i = static_cast<size_t>(d);
        Case c = makeCase("Dist_" + twoDigits(d) + "_" + identifier(DistList[d]), rateAt(i), blocksAt(i + 1), 16384);
        c.settings = {{kDistType, entry(d)}, {kCutoff, 0.7f}, {kDryWet, 1.0f}};
        // "Square" and "Cubic" grow with the square and cube of the driven
        // input: at high drive they sit on the mix limiter, which hides them.
        const bool power = d == 8 || d == 9;
        c.sweeps = {{kDrive, power ? 0.1f : 0.3f, power ? 0.35f : 0.9f}, {kVolume, 0.5f, 0.7f}};
        cases.push_back(c);
    }
    return cases;
}

std::vector<Case> echoCases() {
    // Every echo type with a sync from "BPM x2" down to "BPM x0.25", long
    // enough for several repeats (in the instrument also after the release).
    const int32_t syncs[] = {7, 9, 11, 8, 10, 6, 5, 4};
    std::vector<Case> cases;
    for (int32_t t = 0; t < 18; ++t) {
        const auto i = static_cast<size_t>(t);
        const int32_t sync = syncs[i % std::size(syncs)];
        Case c =
            makeCase("Echo_" + twoDigits(t) + "_" + identifier(DelayList[t]) + "_" + identifier(DelaySyncList[sync]),
                     rateAt(i + 1), blocksAt(i), 65536);
        c.settings = {{kDelayType, entry(t)}, {kDelaySync, entry(sync)}, {kDelaySend, 0.5f}};
        c.sweeps = {{kDryWet, 0.5f, 0.9f}, {kDelaySend, 0.4f, 0.7f}};
        cases.push_back(c);
    }
    return cases;
}

std::vector<Case> lfo2Cases() {
    // Every LFO2 destination, the 15 shapes in turn, free and synced, sends
    // on both sides of the neutral 0.5; a quiet echo so that "Delaytime" is heard.
    const int32_t syncs[] = {0, 12, 7, 16, 20, 3, 0, 14};
    const float sends[] = {0.9f, 0.15f, 0.8f, 0.3f};
    std::vector<Case> cases;
    for (int32_t d = 1; d < 18; ++d) {
        const auto i = static_cast<size_t>(d);
        const int32_t shape = (d - 1) % 15;
        const int32_t sync = syncs[i % std::size(syncs)];
        Case c = makeCase("Lfo2_" + twoDigits(d) + "_" + identifier(LFO2DestList[d]) + "_" +
                              identifier(LFOShapeList[shape]) + "_sync_" + identifier(LFOSyncList[sync]),
                          rateAt(i), blocksAt(i + 3), 24576);
        c.settings = {
            {kLfo2Dest, entry(d)}, {kLfo2Shape, entry(shape)}, {kLfo2Sync, entry(sync)}, {kLfo2Send, sends[i % 4]},
            {kLfo2f, 0.3f},        {kFilterType2, entry(17)},  {kRouting, entry(4)},     {kDistType, entry(1)},
            {kDelaySend, 0.3f},    {kDelaySync, entry(9)}};
        c.sweeps = {{kLfo2f, 0.25f, 0.45f}};
        cases.push_back(c);
    }
    return cases;
}

std::vector<Case> stepCases() {
    // Every step shape, on every sequencer destination in turn, with
    // different step patterns and syncs short enough for the pattern to move
    // within the render (and two long ones, which hold their first step).
    const int32_t syncs[] = {10, 12, 14, 8, 6, 9, 11, 13, 15, 16, 7, 5, 0, 10, 12, 14, 8, 24, 11, 13};
    std::vector<Case> cases;
    for (int32_t s = 0; s < 20; ++s) {
        const auto i = static_cast<size_t>(s);
        const int32_t dest = 1 + s;
        const int32_t sync = syncs[i];
        Case c = makeCase("Step_" + twoDigits(s) + "_" + identifier(StepShapeList[s]) + "_" +
                              identifier(LFOStepDestList[dest]) + "_sync_" + identifier(StepSyncList[sync]),
                          rateAt(i + 2), blocksAt(i + 1), 32768);
        c.settings = {{kStepShape, entry(s)},   {kStepDest, entry(dest)},
                      {kStepSync, entry(sync)}, {kStepSend, s % 3 == 0 ? 0.2f : 0.85f},
                      {kDistType, entry(2)},    {kDelaySend, 0.25f},
                      {kDelaySync, entry(10)},  {kRouting, entry(3)}};
        for (int32_t k = 0; k < kNumSteps; ++k)
            c.settings.emplace_back(kStep1 + k, ((k * (s + 1) + k / 3) % 3) != 0 ? 1.0f : 0.0f);
        cases.push_back(c);
    }
    return cases;
}

std::vector<Case> envelopeCases() {
    // The envelope follower on each of its destinations (entry 9 is empty),
    // with LFOs running so that their rate and send destinations are heard.
    const float times[] = {0.1f, 0.5f, 0.9f};
    // Moderate sends: the envelope on LFO1's send is a loop in the instrument,
    // where LFO1 plays the oscillator whose level the envelope follows.
    const float sends[] = {0.7f, 0.1f, 0.75f};
    std::vector<Case> cases;
    for (int32_t d = 1; d < 17; ++d) {
        const auto i = static_cast<size_t>(d);
        const std::string dest = EnvDestList[d][0] != 0 ? identifier(EnvDestList[d]) : "empty";
        Case c = makeCase("Env_" + twoDigits(d) + "_" + dest, rateAt(i), blocksAt(i + 4), 16384);
        c.settings = {{kEnvDest, entry(d)},           {kEnvTime, times[i % 3]}, {kEnvSend, sends[i % 3]},
                      {kDistType, entry(1 + d % 11)}, {kDelaySend, 0.3f},       {kDelaySync, entry(11)},
                      {kLfo2Dest, entry(1)},          {kLfo2Send, 0.7f},        {kRouting, entry(5)}};
        c.sweeps = {{kEnvTime, times[i % 3], 0.5f}};
        cases.push_back(c);
    }
    return cases;
}

std::vector<Case> blockCases() {
    // Program 0 as the engine loads it, then the base patch with every source
    // routed, at each rate and host block pattern, with a moderate sweep.
    std::vector<Case> cases;
    for (size_t r = 0; r < std::size(kRates); ++r) {
        const std::string rate = std::to_string(static_cast<int32_t>(kRates[r]));
        Case zero = makeCase("Program0_" + rate, kRates[r], blocksAt(r + 1), 24576);
        zero.programZero = true;
        cases.push_back(zero);
        for (size_t b = 0; b < kBlockPatterns.size(); ++b) {
            std::string pattern;
            for (int32_t size : kBlockPatterns[b]) {
                pattern += '_';
                pattern += std::to_string(size);
            }
            Case c = makeCase("Blocks_" + rate + pattern, kRates[r], kBlockPatterns[b], 12288);
            c.settings = {{kLfo2Dest, entry(3)},  {kLfo2Send, 0.75f},    {kStepDest, entry(9)}, {kStepSend, 0.8f},
                          {kEnvDest, entry(5)},   {kEnvSend, 0.7f},      {kDelaySend, 0.3f},    {kDelaySync, entry(11)},
                          {kDelayType, entry(1)}, {kDistType, entry(1)}, {kRouting, entry(3)}};
            c.sweeps = {{kCutoff, 0.4f, 0.7f}, {kReso, 0.2f, 0.5f}, {kDrive, 0.4f, 0.6f}};
            cases.push_back(c);
        }
    }
    return cases;
}

}  // namespace

namespace digest {

const AddArea kFilter1("Filter1", filter1Cases);
const AddArea kFilter2("Filter2", filter2Cases);
const AddArea kRouting("Routing", routingCases);
const AddArea kDistortion("Distortion", distortionCases);
const AddArea kEcho("Echo", echoCases);
const AddArea kLfo2("Lfo2", lfo2Cases);
const AddArea kStep("Step", stepCases);
const AddArea kEnvelope("Envelope", envelopeCases);
const AddArea kBlocks("Blocks", blockCases);

// The areas of every test file of the binary, added before the tests are made.
TEST_P(SoundDigest, OutputOfEveryCaseMatchesItsRecordedDigest) { checkArea(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Area, SoundDigest, ::testing::ValuesIn(areas()),
                         [](const ::testing::TestParamInfo<Area>& info) { return std::string(info.param.name); });

// Every line of the digest file belongs to a case of this binary, so a case
// that is renamed or dropped cannot leave its old digest behind unnoticed.
TEST(SoundDigestFile, EveryRecordedDigestNamesACase) {
    if (recordingPath() != nullptr) GTEST_SKIP() << "recording digests";
    const DigestFile& file = recordedDigests();
    ASSERT_TRUE(file.error.empty()) << file.error;
    std::set<std::string> names;
    for (const Area& area : areas())
        for (const Case& c : area.cases()) EXPECT_TRUE(names.insert(c.name).second) << "two cases are named " << c.name;
    EXPECT_FALSE(names.empty());
    for (const auto& [name, value] : file.digests)
        EXPECT_TRUE(names.count(name) == 1)
            << CORDANE_DIGEST_FILE << " holds " << name << " " << value << ", which is no case; regenerate the digests";
}

}  // namespace digest

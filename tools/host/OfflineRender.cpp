#include "OfflineRender.h"

#include <algorithm>
#include <cmath>

int64_t OfflineRender::frameAt(double seconds) const {
    return static_cast<int64_t>(std::llround(seconds * sampleRate));
}

void OfflineRender::addNote(int32_t note, int32_t velocity, double start, double length) {
    const auto n = static_cast<uint8_t>(note);
    midi.push_back({frameAt(start), TimedMidi::kRankNoteOn, {0x90, n, static_cast<uint8_t>(velocity)}});
    midi.push_back({frameAt(start + length), TimedMidi::kRankNoteOff, {0x80, n, 0}});
}

void OfflineRender::addControl(double time, PluginHost::MidiMessage message) {
    midi.push_back({frameAt(time), TimedMidi::kRankControl, message});
}

RenderedAudio renderOffline(PluginHost& host, const OfflineRender& job) {
    std::vector<TimedMidi> timeline = job.midi;
    std::stable_sort(timeline.begin(), timeline.end(), [](const TimedMidi& a, const TimedMidi& b) {
        return a.frame != b.frame ? a.frame < b.frame : a.rank < b.rank;
    });

    host.open(static_cast<float>(job.sampleRate), job.blockSize);
    host.dispatch(effSetProgram, 0, job.program);
    for (const auto& [index, value] : job.parameters) host.setParameter(index, value);
    if (job.transport == OfflineRender::Transport::NoTimeInfo)
        host.clearTimeInfo();
    else
        host.setTimeInfo(job.tempo, job.position, job.transport == OfflineRender::Transport::Playing, job.sampleRate);

    const auto block = static_cast<size_t>(job.blockSize);
    std::vector<float> inLeft(block), inRight(block), outLeft(block), outRight(block);
    float* inputs[2] = {inLeft.data(), inRight.data()};
    float* outputs[2] = {outLeft.data(), outRight.data()};
    RenderedAudio result;
    result.audio.sampleRate = static_cast<int32_t>(job.sampleRate);
    result.audio.channels = 2;
    result.audio.samples.reserve(static_cast<size_t>(std::max<int64_t>(job.frames, 0)) * 2);

    const AudioData* input = job.input;
    size_t next = 0;
    for (int64_t position = 0; position < job.frames; position += job.blockSize) {
        const auto n = static_cast<int32_t>(std::min<int64_t>(job.blockSize, job.frames - position));

        std::vector<PluginHost::MidiMessage> messages;
        for (; next < timeline.size() && timeline[next].frame < position + n; ++next) {
            PluginHost::MidiMessage m = timeline[next].message;
            m.deltaFrames = static_cast<int32_t>(std::max<int64_t>(0, timeline[next].frame - position));
            messages.push_back(m);
        }
        if (!messages.empty()) host.sendMidi(messages);

        for (int32_t i = 0; i < n; ++i) {
            const int64_t frame = position + i;
            float l = 0.0f, r = 0.0f;
            if (input != nullptr && input->channels > 0 && frame < input->frames()) {
                const size_t at = static_cast<size_t>(frame) * static_cast<size_t>(input->channels);
                l = input->samples[at];
                r = input->channels > 1 ? input->samples[at + 1] : l;
            }
            inLeft[static_cast<size_t>(i)] = l;
            inRight[static_cast<size_t>(i)] = r;
        }
        host.processBlock(inputs, outputs, n);
        for (int32_t i = 0; i < n; ++i) {
            for (const float v : {outLeft[static_cast<size_t>(i)], outRight[static_cast<size_t>(i)]}) {
                if (!std::isfinite(v)) result.finite = false;
                result.peak = std::max(result.peak, static_cast<double>(std::fabs(v)));
                result.audio.samples.push_back(v);
            }
        }
    }
    return result;
}

#pragma once
// The loop of the filter kernels, for one channel or for several at once.
//
// A kernel is written as a channel type that holds one channel's coefficients
// and running state in locals while a piece runs:
//   Channel(const float* state, int32_t n)  loads them from the block, for a piece of n samples
//   float step(float in, int32_t i)         one sample: the output for input `in`, sample i of the piece
//   void store(float* state) const          writes the running state back
//   static constexpr bool kSkipsEmpty       a piece of n <= 0 samples leaves the block untouched
//
// runKernel<Channel>(buffers, n, states) runs channel c on buffers[c] with
// states[c] for every channel of the call in lockstep, sample by sample. Each
// channel performs exactly the operations of a run on its own, in the same
// order, so its output is the same to the bit; what changes is that the
// channels' chains of dependent operations overlap in time (a recursive filter
// is bound by the latency of its chain, not by its instruction count). The
// buffers and blocks of the channels of one call must not overlap.

#include <cstddef>
#include <cstdint>
#include <utility>

namespace dsp::kernel {

template <class Channel, size_t... C>
inline void runLockstep(float* const* buffers, int32_t n, float* const* states, std::index_sequence<C...>) {
    if (Channel::kSkipsEmpty && n <= 0) return;
    Channel channel[] = {Channel(states[C], n)...};
    for (int32_t i = 0; i < n; ++i) ((buffers[C][i] = channel[C].step(buffers[C][i], i)), ...);
    (channel[C].store(states[C]), ...);
}

// Runs `count` channels: one, two or four in lockstep (others one by one).
template <class Channel>
void runKernel(float* const* buffers, int32_t n, float* const* states, int32_t count) {
    switch (count) {
        case 4:
            runLockstep<Channel>(buffers, n, states, std::make_index_sequence<4>{});
            break;
        case 2:
            runLockstep<Channel>(buffers, n, states, std::make_index_sequence<2>{});
            break;
        default:
            for (int32_t c = 0; c < count; ++c)
                runLockstep<Channel>(buffers + c, n, states + c, std::make_index_sequence<1>{});
            break;
    }
}

// Two channels in lockstep, each sample taken through feed.next<c>() just
// before the channel's step: a stage in front of the filter that runs in the
// same loop (its chains overlapping the filter's) instead of a pass of its
// own. The feed is held in locals while the run lasts.
template <class Channel, class Feed>
void runFedKernel(float* const* buffers, int32_t n, float* const* states, Feed& feed) {
    Feed f = feed;
    if (!(Channel::kSkipsEmpty && n <= 0)) {
        Channel channel[] = {Channel(states[0], n), Channel(states[1], n)};
        float* const left = buffers[0];
        float* const right = buffers[1];
        for (int32_t i = 0; i < n; ++i) {
            left[i] = channel[0].step(f.template next<0>(left[i]), i);
            right[i] = channel[1].step(f.template next<1>(right[i]), i);
        }
        channel[0].store(states[0]);
        channel[1].store(states[1]);
    }
    feed = f;
}

// The single-channel kernel of the FilterKernel form.
template <class Channel>
void runKernel(float* buffer, int32_t n, float* state) {
    runLockstep<Channel>(&buffer, n, &state, std::make_index_sequence<1>{});
}

}  // namespace dsp::kernel

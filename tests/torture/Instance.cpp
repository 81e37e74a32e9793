/*
 * Hosts one plug-in for the torture test: it loads the library, creates an instance, applies
 * operations to it and returns the first broken rule as text, empty when all held. run() passes an
 * Op to its handler, which calls the plug-in through dispatch() or the effect's function pointers.
 * The plug-in's own calls arrive in callback() and answer(), which can only store a failure for
 * run() to pick up afterwards. hostLock_ guards those failures and the gesture counts, timeLock_
 * the transport. Neither may be held while calling the plug-in, since answer() takes them.
 */
#include "Instance.h"

#include <dlfcn.h>

#include <cfloat>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include "Random.h"
#include "engine/dsp/OutputEq.h"
#include "support/Bits.h"

namespace torture {
namespace {

// Samples around every host buffer that the plug-in must leave alone.
constexpr size_t kGuard = 64;
// Both marks are NaNs, and a NaN never equals itself, so they have to be compared through bitsOf()
// and not as floats.
constexpr uint32_t kGuardBits = 0xFFA1B2C3u;  // a NaN no arithmetic produces
constexpr uint32_t kUnwrittenBits = 0x7FA5A5A5u;  // a signalling NaN: an output sample not written
constexpr unsigned char kUntouched = 0xCD;  // text buffers before the plug-in writes
constexpr size_t kTextBuffer = 256;

// The instance whose constructor is running on this thread. It lets callback() find its instance
// before resvd1 is set, and being per thread it keeps parallel constructions apart.
thread_local Instance* creating = nullptr;
// Lives as long as the thread, so answer() can return its address after releasing timeLock_. All
// instances called on one thread share it.
thread_local VstTimeInfo timeSnapshot{};

using testsupport::bitsOf;
using testsupport::fromBits;

// The attribute lets the compiler check the arguments against the pattern. Results longer than 511
// characters are cut.
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* pattern, ...) {
    char text[512];
    va_list args;
    va_start(args, pattern);
    std::vsnprintf(text, sizeof text, pattern, args);
    va_end(args);
    return text;
}

// The rate the plug-in keeps after effSetSampleRate (it refuses what is not a
// positive finite number).
bool acceptedRate(float rate) { return rate > 0.0f && rate < std::numeric_limits<float>::infinity(); }

// The largest factor by which the instrument's output EQ can raise a peak at
// this rate: the sum of the magnitudes of its impulse response, taken from the
// EQ's own design (its response to an impulse less its response to silence,
// which holds the offsets against denormals).
double eqPeakGain(float rate) {
    // At most 512 chunks of 4096 samples, about 2.1 million, are measured for a response that dies
    // away slowly.
    constexpr int32_t kChunk = 4096;
    dsp::OutputEq impulse, silence;
    std::vector<float> a(kChunk), b(kChunk), z(kChunk), w(kChunk);
    double sum = 0.0;
    for (int32_t chunk = 0; chunk < 512; ++chunk) {
        std::fill(a.begin(), a.end(), 0.0f);
        std::fill(z.begin(), z.end(), 0.0f);
        if (chunk == 0) a[0] = 1.0f;
        b = a;
        w = z;
        impulse.loudness(a.data(), b.data(), kChunk, rate);
        silence.loudness(z.data(), w.data(), kChunk, rate);
        double tail = 0.0;
        for (int32_t i = 0; i < kChunk; ++i) {
            const double h = static_cast<double>(a[static_cast<size_t>(i)]) - z[static_cast<size_t>(i)];
            // An infinite gain makes bound_ infinite, and process() then only demands finite
            // samples.
            if (!std::isfinite(h)) return std::numeric_limits<double>::infinity();
            sum += std::fabs(h);
            tail += std::fabs(h);
        }
        // Once a whole chunk after the first adds less than 1e-9, the rest of the response is
        // taken as negligible.
        if (chunk > 0 && tail < 1e-9) return sum;
    }
    return sum;
}

// Input samples of one channel for the effect, from the operation's seed.
void fillInput(float* x, size_t n, InputKind kind, uint32_t seed, int32_t channel) {
    // Each channel gets a seed derived from the operation's, so left and right differ while the
    // same operation fills the same input again.
    Rng r(derive(seed, static_cast<uint64_t>(channel)));
    const double step = 0.001 + 0.2 * r.unit();
    const float hugeValues[] = {1e10f, -1e10f, 1e20f, 1e30f, FLT_MAX, -FLT_MAX, 3e38f};
    for (size_t i = 0; i < n; ++i) {
        float v = 0.0f;
        switch (kind) {
            case InputKind::None:
            case InputKind::Silence:
                v = 0.0f;
                break;
            case InputKind::Noise:
                v = r.unitf() * 2.0f - 1.0f;
                break;
            case InputKind::Loud:
                v = (r.unitf() * 2.0f - 1.0f) * 1000.0f;
                break;
            case InputKind::Denormal:
                // The mask clears the eight exponent bits and keeps sign and mantissa, so each
                // value is a denormal or a signed zero.
                v = fromBits(static_cast<uint32_t>(r.next()) & 0x807FFFFFu);
                break;
            case InputKind::NaN:
                v = r.chance(0.05) ? std::numeric_limits<float>::quiet_NaN() : r.unitf() - 0.5f;
                break;
            case InputKind::Infinite:
                v = r.chance(0.05) ? (r.chance(0.5) ? 1.0f : -1.0f) * std::numeric_limits<float>::infinity()
                                   : r.unitf() - 0.5f;
                break;
            case InputKind::Huge:
                v = r.chance(0.3) ? r.pick(hugeValues) : r.unitf() - 0.5f;
                break;
            case InputKind::Sine:
                v = static_cast<float>(0.8 * std::sin(step * static_cast<double>(i)));
                break;
        }
        x[i] = v;
    }
}

// The text the plug-in wrote into a host buffer: terminated within `limit`
// bytes, and nothing written from `keepFrom` on.
std::string checkText(const char* what, const char* buffer, size_t limit, size_t keepFrom) {
    // This comes first because the message below, and callers that compare the text, read the
    // buffer as a C string.
    if (std::memchr(buffer, 0, limit) == nullptr) return format("%s: no terminator within %zu bytes", what, limit);
    for (size_t i = keepFrom; i < kTextBuffer; ++i)
        if (static_cast<unsigned char>(buffer[i]) != kUntouched)
            return format("%s: byte %zu of the host's buffer written (text \"%.*s\")", what, i, 64, buffer);
    return "";
}

}  // namespace

// ---- Library ----

std::unique_ptr<Library> Library::load(const std::string& path, bool effect, std::string* error) {
    std::unique_ptr<Library> lib(new Library());
    lib->path_ = path;
    lib->effect_ = effect;
    // RTLD_NOW makes an unresolved symbol fail here and not in the middle of a run; RTLD_LOCAL
    // keeps this library's symbols from serving libraries loaded later.
    lib->handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (lib->handle_ == nullptr) {
        *error = dlerror();
        return nullptr;
    }
    // If the entry point is missing, the early return destroys lib, and its destructor closes the
    // handle.
    lib->entry_ = reinterpret_cast<AEffect* (*)(audioMasterCallback)>(dlsym(lib->handle_, "VSTPluginMain"));
    if (lib->entry_ == nullptr) {
        *error = "no VSTPluginMain in " + path;
        return nullptr;
    }
    return lib;
}

Library::~Library() {
    // An Instance calls into this code even in its destructor, so every instance must be gone
    // before its Library.
    if (handle_ != nullptr) dlclose(handle_);
}

AEffect* Library::create(audioMasterCallback callback) const { return entry_(callback); }

// ---- Instance ----

Instance::Instance(const Library& library) : library_(library) {
    // The plug-in may call back while it is being created, when its AEffect does not yet lead to
    // this object, so the pointer is parked here for exactly that call.
    creating = this;
    AEffect* e = library.create(&Instance::callback);
    creating = nullptr;
    // Returning here leaves the instance without an effect. The destructor checks for that, but
    // dispatch() does not, so no operation may be run on it.
    if (e == nullptr || e->magic != kEffectMagic) return;
    effect_ = e;
    // From here on callback() finds the instance through the effect on any thread, without the
    // thread-local pointer.
    effect_->resvd1 = reinterpret_cast<intptr_t>(this);
    numParams_ = e->numParams;
    numPrograms_ = e->numPrograms;
    {
        // The counts must have their size before effOpen, as answer() indexes them by parameter.
        // The block ends the lock before the first dispatch, because a gesture reported from
        // inside it would lock the same mutex again.
        std::lock_guard<std::mutex> lock(hostLock_);
        openGestures_.assign(static_cast<size_t>(numParams_ > 0 ? numParams_ : 0), 0);
    }
    dispatch(effOpen);
    // Rate and block size are set before processing is switched on, so the plug-in starts with
    // valid settings. rateChanged() then works out the output bound for this first rate.
    dispatch(effSetSampleRate, 0, 0, nullptr, sampleRate_);
    dispatch(effSetBlockSize, 0, 512);
    dispatch(effMainsChanged, 0, 1);
    rateChanged();
}

Instance::~Instance() {
    if (effect_ == nullptr) return;
    dispatch(effMainsChanged, 0, 0);
    dispatch(effClose);  // the plug-in deletes itself
    effect_ = nullptr;
}

intptr_t Instance::dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
    return effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
}

intptr_t Instance::callback(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
    // Answered before looking for an instance, since a plug-in may ask for the version at a moment
    // when there is none.
    if (opcode == audioMasterVersion) return kVstVersion;
    Instance* self = effect != nullptr && effect->resvd1 != 0 ? reinterpret_cast<Instance*>(effect->resvd1) : creating;
    return self != nullptr ? self->answer(opcode, index, value, ptr, opt) : 0;
}

intptr_t Instance::answer(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
    (void)value;
    (void)ptr;
    switch (opcode) {
        case audioMasterGetTime: {
            // Each thread gets its own copy, valid until its next request.
            std::lock_guard<std::mutex> lock(timeLock_);
            // A zero answer tells the plug-in that the host has no time information;
            // TimeKind::None leads here.
            if (!hasTime_) return 0;
            timeSnapshot = time_;
            return reinterpret_cast<intptr_t>(&timeSnapshot);
        }
        case audioMasterAutomate:
            if (index < 0 || index >= numParams_)
                hostFailure(format("automation of parameter %d, which does not exist", index));
            else if (!std::isfinite(opt))
                hostFailure(format("automation of parameter %d with the value %g", index, static_cast<double>(opt)));
            return 0;
        case audioMasterBeginEdit:
        case audioMasterEndEdit: {
            // Tested before the lock is taken, for two reasons: the index must be valid for
            // openGestures_, and hostFailure() takes hostLock_ itself.
            if (index < 0 || index >= numParams_) {
                hostFailure(format("edit gesture of parameter %d, which does not exist", index));
                return 0;
            }
            std::lock_guard<std::mutex> lock(hostLock_);
            int32_t& open = openGestures_[static_cast<size_t>(index)];
            if (opcode == audioMasterBeginEdit) {
                // A count and not a flag, so nested gestures need as many ends as begins.
                ++open;
            } else if (open == 0) {
                // Written directly because hostLock_ is already held here; calling hostFailure()
                // would deadlock.
                if (hostFailure_.empty()) hostFailure_ = format("endEdit of parameter %d without beginEdit", index);
            } else {
                --open;
            }
            return 1;
        }
        case audioMasterWantMidi:
        case audioMasterUpdateDisplay:
            return 1;
        case audioMasterGetSampleRate:
            return static_cast<intptr_t>(sampleRate_);
        default:
            return 0;
    }
}

void Instance::hostFailure(const std::string& what) {
    std::lock_guard<std::mutex> lock(hostLock_);
    // Only the first failure is kept until it is taken, since later ones are often its
    // consequences.
    if (hostFailure_.empty()) hostFailure_ = what;
}

std::string Instance::takeHostFailure() {
    std::lock_guard<std::mutex> lock(hostLock_);
    std::string out;
    // The swap leaves the stored text empty, so a failure is reported once and the next one can be
    // recorded.
    out.swap(hostFailure_);
    return out;
}

// The instrument's EQ follows the output limit of 5, so its output stays
// within 5 x the EQ's peak gain at the rate; a change of rate starts the EQ
// from rest, so the new rate's bound holds from its first block on.
void Instance::rateChanged() {
    // The bound follows from the instrument's EQ, so for an effect bound_ stays as it is.
    if (library_.effect()) return;
    // Measuring the gain can take millions of samples, so it is kept per rate. The key is the
    // rate's bit pattern, which makes the lookup exact.
    const uint32_t key = bitsOf(sampleRate_);
    auto found = eqGains_.find(key);
    if (found == eqGains_.end()) found = eqGains_.emplace(key, eqPeakGain(sampleRate_)).first;
    // Adds 1 % and 0.001 for rounding. An EQ gain of 2 gives 5 x 2 x 1.01 + 0.001 = 10.101.
    bound_ = static_cast<float>(5.0 * found->second * 1.01 + 0.001);
}

std::string Instance::run(const Op& op) {
    std::string failure;
    switch (op.kind) {
        case OpKind::Process:
            failure = process(op);
            break;
        case OpKind::SetParameter:
            failure = setParameter(op);
            break;
        case OpKind::ReadTexts:
            failure = readTexts(op);
            break;
        case OpKind::SetProgram:
            dispatch(effSetProgram, 0, op.a);
            failure = checkProgramNumber();
            break;
        case OpKind::RenameProgram:
            failure = renameProgram(op);
            break;
        case OpKind::ReadPrograms:
            failure = readPrograms(op);
            break;
        case OpKind::Midi:
            failure = midi(op);
            break;
        case OpKind::HostTime:
            hostTime(op);
            break;
        case OpKind::SampleRate:
            if (op.flag) dispatch(effMainsChanged, 0, 0);
            dispatch(effSetSampleRate, 0, 0, nullptr, op.value);
            dispatch(effSetBlockSize, 0, op.b);
            if (op.flag) dispatch(effMainsChanged, 0, 1);
            suspended_ = false;
            // A refused rate, such as 0, a negative one or NaN, leaves sampleRate_, the bound and
            // the transport at the last accepted rate, which the plug-in is expected to have kept
            // too.
            if (acceptedRate(op.value)) {
                sampleRate_ = op.value;
                rateChanged();
                std::lock_guard<std::mutex> lock(timeLock_);
                time_.sampleRate = sampleRate_;
            }
            break;
        case OpKind::Suspend:
            dispatch(effMainsChanged, 0, 0);
            suspended_ = true;
            break;
        case OpKind::Resume:
            dispatch(effMainsChanged, 0, 1);
            suspended_ = false;
            break;
        case OpKind::Queries:
            failure = queries(op);
            break;
    }
    // The operation's own failure goes first. A host failure recorded meanwhile then stays stored
    // until a later run() or takeHostFailure().
    if (failure.empty()) failure = takeHostFailure();
    return failure;
}

std::string Instance::process(const Op& op) {
    const int32_t frames = op.a;
    // A zero or negative frame count gives empty buffers with guards only, yet frames goes to the
    // plug-in unchanged, so any sample it writes lands in a guard.
    const size_t n = frames > 0 ? static_cast<size_t>(frames) : 0u;
    const auto kind = static_cast<InputKind>(op.b);
    const bool inPlace = library_.effect() && op.flag;
    for (auto& b : buffers_) {
        // Each buffer is guard, samples, guard. With 128 frames it holds 256 floats: guards at 0
        // to 63 and 192 to 255, samples at 64 to 191. Buffers 0 and 1 are the inputs, 2 and 3 the
        // outputs.
        b.assign(n + 2 * kGuard, fromBits(kUnwrittenBits));
        for (size_t i = 0; i < kGuard; ++i) {
            b[i] = fromBits(kGuardBits);
            b[kGuard + n + i] = fromBits(kGuardBits);
        }
    }
    float* in[2] = {buffers_[0].data() + kGuard, buffers_[1].data() + kGuard};
    float* out[2] = {buffers_[2].data() + kGuard, buffers_[3].data() + kGuard};
    for (int32_t c = 0; c < 2; ++c) {
        fillInput(in[c], n, kind, op.seed, c);
        // The copy shows afterwards whether the plug-in changed its input, which it may do only
        // when processing in place.
        saved_[c].assign(in[c], in[c] + n);
    }
    float** outputs = inPlace ? in : out;
    // For InputKind::None the plug-in gets no input array at all. The zero-filled buffers remain
    // and are still checked for changes.
    float** inputs = kind == InputKind::None ? nullptr : in;
    effect_->processReplacing(effect_, inputs, outputs, frames);

    // The guards are checked before any sample, so a write outside the block is reported as such
    // and not as a bad value.
    for (int32_t b = 0; b < 4; ++b)
        for (size_t i = 0; i < kGuard; ++i)
            if (bitsOf(buffers_[b][i]) != kGuardBits || bitsOf(buffers_[b][kGuard + n + i]) != kGuardBits)
                return format("block of %d frames: %s buffer %s written %s its end", frames, b < 2 ? "input" : "output",
                              b % 2 == 0 ? "left" : "right", bitsOf(buffers_[b][i]) != kGuardBits ? "before" : "past");
    const char* side[2] = {"left", "right"};
    const float bound = bound_;
    for (int32_t c = 0; c < 2; ++c) {
        for (size_t i = 0; i < n; ++i) {
            const float v = outputs[c][i];
            // This has to come before the finite test, because the mark is itself a NaN and would
            // be reported as a bad value. In place there is no mark to find, as the input has
            // overwritten it.
            if (!inPlace && bitsOf(v) == kUnwrittenBits)
                return format("block of %d frames: %s output sample %zu not written", frames, side[c], i);
            // isfinite() is needed besides the bound, because a comparison with NaN is false and
            // would let it pass.
            if (!std::isfinite(v) || std::fabs(v) > bound)
                return format(
                    "block of %d frames at %g Hz: %s output sample %zu is %.9g (finite and within +-%g expected)",
                    frames, static_cast<double>(sampleRate_), side[c], i, static_cast<double>(v),
                    static_cast<double>(bound));
        }
        if (!inPlace)
            for (size_t i = 0; i < n; ++i)
                if (bitsOf(in[c][i]) != bitsOf(saved_[c][i]))
                    return format("block of %d frames: %s input sample %zu changed", frames, side[c], i);
    }

    // The transport moves on while it plays.
    std::lock_guard<std::mutex> lock(timeLock_);
    if (hasTime_ && (time_.flags & kVstTransportPlaying) != 0 && n > 0) {
        time_.samplePos += static_cast<double>(n);
        // One second at 120 beats per minute, 44100 frames at 44100 Hz, adds 1 x 120 / 60 = 2
        // quarter notes. Extreme or non-finite tempos and positions are left standing, so they
        // reach the plug-in as the operation gave them.
        if (std::isfinite(time_.tempo) && std::isfinite(time_.ppqPos) && time_.tempo > 0.0 && time_.tempo < 1e4)
            time_.ppqPos += static_cast<double>(n) / static_cast<double>(sampleRate_) * time_.tempo / 60.0;
        // The flag marks a jump in the transport, so it is dropped once a non-empty block has been
        // played with it.
        time_.flags &= ~kVstTransportChanged;
    }
    return "";
}

// One in four writes is read back at once, with the editor kept away so that
// nothing else can write the parameter in between: it must come back as written.
std::string Instance::setParameter(const Op& op) {
    // The choice depends on the operation alone, so a repeated operation makes it again. For 0.5
    // (0x3F000000) the bits are divisible by 4, so parameter 4 is read back and parameter 5 is
    // not.
    const bool readBack = op.a >= 0 && op.a < numParams_ && (bitsOf(op.value) + static_cast<uint32_t>(op.a)) % 4 == 0;
    // Locked only for a read-back. The other writes go in without it and may overlap with the
    // editor's work, as a host's automation does.
    std::unique_lock<std::mutex> lock(guiLock(), std::defer_lock);
    if (readBack) lock.lock();
    effect_->setParameter(effect_, op.a, op.value);
    if (!readBack) return "";
    const float back = effect_->getParameter(effect_, op.a);
    // Comparing bits tells -0 from 0 and lets a NaN match itself, which == would not.
    if (bitsOf(back) != bitsOf(op.value))
        return format("parameter %d written as %g (0x%08x) reads back as %g (0x%08x)", op.a,
                      static_cast<double>(op.value), bitsOf(op.value), static_cast<double>(back), bitsOf(back));
    return "";
}

std::string Instance::readTexts(const Op& op) {
    const struct {
        int32_t opcode;
        const char* what;
    } requests[] = {{effGetParamName, "parameter name"},
                    {effGetParamLabel, "parameter label"},
                    {effGetParamDisplay, "parameter display"}};
    for (const auto& request : requests) {
        char text[kTextBuffer];
        std::memset(text, kUntouched, sizeof text);
        // The index is passed on unchecked. Even for a parameter that does not exist the plug-in
        // must write a terminated text, because the buffer holds no zero beforehand.
        dispatch(request.opcode, op.a, 0, text);
        std::string failure = checkText(request.what, text, 64, 64);
        if (!failure.empty()) return failure + format(" (parameter %d)", op.a);
    }
    return "";
}

std::string Instance::checkProgramNumber() {
    // Called after operations that may ask for a program out of range; whatever was asked, the
    // current number must stay within 0 to numPrograms_ - 1.
    const intptr_t program = dispatch(effGetProgram);
    if (program < 0 || program >= numPrograms_)
        return format("the current program is %ld of %d", static_cast<long>(program), numPrograms_);
    return "";
}

// A name of any length; the read-back is the name cut to 23 characters.
std::string Instance::renameProgram(const Op& op) {
    Rng r(op.seed);
    std::string name;
    // Zero is not among the characters drawn, so the plug-in sees the name at its full length.
    for (int32_t i = 0; i < op.a; ++i)
        name.push_back(static_cast<char>(r.chance(0.9) ? r.between(32, 126) : r.between(128, 255)));
    // Held across both calls, so that a program selected in the editor cannot come between writing
    // the name and reading it.
    std::lock_guard<std::mutex> lock(guiLock());
    dispatch(effSetProgramName, 0, 0, name.data());
    char text[kTextBuffer];
    std::memset(text, kUntouched, sizeof text);
    dispatch(effGetProgramName, 0, 0, text);
    std::string failure = checkText("program name", text, kVstMaxProgNameLen, kVstMaxProgNameLen);
    if (!failure.empty()) return failure;
    // A name of 30 characters must come back as its first 23; a shorter one must come back whole.
    const std::string expected = name.substr(0, kVstMaxProgNameLen - 1);
    if (expected != text)
        return format("program renamed to a name of %zu characters reads back as \"%s\"", name.size(), text);
    return "";
}

std::string Instance::readPrograms(const Op& op) {
    char text[kTextBuffer];
    std::memset(text, kUntouched, sizeof text);
    const intptr_t answer = dispatch(effGetProgramNameIndexed, op.a, 0, text);
    const bool exists = op.a >= 0 && op.a < numPrograms_;
    // With 8 programs, index 7 must answer 1 and index 8 must not. For a program that does not
    // exist the text is not looked at.
    if ((answer == 1) != exists)
        return format("name of program %d answered %ld (%s expected)", op.a, static_cast<long>(answer),
                      exists ? "1" : "0");
    if (!exists) return "";
    return checkText("indexed program name", text, kVstMaxProgNameLen, kVstMaxProgNameLen);
}

std::string Instance::midi(const Op& op) {
    Rng r(op.seed);
    const auto kind = static_cast<MidiKind>(op.b);
    const size_t count = static_cast<size_t>(op.a > 0 ? op.a : 0);
    // Sized once and never grown, because slots keeps pointers to its elements.
    std::vector<VstMidiEvent> events(count);
    // sizeof(VstEvents) already includes two pointers, so the list has room to spare for any
    // count, zero included.
    std::vector<char> list(sizeof(VstEvents) + count * sizeof(VstEvent*));
    auto* header = reinterpret_cast<VstEvents*>(list.data());
    header->numEvents = static_cast<int32_t>(count);
    VstEvent** slots = header->events;  // declared with two entries, runs on past them
    for (size_t i = 0; i < count; ++i) {
        VstMidiEvent& e = events[i];
        e.type = kVstMidiType;
        e.byteSize = sizeof(VstMidiEvent);
        // About one event in ten gets an offset that may lie far outside the block, negative ones
        // included.
        e.deltaFrames = r.chance(0.9) ? r.between(0, 511) : r.between(-100000, 100000);
        uint8_t status = 0, d1 = 0, d2 = 0;
        const uint8_t channel = static_cast<uint8_t>(r.below(16));
        switch (kind) {
            case MidiKind::RandomBytes:
                status = static_cast<uint8_t>(r.below(256));
                d1 = static_cast<uint8_t>(r.below(256));
                d2 = static_cast<uint8_t>(r.below(256));
                break;
            case MidiKind::NoteStorm:
                status = static_cast<uint8_t>((r.chance(0.6) ? 0x90 : 0x80) | channel);
                d1 = static_cast<uint8_t>(r.below(128));
                // A note-on with velocity 0 counts as a note-off in MIDI, so about a tenth of the
                // velocities are set to 0 on purpose.
                d2 = static_cast<uint8_t>(r.chance(0.1) ? 0 : r.between(1, 127));
                break;
            case MidiKind::Controllers:
                status = static_cast<uint8_t>(0xB0 | channel);
                d1 = static_cast<uint8_t>(r.chance(0.3) ? r.pick({0, 7, 71, 74, 14, 31, 85, 102, 120, 127})
                                                        : r.below(128));
                d2 = static_cast<uint8_t>(r.below(128));
                break;
            case MidiKind::ProgramChange:
                status = static_cast<uint8_t>(0xC0 | channel);
                // About one in five numbers is drawn from 0 to 255, so it may have the top bit
                // set, which a MIDI data byte never has.
                d1 = static_cast<uint8_t>(r.below(r.chance(0.8) ? 128 : 256));
                break;
            case MidiKind::PitchBend:
                status = static_cast<uint8_t>(0xE0 | channel);
                d1 = static_cast<uint8_t>(r.below(128));
                d2 = static_cast<uint8_t>(r.below(128));
                break;
            case MidiKind::OddEvents:
                e.type =
                    r.pick({static_cast<int32_t>(kVstSysExType), 0, 2, 99, -1, static_cast<int32_t>(kVstMidiType)});
                // The size may claim up to 1 << 30 bytes, while the memory behind each event is
                // one VstMidiEvent. A plug-in that trusted it would read past the array.
                e.byteSize = r.pick({0, 8, 24, 32, 1 << 30});
                e.flags = static_cast<int32_t>(r.next());
                e.noteLength = static_cast<int32_t>(r.next());
                status = static_cast<uint8_t>(r.below(256));
                d1 = static_cast<uint8_t>(r.below(256));
                d2 = static_cast<uint8_t>(r.below(256));
                break;
        }
        e.midiData[0] = static_cast<char>(status);
        e.midiData[1] = static_cast<char>(d1);
        e.midiData[2] = static_cast<char>(d2);
        e.midiData[3] = static_cast<char>(r.below(256));
        slots[i] = reinterpret_cast<VstEvent*>(&e);
    }
    // Events and list are freed when this method returns, so the plug-in has to copy whatever it
    // needs later.
    dispatch(effProcessEvents, 0, 0, header);
    return checkProgramNumber();
}

void Instance::hostTime(const Op& op) {
    std::lock_guard<std::mutex> lock(timeLock_);
    if (static_cast<TimeKind>(op.b) == TimeKind::None) {
        hasTime_ = false;
        return;
    }
    hasTime_ = true;
    // Starts from zeros, so no field of the previous time survives into the new one.
    time_ = VstTimeInfo{};
    time_.sampleRate = sampleRate_;
    time_.tempo = op.tempo;
    time_.ppqPos = op.ppq;
    // Quarter note 4 at 120 beats per minute and 44100 Hz gives 4 x 60 / 120 x 44100 = 88200
    // samples. A NaN tempo fails both comparisons and gives 0, like any other tempo outside the
    // range.
    time_.samplePos =
        std::isfinite(op.ppq) && op.tempo > 0.0 && op.tempo < 1e4 ? op.ppq * 60.0 / op.tempo * sampleRate_ : 0.0;
    time_.timeSigNumerator = 4;
    time_.timeSigDenominator = 4;
    time_.flags = op.flags;
}

std::string Instance::queries(const Op& op) {
    Rng r(op.seed);
    std::string garbage;
    const int32_t length = r.between(0, 300);
    // Zero is left out, so the text keeps its drawn length of up to 300 bytes when read as a C
    // string.
    for (int32_t i = 0; i < length; ++i) garbage.push_back(static_cast<char>(r.between(1, 255)));
    std::string asks[] = {"receiveVstEvents",
                          "receiveVstMidiEvent",
                          "receiveVstTimeInfo",
                          "midiProgramNames",
                          "receiveVstEvent",
                          "",
                          garbage};
    for (std::string& ask : asks) {
        const intptr_t answer = dispatch(effCanDo, 0, 0, ask.data());
        // canDo answers 1 for yes, -1 for no and 0 for unknown. Any of them is accepted, even for
        // the garbage text.
        if (answer != 1 && answer != -1 && answer != 0)
            return format("canDo \"%.40s\" answered %ld", ask.c_str(), static_cast<long>(answer));
    }
    const struct {
        int32_t opcode;
        const char* what;
        size_t limit;
    } strings[] = {{effGetEffectName, "effect name", kVstMaxEffectNameLen},
                   {effGetVendorString, "vendor", kVstMaxVendorStrLen},
                   {effGetProductString, "product", kVstMaxProductStrLen}};
    for (const auto& s : strings) {
        char text[kTextBuffer];
        std::memset(text, kUntouched, sizeof text);
        dispatch(s.opcode, 0, 0, text);
        std::string failure = checkText(s.what, text, s.limit, s.limit);
        if (!failure.empty()) return failure;
    }
    dispatch(effGetVendorVersion);
    dispatch(effGetPlugCategory);
    dispatch(effGetVstVersion);
    // The index may be negative or beyond the last parameter. The answer is ignored; the call only
    // has to return.
    dispatch(effCanBeAutomated, r.between(-2, 50));
    ERect* rect = nullptr;
    // The rectangle is judged only when the plug-in says it supplied one. The null test must
    // precede the size tests, which read through the pointer.
    if (dispatch(effEditGetRect, 0, 0, &rect) == 1 &&
        (rect == nullptr || rect->right <= rect->left || rect->bottom <= rect->top))
        return "the editor rectangle is empty";
    return checkProgramNumber();
}

bool Instance::openEditor(void* parent) {
    editorOpen_ = dispatch(effEditOpen, 0, 0, parent) == 1;
    return editorOpen_;
}

void Instance::idleEditor() { dispatch(effEditIdle); }

void Instance::closeEditor() {
    dispatch(effEditClose);
    editorOpen_ = false;
    // Taken only after effEditClose has returned, since the plug-in may end its gestures during
    // that call and answer() then needs this lock. A gesture still open is stored like any host
    // failure and comes out of the next run() that does not fail by itself.
    std::lock_guard<std::mutex> lock(hostLock_);
    for (size_t i = 0; i < openGestures_.size(); ++i)
        if (openGestures_[i] != 0 && hostFailure_.empty())
            hostFailure_ = format("closing the editor left the edit gesture of parameter %zu open", i);
}

std::mutex& guiLock() {
    // One lock for all instances, created on first use. It is not recursive, so a thread that
    // holds it must not run operations that read back a parameter or a program name.
    static std::mutex lock;
    return lock;
}

}  // namespace torture

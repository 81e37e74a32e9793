/*
 * Generates the torture run's operations from a seed, and turns them into text and back.
 * makeEpisode() draws a list from one generator, choosing kinds by weight, with helpers that mix
 * ordinary host behaviour with extreme values. describe() writes an operation as one line and
 * parse() rebuilds an operation from such a line; both use the same name tables, whose order must
 * follow the enums. Nothing here keeps state between calls, so equal arguments to makeEpisode()
 * give equal lists.
 */
#include "Operations.h"

#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <sstream>

#include "Random.h"
#include "support/Bits.h"

namespace torture {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr double kInfD = std::numeric_limits<double>::infinity();

// Parameter values a host may write: list entries, the whole range, values
// just outside it, huge ones, NaN, infinities, denormals and -0.
float parameterValue(Rng& r) {
    // Each label weighs a tenth: the plain range [0, 1) gets three of them, the lists of huge and
    // of odd values one each.
    switch (r.below(10)) {
        case 0:
        case 1:
        case 2:
            return r.unitf();
        case 3:
            return static_cast<float>(r.between(1, 99)) / 100.0f;
        case 4:
            // Runs from -0.1 up to 1.1, so about one value in six falls just outside 0 to 1.
            return r.unitf() * 1.2f - 0.1f;
        case 5:
            return r.chance(0.5) ? 0.0f : 1.0f;
        case 6: {
            const float huge[] = {2.0f, -1.0f, 1e3f, -1e3f, 1e20f, -1e20f, 1e38f, FLT_MAX, -FLT_MAX, 1.0007f};
            return r.pick(huge);
        }
        case 7: {
            const float odd[] = {std::numeric_limits<float>::quiet_NaN(), kInf, -kInf, 1e-40f, -0.0f, FLT_MIN};
            return r.pick(odd);
        }
        default:
            // The product of two draws leans towards 0: half of the results lie below about 0.19.
            return r.unitf() * r.unitf();
    }
}

int32_t blockLength(Rng& r) {
    switch (r.below(20)) {
        case 0:
            return 0;
        case 1:
            return r.between(1, 3);
        case 2:
            // A negative length comes up in about one block of 200 (1/20 times 0.1); the rest of
            // this case gives single frames.
            return r.chance(0.1) ? -1 : 1;
        case 3:
        case 4:
        case 5:
            return r.between(1, 64);
        case 6:
            // pick() returns a reference into the temporary list, which lives until the return
            // statement has copied the number out.
            return r.pick({36, 37, 40, 72, 80, 160, 128, 256});
        case 7:
        case 8:
        case 9:
        case 10:
        case 11:
            return r.between(64, 1024);
        case 12:
        case 13:
            return r.pick({512, 1024, 2048, 4096, 8192});
        case 14:
            return r.between(1024, 8192);
        case 15:
            // The longest blocks, up to 70000 frames, stay rare: 1/20 times 0.2, or one block in
            // 100.
            return r.chance(0.2) ? r.between(8192, 70000) : r.between(2, 300);
        default:
            return r.between(16, 600);
    }
}

Op processOp(Rng& r, bool effect) {
    Op op;
    op.kind = OpKind::Process;
    op.a = blockLength(r);
    if (effect) {
        // Repeated entries act as weights: Noise fills three of the twelve places, Sine two, the
        // others one.
        const InputKind kinds[] = {InputKind::Noise, InputKind::Noise,    InputKind::Sine, InputKind::Silence,
                                   InputKind::Loud,  InputKind::Denormal, InputKind::NaN,  InputKind::Infinite,
                                   InputKind::Huge,  InputKind::Noise,    InputKind::Sine, InputKind::None};
        op.b = static_cast<int32_t>(r.pick(kinds));
        op.flag = r.chance(0.3);
    } else {
        // An instrument has no inputs: a host passes none, or buffers it expects back untouched.
        op.b = static_cast<int32_t>(r.chance(0.5) ? InputKind::None : InputKind::Noise);
    }
    op.seed = static_cast<uint32_t>(r.next());
    return op;
}

Op midiOp(Rng& r) {
    Op op;
    op.kind = OpKind::Midi;
    const MidiKind kinds[] = {MidiKind::RandomBytes,   MidiKind::NoteStorm, MidiKind::NoteStorm, MidiKind::Controllers,
                              MidiKind::ProgramChange, MidiKind::PitchBend, MidiKind::OddEvents, MidiKind::RandomBytes};
    op.b = static_cast<int32_t>(r.pick(kinds));
    // && binds tighter than ?:, so only a NoteStorm can get 64 to 1500 events: 2/8 times 0.3,
    // about 7.5% of the MIDI operations. The others carry 1 to 24.
    op.a = op.b == static_cast<int32_t>(MidiKind::NoteStorm) && r.chance(0.3) ? r.between(64, 1500) : r.between(1, 24);
    op.seed = static_cast<uint32_t>(r.next());
    return op;
}

Op timeOp(Rng& r) {
    Op op;
    op.kind = OpKind::HostTime;
    const TimeKind kinds[] = {TimeKind::None, TimeKind::Steady,       TimeKind::Steady, TimeKind::Stopped,
                              TimeKind::Jump, TimeKind::FlagsMissing, TimeKind::Absurd};
    const TimeKind kind = r.pick(kinds);
    op.b = static_cast<int32_t>(kind);
    // Ordinary values are set first, a tempo from 40 to 300 and a position from 0 to 1000. The
    // switch then overrides only what its kind distorts, and Steady keeps them as they are.
    op.tempo = 40.0 + 260.0 * r.unit();
    op.ppq = 1000.0 * r.unit();
    op.flags = 0x400 | 0x200 | (r.chance(0.8) ? 0x2 : 0);  // tempo, position, playing
    switch (kind) {
        case TimeKind::None:
            op.flags = 0;
            break;
        case TimeKind::Stopped:
            // With both fields still declared valid, 0x602 becomes 0x600.
            op.flags &= ~0x2;
            break;
        case TimeKind::Jump:
            op.ppq = r.chance(0.5) ? -1000.0 * r.unit() : 1e6 * r.unit();
            op.flags |= 1;  // transport changed
            break;
        case TimeKind::FlagsMissing: {
            // The fields hold nonsense that the missing flags say not to read.
            const double junk[] = {0.0, -120.0, std::nan(""), kInfD, DBL_MAX, 1e-300};
            // below(0x200) gives at most 0x1ff, so neither the tempo bit 0x400 nor the position
            // bit 0x200 can be set while the fields hold junk.
            op.flags = r.chance(0.5) ? 0x2 : static_cast<int32_t>(r.below(0x200));
            op.tempo = r.pick(junk);
            op.ppq = r.pick(junk);
            break;
        }
        case TimeKind::Absurd: {
            const double tempos[] = {0.0, -120.0, 1e-300, 1e300, DBL_MAX, -DBL_MAX, std::nan(""), kInfD, -kInfD, 1e6};
            const double positions[] = {std::nan(""), kInfD, -1e300, 1e300, -5.0, 3e9, 0.0};
            // Tempo and position are spoiled independently: 0.3 times 0.4, or 12% of these
            // records, keep both ordinary values. The flags go on declaring the fields valid.
            if (r.chance(0.7)) op.tempo = r.pick(tempos);
            if (r.chance(0.6)) op.ppq = r.pick(positions);
            break;
        }
        default:
            break;
    }
    return op;
}

Op sampleRateOp(Rng& r) {
    Op op;
    op.kind = OpKind::SampleRate;
    const float common[] = {44100.0f, 48000.0f, 88200.0f, 96000.0f, 192000.0f, 176400.0f,
                            32000.0f, 22050.0f, 24000.0f, 16000.0f, 11025.0f,  8000.0f};
    const float odd[] = {1.0f,
                         100.0f,
                         1199.0f,
                         1200.0f,
                         4000.0f,
                         44100.5f,
                         384000.0f,
                         1e6f,
                         0.0f,
                         -44100.0f,
                         std::numeric_limits<float>::quiet_NaN(),
                         kInf};
    // Rate, block size and the suspend flag are drawn separately, so an ordinary rate can arrive
    // with a block size of 0 or 100000.
    op.value = r.chance(0.85) ? r.pick(common) : r.pick(odd);
    op.b = r.pick({64, 256, 512, 1024, 4096, 8192, 0, -1, 100000});
    op.flag = r.chance(0.85);
    return op;
}

// Entry i names the enum value i: describe() indexes by the enum and parse() casts the index back,
// so a new kind needs its name at the same position. The three tables below pair with InputKind,
// MidiKind and TimeKind in the same way.
const char* const kOpNames[] = {"process", "param", "texts", "program", "rename", "programs",
                                "midi",    "time",  "rate",  "suspend", "resume", "queries"};
const char* const kInputNames[] = {"none", "silence", "noise", "loud", "denormal", "nan", "inf", "huge", "sine"};
const char* const kMidiNames[] = {"bytes", "notes", "controllers", "programchange", "pitchbend", "odd"};
const char* const kTimeNames[] = {"none", "steady", "stopped", "jump", "flagsmissing", "absurd"};

// N is deduced from the table, so no length has to be kept in step. An unknown name gives -1,
// which parse() answers with false.
template <size_t N>
int32_t indexOf(const char* const (&names)[N], const std::string& name) {
    for (size_t i = 0; i < N; ++i)
        if (name == names[i]) return static_cast<int32_t>(i);
    return -1;
}

using testsupport::bitsOf;

// The hex bits carry the value and the number in parentheses is for the reader: 0.5f becomes
// 0x3f000000(0.5).
std::string floatField(const char* key, float f) {
    char text[80];
    std::snprintf(text, sizeof text, " %s=0x%08" PRIx32 "(%g)", key, bitsOf(f), static_cast<double>(f));
    return text;
}
std::string doubleField(const char* key, double d) {
    char text[96];
    std::snprintf(text, sizeof text, " %s=0x%016" PRIx64 "(%g)", key, bitsOf(d), d);
    return text;
}

}  // namespace

// Changing the order or the number of draws, here or in a helper, gives old seeds different
// episodes, so a noted --replay seed would no longer stand for the same operations. Scripts do not
// depend on this, as they hold the operations themselves. The two opening operations are added
// whatever `count` is.
std::vector<Op> makeEpisode(uint64_t seed, bool effect, size_t count) {
    Rng r(seed);
    std::vector<Op> ops;
    ops.reserve(count);
    // A host opens with a rate, a block size and a time record before the first block.
    ops.push_back(sampleRateOp(r));
    ops.push_back(timeOp(r));
    while (ops.size() < count) {
        // The thresholds are running percentages: 40 process, 18 parameter, 12 MIDI, 6 time, 4
        // program, 3 rename, 3 program names, 4 texts, 4 rate, 2 suspend or resume, 4 queries.
        const uint32_t roll = r.below(100);
        Op op;
        if (roll < 40) {
            op = processOp(r, effect);
        } else if (roll < 58) {
            op.kind = OpKind::SetParameter;
            // One index in twenty lies outside 0 to 47, either just past an end or far off.
            op.a = r.chance(0.95) ? r.between(0, 47) : r.pick({-1, 48, 49, 1000, -100000});
            op.value = parameterValue(r);
        } else if (roll < 70) {
            op = midiOp(r);
        } else if (roll < 76) {
            op = timeOp(r);
        } else if (roll < 80) {
            op.kind = OpKind::SetProgram;
            op.a = r.chance(0.9) ? r.between(0, 160) : r.pick({-1, -1000, 100000});
        } else if (roll < 83) {
            op.kind = OpKind::RenameProgram;
            op.a = r.chance(0.5) ? r.between(0, 30) : r.between(0, 600);
            op.seed = static_cast<uint32_t>(r.next());
        } else if (roll < 86) {
            op.kind = OpKind::ReadPrograms;
            op.a = r.between(-2, 162);
        } else if (roll < 90) {
            op.kind = OpKind::ReadTexts;
            op.a = r.between(-2, 50);
        } else if (roll < 94) {
            op = sampleRateOp(r);
        } else if (roll < 96) {
            // No state is tracked, so a list may hold two suspends in a row or a resume without a
            // suspend.
            op.kind = r.chance(0.5) ? OpKind::Suspend : OpKind::Resume;
        } else {
            op.kind = OpKind::Queries;
            op.seed = static_cast<uint32_t>(r.next());
        }
        ops.push_back(op);
    }
    return ops;
}

// Prints only the fields that the kind uses. Where a kind prints a name, op.b must be a valid
// index of its table, since the lookup is not range-checked.
std::string describe(const Op& op) {
    std::string s = kOpNames[static_cast<size_t>(op.kind)];
    char text[96];
    switch (op.kind) {
        case OpKind::Process:
            std::snprintf(text, sizeof text, " frames=%d input=%s inplace=%d seed=%u", op.a,
                          kInputNames[static_cast<size_t>(op.b)], op.flag ? 1 : 0, op.seed);
            s += text;
            break;
        case OpKind::SetParameter:
            std::snprintf(text, sizeof text, " index=%d", op.a);
            s += text;
            s += floatField("value", op.value);
            break;
        case OpKind::ReadTexts:
        case OpKind::SetProgram:
        case OpKind::ReadPrograms:
            std::snprintf(text, sizeof text, " index=%d", op.a);
            s += text;
            break;
        case OpKind::RenameProgram:
        case OpKind::Queries:
            std::snprintf(text, sizeof text, " length=%d seed=%u", op.a, op.seed);
            s += text;
            break;
        case OpKind::Midi:
            std::snprintf(text, sizeof text, " kind=%s count=%d seed=%u", kMidiNames[static_cast<size_t>(op.b)], op.a,
                          op.seed);
            s += text;
            break;
        case OpKind::HostTime:
            // A playing record prints flags=0x602; the 0x prefix makes parse() read it as hex.
            std::snprintf(text, sizeof text, " kind=%s flags=0x%x", kTimeNames[static_cast<size_t>(op.b)], op.flags);
            s += text;
            s += doubleField("tempo", op.tempo);
            s += doubleField("ppq", op.ppq);
            break;
        case OpKind::SampleRate:
            s += floatField("rate", op.value);
            std::snprintf(text, sizeof text, " block=%d suspend=%d", op.b, op.flag ? 1 : 0);
            s += text;
            break;
        case OpKind::Suspend:
        case OpKind::Resume:
            break;
    }
    return s;
}

// Fields may come in any order, and a missing one keeps its default from Op. *op is reset once the
// kind is known and then filled field by field, so after false it may be half filled.
bool parse(const std::string& line, Op* op) {
    std::istringstream in(line);
    std::string kind;
    if (!(in >> kind)) return false;
    const int32_t k = indexOf(kOpNames, kind);
    if (k < 0) return false;
    *op = Op{};
    op->kind = static_cast<OpKind>(k);
    std::string field;
    while (in >> field) {
        const size_t eq = field.find('=');
        if (eq == std::string::npos) return false;
        const std::string key = field.substr(0, eq);
        std::string value = field.substr(eq + 1);
        // Drops the readable copy: 0x3f000000(0.5) becomes 0x3f000000.
        const size_t paren = value.find('(');
        if (paren != std::string::npos) value = value.substr(0, paren);
        // Base 0 accepts decimal and 0x forms; text that is no number reads as 0.
        const auto number = [&] { return std::strtoll(value.c_str(), nullptr, 0); };
        // Bit patterns need the unsigned conversion: -120.0 is 0xc05e000000000000, which strtoll
        // would clamp to its largest value.
        const auto unsignedNumber = [&] { return std::strtoull(value.c_str(), nullptr, 0); };
        if (key == "frames" || key == "index" || key == "length" || key == "count") {
            op->a = static_cast<int32_t>(number());
        } else if (key == "seed") {
            op->seed = static_cast<uint32_t>(unsignedNumber());
        } else if (key == "inplace" || key == "suspend") {
            op->flag = number() != 0;
        } else if (key == "block") {
            op->b = static_cast<int32_t>(number());
        } else if (key == "flags") {
            op->flags = static_cast<int32_t>(number());
        } else if (key == "input") {
            op->b = indexOf(kInputNames, value);
        } else if (key == "kind") {
            op->b = op->kind == OpKind::Midi ? indexOf(kMidiNames, value) : indexOf(kTimeNames, value);
        } else if (key == "value" || key == "rate") {
            const auto bits = static_cast<uint32_t>(unsignedNumber());
            // Copies the bits instead of converting the number, which keeps NaN and -0 exact.
            std::memcpy(&op->value, &bits, sizeof bits);
        } else if (key == "tempo" || key == "ppq") {
            const uint64_t bits = unsignedNumber();
            std::memcpy(key == "tempo" ? &op->tempo : &op->ppq, &bits, sizeof bits);
        } else {
            return false;
        }
        if (op->b < 0) return false;
    }
    return true;
}

}  // namespace torture

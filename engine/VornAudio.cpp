#include "engine/VornAudio.h"

#include <cstdlib>
#include <cstring>

#include "engine/Echo.h"
#include "engine/dsp/FastMath.h"

namespace {

constexpr char kProductName[] = "Cordane3";
constexpr char kVendorDomain[] = "cordane.example";

bool isAbsolute(const char* path) { return path != nullptr && path[0] == '/'; }

// The settings folder: $XDG_CONFIG_HOME/Cordane3/, or ~/.config/Cordane3/.
void settingsFolder(char* out, size_t size) {
    out[0] = 0;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    const char* base = nullptr;
    const char* middle = "";
    if (isAbsolute(xdg)) {
        base = xdg;
    } else if (isAbsolute(home)) {
        base = home;
        middle = "/.config";
    }
    if (base == nullptr) return;
    const size_t needed = std::strlen(base) + std::strlen(middle) + std::strlen("/Cordane3/") + 1;
    if (needed > size) return;  // a folder we cannot name fully is no folder
    std::strcpy(out, base);
    std::strcat(out, middle);
    std::strcat(out, "/Cordane3/");
}

}  // namespace

VornAudio::VornAudio(audioMasterCallback audioMaster, EditorFactory makeEditor)
    : AudioEffectX(audioMaster, kNumPrograms, kNumParams) {
    settingsFolder(pluginPath, sizeof pluginPath);

    if (audioMaster != nullptr) {
        setNumInputs(Traits::kNumInputs);
        isSynth(Traits::kIsSynth);
        setUniqueID(Traits::kUniqueId);
        setNumOutputs(Traits::kNumOutputs);
    }
    canProcessReplacing();

    programs = std::make_unique<ProgramRecord[]>(kNumPrograms);
    const FactoryPresetRecord* presets = Traits::factoryPresets();
    for (int32_t p = 0; p < kNumPrograms; ++p) {
        std::strcpy(programs[p].name, "Init");
        std::memcpy(programs[p].name, presets[p].name, kProgramNameSize);
        programs[p].name[kProgramNameSize - 1] = 0;
        std::memcpy(programs[p].values, presets[p].values, sizeof programs[p].values);
    }

    curProgram = 0;
    applyProgramValues(0);
    clearVoices();
    resetVariables();
    delayInputGate = 0.0f;

    controlCarry = 0;
    midiLearnParam = -1;

    loadMidiLearnFile();
    resetVariables();

    if (makeEditor != nullptr) setEditor(makeEditor(this));

    resume();
}

VornAudio::~VornAudio() {
    programs.reset();
    saveMidiLearnFile();
}

void VornAudio::applyProgramValues(int32_t program) {
    for (int32_t i = 0; i < kNumParams; ++i) setParameter(i, programs[program].values[i]);
}

void VornAudio::clearVoices() {
    if constexpr (kIsInstrument) {
        std::memset(noteLevel, 0, sizeof noteLevel);
        asleep = false;
        lastVelocity = 0.0f;
    }
}

void VornAudio::suspend() {
    clearVoices();
    resetVariables();
}

void VornAudio::resume() { AudioEffectX::resume(); }

void VornAudio::resetVariables() {
    if constexpr (kIsInstrument) {
        // Note n: 8.1758 Hz x 1.059463094359^n (double), then to float.
        double frequency = 8.175798915636872;
        for (int32_t n = 0; n < kNumNotes; ++n) {
            noteIncrement[n] = static_cast<float>(frequency) * 2.28083536e-05f;
            frequency *= 1.059463094359;
        }
        pitchBendFactor = 1.0f;
    }

    seldomCountdown = 0;

    // Echo length of the current Delaysync at the host tempo, without modulation.
    delayTargetLength =
        echoLength(1.0f, dsp::listIndex(liveParams[kDelaySync], kListFactor5), getBPM(), getSampleRate());
    delayLength = delayTargetLength;

    delayWriteIndex = 0;
    std::memset(delayLine, 0, sizeof delayLine);

    kernel1 = dsp::calcNone;
    kernel2 = dsp::calcNone;
    std::memset(filterState, 0, sizeof filterState);

    for (dsp::DistortionChannel& channel : distortion) channel.reset();

    stepSeq = dsp::StepSeqState{};
    lfo1 = dsp::LfoState{};
    lfo2 = dsp::LfoState{};

    smoothedParams[kSmoothCutoff] = liveParams[kCutoff];
    smoothedParams[kSmoothCutoff2] = liveParams[kCutoff2];
    smoothedParams[kSmoothReso] = liveParams[kReso];
    smoothedParams[kSmoothReso2] = liveParams[kReso2];
    smoothedParams[kSmoothDrive] = liveParams[kDrive];
    smoothedParams[kSmoothVolume] = liveParams[kVolume];
    smoothedParams[kSmoothLfo1f] = liveParams[kLfo1f];
    smoothedParams[kSmoothLfo2f] = liveParams[kLfo2f];

    modDelayTime = 0.0f;
    modPan = 0.0f;
    modInputL = 0.0f;
    modInputR = 0.0f;
    modLfo1Send = 0.0f;
    modLfo2Send = 0.0f;
    modCutoff1 = liveParams[kCutoff];
    modCutoff2 = liveParams[kCutoff2];
    modReso1 = liveParams[kReso];
    modReso2 = liveParams[kReso2];
    modVolume = liveParams[kVolume];
    modDrive = liveParams[kDrive];
    modLfo1Rate = liveParams[kLfo1f];
    modLfo2Rate = liveParams[kLfo2f];
    modInputGain = 1.0f;
    stepValue = 0.0f;

    lfo1Value = 0.0f;
    lfo2Value = 0.0f;

    dcBlocker.reset();
    envelope.reset();
    delayLimiterEnvelope = 0.0f;

    if constexpr (kIsInstrument) asleep = false;
}

int32_t VornAudio::canDo(char* text) {
    static constexpr const char* kCanDo[] = {"receiveVstEvents", "receiveVstMidiEvent", "midiProgramNames",
                                             "receiveVstTimeInfo"};
    for (const char* known : kCanDo)
        if (std::strcmp(text, known) == 0) return 1;
    return -1;
}

bool VornAudio::getEffectName(char* name) {
    std::strcpy(name, kProductName);
    return true;
}

bool VornAudio::getProductString(char* text) {
    std::strcpy(text, kProductName);
    return true;
}

bool VornAudio::getVendorString(char* text) {
    std::strcpy(text, kVendorDomain);
    return true;
}

int32_t VornAudio::getVendorVersion() { return 1000; }

VstPlugCategory VornAudio::getPlugCategory() { return kPlugCategEffect; }

void VornAudio::getPluginPath(char* text, size_t size) {
    if (text == nullptr || size == 0) return;
    std::strncpy(text, pluginPath, size - 1);
    text[size - 1] = 0;
}

float VornAudio::getBPM() {
    const VstTimeInfo* time = getTimeInfo(kVstTempoValid);
    return time != nullptr ? static_cast<float>(time->tempo) : 120.0f;
}

double VornAudio::getSyncPos() {
    const VstTimeInfo* time = getTimeInfo(kVstPpqPosValid);
    return time != nullptr ? time->ppqPos : 0.0;
}

bool VornAudio::getPlayerStatus() {
    const VstTimeInfo* time = getTimeInfo(kVstTransportPlaying);
    return time == nullptr || (time->flags & kVstTransportPlaying) != 0;
}

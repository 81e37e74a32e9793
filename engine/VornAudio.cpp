#include "engine/VornAudio.h"

#include <cfloat>
#include <cmath>
#include <cstring>

#include "engine/EditorFiles.h"
#include "engine/EditorPicture.h"
#include "engine/EditorScript.h"
#include "engine/dsp/FastMath.h"
#include "platform/settings/SettingsFolder.h"

namespace {

constexpr char kProductName[] = "Cordane3";
constexpr char kVendorDomain[] = "cordane.example";

// Writes one value of every page of values[0 .. count - 1] back as it stands,
// so that the system maps each page now; the values stay.
void touchPages(float* values, size_t count) {
    constexpr size_t kPage = 4096 / sizeof(float);
    volatile float* const v = values;
    for (size_t i = 0; i < count; i += kPage) v[i] = v[i];
}

}  // namespace

VornAudio::VornAudio(audioMasterCallback audioMaster, EditorFactory makeEditor)
    : AudioEffectX(audioMaster, kNumPrograms, kNumParams) {
    userSettingsFolder(kProductName, pluginPath, sizeof pluginPath);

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

    // Both resets of construction leave the echo lines and the filter blocks
    // unset (setting parameters and loading the MIDI-learn map touch
    // neither): creating an instance, as a host does for every plug-in it
    // scans, touches none of their 3 MB. prepareLines clears them before the
    // first block.
    curProgram = 0;
    applyProgramValues(0);
    clearVoices();
    resetSoundPath(true);
    delayInputGate = 0.0f;

    controlCarry = 0;
    midiLearnParam = -1;

    loadMidiLearnFile();
    resetSoundPath(true);

    if (makeEditor != nullptr) setEditor(makeEditor(this));

    AudioEffectX::resume();
}

VornAudio::~VornAudio() {
    programs.reset();
    saveMidiLearnFile();
}

void VornAudio::applyProgramValues(int32_t program) {
    for (int32_t i = 0; i < kNumParams; ++i) setParameter(i, sharedLoad(programs[program].values[i]));
}

void VornAudio::clearVoices() {
    if constexpr (kIsInstrument) {
        oscillators.releaseNotes();
        asleep = false;
        lastVelocity = 0.0f;
    }
}

// [while no block is rendered, on whichever thread the host calls it] A
// program start still pending is made here with the reset; one asked for
// meanwhile on another thread waits for the next block.
void VornAudio::suspend() {
    audioThread.store(std::thread::id{}, std::memory_order_release);
    if (programStartPending.exchange(false, std::memory_order_acq_rel)) delayInputGate = 0.0f;
    clearVoices();
    resetVariables();
}

void VornAudio::prepareLines() {
    if (linesPrepared.load(std::memory_order_acquire)) return;
    std::memset(echo.delayLine, 0, sizeof echo.delayLine);
    std::memset(filterState, 0, sizeof filterState);
    linesPrepared.store(true, std::memory_order_release);
}

// [while no block is rendered] Prepares the echo lines and the filter blocks,
// and maps the pages of the working buffers as far as a piece at this rate
// reaches (creating an instance leaves them unset and untouched), so that the
// audio thread meets neither first.
void VornAudio::resume() {
    prepareLines();
    const auto reach = static_cast<size_t>(controlPeriodAt(getSampleRate()));
    for (float(*buffers)[kBufferSize] : {inputBuffer, processBuffer, dryBuffer, filter2Buffer})
        for (int32_t c = 0; c < 2; ++c) touchPages(buffers[c], reach);
    AudioEffectX::resume();
}

void VornAudio::resetVariables() { resetSoundPath(false); }

void VornAudio::resetSoundPath(bool keepLines) {
    if constexpr (kIsInstrument) {
        oscillators.setNoteIncrements();
        pitchBendFactor = 1.0f;
    }

    seldomCountdown = 0;

    // The echo at the length of the current Delaysync at the host tempo, without modulation.
    echo.reset(echoLength(1.0f, dsp::listIndex(soundParam(kDelaySync), kListFactor5), getBPM(), getSampleRate()),
               keepLines);

    kernel1 = dsp::calcNone;
    kernel2 = dsp::calcNone;
    if (!keepLines) {
        std::memset(filterState, 0, sizeof filterState);
        linesPrepared.store(true, std::memory_order_release);
    }

    for (dsp::DistortionChannel& channel : distortion) channel.reset();

    stepSeq = dsp::StepSeqState{};
    lfo1 = dsp::LfoState{};
    lfo2 = dsp::LfoState{};

    smoothedParams[kSmoothCutoff] = soundParam(kCutoff);
    smoothedParams[kSmoothCutoff2] = soundParam(kCutoff2);
    smoothedParams[kSmoothReso] = soundParam(kReso);
    smoothedParams[kSmoothReso2] = soundParam(kReso2);
    smoothedParams[kSmoothDrive] = soundParam(kDrive);
    smoothedParams[kSmoothVolume] = soundParam(kVolume);
    smoothedParams[kSmoothLfo1f] = soundParam(kLfo1f);
    smoothedParams[kSmoothLfo2f] = soundParam(kLfo2f);

    modDelayTime = 0.0f;
    modPan = 0.0f;
    modInputL = 0.0f;
    modInputR = 0.0f;
    modLfo1Send = 0.0f;
    modLfo2Send = 0.0f;
    modCutoff1 = soundParam(kCutoff);
    modCutoff2 = soundParam(kCutoff2);
    modReso1 = soundParam(kReso);
    modReso2 = soundParam(kReso2);
    modVolume = soundParam(kVolume);
    modDrive = soundParam(kDrive);
    modLfo1Rate = soundParam(kLfo1f);
    modLfo2Rate = soundParam(kLfo2f);
    modInputGain = 1.0f;
    stepValue = 0.0f;

    lfo1Value = 0.0f;
    lfo2Value = 0.0f;

    dcBlocker.reset();
    envelope.reset();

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

intptr_t VornAudio::vendorSpecific(int32_t index, intptr_t value, void* ptr, float opt) {
    (void)opt;
    if (index != kVendorCordane || ptr == nullptr) return 0;
    if (value == kVendorSaveEditorImage) {
        auto* picture = dynamic_cast<EditorPicture*>(editor);
        return picture != nullptr && picture->saveImage(static_cast<const char*>(ptr)) ? 1 : 0;
    }
    if (value == kVendorEditorMouse || value == kVendorEditorResponse) {
        auto* script = dynamic_cast<EditorScript*>(editor);
        if (script == nullptr) return 0;
        if (value == kVendorEditorMouse) return script->scriptMouse(*static_cast<const ScriptMouseEvent*>(ptr)) ? 1 : 0;
        return script->scriptResponse(static_cast<int32_t*>(ptr)) ? 1 : 0;
    }
    if (value < INT32_MIN || value > INT32_MAX) return 0;
    auto* files = dynamic_cast<EditorFiles*>(editor);
    return files != nullptr ? files->fileRequest(static_cast<int32_t>(value), static_cast<const char*>(ptr)) : 0;
}

void VornAudio::getPluginPath(char* text, size_t size) {
    if (text == nullptr || size == 0) return;
    std::strncpy(text, pluginPath, size - 1);
    text[size - 1] = 0;
}

// The host's time fields are read only when the record's flags say they are
// valid, and only as the numbers they can be: a tempo a positive float, a
// position a float. Otherwise the values without a record stand, 120 beats
// per minute and position 0, as a tempo of DBL_MAX or a NaN position says
// nothing the sound path could follow.
float VornAudio::getBPM() {
    const VstTimeInfo* time = getTimeInfo(kVstTempoValid);
    if (time == nullptr || (time->flags & kVstTempoValid) == 0) return 120.0f;
    if (!(time->tempo > 0.0 && time->tempo <= static_cast<double>(FLT_MAX))) return 120.0f;
    const auto bpm = static_cast<float>(time->tempo);
    return bpm > 0.0f ? bpm : 120.0f;
}

double VornAudio::getSyncPos() {
    const VstTimeInfo* time = getTimeInfo(kVstPpqPosValid);
    if (time == nullptr || (time->flags & kVstPpqPosValid) == 0) return 0.0;
    return std::fabs(time->ppqPos) <= static_cast<double>(FLT_MAX) ? time->ppqPos : 0.0;
}

bool VornAudio::getPlayerStatus() {
    const VstTimeInfo* time = getTimeInfo(kVstTransportPlaying);
    return time == nullptr || (time->flags & kVstTransportPlaying) != 0;
}

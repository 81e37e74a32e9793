#pragma once
// VornAudio: the plug-in's engine, one object per plug-in instance. It holds
// every parameter, program, buffer and unit of the sound path in fixed arrays,
// answers the host's VST requests and owns the editor.
//
// The units of the sound path are types of their own, each with its state,
// its reset and its passes, and the engine holds one of each: the oscillator
// bank (OscillatorBank.h), the echo (Echo.h), and in dsp/ the DC blocker with
// its dither, the envelope follower, the distortion's two channels, the output
// limiter and the output EQ; the filters are state blocks run by kernels
// (dsp/filters). The engine's own code decides, from the parameters and the
// control tick's results, what each unit does in a piece.
//
// The state is public: the editor and the tests read the engine's fields
// directly, and the fields other threads read (display results, parameters)
// are plain aligned 32-bit values written by one thread and read by another.
// Nothing here allocates, locks or touches a file once construction is done,
// except destruction, which writes the MIDI-learn file.
//
// Which file implements what:
//   VornAudio.cpp     construction, destruction, reset, identity, host time,
//                     the vendor request for the editor's picture
//   Parameters.cpp    parameter access and display texts
//   Programs.cpp      program table and selection
//   Midi.cpp          processEvents, midiLearn; MidiLearnFile.cpp the map file
//   BlockDriver.cpp   processReplacing, process, mainloop
//   Recovery.cpp      the check after every piece and block, and the recovery
//   SignalChain.cpp   renderDSP
//   Oscillator.cpp    OSC and calcOSC12 on the bank (instrument edition)
//   Modulation.cpp    the control tick and its slow update modulationSeldom

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <thread>

#include "editions/EditionTraits.h"
#include "engine/Echo.h"
#include "engine/OscillatorBank.h"
#include "engine/Parameters.h"
#include "engine/Programs.h"
#include "engine/dsp/DcBlocker.h"
#include "engine/dsp/Distortion.h"
#include "engine/dsp/DspRandom.h"
#include "engine/dsp/EnvelopeFollower.h"
#include "engine/dsp/Lfo.h"
#include "engine/dsp/OutputEq.h"
#include "engine/dsp/OutputLimiter.h"
#include "engine/dsp/filters/Filter.h"
#include "platform/vst/AudioEffectX.h"

inline constexpr int32_t kBufferSize = 65536;
inline constexpr int32_t kNumControllers = 128;
inline constexpr size_t kPluginPathSize = 1024;

// The control period in samples at a sample rate in Hz, 1..kBufferSize (BlockDriver.cpp).
int32_t controlPeriodAt(float sampleRate);

enum SmoothedIndex : int32_t {
    kSmoothCutoff = 0,
    kSmoothCutoff2,
    kSmoothReso,
    kSmoothReso2,
    kSmoothDrive,
    kSmoothVolume,
    kSmoothLfo1f,
    kSmoothLfo2f,
    kNumSmoothed,
};

// The four filter state blocks, in object order.
enum FilterBlock : int32_t {
    kFilter1Left = 0,
    kFilter1Right,
    kFilter2Left,
    kFilter2Right,
    kNumFilterBlocks,
};

class VornAudio : public AudioEffectX {
public:
    // Creates the engine's editor during construction; nullptr builds an engine
    // without editor (the engine library links no GUI code).
    using EditorFactory = AEffEditor* (*)(VornAudio* engine);

    // [main thread]
    explicit VornAudio(audioMasterCallback audioMaster, EditorFactory makeEditor = nullptr);
    // [main thread] Frees the program table, writes the MIDI-learn file; the base deletes the editor.
    ~VornAudio() override;

    // ---- VST operations (main thread unless noted) ----
    // [main thread, while no block is rendered]
    void suspend() override;
    void resume() override;

    // Clears the echo lines and the filter blocks (3 MB) the first time it is
    // called, unless a reset of the sound path has cleared them already.
    // Construction leaves them unset, so that creating an instance touches
    // none of their pages; resume prepares them, and so does the first block
    // of a host that renders without resuming.
    void prepareLines();
    // [audio thread]
    void processReplacing(float** inputs, float** outputs, int32_t sampleFrames) override;
    // [any thread]
    void setParameter(int32_t index, float value) override;
    // [any thread]
    float getParameter(int32_t index) override;
    // [any thread: host, editor, or the audio thread for a MIDI program change]
    void setProgram(int32_t program) override;
    void setProgramName(char* name) override;
    void getProgramName(char* name) override;
    void getParameterLabel(int32_t index, char* label) override;
    void getParameterDisplay(int32_t index, char* text) override;
    void getParameterName(int32_t index, char* text) override;
    bool getProgramNameIndexed(int32_t category, int32_t index, char* text) override;
    // [audio thread]
    int32_t processEvents(VstEvents* events) override;
    bool getEffectName(char* name) override;
    bool getVendorString(char* text) override;
    bool getProductString(char* text) override;
    int32_t getVendorVersion() override;
    int32_t canDo(char* text) override;
    VstPlugCategory getPlugCategory() override;
    // [main thread] The product's own requests, answered by its editor: the
    // picture (EditorPicture.h), the scripted session (EditorScript.h) and the
    // file routines (EditorFiles.h).
    intptr_t vendorSpecific(int32_t index, intptr_t value, void* ptr, float opt) override;

    // ---- operations the engine adds ----
    // [audio thread] Overwrites the outputs like processReplacing; the effect
    // edition adds the dry input once more.
    virtual void process(float** inputs, float** outputs, int32_t sampleFrames);
    // Display text of any value of a parameter (empty outside 0..46).
    virtual void getParameterDisplayValue(int32_t index, char* text, float value);
    // The settings folder that holds the MIDI-learn file, with its trailing
    // slash; `size` is the buffer's size (the text is cut to fit).
    virtual void getPluginPath(char* text, size_t size = kPluginPathSize);

    // [audio thread] A parameter as the sound path reads it (soundParams).
    float soundParam(int32_t index) const { return sharedLoad(soundParams[index]); }

    // [any thread] Puts the whole sound path back to its start.
    void resetVariables();
    // [audio thread] Host tempo and position in quarter notes, when the time record
    // holds them valid and usable; 120 and 0 otherwise, as without a record.
    float getBPM();
    double getSyncPos();
    // [audio thread] Effect edition: whether the host transport plays (true without a time record).
    bool getPlayerStatus();
    // [main thread] The next MIDI event may learn `parameter`.
    void midiLearn(int32_t parameter);

    // ---- the audio road (audio thread) ----
    void mainloop(float** inputs, float** outputs, int32_t sampleCount);
    void renderDSP(int32_t n, const float* inputLeft, const float* inputRight, float* outputLeft, float* outputRight,
                   int32_t offset);
    void OSC(float* left, float* right, int32_t n);
    void calcOSC12(float* buffer, int32_t n, int32_t osc, int32_t shape, float pitch, float level);
    void modulation();
    void modulationSeldom();
    // One control tick at `offset` of the current host block.
    void controlTick(int32_t offset);

    // ---- recovery (audio thread, Recovery.cpp) ----
    // renderDSP of one piece, then the check of what it left: when an output
    // sample or a carried state is not finite, the sound path is put back to
    // its start and the piece is silence.
    void renderPiece(int32_t n, const float* inputLeft, const float* inputRight, float* outputLeft, float* outputRight,
                     int32_t offset);
    // The same for the passes over the whole block (output limiter and EQ); the
    // block is silence when one of its samples is not finite.
    void checkBlock(float* outputLeft, float* outputRight, int32_t sampleCount);
    // Every carried state of the sound path back to its start.
    void recoverSoundPath();

    // ---- MIDI-learn map file ----
    void loadMidiLearnFile();
    void saveMidiLearnFile() const;
    void setDefaultMidiMap();

    // =====================================================================
    // State, in object order. Every field starts at zero unless construction
    // sets it.

    // Display results: written on the audio thread, read by the editor as they stand.
    SharedValue<float> modCutoff1{0.0f};
    SharedValue<float> modCutoff2{0.0f};
    SharedValue<float> modReso1{0.0f};
    SharedValue<float> modReso2{0.0f};
    SharedValue<float> lfo1Value{0.0f};
    SharedValue<float> lfo2Value{0.0f};
    SharedValue<int32_t> currentStep{0};
    SharedValue<bool> limiterActive{false};

    // The program table: kNumPrograms records.
    std::unique_ptr<ProgramRecord[]> programs;

    // Voices (instrument edition): one oscillator voice per MIDI note number.
    OscillatorBank oscillators;

    // Note state (instrument edition).
    float lastVelocity = 0.0f;
    bool asleep = false;
    int32_t silentBlocks = 0;
    float pitchBendFactor = 0.0f;

    // Output EQ (instrument edition): coefficients and states, never reset.
    dsp::OutputEq outputEq;

    // Parameters as written (what the host reads back), the same values as the
    // sound path reads them (soundValue: within 0 .. kParamCeiling, NaN as
    // 0), and the control-rate smoothed copies.
    // Written on any thread and read on others through sharedLoad/sharedStore.
    float liveParams[kNumParams] = {};
    float soundParams[kNumParams] = {};
    float smoothedParams[kNumSmoothed] = {};

    // Filters: four state blocks, the list indices seen at the last tick, the kernels.
    // Unset until prepareLines.
    float filterState[kNumFilterBlocks][dsp::kFilterStateSize];
    int32_t prevFilterType1 = 0;
    int32_t prevFilterType2 = 0;
    dsp::FilterKernel kernel1 = dsp::calcNone;
    dsp::FilterKernel kernel2 = dsp::calcNone;

    // Distortion: the rings and positions of each channel (0 left, 1 right).
    dsp::DistortionChannel distortion[2];

    // Control timing.
    int32_t controlCarry = 0;
    int32_t seldomCountdown = 0;
    int32_t controlBlock = 0;
    float extraDryGain = 0.0f;

    // LFOs and sequencer.
    dsp::LfoState lfo1;
    dsp::LfoState lfo2;
    dsp::StepSeqState stepSeq;

    // Modulation values of the current tick.
    float modVolume = 0.0f;
    float modDrive = 0.0f;
    float modLfo1Rate = 0.0f;
    float modLfo2Rate = 0.0f;
    float modDelayTime = 0.0f;
    float modPan = 0.0f;
    float modInputL = 0.0f;
    float modInputR = 0.0f;
    float modLfo1Send = 0.0f;
    float modLfo2Send = 0.0f;
    float modInputGain = 0.0f;
    float stepValue = 0.0f;
    float prevModInputL = 0.0f;
    float prevModInputR = 0.0f;
    float inputModRamp = 0.0f;
    bool inputModRampEnabled = false;

    // Working buffers of one rendered piece, [0] left and [1] right: the
    // signal through the input stage and the filters; the sum, difference or
    // product of the two filters' outputs (the routings that combine them);
    // the instrument's oscillators, or the effect's silence where the host
    // gives no input; the second filter's copy of the input. A piece writes
    // what it reads of them first, so they start unset: creating an instance
    // touches none of their pages, and resume touches those a piece uses.
    float inputBuffer[2][kBufferSize];
    float processBuffer[2][kBufferSize];
    float dryBuffer[2][kBufferSize];
    float filter2Buffer[2][kBufferSize];

    // Echo.
    Echo echo;

    // Signal-chain states: the DC blocker and its dither, the envelope
    // follower, the output limiter, the gate on the echo input and the wet
    // mix, and the reset trigger's value at the last tick.
    dsp::DcBlocker dcBlocker;
    dsp::EnvelopeFollower envelope;
    dsp::OutputLimiter limiter;
    float delayInputGate = 0.0f;
    float prevResetValue = 0.0f;

    // MIDI learn.
    SharedValue<int32_t> midiLearnParam{-1};  // set by the editor, taken by processEvents
    int32_t pitchBendTarget = 0;
    int32_t ccMap[kNumControllers] = {};

    // Random generators: the engine's own (oscillator noise, dither) and the
    // filter and modulation code's, bound to the thread while processing.
    uint32_t engineSeed = dsp::kLcgSeed;
    dsp::DspRandomState dspRandom;

    // The settings folder of the MIDI-learn file, fixed at construction.
    char pluginPath[kPluginPathSize] = {};

    // The thread that renders the blocks (none while suspended), and a
    // program's start of the sound path asked for on another thread, which
    // the renderer makes at its next block or MIDI events (setProgram).
    std::atomic<std::thread::id> audioThread{};
    std::atomic<bool> programStartPending{false};
    // Whether the echo lines and the filter blocks have been cleared once.
    std::atomic<bool> linesPrepared{false};

    // Test seam of the block driver: when set, called with the offset in the host
    // block of every control tick just before the tick runs. [audio thread]
    using TickProbe = void (*)(void* context, int32_t offset);
    TickProbe tickProbe = nullptr;
    void* tickProbeContext = nullptr;

private:
    // resetVariables; `keepLines` leaves the echo lines and the filter blocks
    // as they are (an engine under construction, whose lines prepareLines
    // clears later), else they are cleared and count as prepared.
    void resetSoundPath(bool keepLines);
    void applyProgramValues(int32_t program);
    void clearVoices();
    // A program's start of the sound path: voices cleared, state reset, echo gate closed.
    void startProgram();
    // [audio thread] Marks the calling thread as the renderer and makes a pending program start.
    void takeRenderer();
};

#include "platform/vst/AudioEffect.h"

#include <limits>

namespace {

AudioEffect* instanceOf(AEffect* e) {
    if (e == nullptr || e->magic != kEffectMagic) return nullptr;
    return static_cast<AudioEffect*>(e->object);
}

// Host integers arrive as intptr_t; a value that does not fit an int32 must not
// wrap into a valid index, so it becomes -1, which every range check refuses.
int32_t narrowIndex(intptr_t value) {
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) return -1;
    return static_cast<int32_t>(value);
}

}  // namespace

AudioEffect::AudioEffect(audioMasterCallback audioMaster, int32_t numPrograms, int32_t numParams)
    : audioMaster(audioMaster), numPrograms(numPrograms), numParams(numParams) {
    cEffect.magic = kEffectMagic;
    cEffect.dispatcher = &AudioEffect::dispatchEffectClass;
    cEffect.process = &AudioEffect::processClassAccumulating;
    cEffect.setParameter = &AudioEffect::setParameterClass;
    cEffect.getParameter = &AudioEffect::getParameterClass;
    cEffect.processReplacing = &AudioEffect::processClassReplacing;
    cEffect.numPrograms = numPrograms;
    cEffect.numParams = numParams;
    cEffect.numInputs = 1;
    cEffect.numOutputs = 2;
    cEffect.ioRatio = 1.0f;
    cEffect.object = this;
    cEffect.uniqueID = ('N' << 24) | ('o' << 16) | ('E' << 8) | 'f';
    cEffect.version = 1;
}

AudioEffect::~AudioEffect() { delete editor; }

void AudioEffect::setEditor(AEffEditor* newEditor) {
    editor = newEditor;
    setFlag(effFlagsHasEditor, newEditor != nullptr);
}

void AudioEffect::setParameterAutomated(int32_t index, float value) {
    setParameter(index, value);
    callHost(audioMasterAutomate, index, 0, nullptr, value);
}

void AudioEffect::canProcessReplacing(bool state) { setFlag(effFlagsCanReplacing, state); }

void AudioEffect::programsAreChunks(bool state) { setFlag(effFlagsProgramChunks, state); }

int32_t AudioEffect::getMasterVersion() {
    const intptr_t version = callHost(audioMasterVersion);
    return version == 0 ? 1 : static_cast<int32_t>(version);
}

namespace {

void emptyText(char* text, int32_t maxLen) {
    if (text != nullptr && maxLen >= 0) text[0] = 0;
}

}  // namespace

void AudioEffect::dB2string(float, char* text, int32_t maxLen) { emptyText(text, maxLen); }
void AudioEffect::Hz2string(float, char* text, int32_t maxLen) { emptyText(text, maxLen); }
void AudioEffect::ms2string(float, char* text, int32_t maxLen) { emptyText(text, maxLen); }
void AudioEffect::float2string(float, char* text, int32_t maxLen) { emptyText(text, maxLen); }
void AudioEffect::int2string(int32_t, char* text, int32_t maxLen) { emptyText(text, maxLen); }

intptr_t AudioEffect::callHost(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
    if (audioMaster == nullptr) return 0;
    return audioMaster(&cEffect, opcode, index, value, ptr, opt);
}

void AudioEffect::setFlag(int32_t flag, bool state) {
    if (state)
        cEffect.flags |= flag;
    else
        cEffect.flags &= ~flag;
}

intptr_t AudioEffect::dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
    char* text = static_cast<char*>(ptr);
    switch (opcode) {
        case effOpen:
            open();
            return 0;
        case effClose:
            close();
            delete this;
            return 1;
        case effSetProgram:
            setProgram(narrowIndex(value));
            return 0;
        case effGetProgram:
            return getProgram();
        case effSetProgramName:
            if (text != nullptr) setProgramName(text);
            return 0;
        case effGetProgramName:
            if (text != nullptr) getProgramName(text);
            return 0;
        case effGetParamLabel:
            if (text != nullptr) getParameterLabel(index, text);
            return 0;
        case effGetParamDisplay:
            if (text != nullptr) getParameterDisplay(index, text);
            return 0;
        case effGetParamName:
            if (text != nullptr) getParameterName(index, text);
            return 0;
        case effSetSampleRate:
            // A rate that is not a positive number is refused; the previous one stays.
            if (opt > 0.0f && opt < std::numeric_limits<float>::infinity()) setSampleRate(opt);
            return 0;
        case effSetBlockSize:
            setBlockSize(narrowIndex(value));
            return 0;
        case effMainsChanged:
            if (value == 0)
                suspend();
            else
                resume();
            return 0;
        case effEditGetRect:
            if (editor != nullptr && ptr != nullptr) return editor->getRect(static_cast<ERect**>(ptr)) ? 1 : 0;
            return 0;
        case effEditOpen:
            if (editor != nullptr) return editor->open(ptr) ? 1 : 0;
            return 0;
        case effEditClose:
            if (editor != nullptr) editor->close();
            return 0;
        case effEditIdle:
            if (editor != nullptr) editor->idle();
            return 0;
        default:
            return 0;
    }
}

// The C entry points of the descriptor: check the instance, forward to C++.

intptr_t AudioEffect::dispatchEffectClass(AEffect* e, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                                          float opt) {
    AudioEffect* effect = instanceOf(e);
    return effect != nullptr ? effect->dispatcher(opcode, index, value, ptr, opt) : 0;
}

// [audio thread] A 2.4 plug-in declares replacing processing; the old
// accumulating entry has nothing to add to.
void AudioEffect::processClassAccumulating(AEffect*, float**, float**, int32_t) {}

// [audio thread]
void AudioEffect::processClassReplacing(AEffect* e, float** inputs, float** outputs, int32_t sampleFrames) {
    AudioEffect* effect = instanceOf(e);
    if (effect != nullptr && outputs != nullptr && sampleFrames > 0)
        effect->processReplacing(inputs, outputs, sampleFrames);
}

// [any thread]
void AudioEffect::setParameterClass(AEffect* e, int32_t index, float value) {
    AudioEffect* effect = instanceOf(e);
    if (effect != nullptr) effect->setParameter(index, value);
}

// [any thread]
float AudioEffect::getParameterClass(AEffect* e, int32_t index) {
    AudioEffect* effect = instanceOf(e);
    return effect != nullptr ? effect->getParameter(index) : 0.0f;
}

#include <cstring>

#include "engine/VornAudio.h"

void VornAudio::setProgram(int32_t program) {
    if (program < 0 || program >= kNumPrograms) return;
    curProgram = program;
    applyProgramValues(program);
    clearVoices();
    resetVariables();
    delayInputGate = 0.0f;
}

void VornAudio::setProgramName(char* name) {
    std::strncpy(programs[curProgram].name, name, kProgramNameSize - 1);
    programs[curProgram].name[kProgramNameSize - 1] = 0;
}

void VornAudio::getProgramName(char* name) {
    std::memcpy(name, programs[curProgram].name, kProgramNameSize);
    name[kProgramNameSize - 1] = 0;
}

bool VornAudio::getProgramNameIndexed(int32_t category, int32_t index, char* text) {
    (void)category;
    if (index < 0 || index >= kNumPrograms) return false;
    std::memcpy(text, programs[index].name, kProgramNameSize);
    text[kProgramNameSize - 1] = 0;
    return true;
}

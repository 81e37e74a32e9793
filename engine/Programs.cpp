#include <cstring>
#include <thread>

#include "engine/VornAudio.h"

// The program's values are set at once, on the calling thread. Its start of
// the sound path (voices cleared, state reset, echo gate closed) is made at
// once only on the thread that renders; asked on any other thread it is left
// to the renderer's next block (or MIDI events, or a suspend), so that a
// reset never meets a block, nor a suspend's own reset, on another thread.
// Whether a block is about to start cannot be known from outside the renderer:
// a thread that finds none rendering may meet one starting a moment later.
void VornAudio::setProgram(int32_t program) {
    if (program < 0 || program >= kNumPrograms) return;
    curProgram = program;
    applyProgramValues(program);
    if (audioThread.load(std::memory_order_acquire) == std::this_thread::get_id())
        startProgram();
    else
        programStartPending.store(true, std::memory_order_release);
}

void VornAudio::startProgram() {
    clearVoices();
    resetVariables();
    delayInputGate = 0.0f;
}

// [audio thread] At the start of every block and of every list of MIDI events.
void VornAudio::takeRenderer() {
    audioThread.store(std::this_thread::get_id(), std::memory_order_release);
    if (programStartPending.exchange(false, std::memory_order_acq_rel)) startProgram();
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

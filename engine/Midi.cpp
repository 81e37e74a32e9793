#include "engine/VornAudio.h"

int32_t VornAudio::processEvents(VstEvents* events) {
    (void)events;
    return 1;
}

void VornAudio::midiLearn(int32_t parameter) { midiLearnParam = parameter; }

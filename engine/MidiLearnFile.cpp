#include "engine/VornAudio.h"

void VornAudio::setDefaultMidiMap() {
    pitchBendTarget = 1;
    for (int32_t& entry : ccMap) entry = -1;
}

void VornAudio::loadMidiLearnFile() { setDefaultMidiMap(); }

void VornAudio::saveMidiLearnFile() const {}

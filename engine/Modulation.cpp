#include "engine/VornAudio.h"

void VornAudio::modulation() {}

/*
 * Creates the plug-in only after the host has answered the version query.
 */
#include "platform/vst/VstMain.h"

#include <new>

AEffect* vstPluginMain(audioMasterCallback audioMaster, EffectFactory create) {
    if (audioMaster == nullptr || create == nullptr) return nullptr;
    // No descriptor exists yet, hence the nullptr for effect.
    if (audioMaster(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) return nullptr;
    try {
        AudioEffect* effect = create(audioMaster);
        return effect != nullptr ? effect->getAeffect() : nullptr;
    } catch (...) {
        return nullptr;
    }
}

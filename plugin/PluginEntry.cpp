// The product's entry points. A VST host loads the shared object, looks up one
// of the VST names and calls it with its audioMaster callback; every later
// request goes through the returned descriptor. An Audio Unit host finds the
// two component entries through the registration beside the shared object
// and calls them with Component Manager parameter blocks.

#include "audiounit/OstraneEntry.h"
#include "editor/EditorFactory.h"
#include "engine/VornAudio.h"
#include "platform/vst/VstMain.h"

AudioEffect* createEffectInstance(audioMasterCallback audioMaster) {
    return new VornAudio(audioMaster, makeVornEditor);
}

#define CORDANE_EXPORT extern "C" __attribute__((visibility("default")))

// [main thread] The VST 2.4 entry.
CORDANE_EXPORT AEffect* VSTPluginMain(audioMasterCallback audioMaster) {
    return vstPluginMain(audioMaster, createEffectInstance);
}

// [main thread] The older entry name of Mac hosts.
CORDANE_EXPORT AEffect* main_macho(audioMasterCallback audioMaster) {
    return vstPluginMain(audioMaster, createEffectInstance);
}

// [main thread] The older entry name some Linux hosts still look up. C++
// reserves the name `main`, so the symbol is given by an assembler label.
CORDANE_EXPORT AEffect* legacyMainEntry(audioMasterCallback audioMaster) __asm__("main");
AEffect* legacyMainEntry(audioMasterCallback audioMaster) { return vstPluginMain(audioMaster, createEffectInstance); }

// [the thread the host uses for each selector] The Audio Unit component.
CORDANE_EXPORT OSStatus OstraneEntry(ComponentParameters* params, void* object) {
    return ostraneEntry(params, object, makeVornEditor);
}

// [main thread] The Audio Unit's Carbon view component.
CORDANE_EXPORT OSStatus OstraneViewEntry(ComponentParameters* params, void* object) {
    return ostraneViewEntry(params, object);
}

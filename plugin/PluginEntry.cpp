// The product's entry points. A host loads the shared object, looks up one of
// the exported names and calls it with its audioMaster callback; every later
// request goes through the returned descriptor.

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

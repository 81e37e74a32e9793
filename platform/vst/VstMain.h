#pragma once
// The VST 2.4 entry a host looks up after loading the plug-in. The plug-in
// exports the names a host looks for and forwards each of them here with its
// factory.

#include "platform/vst/AudioEffect.h"

// The plug-in's factory: creates the plug-in object for a host callback.
using EffectFactory = AudioEffect* (*)(audioMasterCallback audioMaster);

// [main thread] Asks the host for its version (a host answering 0 gets no
// plug-in), creates the plug-in through `create` and hands out its descriptor.
// A failed creation (out of memory) answers nullptr: no exception crosses into
// the host.
AEffect* vstPluginMain(audioMasterCallback audioMaster, EffectFactory create);

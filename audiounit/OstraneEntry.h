#pragma once
// The component entries of the Audio Unit and of its Carbon view, behind the
// exported OstraneEntry and OstraneViewEntry of each product. Each creates
// its object on the open selector (and stores it as the instance's storage),
// hands every other selector to its base class's dispatcher with the stored
// object, and turns exceptions into results: an allocation failure into
// memFullErr (-108), a thrown OSStatus or OSErr into that value, anything
// else into -1. A selector other than open without a stored object is
// paramErr (-50).

#include "engine/VornAudio.h"
#include "platform/coreaudio/Components.h"

// [any thread the host uses for the selector] makeEditor builds the engine's editor (nullptr: none).
OSStatus ostraneEntry(ComponentParameters* params, void* object, VornAudio::EditorFactory makeEditor);
// [main thread]
OSStatus ostraneViewEntry(ComponentParameters* params, void* object);

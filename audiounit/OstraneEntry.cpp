/*
 * Creates the unit or its view when the host opens a component, and passes later selectors to the
 * stored object through its base class's dispatcher. The host's instance storage links the two
 * steps: open puts a ComponentBase pointer there, and later calls bring it back as object.
 */
#include "audiounit/OstraneEntry.h"

#include <memory>

#include "audiounit/Ostrane.h"
#include "audiounit/OstraneView.h"
#include "platform/coreaudio/ComponentResult.h"

namespace {

// The new instance of an open selector; nullptr for a block without it.
ComponentInstance openedInstance(const ComponentParameters* params) {
    return HasComponentArguments(params, 1) ? ComponentArgument<ComponentInstance>(params, 0) : nullptr;
}

// The stored object as the class it was made as.
template <typename T>
T* storedObject(void* object) {
    // Goes through ComponentBase because that is the pointer type stored on open. Casting the
    // void* straight to T would be wrong if the base did not lie at the start of T.
    return static_cast<T*>(static_cast<ComponentBase*>(object));
}

}  // namespace

OSStatus ostraneEntry(ComponentParameters* params, void* object, VornAudio::EditorFactory makeEditor) {
    return ComponentResultOf([&]() -> OSStatus {
        if (params == nullptr) return paramErr;
        if (params->what == kComponentOpenSelect) {
            ComponentInstance instance = openedInstance(params);
            if (instance == nullptr) return paramErr;
            auto unit = std::make_unique<Ostrane>(instance, makeEditor);  // freed if it throws
            // Runs after the constructor, when virtual calls reach the finished class. Storage is
            // set last, so an exception here leaves no pointer to a deleted unit.
            unit->PostConstructor();
            SetComponentInstanceStorage(instance, static_cast<ComponentBase*>(unit.release()));
            return noErr;
        }
        if (object == nullptr) return paramErr;
        return OstraneBase::ComponentEntryDispatch(params, storedObject<Ostrane>(object));
    });
}

OSStatus ostraneViewEntry(ComponentParameters* params, void* object) {
    return ComponentResultOf([&]() -> OSStatus {
        if (params == nullptr) return paramErr;
        if (params->what == kComponentOpenSelect) {
            ComponentInstance instance = openedInstance(params);
            if (instance == nullptr) return paramErr;
            auto view = std::make_unique<OstraneView>(instance);
            view->PostConstructor();
            SetComponentInstanceStorage(instance, static_cast<ComponentBase*>(view.release()));
            return noErr;
        }
        if (object == nullptr) return paramErr;
        return AUCarbonViewBase::ComponentEntryDispatch(params, storedObject<OstraneView>(object));
    });
}

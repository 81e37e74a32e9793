#pragma once
// AudioToolbox's parameter and event listeners: who hears of parameter
// changes and edit gestures, and the calls that tell them.
//
// Listeners belong to the host application. Each module carries its own copy
// of these stand-ins, so a host publishes its registry of listeners in one
// record exported under kAudioToolboxHostServicesSymbol (the executable must
// export that symbol dynamically); a module finds it through the process's
// global symbols, and without one keeps a registry of its own. Notifications
// are delivered at once, on the caller's thread, to every listener
// registered for the parameter (or for every parameter of its unit), except
// the sender; the notification interval is not used. [main thread]

#include "platform/coreaudio/AudioUnit.h"

using AudioUnitEventType = UInt32;
enum : AudioUnitEventType {
    kAudioUnitEvent_ParameterValueChange = 0,
    kAudioUnitEvent_BeginParameterChangeGesture = 1,
    kAudioUnitEvent_EndParameterChangeGesture = 2,
    kAudioUnitEvent_PropertyChange = 3,
};

struct AudioUnitProperty {
    AudioUnit mAudioUnit;
    AudioUnitPropertyID mPropertyID;
    AudioUnitScope mScope;
    AudioUnitElement mElement;
};

struct AudioUnitEvent {
    AudioUnitEventType mEventType;
    union {
        AudioUnitParameter mParameter;
        AudioUnitProperty mProperty;
    } mArgument;
};

// A parameter id that stands for every parameter of its unit in a registration.
inline constexpr AudioUnitParameterID kAUParameterListener_AnyParameter = 0xFFFFFFFF;

struct AUListenerBase;
using AUParameterListenerRef = AUListenerBase*;
using AUEventListenerRef = AUListenerBase*;
struct __CFRunLoop;
using CFRunLoopRef = __CFRunLoop*;

using AUParameterListenerProc = void (*)(void* inRefCon, void* inObject, const AudioUnitParameter* inParameter,
                                         AudioUnitParameterValue inValue);
using AUEventListenerProc = void (*)(void* inCallbackRefCon, void* inObject, const AudioUnitEvent* inEvent,
                                     UInt64 inEventHostTime, AudioUnitParameterValue inParameterValue);

OSStatus AUListenerCreate(AUParameterListenerProc proc, void* refCon, CFRunLoopRef runLoop, CFStringRef runLoopMode,
                          Float32 notificationInterval, AUParameterListenerRef* outListener);
OSStatus AUEventListenerCreate(AUEventListenerProc proc, void* refCon, CFRunLoopRef runLoop, CFStringRef runLoopMode,
                               Float32 notificationInterval, Float32 valueChangeGranularity,
                               AUEventListenerRef* outListener);
// Frees a listener of either kind with its registrations.
OSStatus AUListenerDispose(AUParameterListenerRef listener);
OSStatus AUListenerAddParameter(AUParameterListenerRef listener, void* object, const AudioUnitParameter* parameter);
OSStatus AUListenerRemoveParameter(AUParameterListenerRef listener, void* object, const AudioUnitParameter* parameter);
OSStatus AUEventListenerAddEventType(AUEventListenerRef listener, void* object, const AudioUnitEvent* event);
OSStatus AUEventListenerRemoveEventType(AUEventListenerRef listener, void* object, const AudioUnitEvent* event);

// Sets the unit's parameter (AudioUnitSetParameter) and, when that succeeds,
// tells the parameter listeners of it with the value set.
OSStatus AUParameterSet(AUParameterListenerRef sendingListener, void* sendingObject,
                        const AudioUnitParameter* parameter, AudioUnitParameterValue value,
                        UInt32 bufferOffsetInFrames);
// Tells the parameter listeners the parameter's current value (read from the unit).
OSStatus AUParameterListenerNotify(AUParameterListenerRef sendingListener, void* sendingObject,
                                   const AudioUnitParameter* parameter);
// Tells the event listeners registered for the event's type and argument; a
// value change carries the parameter's current value, a gesture 0.
OSStatus AUEventListenerNotify(AUEventListenerRef sendingListener, void* sendingObject, const AudioUnitEvent* event);

// ---- what a host publishes ----
struct AUListenerRecord;
inline constexpr uint32_t kAudioToolboxHostServicesMagic = 0x41544231;  // 'ATB1'
#define kAudioToolboxHostServicesSymbol "AudioToolboxHostServices"
struct AudioToolboxHostServicesRecord {
    uint32_t magic;  // kAudioToolboxHostServicesMagic
    AUListenerBase* listeners;  // the registry: filled by the calls above, start it empty
};

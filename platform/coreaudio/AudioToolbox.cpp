/*
 * Keeps parameter and event listeners and tells them of changes. Listeners form a linked list
 * whose head lies in the record from registry(), and each owns a list of registrations that say
 * which events it hears. AUParameterSet and the notify calls pass an event and a value to deliver,
 * which calls the matching procedures directly, before it returns. The lists have no lock, so
 * calls that change or walk them must not overlap between threads.
 */
#include "platform/coreaudio/AudioToolbox.h"

#include <dlfcn.h>

#include <new>

namespace {

inline constexpr uint32_t kListenerMagic = 0x41554C31;  // 'AUL1'

}  // namespace

// A registration: what a listener hears of. Records are shared between modules.
struct AUListenerRecord {
    AUListenerRecord* next;
    // Handed to the procedure unchanged and part of what identifies the registration; never
    // dereferenced here.
    void* object;
    AudioUnitEvent event;  // for parameter listeners: a value change of the parameter
};

struct AUListenerBase {
    // Holds kListenerMagic while the listener lives; isListener tests it before the public calls
    // use the other fields.
    uint32_t magic;
    AUListenerBase* next;
    AUParameterListenerProc parameterProc;  // one of the two is set
    AUEventListenerProc eventProc;
    void* refCon;
    // Owned by the listener and freed by AUListenerDispose; newest first.
    AUListenerRecord* registrations;
};

namespace {

// Finds the record that holds the head of the listener list. If the process exports the symbol
// with the right magic, that record is used, and modules that find it share one list; otherwise
// the module falls back on its own. The choice is made once, at the first call, so a record that
// appears later is not picked up.
AudioToolboxHostServicesRecord& registry() {
    static AudioToolboxHostServicesRecord* const record = []() {
        auto* host = static_cast<AudioToolboxHostServicesRecord*>(dlsym(RTLD_DEFAULT, kAudioToolboxHostServicesSymbol));
        if (host != nullptr && host->magic == kAudioToolboxHostServicesMagic) return host;
        static AudioToolboxHostServicesRecord own{kAudioToolboxHostServicesMagic, nullptr};
        return &own;
    }();
    return *record;
}

bool isListener(AUListenerBase* l) { return l != nullptr && l->magic == kListenerMagic; }

OSStatus create(AUParameterListenerProc parameterProc, AUEventListenerProc eventProc, void* refCon,
                AUListenerBase** out) {
    if (out == nullptr || (parameterProc == nullptr && eventProc == nullptr)) return paramErr;
    auto* l = new (std::nothrow) AUListenerBase{kListenerMagic, nullptr, parameterProc, eventProc, refCon, nullptr};
    if (l == nullptr) return memFullErr;
    l->next = registry().listeners;
    registry().listeners = l;
    *out = l;
    return noErr;
}

// Matches an event's parameter against a registered one, where kAUParameterListener_AnyParameter
// on the registered side stands for all parameter IDs. Unit, scope and element must still be
// equal, so such a registration covers a single element.
bool sameParameter(const AudioUnitParameter& registered, const AudioUnitParameter& p) {
    return registered.mAudioUnit == p.mAudioUnit &&
           (registered.mParameterID == kAUParameterListener_AnyParameter ||
            registered.mParameterID == p.mParameterID) &&
           registered.mScope == p.mScope && registered.mElement == p.mElement;
}

// Exact comparison, for removals and for property events. The any-parameter ID gets no special
// treatment: a registration made with it is removed only by passing that ID again.
bool sameRegistration(const AUListenerRecord& r, void* object, const AudioUnitEvent& e) {
    if (r.object != object || r.event.mEventType != e.mEventType) return false;
    const AudioUnitParameter& a = r.event.mArgument.mParameter;
    const AudioUnitParameter& b = e.mArgument.mParameter;
    // mArgument is a union, so the event type decides which member may be compared.
    if (e.mEventType == kAudioUnitEvent_PropertyChange) {
        const AudioUnitProperty& pa = r.event.mArgument.mProperty;
        const AudioUnitProperty& pb = e.mArgument.mProperty;
        return pa.mAudioUnit == pb.mAudioUnit && pa.mPropertyID == pb.mPropertyID && pa.mScope == pb.mScope &&
               pa.mElement == pb.mElement;
    }
    return a.mAudioUnit == b.mAudioUnit && a.mParameterID == b.mParameterID && a.mScope == b.mScope &&
           a.mElement == b.mElement;
}

// Duplicates are not looked for: adding the same event twice takes two removals, though deliver
// still calls the listener once per event.
OSStatus addRegistration(AUListenerBase* l, void* object, const AudioUnitEvent& e) {
    auto* r = new (std::nothrow) AUListenerRecord{l->registrations, object, e};
    if (r == nullptr) return memFullErr;
    l->registrations = r;
    return noErr;
}

OSStatus removeRegistration(AUListenerBase* l, void* object, const AudioUnitEvent& e) {
    // link is the address of the pointer that leads to the current record, so unlinking the first
    // one needs no special case.
    for (AUListenerRecord** link = &l->registrations; *link != nullptr; link = &(*link)->next) {
        if (sameRegistration(**link, object, e)) {
            AUListenerRecord* gone = *link;
            *link = gone->next;
            delete gone;
            return noErr;
        }
    }
    return paramErr;
}

AudioUnitEvent valueChange(const AudioUnitParameter& p) {
    AudioUnitEvent e{};
    e.mEventType = kAudioUnitEvent_ParameterValueChange;
    e.mArgument.mParameter = p;
    return e;
}

AudioUnitParameterValue currentValue(const AudioUnitParameter& p) {
    AudioUnitParameterValue value = 0;
    // A failed read counts as 0, whatever the call may have written to value.
    if (AudioUnitGetParameter(p.mAudioUnit, p.mParameterID, p.mScope, p.mElement, &value) != noErr) value = 0;
    return value;
}

// Calls every listener but the sender whose registrations match. A listener
// may dispose listeners from its procedure, so the walk restarts from the
// head after each call and remembers whom it has called.
void deliver(AUListenerBase* sender, const AudioUnitEvent& event, AudioUnitParameterValue value) {
    constexpr int kMaxCalls = 256;
    AUListenerBase* called[kMaxCalls];
    int calls = 0;
    // With C, B, A in the list and B and A matching, the first pass calls B, the second skips B
    // and calls A, and the third calls nobody, which ends the loop. Each pass makes at most one
    // call and calls is tested before the next, so called cannot overflow.
    for (bool again = true; again && calls < kMaxCalls;) {
        again = false;
        for (AUListenerBase* l = registry().listeners; l != nullptr; l = l->next) {
            // A null sender equals no listener, so then nobody is left out.
            if (l == sender) continue;
            bool done = false;
            // The stored addresses are only compared, so an entry may belong to a listener that
            // has since been disposed.
            for (int i = 0; i < calls; ++i) done = done || called[i] == l;
            if (done) continue;
            for (AUListenerRecord* r = l->registrations; r != nullptr; r = r->next) {
                bool match = false;
                // An event names no object, so the registration's own is passed in and that
                // comparison is bound to succeed; only the event has to match.
                if (event.mEventType == kAudioUnitEvent_PropertyChange)
                    match = sameRegistration(*r, r->object, event);
                else
                    match = r->event.mEventType == event.mEventType &&
                            sameParameter(r->event.mArgument.mParameter, event.mArgument.mParameter);
                if (!match) continue;
                called[calls++] = l;
                if (l->parameterProc != nullptr)
                    l->parameterProc(l->refCon, r->object, &event.mArgument.mParameter, value);
                else
                    l->eventProc(l->refCon, r->object, &event, 0, value);
                // The procedure may have freed l and r, so both loops are left without reading
                // either again.
                again = true;
                break;
            }
            if (again) break;
        }
    }
}

}  // namespace

// The run loop, its mode and the interval are ignored: the procedure runs on the thread of whoever
// notifies, with no delay or merging of changes.
OSStatus AUListenerCreate(AUParameterListenerProc proc, void* refCon, CFRunLoopRef, CFStringRef, Float32,
                          AUParameterListenerRef* outListener) {
    if (proc == nullptr) return paramErr;
    return create(proc, nullptr, refCon, outListener);
}

OSStatus AUEventListenerCreate(AUEventListenerProc proc, void* refCon, CFRunLoopRef, CFStringRef, Float32, Float32,
                               AUEventListenerRef* outListener) {
    if (proc == nullptr) return paramErr;
    return create(nullptr, proc, refCon, outListener);
}

OSStatus AUListenerDispose(AUParameterListenerRef listener) {
    if (!isListener(listener)) return paramErr;
    for (AUListenerBase** link = &registry().listeners; *link != nullptr; link = &(*link)->next) {
        if (*link == listener) {
            *link = listener->next;
            while (listener->registrations != nullptr) {
                AUListenerRecord* r = listener->registrations;
                listener->registrations = r->next;
                delete r;
            }
            listener->magic = 0;
            delete listener;
            return noErr;
        }
    }
    return paramErr;
}

OSStatus AUListenerAddParameter(AUParameterListenerRef listener, void* object, const AudioUnitParameter* parameter) {
    // A listener with a parameterProc can only register value changes, which is why deliver can
    // hand it the event's mParameter without looking at the type.
    if (!isListener(listener) || listener->parameterProc == nullptr || parameter == nullptr) return paramErr;
    return addRegistration(listener, object, valueChange(*parameter));
}

OSStatus AUListenerRemoveParameter(AUParameterListenerRef listener, void* object, const AudioUnitParameter* parameter) {
    if (!isListener(listener) || parameter == nullptr) return paramErr;
    return removeRegistration(listener, object, valueChange(*parameter));
}

OSStatus AUEventListenerAddEventType(AUEventListenerRef listener, void* object, const AudioUnitEvent* event) {
    if (!isListener(listener) || listener->eventProc == nullptr || event == nullptr) return paramErr;
    return addRegistration(listener, object, *event);
}

OSStatus AUEventListenerRemoveEventType(AUEventListenerRef listener, void* object, const AudioUnitEvent* event) {
    if (!isListener(listener) || event == nullptr) return paramErr;
    return removeRegistration(listener, object, *event);
}

OSStatus AUParameterSet(AUParameterListenerRef sendingListener, void*, const AudioUnitParameter* parameter,
                        AudioUnitParameterValue value, UInt32 bufferOffsetInFrames) {
    if (parameter == nullptr) return paramErr;
    const OSStatus result = AudioUnitSetParameter(parameter->mAudioUnit, parameter->mParameterID, parameter->mScope,
                                                  parameter->mElement, value, bufferOffsetInFrames);
    // Setting comes before telling: if the unit refuses the value, no listener hears of it.
    if (result != noErr) return result;
    // Listeners get the value as passed in, while AUParameterListenerNotify reads it back from the
    // unit.
    deliver(sendingListener, valueChange(*parameter), value);
    return noErr;
}

OSStatus AUParameterListenerNotify(AUParameterListenerRef sendingListener, void*, const AudioUnitParameter* parameter) {
    if (parameter == nullptr) return paramErr;
    deliver(sendingListener, valueChange(*parameter), currentValue(*parameter));
    return noErr;
}

OSStatus AUEventListenerNotify(AUEventListenerRef sendingListener, void*, const AudioUnitEvent* event) {
    if (event == nullptr) return paramErr;
    // Events of other types, such as property changes, are delivered with the value 0.
    const AudioUnitParameterValue value =
        event->mEventType == kAudioUnitEvent_ParameterValueChange ? currentValue(event->mArgument.mParameter) : 0.0f;
    deliver(sendingListener, *event, value);
    return noErr;
}

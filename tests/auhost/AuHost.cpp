/*
 * Plays the host for Audio Units and their Carbon views: it loads a module, registers the
 * components its property list declares, then opens and drives them through the public component
 * calls. PluginModule::load comes first, since the units and views are opened from the components
 * it registers, and the module has to outlive them. HostedUnit feeds a unit in both directions:
 * render calls into the unit, which calls back for input and transport, and those callbacks read
 * the position that render moves on only after a success. HostedView and ListenerRecorder pass
 * their own address as callback data and store what arrives for later inspection.
 */
#include "AuHost.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/carbon/CarbonHost.h"
#include "platform/corefoundation/CoreFoundation.h"

namespace {

// Counts for the whole process and is not reset, so a caller takes beepCount() before an action
// and compares afterwards.
int beeps = 0;

void countBeep(void*, SInt16) { ++beeps; }

}  // namespace

// The host application's records, found by the modules it loads (see CarbonHost.h, AudioToolbox.h).
extern "C" {
// Default visibility together with C linkage keeps the symbol exported under its plain name, even
// in a build that hides symbols. The record starts without an event loop; eventLoop() fills that
// in.
__attribute__((visibility("default")))
CarbonHostServicesRecord CarbonHostServices = {kCarbonHostServicesMagic, nullptr, countBeep, nullptr};
__attribute__((visibility("default")))
AudioToolboxHostServicesRecord AudioToolboxHostServices = {kAudioToolboxHostServicesMagic, nullptr};
}

namespace auhost {

// Creates the loop on first use and keeps it in the exported record rather than in a local static,
// so host and modules share one loop. There is no lock, so the first call must not race with
// another.
EventLoopRef eventLoop() {
    if (CarbonHostServices.mainEventLoop == nullptr) CarbonHostServices.mainEventLoop = CarbonCreateEventLoop();
    return CarbonHostServices.mainEventLoop;
}

int beepCount() { return beeps; }

std::string fourCharText(OSType code) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const auto c = static_cast<char>((code >> shift) & 0xFF);
        text += c >= 32 && c < 127 ? c : '?';
    }
    return text;
}

// ---- modules ----

namespace {

// A value of another type gives an empty string, which load treats like a missing entry.
std::string stringOf(CFTypeRef value) {
    if (CFGetTypeID(value) != CFStringGetTypeID()) return {};
    const char* text = CFStringGetCStringPtr(static_cast<CFStringRef>(value), kCFStringEncodingUTF8);
    return text != nullptr ? text : "";
}

// The value under a key given as C text.
CFTypeRef valueOf(CFDictionaryRef dictionary, const char* key) {
    // The key is needed only for the lookup. The value is borrowed from the dictionary: callers
    // must not release it, and must copy what they need before the dictionary goes.
    CFStringRef k = CFStringCreateWithCString(nullptr, key, kCFStringEncodingUTF8);
    CFTypeRef value = CFDictionaryGetValue(dictionary, k);
    CFRelease(k);
    return value;
}

// Packs the characters with the first one in the top byte, the reverse of fourCharText: "aumu"
// gives 0x61756D75. Text of any length but four is refused and leaves *code untouched.
bool fourCharCodeOf(CFDictionaryRef entry, const char* key, OSType* code) {
    const std::string text = stringOf(valueOf(entry, key));
    if (text.size() != 4) return false;
    *code = 0;
    // Without the cast to unsigned char, a byte of 0x80 or more could be sign-extended, and the OR
    // would then overwrite the characters already packed.
    for (const char c : text) *code = (*code << 8) | static_cast<unsigned char>(c);
    return true;
}

}  // namespace

// Works in two passes: it first reads the declared components from the bundle's property list,
// then opens the library and registers each entry point. A failure on the way destroys the
// half-built module, whose destructor unregisters what was registered so far and closes the
// library.
std::unique_ptr<PluginModule> PluginModule::load(const std::string& path, std::string* error) {
    eventLoop();  // the host's loop exists before any module looks for it
    auto fail = [&](const std::string& message) {
        if (error != nullptr) *error = message;
        return nullptr;
    };
    // An absolute path contains a slash, so dlopen later takes exactly this file instead of
    // searching the library directories.
    char absolute[4096];
    if (realpath(path.c_str(), absolute) == nullptr) return fail(path + ": no such file");
    CFURLRef url = CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const UInt8*>(absolute),
                                                           static_cast<CFIndex>(std::strlen(absolute)), false);
    CFBundleRef bundle = CFBundleCreate(nullptr, url);
    CFRelease(url);
    if (bundle == nullptr) return fail(path + ": not a module");
    // The array belongs to the bundle, so the bundle may be released only after the entries have
    // been copied out.
    const auto* list = static_cast<CFArrayRef>(CFBundleGetValueForInfoDictionaryKey(bundle, CFSTR("Components")));

    std::unique_ptr<PluginModule> module(new PluginModule);
    module->path_ = absolute;
    if (CFGetTypeID(list) == CFArrayGetTypeID()) {
        for (CFIndex i = 0; i < CFArrayGetCount(list); ++i) {
            const auto* entry = static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(list, i));
            if (CFGetTypeID(entry) != CFDictionaryGetTypeID()) continue;
            ComponentEntry e;
            // An entry without three valid four-character codes is skipped instead of failing the
            // load; the load fails only if no usable entry remains.
            if (!fourCharCodeOf(entry, "type", &e.description.componentType) ||
                !fourCharCodeOf(entry, "subtype", &e.description.componentSubType) ||
                !fourCharCodeOf(entry, "manufacturer", &e.description.componentManufacturer))
                continue;
            e.name = stringOf(valueOf(entry, "name"));
            e.entry = stringOf(valueOf(entry, "entry"));
            if (!e.entry.empty()) module->entries_.push_back(e);
        }
    }
    CFRelease(bundle);
    if (module->entries_.empty())
        return fail(path + ": its registration (the .plist beside it) declares no components");

    // RTLD_NOW makes an unresolved function fail here rather than at its first call, perhaps in
    // the middle of a render. RTLD_LOCAL keeps the module's symbols from satisfying those of
    // modules loaded later.
    module->library_ = dlopen(absolute, RTLD_NOW | RTLD_LOCAL);
    if (module->library_ == nullptr) return fail(dlerror());
    for (const ComponentEntry& e : module->entries_) {
        auto routine = reinterpret_cast<ComponentRoutine>(dlsym(module->library_, e.entry.c_str()));
        if (routine == nullptr) return fail(path + ": exports no " + e.entry);
        CFStringRef name = CFStringCreateWithCString(nullptr, e.name.c_str(), kCFStringEncodingUTF8);
        Component c = RegisterComponentEntry(&e.description, routine, name);
        CFRelease(name);
        if (c == nullptr) return fail("cannot register " + e.name);
        // Pushed in the order of entries_, so index i means the same component in both vectors;
        // find() and unit() depend on this.
        module->components_.push_back(c);
    }
    return module;
}

// Components are unregistered before the library is closed, because their entry routines are code
// inside it. For the same reason, instances opened from this module must be closed before it is
// destroyed.
PluginModule::~PluginModule() {
    for (Component c : components_) UnregisterComponent(c);
    if (library_ != nullptr) dlclose(library_);
}

// Returns the first match in the order of the property list, or null if no component has that
// type.
Component PluginModule::find(OSType type) const {
    for (size_t i = 0; i < entries_.size() && i < components_.size(); ++i)
        if (entries_[i].description.componentType == type) return components_[i];
    return nullptr;
}

// Picks the first component that is not a Carbon view, so it finds an effect as well as an
// instrument without the caller knowing the type.
Component PluginModule::unit() const {
    for (size_t i = 0; i < entries_.size() && i < components_.size(); ++i)
        if (entries_[i].description.componentType != kAudioUnitCarbonViewComponentType) return components_[i];
    return nullptr;
}

// ---- units ----

std::unique_ptr<HostedUnit> HostedUnit::open(Component component, std::string* error) {
    std::unique_ptr<HostedUnit> hosted(new HostedUnit);
    const OSStatus result = OpenAComponent(component, &hosted->unit_);
    if (result != noErr) {
        if (error != nullptr) *error = "opening the component failed (" + std::to_string(result) + ")";
        return nullptr;
    }
    // Declares only the sample time as valid; render fills it in before each call.
    hosted->timeStamp_.mFlags = kAudioTimeStampSampleTimeValid;
    return hosted;
}

HostedUnit::~HostedUnit() {
    if (unit_ != nullptr) CloseComponent(unit_);
}

// A unit that cannot answer counts as having no input, so prepare does not try to set an input
// format on it.
bool HostedUnit::hasInput() const {
    UInt32 inputs = 0;
    UInt32 size = sizeof inputs;
    return AudioUnitGetProperty(unit_, kAudioUnitProperty_ElementCount, kAudioUnitScope_Input, 0, &inputs, &size) ==
               noErr &&
           inputs > 0;
}

// Formats and the largest slice are set before AudioUnitInitialize, since a unit sizes its
// resources there and may refuse such changes afterwards. The first failure skips the remaining
// unit calls and is returned.
OSStatus HostedUnit::prepare(double rate, UInt32 maxFrames) {
    const AudioStreamBasicDescription format = CanonicalAudioUnitFormat(rate, 2);
    OSStatus result = set(kAudioUnitProperty_StreamFormat, kAudioUnitScope_Output, 0, format);
    if (result == noErr && hasInput()) result = set(kAudioUnitProperty_StreamFormat, kAudioUnitScope_Input, 0, format);
    if (result == noErr) result = set(kAudioUnitProperty_MaximumFramesPerSlice, kAudioUnitScope_Global, 0, maxFrames);
    if (result == noErr) result = AudioUnitInitialize(unit_);
    transport_.sampleRate = rate;
    return result;
}

// Places the transport anew, so beats count from here again. The whole struct is replaced,
// including the sample rate prepare stored, so the caller must fill that in too. The fields are
// set before the callbacks are handed over, in case the unit asks at once. The unit keeps this
// object's address until the callbacks are replaced or cleared.
OSStatus HostedUnit::setTransport(const Transport& transport) {
    transport_ = transport;
    framesSincePlaced_ = 0;
    transportChanged_ = true;
    const HostCallbackInfo callbacks{this, beatAndTempo, nullptr, transportState};
    return set(kAudioUnitProperty_HostCallbacks, kAudioUnitScope_Global, 0, callbacks);
}

OSStatus HostedUnit::clearHostCallbacks() {
    return set(kAudioUnitProperty_HostCallbacks, kAudioUnitScope_Global, 0, HostCallbackInfo{});
}

// Converts the frames played since placement to beats: from beat 4 at tempo 120 and 44100 Hz,
// 22050 frames are 0.5 s or 1 beat, giving 5. Without a positive rate the beat stays where it was
// placed, which avoids a division by zero.
double HostedUnit::currentBeat() const {
    // As the VST host places its position: from the placement, not by adding up blocks.
    const auto elapsed = static_cast<double>(framesSincePlaced_);
    if (transport_.sampleRate <= 0.0) return transport_.beat;
    return transport_.beat + elapsed / transport_.sampleRate * transport_.tempo / 60.0;
}

// The unit may pass null for a value it does not want, so each pointer is tested on its own.
OSStatus HostedUnit::beatAndTempo(void* self, Float64* beat, Float64* tempo) {
    auto* host = static_cast<HostedUnit*>(self);
    if (beat != nullptr) *beat = host->currentBeat();
    if (tempo != nullptr) *tempo = host->transport_.tempo;
    return noErr;
}

// The changed flag stays true through every query in a block and falls only after a successful
// render. The sample position counts all rendered frames, so setTransport does not move it, and
// cycling is reported as off.
OSStatus HostedUnit::transportState(void* self, Boolean* playing, Boolean* changed, Float64* sample, Boolean* cycling,
                                    Float64* cycleStart, Float64* cycleEnd) {
    auto* host = static_cast<HostedUnit*>(self);
    if (playing != nullptr) *playing = host->transport_.playing;
    if (changed != nullptr) *changed = host->transportChanged_;
    if (sample != nullptr) *sample = static_cast<Float64>(host->position_);
    if (cycling != nullptr) *cycling = false;
    if (cycleStart != nullptr) *cycleStart = 0.0;
    if (cycleEnd != nullptr) *cycleEnd = 0.0;
    return noErr;
}

// The vectors are indexed by the absolute render position, not from the moment of this call: input
// set after 512 rendered frames is first read at index 512.
OSStatus HostedUnit::setInput(std::vector<float> left, std::vector<float> right) {
    inputLeft_ = std::move(left);
    inputRight_ = std::move(right);
    return set(kAudioUnitProperty_SetRenderCallback, kAudioUnitScope_Input, 0, AURenderCallbackStruct{pullInput, this});
}

OSStatus HostedUnit::clearInput() {
    return set(kAudioUnitProperty_SetRenderCallback, kAudioUnitScope_Input, 0, AURenderCallbackStruct{});
}

// Copies the block at position_ and fills with silence past the end: with 1000 samples, position
// 768 and 512 frames, 232 samples are copied and 280 zeros follow. It does not move the position,
// so a second pull within one render gets the same samples. Refused pulls are counted too.
OSStatus HostedUnit::pullInput(void* self, AudioUnitRenderActionFlags*, const AudioTimeStamp*, UInt32, UInt32 frames,
                               AudioBufferList* data) {
    auto* host = static_cast<HostedUnit*>(self);
    ++host->inputPulls_;
    // Input is delivered as one buffer per channel, so fewer than two buffers cannot hold it.
    if (data == nullptr || data->mNumberBuffers < 2) return paramErr;
    const std::vector<float>* sources[2] = {&host->inputLeft_, &host->inputRight_};
    for (int c = 0; c < 2; ++c) {
        auto* out = static_cast<float*>(data->mBuffers[c].mData);
        const std::vector<float>& in = *sources[c];
        for (UInt32 i = 0; i < frames; ++i) {
            const int64_t at = host->position_ + i;
            out[i] = at < static_cast<int64_t>(in.size()) ? in[static_cast<size_t>(at)] : 0.0f;
        }
    }
    return noErr;
}

OSStatus HostedUnit::midi(uint8_t status, uint8_t data1, uint8_t data2, UInt32 offsetFrames) {
    return MusicDeviceMIDIEvent(unit_, status, data1, data2, offsetFrames);
}

// Renders into the caller's arrays, each of which must hold the given number of frames. On failure
// the position, beat and changed flag stay as they were, so the next call asks for the same block
// again.
OSStatus HostedUnit::render(UInt32 frames, float* left, float* right) {
    AudioBufferListN<2> buffers;
    float* outputs[2] = {left, right};
    for (int c = 0; c < 2; ++c) {
        buffers.mBuffers[c].mNumberChannels = 1;
        buffers.mBuffers[c].mDataByteSize = frames * static_cast<UInt32>(sizeof(float));
        buffers.mBuffers[c].mData = outputs[c];
    }
    AudioUnitRenderActionFlags flags = 0;
    timeStamp_.mSampleTime = static_cast<Float64>(position_);
    // Input and transport callbacks can run inside this call and must see the start of the block,
    // so the counters move on only afterwards.
    const OSStatus result = AudioUnitRender(unit_, &flags, &timeStamp_, 0, frames, buffers.list());
    if (result != noErr) return result;
    position_ += frames;
    // A stopped transport holds its beat, while position_ still advances and the unit goes on
    // rendering.
    if (transport_.playing) framesSincePlaced_ += frames;
    transportChanged_ = false;
    return noErr;
}

// ---- parameters ----

OSStatus HostedUnit::setParameter(AudioUnitParameterID id, float value) {
    return AudioUnitSetParameter(unit_, id, kAudioUnitScope_Global, 0, value, 0);
}

// A caller that must tell a failure from a true 0 has to pass result.
float HostedUnit::parameter(AudioUnitParameterID id, OSStatus* result) {
    float value = 0.0f;
    const OSStatus r = AudioUnitGetParameter(unit_, id, kAudioUnitScope_Global, 0, &value);
    if (result != nullptr) *result = r;
    return value;
}

std::string HostedUnit::parameterName(AudioUnitParameterID id, OSStatus* result) {
    AudioUnitParameterInfo info{};
    UInt32 size = sizeof info;
    const OSStatus r =
        AudioUnitGetProperty(unit_, kAudioUnitProperty_ParameterInfo, kAudioUnitScope_Global, id, &info, &size);
    if (result != nullptr) *result = r;
    if (r != noErr) return {};
    // This flag hands ownership of the CFString to the caller. It is released unused, because the
    // text returned comes from the C array in the same struct.
    if ((info.flags & kAudioUnitParameterFlag_CFNameRelease) != 0) CFRelease(info.cfNameString);
    return info.name;
}

// A null value asks for the text of the parameter's current value. The string the unit returns
// belongs to the caller, so it is copied and then released.
std::string HostedUnit::valueText(AudioUnitParameterID id, const float* value, OSStatus* result) {
    AudioUnitParameterStringFromValue request{id, value, nullptr};
    UInt32 size = sizeof request;
    const OSStatus r = AudioUnitGetProperty(unit_, kAudioUnitProperty_ParameterStringFromValue, kAudioUnitScope_Global,
                                            0, &request, &size);
    if (result != nullptr) *result = r;
    if (r != noErr || request.outString == nullptr) return {};
    char text[256] = {};
    CFStringGetCString(request.outString, text, sizeof text, kCFStringEncodingUTF8);
    CFRelease(request.outString);
    return text;
}

// Asks only for the size of the ID list and divides it by the four bytes of one ID: 192 bytes mean
// 48 parameters.
UInt32 HostedUnit::parameterCount() {
    UInt32 size = 0;
    if (AudioUnitGetPropertyInfo(unit_, kAudioUnitProperty_ParameterList, kAudioUnitScope_Global, 0, &size, nullptr) !=
        noErr)
        return 0;
    return size / static_cast<UInt32>(sizeof(AudioUnitParameterID));
}

// ---- state ----

CFPropertyListRef HostedUnit::saveState(OSStatus* result) {
    // The caller owns a non-null result and must release it, as writeState and selectProgram do.
    CFPropertyListRef state = nullptr;
    const OSStatus r = get(kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0, &state);
    if (result != nullptr) *result = r;
    return r == noErr ? state : nullptr;
}

OSStatus HostedUnit::restoreState(CFPropertyListRef state) {
    return set(kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0, state);
}

bool HostedUnit::writeState(const std::string& path, std::string* error) {
    OSStatus result = noErr;
    CFPropertyListRef state = saveState(&result);
    if (state == nullptr) {
        if (error != nullptr) *error = "the unit gave no state (" + std::to_string(result) + ")";
        return false;
    }
    CFDataRef xml = CFPropertyListCreateData(nullptr, state, kCFPropertyListXMLFormat_v1_0, 0, nullptr);
    CFRelease(state);
    if (xml == nullptr) {
        if (error != nullptr) *error = "the state is no property list";
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(CFDataGetBytePtr(xml)), CFDataGetLength(xml));
    CFRelease(xml);
    // Closing before the test flushes the buffer, so a write that fails only at that point, as on
    // a full disk, is still reported.
    out.close();
    if (!out) {
        if (error != nullptr) *error = path + ": cannot be written";
        return false;
    }
    return true;
}

// *result is written only once the unit has been offered the state; a file that cannot be read or
// parsed leaves it untouched, and only the return value and error tell.
bool HostedUnit::readState(const std::string& path, std::string* error, OSStatus* result) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error != nullptr) *error = path + ": cannot be read";
        return false;
    }
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CFDataRef data =
        CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes.data()), static_cast<CFIndex>(bytes.size()));
    CFPropertyListRef state = CFPropertyListCreateWithData(nullptr, data, kCFPropertyListImmutable, nullptr, nullptr);
    CFRelease(data);
    if (state == nullptr) {
        if (error != nullptr) *error = path + ": not a property list";
        return false;
    }
    const OSStatus r = restoreState(state);
    CFRelease(state);
    if (result != nullptr) *result = r;
    if (r != noErr && error != nullptr) *error = path + ": the unit refused the state (" + std::to_string(r) + ")";
    return r == noErr;
}

// Changes the program by editing the saved state and restoring it. The "data" blob holds the
// number of programs as an int32 at offset 0 and the selected one at offset 8, both in native byte
// order, which is why at least 12 bytes are required. The other bytes and dictionary keys go back
// unchanged.
OSStatus HostedUnit::selectProgram(int32_t program) {
    OSStatus result = noErr;
    CFPropertyListRef saved = saveState(&result);
    if (saved == nullptr) return result;
    const auto state = static_cast<CFDictionaryRef>(saved);
    const auto blob = static_cast<CFDataRef>(CFDictionaryGetValue(state, CFSTR("data")));
    if (CFGetTypeID(blob) != CFDataGetTypeID() || CFDataGetLength(blob) < 12) {
        CFRelease(saved);
        return kAudioUnitErr_InvalidPropertyValue;
    }
    std::vector<UInt8> bytes(CFDataGetBytePtr(blob), CFDataGetBytePtr(blob) + CFDataGetLength(blob));
    int32_t programs = 0;
    std::memcpy(&programs, bytes.data(), sizeof programs);
    // Programs count from zero: with 16 of them, 0 to 15 are accepted.
    if (program < 0 || program >= programs) {
        CFRelease(saved);
        return kAudioUnitErr_InvalidPropertyValue;
    }
    std::memcpy(bytes.data() + 8, &program, sizeof program);
    CFDataRef changed = CFDataCreate(nullptr, bytes.data(), static_cast<CFIndex>(bytes.size()));

    // The saved dictionary may be immutable, so its entries go into a new one, where "data" is
    // then replaced. The copy retains its keys and values, so the originals can be released before
    // the restore.
    const CFIndex count = CFDictionaryGetCount(state);
    std::vector<const void*> keys(static_cast<size_t>(count)), values(static_cast<size_t>(count));
    CFDictionaryGetKeysAndValues(state, keys.data(), values.data());
    CFMutableDictionaryRef copy =
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    for (CFIndex i = 0; i < count; ++i)
        CFDictionarySetValue(copy, keys[static_cast<size_t>(i)], values[static_cast<size_t>(i)]);
    CFDictionarySetValue(copy, CFSTR("data"), changed);
    CFRelease(changed);
    CFRelease(saved);
    result = restoreState(copy);
    CFRelease(copy);
    return result;
}

// ---- views ----

std::unique_ptr<HostedView> HostedView::open(Component viewComponent, AudioUnit unit, Float32Point location,
                                             OSStatus* result, void* nativeWindow) {
    // The loop must exist before the view is created, because a view may install its timer then.
    eventLoop();
    std::unique_ptr<HostedView> hosted(new HostedView);
    OSStatus r = OpenAComponent(viewComponent, &hosted->view_);
    if (r != noErr) {
        if (result != nullptr) *result = r;
        return nullptr;
    }
    // A Rect lists top, left, bottom, right, so this window is 1000 wide and 800 high.
    const Rect bounds{0, 0, 800, 1000};
    r = CreateNewWindow(kDocumentWindowClass, kWindowNoAttributes, &bounds, &hosted->window_);
    if (r == noErr) {
        SetWindowNativeHandle(hosted->window_, nativeWindow);
        // Installed before the view is created so that no early event is lost. The raw pointer
        // stays valid when the unique_ptr is returned, since the object itself does not move.
        AudioUnitCarbonViewSetEventListener(hosted->view_, listen, hosted.get());
        const Float32Point size{400.0f, 300.0f};
        r = AudioUnitCarbonViewCreate(hosted->view_, unit, hosted->window_, HIViewGetRoot(hosted->window_), &location,
                                      &size, &hosted->pane_);
    }
    // A failed create still returns the object, so the caller must check result as well as the
    // pointer; null means that the component itself did not open.
    if (result != nullptr) *result = r;
    return hosted;
}

// The view goes before the window that holds its pane.
HostedView::~HostedView() {
    close();
    DisposeWindow(window_);
}

// May be called repeatedly, and the destructor calls it again. The window and the recorded events
// survive, but pane() is no longer usable.
void HostedView::close() {
    if (view_ != nullptr) CloseComponent(view_);
    view_ = nullptr;
    pane_ = nullptr;
}

void HostedView::listen(void* self, AudioUnitCarbonView, const AudioUnitParameter* parameter,
                        AudioUnitCarbonViewEventID event, const void*) {
    auto* hosted = static_cast<HostedView*>(self);
    // An event without a parameter is kept under the ID 0xFFFFFFFF, so the order and number of
    // events stay complete.
    hosted->mouseEvents_.push_back({parameter != nullptr ? parameter->mParameterID : 0xFFFFFFFFu, event});
}

// ---- listeners ----

ListenerRecorder::ListenerRecorder(AudioUnit unit, UInt32) {
    // The wildcard ID covers all parameters of the global scope with one registration, so the
    // count passed to the constructor is not needed.
    const AudioUnitParameter any{unit, kAUParameterListener_AnyParameter, kAudioUnitScope_Global, 0};
    AUListenerCreate(onParameter, this, nullptr, nullptr, 0.1f, &parameterListener_);
    AUListenerAddParameter(parameterListener_, nullptr, &any);
    AUEventListenerCreate(onEvent, this, nullptr, nullptr, 0.1f, 0.1f, &eventListener_);
    // The event listener also asks for value changes, so one change can be recorded twice, once by
    // each listener; the last field of a notice tells them apart.
    for (AudioUnitEventType type : {kAudioUnitEvent_ParameterValueChange, kAudioUnitEvent_BeginParameterChangeGesture,
                                    kAudioUnitEvent_EndParameterChangeGesture}) {
        AudioUnitEvent event{};
        event.mEventType = type;
        event.mArgument.mParameter = any;
        AUEventListenerAddEventType(eventListener_, nullptr, &event);
    }
}

// Both listeners hold this object's address and must be gone before it is. AUListenerDispose
// serves for event listeners as well.
ListenerRecorder::~ListenerRecorder() {
    AUListenerDispose(parameterListener_);
    AUListenerDispose(eventListener_);
}

void ListenerRecorder::onParameter(void* self, void*, const AudioUnitParameter* parameter, float value) {
    // The closing true marks a notice from the parameter listener; onEvent stores false.
    static_cast<ListenerRecorder*>(self)->notices_.push_back(
        {kAudioUnitEvent_ParameterValueChange, parameter->mParameterID, value, true});
}

void ListenerRecorder::onEvent(void* self, void*, const AudioUnitEvent* event, UInt64, float value) {
    static_cast<ListenerRecorder*>(self)->notices_.push_back(
        {event->mEventType, event->mArgument.mParameter.mParameterID, value, false});
}

}  // namespace auhost

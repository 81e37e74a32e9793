#pragma once
// A simulated Audio Unit host: it speaks to a plug-in's shared object only as
// a Component Manager host would, through the component entries named in the
// registration beside the shared object and their selectors. Used by the
// Audio Unit tests and by `cordane-host au`.
//
// The program that uses it is the host application: it publishes its event
// loop, beep and listener registry (the records of CarbonHost.h and
// AudioToolbox.h), which its executable exports; linking this library adds
// the link options that export them. [main thread] for everything but
// render(), which a host calls on its render thread (here: the same thread).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/carbon/CarbonEvents.h"
#include "platform/carbon/MacWindows.h"
#include "platform/coreaudio/AudioToolbox.h"
#include "platform/coreaudio/AudioUnit.h"

namespace auhost {

// ---- the host application ----

// The host's event loop, made on first use.
EventLoopRef eventLoop();
// System beeps sounded since the program started.
int beepCount();

// ---- finding components ----

struct ComponentEntry {
    ComponentDescription description{};
    std::string name;
    std::string entry;  // the exported function's name
};

// A plug-in's shared object with its registered components. Loading reads
// the registration (the bundle information beside the shared object, its
// "Components" list), loads the shared object and registers each component
// with the Component Manager under its entry; the components are
// unregistered when the module goes (its instances must be closed first).
class PluginModule {
public:
    static std::unique_ptr<PluginModule> load(const std::string& path, std::string* error);
    ~PluginModule();
    PluginModule(const PluginModule&) = delete;
    PluginModule& operator=(const PluginModule&) = delete;

    const std::vector<ComponentEntry>& entries() const { return entries_; }
    // The first component of this type ('aumu', 'aufx', 'auvw', ...), nullptr when there is none.
    Component find(OSType type) const;
    // The Audio Unit (any type but a view) and its view.
    Component unit() const;
    Component view() const { return find(kAudioUnitCarbonViewComponentType); }
    const std::string& path() const { return path_; }

private:
    PluginModule() = default;
    std::string path_;
    void* library_ = nullptr;
    std::vector<ComponentEntry> entries_;
    std::vector<Component> components_;
};

// The four-character text of a code ("aumu").
std::string fourCharText(OSType code);

// ---- a unit ----

// The musical clock the host reports through its host callbacks: a tempo, a
// position in beats at a placement and whether it plays. While it plays the
// position moves on with the rendered frames; the first render after a
// placement reports a transport change.
struct Transport {
    double tempo = 120.0;
    double beat = 0.0;  // at the placement
    bool playing = true;
    double sampleRate = 44100.0;
};

class HostedUnit {
public:
    // Opens an instance of `component`; nullptr with *error set when the open fails.
    static std::unique_ptr<HostedUnit> open(Component component, std::string* error);
    // Closes the instance.
    ~HostedUnit();
    HostedUnit(const HostedUnit&) = delete;
    HostedUnit& operator=(const HostedUnit&) = delete;

    AudioUnit unit() const { return unit_; }
    bool hasInput() const;

    // Stereo formats at `rate` on every bus, then the frames per slice, then
    // AudioUnitInitialize. Returns the first failure.
    OSStatus prepare(double rate, UInt32 maxFrames);

    // Installs host callbacks reporting `transport` (placed now), or removes them.
    OSStatus setTransport(const Transport& transport);
    OSStatus clearHostCallbacks();
    // The position, in beats, the next render reports.
    double currentBeat() const;

    // The signal an effect pulls through its render callback: two channels of
    // the same length, read from the timeline position of each render (0 past the end).
    OSStatus setInput(std::vector<float> left, std::vector<float> right);
    // Takes the render callback away: the input has no source.
    OSStatus clearInput();
    int inputPulls() const { return inputPulls_; }

    OSStatus midi(uint8_t status, uint8_t data1, uint8_t data2, UInt32 offsetFrames = 0);

    // Renders `frames` frames of output bus 0 into left and right; the
    // timeline moves on by `frames` on success.
    OSStatus render(UInt32 frames, float* left, float* right);
    // The time stamp the next render carries.
    AudioTimeStamp& nextTimeStamp() { return timeStamp_; }

    // Parameters of the global scope.
    OSStatus setParameter(AudioUnitParameterID id, float value);
    float parameter(AudioUnitParameterID id, OSStatus* result = nullptr);
    std::string parameterName(AudioUnitParameterID id, OSStatus* result = nullptr);
    std::string valueText(AudioUnitParameterID id, const float* value, OSStatus* result = nullptr);
    UInt32 parameterCount();

    // The class-info state (a new reference) and its restore.
    CFPropertyListRef saveState(OSStatus* result = nullptr);
    OSStatus restoreState(CFPropertyListRef state);
    // The same through a file, as an XML property list.
    bool writeState(const std::string& path, std::string* error);
    bool readState(const std::string& path, std::string* error, OSStatus* result = nullptr);
    // Selects `program` as a host restoring a document does: the saved state
    // with its current program replaced. kAudioUnitErr_InvalidPropertyValue
    // when the state holds no such program.
    OSStatus selectProgram(int32_t program);

    // The numbers a property of UInt32, Float64 or the like holds.
    template <typename T>
    OSStatus get(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element, T* value) {
        UInt32 size = sizeof(T);
        return AudioUnitGetProperty(unit_, id, scope, element, value, &size);
    }
    template <typename T>
    OSStatus set(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element, const T& value) {
        return AudioUnitSetProperty(unit_, id, scope, element, &value, sizeof(T));
    }

private:
    HostedUnit() = default;
    static OSStatus beatAndTempo(void* self, Float64* beat, Float64* tempo);
    static OSStatus transportState(void* self, Boolean* playing, Boolean* changed, Float64* sample, Boolean* cycling,
                                   Float64* cycleStart, Float64* cycleEnd);
    static OSStatus pullInput(void* self, AudioUnitRenderActionFlags* flags, const AudioTimeStamp* stamp, UInt32 bus,
                              UInt32 frames, AudioBufferList* data);

    AudioUnit unit_ = nullptr;
    AudioTimeStamp timeStamp_{};
    Transport transport_{};
    int64_t framesSincePlaced_ = 0;
    bool transportChanged_ = false;
    std::vector<float> inputLeft_, inputRight_;
    int64_t position_ = 0;  // frames rendered
    int inputPulls_ = 0;
};

// ---- a view ----

// A Carbon view of a unit in a host window of its own: the view component
// opened, its view created at `location` in the window's root, with an event
// listener that records the mouse events it is told of. Closing closes the
// view component, then disposes the window.
class HostedView {
public:
    struct MouseEvent {
        AudioUnitParameterID parameter;
        AudioUnitCarbonViewEventID event;
    };

    // *result is the create selector's result; nullptr when the component does not open.
    static std::unique_ptr<HostedView> open(Component viewComponent, AudioUnit unit, Float32Point location,
                                            OSStatus* result, void* nativeWindow = nullptr);
    ~HostedView();
    HostedView(const HostedView&) = delete;
    HostedView& operator=(const HostedView&) = delete;

    AudioUnitCarbonView view() const { return view_; }
    WindowRef window() const { return window_; }
    ControlRef pane() const { return pane_; }
    // Closes the view component now (the window stays).
    void close();
    // Runs the host's event loop for `seconds` of its time.
    void runEventLoop(EventTime seconds) { RunCurrentEventLoop(seconds); }
    const std::vector<MouseEvent>& mouseEvents() const { return mouseEvents_; }

private:
    HostedView() = default;
    static void listen(void* self, AudioUnitCarbonView view, const AudioUnitParameter* parameter,
                       AudioUnitCarbonViewEventID event, const void* eventParam);

    AudioUnitCarbonView view_ = nullptr;
    WindowRef window_ = nullptr;
    ControlRef pane_ = nullptr;
    std::vector<MouseEvent> mouseEvents_;
};

// ---- listeners ----

// Records every parameter and event notification about one unit's global
// parameters (value changes, gestures) for the object's life.
class ListenerRecorder {
public:
    struct Notice {
        AudioUnitEventType type;  // kAudioUnitEvent_* (a parameter listener's: value change)
        AudioUnitParameterID parameter;
        float value;
        bool fromParameterListener;
    };

    ListenerRecorder(AudioUnit unit, UInt32 parameterCount);
    ~ListenerRecorder();
    ListenerRecorder(const ListenerRecorder&) = delete;
    ListenerRecorder& operator=(const ListenerRecorder&) = delete;

    const std::vector<Notice>& notices() const { return notices_; }
    void clear() { notices_.clear(); }

private:
    static void onParameter(void* self, void* object, const AudioUnitParameter* parameter, float value);
    static void onEvent(void* self, void* object, const AudioUnitEvent* event, UInt64 hostTime, float value);

    AUParameterListenerRef parameterListener_ = nullptr;
    AUEventListenerRef eventListener_ = nullptr;
    std::vector<Notice> notices_;
};

}  // namespace auhost

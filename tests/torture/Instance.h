#pragma once
// One plug-in instance driven by the torture host, with the host side that
// belongs to it: the host callback (time record, automation, edit gestures),
// the block buffers with guard zones, and the checks every operation must
// pass. run() executes one operation and returns what failed ("" when all
// held).
//
// Threads: run() is called on the instance's own "audio" thread; the editor
// operations (openEditor, idleEditor, mouse, closeEditor) on the editor thread,
// under the process-wide GUI lock. The callback may be reached on either.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Operations.h"
#include "platform/vst/VstAbi.h"

namespace torture {

// The process-wide GUI lock: every editor operation of every instance runs
// under it, as on a host's one GUI thread, and so do the checks that must not
// meet an editor edit halfway.
std::mutex& guiLock();

// A plug-in's shared object, loaded once for the whole run.
class Library {
public:
    static std::unique_ptr<Library> load(const std::string& path, bool effect, std::string* error);
    ~Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    const std::string& path() const { return path_; }
    bool effect() const { return effect_; }
    const char* edition() const { return effect_ ? "effect" : "instrument"; }
    // Creates an instance through the entry point, as a host does.
    AEffect* create(audioMasterCallback callback) const;

private:
    Library() = default;
    std::string path_;
    bool effect_ = false;
    void* handle_ = nullptr;
    AEffect* (*entry_)(audioMasterCallback) = nullptr;
};

class Instance {
public:
    explicit Instance(const Library& library);
    ~Instance();  // suspends and closes the plug-in (close its editor first)
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    bool ok() const { return effect_ != nullptr; }
    const Library& library() const { return library_; }

    // [audio thread] One operation and its checks; "" when they held.
    std::string run(const Op& op);

    // [editor thread, GUI lock] The editor: nullptr or an X11 window id as parent.
    bool openEditor(void* parent);
    void idleEditor();
    void closeEditor();  // checks that no edit gesture stays open
    bool editorOpen() const { return editorOpen_; }
    // [any thread] A failure the host callback saw (edit gestures, automation), or "".
    std::string takeHostFailure();

private:
    static intptr_t callback(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);
    intptr_t answer(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);
    intptr_t dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0.0f);
    void hostFailure(const std::string& what);

    std::string process(const Op& op);
    std::string setParameter(const Op& op);
    std::string readTexts(const Op& op);
    std::string renameProgram(const Op& op);
    std::string readPrograms(const Op& op);
    std::string midi(const Op& op);
    void hostTime(const Op& op);
    std::string queries(const Op& op);
    std::string checkProgramNumber();
    void rateChanged();

    const Library& library_;
    AEffect* effect_ = nullptr;
    int32_t numParams_ = 0;
    int32_t numPrograms_ = 0;

    // The host's view of the instance, set by the audio thread.
    float sampleRate_ = 44100.0f;
    bool suspended_ = false;
    float bound_ = 5.0f;  // largest output magnitude at the current rate
    std::map<uint32_t, double> eqGains_;  // instrument: the output EQ's peak gain per rate (bits)

    // The time record; the callback copies it under the lock.
    std::mutex timeLock_;
    bool hasTime_ = false;
    VstTimeInfo time_{};

    // Edit gestures and failures seen by the callback.
    std::mutex hostLock_;
    std::vector<int32_t> openGestures_;
    std::string hostFailure_;

    bool editorOpen_ = false;  // GUI lock

    std::vector<float> buffers_[4];  // in left, in right, out left, out right, each with guards
    std::vector<float> saved_[2];  // copies of the inputs
};

}  // namespace torture

/*
 * Times the life of plug-in instances through the raw VST entry point. One library stays loaded
 * while each round constructs an instance, opens and resumes it, then suspends and closes it, with
 * a clock reading at each boundary. Every completed round adds one sample per stage, and the
 * medians go into the result. Failures come back as text in the result's error.
 */
#include "Creation.h"

#include <dlfcn.h>

#include "SpeedHost.h"

namespace speed {

namespace {

using Entry = AEffect* (*)(audioMasterCallback);

// A host that answers only the version request, as a scanning host does.
intptr_t scanningHost(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
    return opcode == audioMasterVersion ? kVstVersion : 0;
}

}  // namespace

CreationCost measureCreation(const std::string& path, int32_t count) {
    CreationCost cost;
    // Loaded once, as a host keeps a scanned library: only the instances are timed.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* why = dlerror();
        cost.error = why != nullptr ? why : "cannot load " + path;
        return cost;
    }
    auto entry = reinterpret_cast<Entry>(dlsym(library, "VSTPluginMain"));
    // Older VST libraries export their entry point as main, so that name is the fallback.
    if (entry == nullptr) entry = reinterpret_cast<Entry>(dlsym(library, "main"));
    if (entry == nullptr) {
        cost.error = "no VSTPluginMain entry in " + path;
        dlclose(library);
        return cost;
    }
    std::vector<double> create, open, close;
    for (int32_t i = 0; i < count; ++i) {
        const double t0 = threadCpuSeconds();
        AEffect* effect = entry(&scanningHost);
        const double t1 = threadCpuSeconds();
        // A bad instance ends the loop, not the function: earlier rounds still go into the medians
        // beside the error.
        if (effect == nullptr || effect->magic != kEffectMagic) {
            cost.error = "the plug-in did not create an effect";
            break;
        }
        effect->dispatcher(effect, effOpen, 0, 0, nullptr, 0.0f);
        effect->dispatcher(effect, effSetSampleRate, 0, 0, nullptr, kRate);
        effect->dispatcher(effect, effSetBlockSize, 0, kBlock, nullptr, 0.0f);
        effect->dispatcher(effect, effMainsChanged, 0, 1, nullptr, 0.0f);
        const double t2 = threadCpuSeconds();
        effect->dispatcher(effect, effMainsChanged, 0, 0, nullptr, 0.0f);
        effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
        const double t3 = threadCpuSeconds();
        // Stored only once a round is complete, so the three lists keep equal lengths.
        create.push_back(t1 - t0);
        open.push_back(t2 - t1);
        close.push_back(t3 - t2);
    }
    // Unloaded after the last effClose, because the instances run code from this library.
    dlclose(library);
    cost.createSeconds = median(create);
    cost.firstCreateSeconds = create.empty() ? 0.0 : create.front();
    cost.openSeconds = median(open);
    cost.closeSeconds = median(close);
    return cost;
}

}  // namespace speed

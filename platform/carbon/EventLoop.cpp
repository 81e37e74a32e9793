/*
 * Keeps a loop's own clock and its linked list of timers, and fires the due ones while
 * RunCurrentEventLoop moves the clock on. Calls that name no loop use the one in the host's record
 * when it is valid, else one made for this module. Times arrive as seconds and are kept as whole
 * nanoseconds, so repeated intervals add up without drift. Loops and timers carry a magic number
 * that is checked before use and cleared before the memory is freed.
 */
#include <dlfcn.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <new>

#include "platform/carbon/CarbonHost.h"
#include "platform/carbon/CarbonRecords.h"
#include "platform/carbon/OSUtils.h"

using namespace carbon_detail;

namespace {

constexpr int32_t kDefaultTimerLimit = 1024;

bool isLoop(EventLoopRef loop) { return loop != nullptr && loop->magic == kLoopMagic; }
bool isTimer(EventLoopTimerRef timer) { return timer != nullptr && timer->magic == kTimerMagic; }

// Seconds to loop nanoseconds; false for a negative or unusable span.
bool toNanoseconds(EventTime seconds, int64_t* out) {
    // Negated so that NaN fails too. The cap of 1e9 seconds gives at most 1e18 nanoseconds, which
    // fits in int64_t; 0.02 seconds becomes 20000000.
    if (!(seconds >= 0.0) || seconds > 1e9) return false;
    *out = static_cast<int64_t>(std::llround(seconds * 1e9));
    return true;
}

// The loop of a module whose host publishes none.
EventLoopRef moduleLoop() {
    // Made on the first call and kept from then on; if that allocation fails, the null stays and
    // the callers' isLoop checks reject it.
    static EventLoopRef const loop = CarbonCreateEventLoop();
    return loop;
}

}  // namespace

const CarbonHostServicesRecord* CarbonGetHostServices() {
    // Looked up once and the answer kept, even a null one, so the host's record must have its
    // magic in place before the first call.
    static const CarbonHostServicesRecord* const services = []() -> const CarbonHostServicesRecord* {
        const auto* record =
            static_cast<const CarbonHostServicesRecord*>(dlsym(RTLD_DEFAULT, kCarbonHostServicesSymbol));
        return record != nullptr && record->magic == kCarbonHostServicesMagic ? record : nullptr;
    }();
    return services;
}

EventLoopRef GetMainEventLoop() {
    const CarbonHostServicesRecord* services = CarbonGetHostServices();
    if (services != nullptr && isLoop(services->mainEventLoop)) return services->mainEventLoop;
    return moduleLoop();
}

EventLoopRef GetCurrentEventLoop() { return GetMainEventLoop(); }

EventTime GetCurrentEventTime() {
    EventLoopRef loop = GetCurrentEventLoop();
    return isLoop(loop) ? static_cast<EventTime>(loop->now) * 1e-9 : 0.0;
}

EventLoopTimerUPP NewEventLoopTimerUPP(EventLoopTimerProcPtr procedure) { return procedure; }

void DisposeEventLoopTimerUPP(EventLoopTimerUPP) {}

OSStatus InstallEventLoopTimer(EventLoopRef loop, EventTimerInterval delay, EventTimerInterval interval,
                               EventLoopTimerUPP procedure, void* userData, EventLoopTimerRef* outTimer) {
    int64_t delayNs = 0;
    int64_t intervalNs = 0;
    if (outTimer != nullptr) *outTimer = nullptr;
    if (!isLoop(loop) || procedure == nullptr || outTimer == nullptr || !toNanoseconds(delay, &delayNs) ||
        !toNanoseconds(interval, &intervalNs))
        return paramErr;
    // A limit lowered below the current count removes nothing; it only refuses new timers until
    // enough are gone.
    if (loop->timerCount >= loop->timerLimit) return memFullErr;
    void* memory = std::malloc(sizeof(OpaqueEventLoopTimerRef));
    if (memory == nullptr) return memFullErr;
    auto* timer = new (memory) OpaqueEventLoopTimerRef{};
    timer->magic = kTimerMagic;
    timer->loop = loop;
    timer->fireAt = loop->now + delayNs;
    timer->interval = intervalNs;
    timer->procedure = procedure;
    timer->userData = userData;
    // Appended, so timers due at the same time fire in the order they were installed.
    EventLoopTimerRef* link = &loop->timers;
    while (*link != nullptr) link = &(*link)->next;
    *link = timer;
    ++loop->timerCount;
    *outTimer = timer;
    return noErr;
}

OSStatus RemoveEventLoopTimer(EventLoopTimerRef timer) {
    if (!isTimer(timer) || !isLoop(timer->loop)) return paramErr;
    EventLoopRef loop = timer->loop;
    for (EventLoopTimerRef* link = &loop->timers; *link != nullptr; link = &(*link)->next) {
        if (*link == timer) {
            *link = timer->next;
            --loop->timerCount;
            timer->magic = 0;
            std::free(timer);
            return noErr;
        }
    }
    return paramErr;
}

OSStatus RunCurrentEventLoop(EventTimeout timeout) {
    EventLoopRef loop = GetCurrentEventLoop();
    int64_t span = 0;
    if (!isLoop(loop) || !toNanoseconds(timeout, &span)) return paramErr;
    // A timer due exactly at the end still fires. On a fresh loop run for 0.05 seconds, a timer
    // with delay 0 and interval 0.02 fires at 0, 20 and 40 ms; its next time is 60 ms and the
    // clock stops at 50.
    const int64_t end = loop->now + span;
    for (;;) {
        // The timer due first (the earliest installed among equals); searched
        // afresh each time, since a procedure may install or remove timers.
        EventLoopTimerRef due = nullptr;
        for (EventLoopTimerRef t = loop->timers; t != nullptr; t = t->next)
            if (t->fireAt <= end && (due == nullptr || t->fireAt < due->fireAt)) due = t;
        if (due == nullptr) break;
        if (due->fireAt > loop->now) loop->now = due->fireAt;
        // Rescheduled before the call, because the procedure may remove and so free its own timer;
        // due must not be touched afterwards. A one-shot timer stays installed and counted until
        // it is removed.
        due->fireAt = due->interval > 0 ? due->fireAt + due->interval : kNever;
        due->procedure(due, due->userData);
    }
    loop->now = end;
    return eventLoopTimedOutErr;
}

EventLoopRef CarbonCreateEventLoop() {
    void* memory = std::malloc(sizeof(OpaqueEventLoopRef));
    if (memory == nullptr) return nullptr;
    auto* loop = new (memory) OpaqueEventLoopRef{};
    loop->magic = kLoopMagic;
    loop->timerLimit = kDefaultTimerLimit;
    return loop;
}

// Each removal unlinks the head of the list, which is what ends the loop; handles to these timers
// dangle afterwards.
void CarbonDisposeEventLoop(EventLoopRef loop) {
    if (!isLoop(loop)) return;
    while (loop->timers != nullptr) RemoveEventLoopTimer(loop->timers);
    loop->magic = 0;
    std::free(loop);
}

int32_t CarbonEventLoopTimerCount(EventLoopRef loop) { return isLoop(loop) ? loop->timerCount : 0; }

void CarbonSetEventLoopTimerLimit(EventLoopRef loop, int32_t limit) {
    if (isLoop(loop)) loop->timerLimit = limit < 0 ? 0 : limit;
}

void SysBeep(SInt16 duration) {
    const CarbonHostServicesRecord* services = CarbonGetHostServices();
    if (services != nullptr && services->sysBeep != nullptr) {
        services->sysBeep(services->context, duration);
        return;
    }
    // Only a terminal gets the bell, so redirected error output has no stray byte in it.
    if (isatty(STDERR_FILENO) == 1) {
        const char bell = '\a';
        [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, &bell, 1);
    }
}

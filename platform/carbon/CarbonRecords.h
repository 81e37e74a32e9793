#pragma once
// Internal: the records behind event loops, timers, windows and views. They
// are shared between the modules of a process (a host's loop holds a
// plug-in's timers; a plug-in's views live in a host's window), so every
// module compiles the same layouts. Not for callers.

#include <cstdint>

#include "platform/carbon/CarbonEvents.h"
#include "platform/carbon/MacWindows.h"

namespace carbon_detail {

inline constexpr uint32_t kLoopMagic = 0x4C4F4F31;  // 'LOO1'
inline constexpr uint32_t kTimerMagic = 0x54494D31;  // 'TIM1'
inline constexpr uint32_t kWindowMagic = 0x57494E31;  // 'WIN1'
inline constexpr uint32_t kViewMagic = 0x56494531;  // 'VIE1'

inline constexpr int64_t kNever = INT64_MAX;

}  // namespace carbon_detail

struct OpaqueEventLoopTimerRef {
    uint32_t magic;
    EventLoopRef loop;
    EventLoopTimerRef next;
    int64_t fireAt;  // nanoseconds of loop time; kNever once a one-shot timer has fired
    int64_t interval;  // nanoseconds; 0: once
    EventLoopTimerUPP procedure;
    void* userData;
};

struct OpaqueEventLoopRef {
    uint32_t magic;
    int64_t now;  // nanoseconds since the loop was made
    EventLoopTimerRef timers;
    int32_t timerCount;
    int32_t timerLimit;
};

struct OpaqueWindowPtr {
    uint32_t magic;
    void* nativeWindow;
    ControlRef root;
};

struct OpaqueControlRef {
    uint32_t magic;
    WindowRef window;
    ControlRef parent;
    ControlRef firstChild;
    ControlRef nextSibling;
    HIRect frame;
    SInt64 reference;
};

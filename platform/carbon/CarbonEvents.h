#pragma once
// The toolbox event loop's timers. A timer calls its procedure first after
// its delay, then every interval (0: once), whenever the host runs the loop.
//
// Time on a loop is the loop's own: it starts at 0 and moves on only while
// the host runs the loop (RunCurrentEventLoop), which fires every timer that
// falls due, in time order, without waiting in real time. This makes a host's
// idle and a timer-driven view exactly repeatable.
//
// [main thread] for everything.

#include "platform/carbon/HIGeometry.h"
#include "platform/corefoundation/MacTypes.h"

using EventTime = double;  // seconds
using EventTimerInterval = EventTime;
using EventTimeout = EventTime;
inline constexpr EventTime kEventDurationSecond = 1.0;
inline constexpr EventTime kEventDurationMillisecond = 0.001;
inline constexpr EventTime kEventDurationNoWait = 0.0;

struct OpaqueEventLoopRef;
using EventLoopRef = OpaqueEventLoopRef*;
struct OpaqueEventLoopTimerRef;
using EventLoopTimerRef = OpaqueEventLoopTimerRef*;

using EventLoopTimerProcPtr = void (*)(EventLoopTimerRef timer, void* userData);
using EventLoopTimerUPP = EventLoopTimerProcPtr;

inline constexpr OSStatus eventLoopTimedOutErr = -9875;

// The loop of the host application (see CarbonHost.h); the same for every thread here.
EventLoopRef GetMainEventLoop();
EventLoopRef GetCurrentEventLoop();
// The loop's current time.
EventTime GetCurrentEventTime();

EventLoopTimerUPP NewEventLoopTimerUPP(EventLoopTimerProcPtr procedure);
void DisposeEventLoopTimerUPP(EventLoopTimerUPP procedure);
// Installs a timer; paramErr for a missing loop, procedure or out pointer or a
// negative delay or interval; memFullErr when the loop can take no more timers.
OSStatus InstallEventLoopTimer(EventLoopRef loop, EventTimerInterval delay, EventTimerInterval interval,
                               EventLoopTimerUPP procedure, void* userData, EventLoopTimerRef* outTimer);
// Removes and frees a timer (it may be the one whose procedure is running).
OSStatus RemoveEventLoopTimer(EventLoopTimerRef timer);
// Runs the current loop for `timeout` seconds of its time: every timer due up
// to the end fires. Answers eventLoopTimedOutErr, as the toolbox does when
// the time ran out.
OSStatus RunCurrentEventLoop(EventTimeout timeout);

// ---- for hosts ----
// A new loop, for a host to publish in its CarbonHostServicesRecord.
EventLoopRef CarbonCreateEventLoop();
// Frees a loop and the timers still installed on it.
void CarbonDisposeEventLoop(EventLoopRef loop);
// Timers installed on the loop now.
int32_t CarbonEventLoopTimerCount(EventLoopRef loop);
// The most timers the loop takes (a host may lower it to see how modules cope).
void CarbonSetEventLoopTimerLimit(EventLoopRef loop, int32_t limit);

#pragma once
// What a host application provides to the modules it loads. The toolbox's
// event loop belongs to the application, not to a plug-in, and on this
// platform each module carries its own copy of these stand-ins; so a host
// that runs an event loop publishes it, with its system beep, in one record
// exported under kCarbonHostServicesSymbol (the executable must export that
// symbol dynamically). A module finds the record through the process's global
// symbols; without one, a module has an event loop of its own that nobody
// runs, and beeps go to a terminal on standard error.
//
// The record and the loop it points to are shared between modules; they are
// touched only on the host's main thread.

#include "platform/carbon/CarbonEvents.h"

inline constexpr uint32_t kCarbonHostServicesMagic = 0x43424E31;  // 'CBN1'
#define kCarbonHostServicesSymbol "CarbonHostServices"

struct CarbonHostServicesRecord {
    uint32_t magic;  // kCarbonHostServicesMagic
    EventLoopRef mainEventLoop;  // the loop the host runs
    void (*sysBeep)(void* context, SInt16 duration);
    void* context;
};

// The host's record, nullptr when the process has none.
const CarbonHostServicesRecord* CarbonGetHostServices();

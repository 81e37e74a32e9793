#pragma once
// Everything of the Carbon stand-ins.

#include "platform/carbon/AppleEvents.h"
#include "platform/carbon/CarbonEvents.h"
#include "platform/carbon/Files.h"
#include "platform/carbon/HIGeometry.h"
#include "platform/carbon/LaunchServices.h"
#include "platform/carbon/MacWindows.h"
#include "platform/carbon/Navigation.h"
#include "platform/carbon/OSUtils.h"
#include "platform/carbon/Processes.h"
#include "platform/carbon/Resources.h"
#include "platform/corefoundation/CoreFoundation.h"

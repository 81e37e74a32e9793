#pragma once
// The CPU cost of plug-in instances, as a host pays it when it scans: the
// entry point's call (construction), then opening and resuming at 44100 Hz,
// then suspending and closing (destruction). Medians of `count` instances of
// one loaded library, and the first instance's construction alone (it finds
// memory the process has not used yet, whose pages the system supplies as
// they are first touched).

#include <cstdint>
#include <string>

namespace speed {

struct CreationCost {
    double createSeconds = 0.0;
    double firstCreateSeconds = 0.0;
    double openSeconds = 0.0;
    double closeSeconds = 0.0;
    std::string error;  // set when the library or its entry could not be used
};

CreationCost measureCreation(const std::string& path, int32_t count);

}  // namespace speed

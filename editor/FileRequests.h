#pragma once
// The requests through which this project's command-line host runs the
// editor's file routines, so that converting and inspecting program and bank
// files from a shell takes the same road as the editor's buttons without the
// dialogs: effVendorSpecific with index kVendorCordane, value one of the codes
// below and ptr the file's path (a C string). The answer is the
// programfile::FileResult as an integer: 1 done, a negative value for what
// went wrong, 0 when the request is not understood. [main thread]

#include <cstdint>

#include "editions/Edition.h"
#include "platform/vst/VstAbi.h"

inline constexpr int32_t kRequestLoadProgramFile = fourCharCode("FxpL");
inline constexpr int32_t kRequestSaveProgramFile = fourCharCode("FxpS");
inline constexpr int32_t kRequestLoadBankFile = fourCharCode("FxbL");
inline constexpr int32_t kRequestSaveBankFile = fourCharCode("FxbS");

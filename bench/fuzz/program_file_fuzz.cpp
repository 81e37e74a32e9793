// libFuzzer target of the program-file reader (.fxp): any bytes, as a file
// chosen in the load dialog would give them.

#include "FuzzBench.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzbench::Bench& bench = fuzzbench::Bench::get();
    bench.restore();
    VornEditor& editor = bench.editor();
    const int32_t result = editor.fxpLoadBytesFromBuf(data, size);
    if (result != 0 && result != 1) fuzzbench::fail();
    bench.check();
    bench.checkRoundTrip([&](programfile::FileBuffer& b, int32_t* n) { editor.fxpSaveBytesToBuf(b, n); },
                         [&](const uint8_t* d, size_t n) { return editor.fxpLoadBytesFromBuf(d, n); });
    return 0;
}

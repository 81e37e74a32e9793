#pragma once
// WAV files for cordane-host and the tests, read and written through
// libsndfile. Samples are interleaved floats; files are written as 32-bit
// float WAV, and any format libsndfile reads can be read.

#include <cstdint>
#include <string>
#include <vector>

struct AudioData {
    int32_t sampleRate = 0;
    int32_t channels = 0;
    std::vector<float> samples;  // interleaved, frames() * channels values

    int64_t frames() const { return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0; }
};

// Reads a whole file; false with *error set when it cannot be read.
bool readWav(const std::string& path, AudioData* out, std::string* error);

// Writes a 32-bit float WAV; false with *error set when it cannot be written.
bool writeWav(const std::string& path, const AudioData& data, std::string* error);

#include "WavFile.h"

#include <sndfile.h>

bool readWav(const std::string& path, AudioData* out, std::string* error) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) {
        if (error != nullptr) *error = path + ": " + sf_strerror(nullptr);
        return false;
    }
    if (info.channels <= 0 || info.samplerate <= 0 || info.frames < 0) {
        sf_close(file);
        if (error != nullptr) *error = path + ": no audio in the file";
        return false;
    }
    out->sampleRate = info.samplerate;
    out->channels = info.channels;
    out->samples.assign(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels), 0.0f);
    const sf_count_t got = sf_readf_float(file, out->samples.data(), info.frames);
    sf_close(file);
    out->samples.resize(static_cast<size_t>(got > 0 ? got : 0) * static_cast<size_t>(info.channels));
    return true;
}

bool writeWav(const std::string& path, const AudioData& data, std::string* error) {
    SF_INFO info{};
    info.samplerate = data.sampleRate;
    info.channels = data.channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        if (error != nullptr) *error = path + ": " + sf_strerror(nullptr);
        return false;
    }
    const sf_count_t frames = data.frames();
    const sf_count_t written = sf_writef_float(file, data.samples.data(), frames);
    const int closed = sf_close(file);
    if (written != frames || closed != 0) {
        if (error != nullptr) *error = path + ": the file could not be written completely";
        return false;
    }
    return true;
}

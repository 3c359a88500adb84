#pragma once

#include <string>

#include <SDL_audio.h>

namespace sndkit {

// Samples as a file holds them, before conversion to the device format.
struct PcmData {
    SDL_AudioFormat format = 0;
    int channels = 0;
    int rate = 0;
    const unsigned char* samples = nullptr;  // points into the file's bytes
    size_t bytes = 0;                         // whole frames only
};

// PCM RIFF/WAVE, 8 or 16 bit, mono or stereo, any rate. A data chunk cut
// short keeps the frames that are there. On failure `reason` says why.
bool ReadWav(const std::string& file, PcmData& out, std::string& reason);

bool LooksLikeWav(const std::string& file);

}  // namespace sndkit

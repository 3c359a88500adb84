#pragma once

#include <SDL_audio.h>

namespace sndkit {

// The mixer's device format: every sample the kit hands to SDL2_mixer is in
// it.
inline constexpr int kDeviceRate = 44100;
inline constexpr int kDeviceChannels = 2;
inline constexpr SDL_AudioFormat kDeviceFormat = AUDIO_S16SYS;
inline constexpr int kDeviceFrameBytes = 4;

// Turns samples of any rate, width and channel count into the device format,
// piece by piece, keeping the resampler's state between pieces (so a looped
// stream joins without a click).
class PcmConverter {
public:
    PcmConverter() = default;
    ~PcmConverter();
    PcmConverter(const PcmConverter&) = delete;
    PcmConverter& operator=(const PcmConverter&) = delete;

    bool open(SDL_AudioFormat format, int channels, int rate);
    bool put(const void* samples, int bytes);
    // Marks the end of the input, so the resampler gives out its tail.
    void flush();
    // Up to `bytes` bytes (whole device frames); 0 when it needs more input.
    int get(void* out, int bytes);

private:
    SDL_AudioStream* Stream = nullptr;
};

}  // namespace sndkit

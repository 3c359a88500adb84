#pragma once

#include <SDL_audio.h>

#include <cstdint>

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
    // Marks the end of the input: the resampler gives out its tail, and no
    // more than the input's length comes out in all.
    void flush();
    // Up to `bytes` bytes (whole device frames); 0 when it needs more input.
    int get(void* out, int bytes);

    // Device frames that `frames` input frames become.
    int64_t outputFrames(int64_t frames) const;

private:
    SDL_AudioStream* Stream = nullptr;
    SDL_AudioFormat Format = 0;
    int Channels = 0;
    int Rate = 0;
    int64_t FramesIn = 0;
    int64_t FramesOut = 0;
    int64_t Limit = -1;  // frames still to give out once flushed; -1 before
};

}  // namespace sndkit

/*
 * Wraps an SDL_AudioStream that converts input into the device format and counts frames going in
 * and out. After flush, Limit caps the remaining output at the input's length in device frames, so
 * the silent tail pushed for the resampler never comes out.
 */
#include "_sdk/soundkit/PcmConverter.h"

#include <algorithm>
#include <vector>

namespace sndkit {
namespace {

// Silence pushed in behind the input before the flush: SDL's stream keeps
// back up to 512 frames of resampler padding that a flush alone does not
// always give out.
constexpr int kTailFrames = 2048;

}  // namespace

PcmConverter::~PcmConverter() {
    if (Stream) SDL_FreeAudioStream(Stream);
}

bool PcmConverter::open(SDL_AudioFormat format, int channels, int rate) {
    if (Stream) SDL_FreeAudioStream(Stream);
    Stream = SDL_NewAudioStream(format, static_cast<Uint8>(channels), rate, kDeviceFormat, kDeviceChannels,
                                kDeviceRate);
    Format = format;
    Channels = channels;
    Rate = rate;
    FramesIn = FramesOut = 0;
    Limit = -1;
    return Stream != nullptr;
}

bool PcmConverter::put(const void* samples, int bytes) {
    // One input frame is one sample per channel, so 4096 bytes of stereo 32-bit floats count as
    // 512 frames.
    FramesIn += bytes / (Channels * static_cast<int>(SDL_AUDIO_BITSIZE(Format) / 8));
    return SDL_AudioStreamPut(Stream, samples, bytes) == 0;
}

void PcmConverter::flush() {
    // Only the first flush pushes the tail and sets Limit.
    if (Limit >= 0) return;
    Limit = outputFrames(FramesIn) - FramesOut;
    // Unsigned 8-bit silence is the midpoint 0x80; every other format uses 0.
    std::vector<Uint8> silence(static_cast<size_t>(kTailFrames * Channels) * SDL_AUDIO_BITSIZE(Format) / 8,
                               Format == AUDIO_U8 ? 0x80 : 0);
    SDL_AudioStreamPut(Stream, silence.data(), static_cast<int>(silence.size()));
    SDL_AudioStreamFlush(Stream);
}

int PcmConverter::get(void* out, int bytes) {
    int frames = bytes / kDeviceFrameBytes;
    if (Limit >= 0) frames = static_cast<int>(std::min<int64_t>(frames, Limit));
    int got = frames > 0 ? SDL_AudioStreamGet(Stream, out, frames * kDeviceFrameBytes) : 0;
    if (got <= 0) return 0;
    FramesOut += got / kDeviceFrameBytes;
    if (Limit >= 0) Limit -= got / kDeviceFrameBytes;
    return got;
}

int64_t PcmConverter::outputFrames(int64_t frames) const {
    // Rounds up: 1000 frames at 22050 Hz give (44100000 + 22049) / 22050 = 2000.
    return (frames * kDeviceRate + Rate - 1) / Rate;
}

}  // namespace sndkit

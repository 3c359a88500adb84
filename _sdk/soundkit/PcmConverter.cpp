#include "_sdk/soundkit/PcmConverter.h"

namespace sndkit {

PcmConverter::~PcmConverter() {
    if (Stream) SDL_FreeAudioStream(Stream);
}

bool PcmConverter::open(SDL_AudioFormat format, int channels, int rate) {
    if (Stream) SDL_FreeAudioStream(Stream);
    Stream = SDL_NewAudioStream(format, static_cast<Uint8>(channels), rate, kDeviceFormat, kDeviceChannels,
                                kDeviceRate);
    return Stream != nullptr;
}

bool PcmConverter::put(const void* samples, int bytes) { return SDL_AudioStreamPut(Stream, samples, bytes) == 0; }

void PcmConverter::flush() { SDL_AudioStreamFlush(Stream); }

int PcmConverter::get(void* out, int bytes) {
    int got = SDL_AudioStreamGet(Stream, out, bytes - bytes % kDeviceFrameBytes);
    return got > 0 ? got : 0;
}

}  // namespace sndkit

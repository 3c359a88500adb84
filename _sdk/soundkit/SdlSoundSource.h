#pragma once

#include <SDL_mixer.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "_sdk/soundkit/ISoundSource.h"

namespace sndkit {

class PcmConverter;

// A source of the SDL2_mixer engine: either the whole sound in the device
// format as a mixer chunk, or (a streamed Ogg file) the file's bytes, which
// each sound decodes on its own.
class SdlSoundSource : public ISoundSource {
public:
    // Reads and checks the file; null with "Sound: cannot read ..." logged.
    static std::unique_ptr<SdlSoundSource> load(const char* path, int streamMode);
    ~SdlSoundSource() override = default;

    void setForcedStreamingThreshold(int32_t bytes) override { StreamingThreshold = bytes; }
    void setDefaultVolume(float volume) override;
    float getDefaultVolume() const override { return DefaultVolume; }
    uint32_t getPlayLength() const override { return LengthMs; }
    const char* getName() const override { return Name.c_str(); }

    bool isStreamed() const { return Streamed; }
    // The decoded sound (not streamed only); the mixer plays it in place.
    Mix_Chunk* chunk() { return &Chunk; }
    const std::shared_ptr<const std::string>& fileBytes() const { return FileBytes; }

private:
    SdlSoundSource() = default;
    bool decodeWhole(const std::string& file, std::string& reason);
    bool checkStream(std::string& reason);
    bool failConvert(std::string& reason);
    void convert(PcmConverter& converter, const void* samples, size_t bytes);
    void drain(PcmConverter& converter);
    bool finishChunk(PcmConverter& converter, int64_t frames, int rate, std::string& reason);

    std::string Name;
    bool Streamed = false;
    float DefaultVolume = 1.0f;
    uint32_t LengthMs = 0;
    int32_t StreamingThreshold = 0;
    std::vector<uint8_t> Samples;
    Mix_Chunk Chunk{};
    std::shared_ptr<const std::string> FileBytes;
};

// 0..1; NaN counts as 0.
float ClampUnit(float value);

}  // namespace sndkit

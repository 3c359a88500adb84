#pragma once

#include <cstdint>

namespace sndkit {

// A sound file added to an engine, played by any number of sounds.
class ISoundSource {
public:
    // Kept for callers that set it; a source streams exactly as its add
    // mode asked.
    virtual void setForcedStreamingThreshold(int32_t bytes) = 0;
    // The volume (0..1) a new sound of this source starts with; a sound's
    // own setVolume replaces it.
    virtual void setDefaultVolume(float volume) = 0;
    virtual float getDefaultVolume() const = 0;
    // Play length in milliseconds.
    virtual uint32_t getPlayLength() const = 0;
    // The path the source was added with.
    virtual const char* getName() const = 0;

protected:
    virtual ~ISoundSource() = default;
};

}  // namespace sndkit

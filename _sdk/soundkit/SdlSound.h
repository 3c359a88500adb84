#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "_sdk/soundkit/ISound.h"
#include "_sdk/soundkit/OggReader.h"
#include "_sdk/soundkit/PcmConverter.h"

namespace sndkit {

class SdlSoundEngine;
class SdlSoundSource;

// A sound on one mixer channel. The channel belongs to it from the play
// until the mixer reports the channel done; after that every setter is
// ignored, since the channel may carry the next sound. A streamed sound
// decodes its own reader on the mixer thread, through a channel effect that
// fills a silent looped chunk.
class SdlSound : public ISound {
public:
    SdlSound(SdlSoundEngine& engine, SdlSoundSource& source, bool looped);
    ~SdlSound() override = default;

    // Main thread, before the play: opens the stream's reader.
    bool prepareStream();

    void setVolume(float volume) override;
    void setPan(float pan) override;
    void setPaused(bool paused) override;
    void stop() override;
    bool isFinished() override;
    void drop() override;

    const SdlSoundSource* source() const { return Source; }
    bool isLooped() const { return Looped; }
    bool isDropped() const { return Dropped; }
    bool hasFinished() const { return Finished; }

    // Under the audio lock.
    void attach(int channel) { Channel = channel; }
    void markFinished() { Finished = true; }
    // Under the audio lock: a stream that has ended gives its channel back.
    void releaseEndedStream();
    void setDropped() { Dropped = true; }

    // The mixer thread's channel effect of streamed sounds.
    static void StreamEffect(int channel, void* stream, int bytes, void* self);

private:
    bool ownsChannel() const;
    void fill(uint8_t* out, int bytes);
    void decodeMore();

    SdlSoundEngine& Engine;
    SdlSoundSource* Source;
    bool Looped;
    int Channel = -1;
    std::atomic<bool> Finished{false};
    std::atomic<bool> Ended{false};  // the stream has no more samples
    bool Dropped = false;

    // Mixer thread only, once playing.
    OggReader Reader;
    PcmConverter Converter;
    std::vector<float> Decoded;
    bool ProducedInPass = false;
    bool Draining = false;
    bool ExpireAsked = false;
};

}  // namespace sndkit

#include "_sdk/soundkit/SdlSound.h"

#include <SDL_mixer.h>

#include <cmath>
#include <cstring>

#include "_sdk/soundkit/SdlSoundEngine.h"
#include "_sdk/soundkit/SdlSoundSource.h"

namespace sndkit {
namespace {

constexpr int kStreamDecodeFrames = 1024;
constexpr Uint8 kFullPan = 255;
// The mixer halts an expired channel on its next pass once this has gone by.
constexpr int kExpireMs = 1;

}  // namespace

SdlSound::SdlSound(SdlSoundEngine& engine, SdlSoundSource& source, bool looped)
    : Engine(engine), Source(&source), Looped(looped) {}

bool SdlSound::prepareStream() {
    std::string reason;
    if (!Reader.open(Source->fileBytes(), reason)) return false;
    if (!Converter.open(AUDIO_F32SYS, Reader.channels(), Reader.rate())) return false;
    Decoded.resize(static_cast<size_t>(kStreamDecodeFrames * Reader.channels()));
    return true;
}

bool SdlSound::ownsChannel() const { return !Finished && !Ended && Engine.channelOwner(Channel) == this; }

void SdlSound::setVolume(float volume) {
    SdlSoundEngine::AudioLock lock(Engine);
    if (ownsChannel()) Mix_Volume(Channel, static_cast<int>(std::lround(ClampUnit(volume) * MIX_MAX_VOLUME)));
}

void SdlSound::setPan(float pan) {
    if (!(pan >= -1.0f)) pan = -1.0f;  // NaN too
    if (pan > 1.0f) pan = 1.0f;
    auto left = static_cast<Uint8>(std::lround(kFullPan * std::min(1.0f, 1.0f - pan)));
    auto right = static_cast<Uint8>(std::lround(kFullPan * std::min(1.0f, 1.0f + pan)));
    SdlSoundEngine::AudioLock lock(Engine);
    if (ownsChannel()) Mix_SetPanning(Channel, left, right);
}

void SdlSound::setPaused(bool paused) {
    SdlSoundEngine::AudioLock lock(Engine);
    if (!ownsChannel()) return;
    if (paused) {
        Mix_Pause(Channel);
    } else {
        Mix_Resume(Channel);
    }
}

void SdlSound::stop() {
    SdlSoundEngine::AudioLock lock(Engine);
    // Halting reports the channel done at once, which marks this finished.
    if (Engine.channelOwner(Channel) == this) Mix_HaltChannel(Channel);
}

bool SdlSound::isFinished() {
    SdlSoundEngine::AudioLock lock(Engine);
    releaseEndedStream();
    return Finished;
}

void SdlSound::drop() { Engine.dropSound(this); }

void SdlSound::releaseEndedStream() {
    if (Ended && Engine.channelOwner(Channel) == this) Mix_HaltChannel(Channel);
}

void SdlSound::StreamEffect(int channel, void* stream, int bytes, void* self) {
    auto* sound = static_cast<SdlSound*>(self);
    sound->fill(static_cast<uint8_t*>(stream), bytes);
    if (sound->Ended && !sound->ExpireAsked) {
        // The channel cannot be halted from inside its own effect; the mixer
        // halts it on its next pass.
        sound->ExpireAsked = true;
        Mix_ExpireChannel(channel, kExpireMs);
    }
}

void SdlSound::fill(uint8_t* out, int bytes) {
    int done = 0;
    while (done < bytes && !Ended) {
        int got = Converter.get(out + done, bytes - done);
        if (got > 0) {
            done += got;
        } else if (Draining) {
            Ended = true;
        } else {
            decodeMore();
        }
    }
    std::memset(out + done, 0, static_cast<size_t>(bytes - done));
}

void SdlSound::decodeMore() {
    long frames = Reader.read(Decoded.data(), kStreamDecodeFrames);
    if (frames > 0) {
        ProducedInPass = true;
        Converter.put(Decoded.data(), static_cast<int>(frames * Reader.channels() * sizeof(float)));
        return;
    }
    // A loop goes round only after a pass that gave samples, so a stream
    // that yields none ends instead of spinning on the mixer thread.
    if (frames == 0 && Looped && ProducedInPass && Reader.rewind()) {
        ProducedInPass = false;
        return;
    }
    // The end, or damage: what was decoded plays out, then the sound ends.
    Converter.flush();
    Draining = true;
}

}  // namespace sndkit

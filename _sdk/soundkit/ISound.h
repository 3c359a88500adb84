#pragma once

namespace sndkit {

// One playing sound. Once it has finished (played out, stopped, or its
// source removed) it answers finished and ignores every setter: its channel
// may already carry another sound.
class ISound {
public:
    // 0..1; values outside are clamped.
    virtual void setVolume(float volume) = 0;
    // -1 full left .. 1 full right.
    virtual void setPan(float pan) = 0;
    virtual void setPaused(bool paused) = 0;
    virtual void stop() = 0;
    virtual bool isFinished() = 0;
    // Gives the caller's handle back; a sound still playing plays on.
    virtual void drop() = 0;

protected:
    virtual ~ISound() = default;
};

}  // namespace sndkit

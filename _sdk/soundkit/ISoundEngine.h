#pragma once

#include "_sdk/soundkit/ISound.h"
#include "_sdk/soundkit/ISoundSource.h"

namespace sndkit {

// How a source keeps its file.
enum StreamMode {
    kStreamAuto = 0,    // as the kit sees fit (whole)
    kStreamed = 1,      // decoded while it plays, by each sound on its own
    kNotStreamed = 2,   // decoded whole when added
};

// The kit's engine: one output device, its sources and its sounds. Called
// from one thread only; mixing runs on the device's own thread.
class ISoundEngine {
public:
    // Null when the file cannot be read or decoded (logged), or when a source
    // of that path exists already (not logged).
    virtual ISoundSource* addSoundSourceFromFile(const char* path, int streamMode, bool preload) = 0;
    // Plays the source on a free channel. With `track`, the caller gets the
    // sound and must drop it; without, null and the engine keeps it.
    virtual ISound* play2D(ISoundSource* source, bool looped, bool startPaused, bool track,
                           bool enableSoundEffects) = 0;
    // Stops the source's sounds and deletes it.
    virtual void removeSoundSource(ISoundSource* source) = 0;
    // Reaches every sound, one paused on its own too.
    virtual void setAllSoundsPaused(bool paused) = 0;
    // Stops everything, deletes every source and sound, closes the device.
    virtual void drop() = 0;

protected:
    virtual ~ISoundEngine() = default;
};

}  // namespace sndkit

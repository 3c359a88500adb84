#pragma once

#include "engine/core/OIdx.h"

class OSoundProto;

// A playable sound of a prototype. The sound manager reads and writes the
// volume and pan itself and asks the system about InternalSoundIdx directly.
class OSound {
public:
    // References the prototype for the sound's life.
    explicit OSound(OSoundProto* proto);
    // Deletes the playing sound and releases the prototype.
    ~OSound();
    OSound(const OSound&) = delete;
    OSound& operator=(const OSound&) = delete;

    // Starts again from the beginning with the stored volume and pan.
    void Play();
    void Stop();
    void SetVolume(float percent);

    OSoundProto* Proto;
    OIdx InternalSoundIdx = -1;
    // The sound manager's own values.
    float ManagerValueA = 0.0f;
    float ManagerValueB = 0.0f;
    float ManagerFactor = 1.0f;
    bool ManagerFlag = false;  // cleared by Play
    float VolumeInPercent = 100.0f;
    float PanInPercent = 0.0f;
};

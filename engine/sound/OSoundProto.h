#pragma once

#include <cstdint>
#include <string>

#include "engine/core/OIdx.h"
#include "engine/core/ORefObject.h"
#include "engine/sound/OInternalSoundProto.h"

class OSound;
class OXmlDataElement;

// A sound as a "sound" element describes it: its file loaded in the sound
// system, its kind, loop flag, volume and pan.
class OSoundProto : public virtual ORefObject {
public:
    OSoundProto() = default;
    // Releases its loaded file.
    ~OSoundProto() override;

    void Create(const OXmlDataElement& element);
    // A new sound of this proto; it holds a reference to it.
    OSound* CreateSound();

    // The kind code of the element's "type" ("sfx" for an unknown text).
    static int32_t LoadType(const OXmlDataElement& element);
    static bool IsStream(int32_t type);

    OIdx GetInternalSoundProtoIdx() const { return InternalSoundProtoIdx; }
    const std::string& GetFileName() const { return FileName; }
    const OInternalSoundProto::sSoundParameters& GetSoundParameters() const { return SoundParameters; }
    float GetPanInPercent() const { return PanInPercent; }

private:
    OIdx InternalSoundProtoIdx = -1;
    std::string FileName;
    OInternalSoundProto::sSoundParameters SoundParameters{false, false, 100.0f, 0};
    float PanInPercent = 0.0f;
};

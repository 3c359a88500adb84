/*
 * Builds a sound proto from a "sound" element. It reads the file name, kind, loop flag, volume and
 * pan, then asks the sound system to load the file and keeps the returned index, which the
 * destructor releases. Each proto loads its file anew rather than sharing an already loaded one.
 * The sounds that CreateSound hands out each reference the proto.
 */
#include "engine/sound/OSoundProto.h"

#include <cstring>

#include "engine/_include/IEngine.h"
#include "engine/core/xmldata/OXmlDataElement.h"
#include "engine/main/Logger/ILogger.h"
#include "engine/sound/OSound.h"
#include "engine/sound/OSoundSystem.h"

namespace {

struct TypeName {
    const char* keyword;
    int32_t type;
};
// Matched exactly and case-sensitively by strcmp; a missing or unmatched type falls back to sfx
// after a warning.
constexpr TypeName kTypes[] = {
    {"music", OInternalSoundProto::kMusic},
    {"sfx", OInternalSoundProto::kSfx},
    {"sfx_stream", OInternalSoundProto::kSfxStream},
    {"sfx_voice_over", OInternalSoundProto::kSfxVoiceOver},
    {"ambient", OInternalSoundProto::kAmbient},
    {"ambient_music", OInternalSoundProto::kAmbientMusic},
};

}  // namespace

OSoundProto::~OSoundProto() {
    if (InternalSoundProtoIdx != -1) OSoundSystem::G()->ReleaseInternalSoundProto(InternalSoundProtoIdx);
}

void OSoundProto::Create(const OXmlDataElement& element) {
    // Required keys warn when missing; the loop flag and the pan may be left out.
    OXmlDataElement required = element;
    required.SetReportErrors(true);
    OXmlDataElement optional = element;
    optional.SetReportErrors(false);
    O_LOG(3, "Loading Sound, ID: %s, File: %s", required.GetString("id", ""), element.GetFileName().c_str());
    FileName = required.GetString("filename", "");
    SoundParameters.Type = LoadType(required);
    SoundParameters.Loop = optional.GetBool("loop", false);
    SoundParameters.VolumeInPercent = required.GetFloat("volume_in_percent", 0.0f);
    PanInPercent = optional.GetFloat("pan_in_percent", 0.0f);
    SoundParameters.Stream = IsStream(SoundParameters.Type);
    O_ASSERT(gEngine);
    // With reuse false the kit is asked again even for a file that is already loaded; if it
    // refuses, the index stays -1 and OSound::Play does nothing.
    gEngine->GetSoundSystem()->LoadInternalSoundProto(InternalSoundProtoIdx, FileName.c_str(), SoundParameters, false);
}

OSound* OSoundProto::CreateSound() { return new OSound(this); }

int32_t OSoundProto::LoadType(const OXmlDataElement& element) {
    const char* text = element.GetString("type", "");
    for (const TypeName& entry : kTypes) {
        if (std::strcmp(text, entry.keyword) == 0) return entry.type;
    }
    O_WARNING("Unknown 'type' string in file: %s, Sound ID: %s", element.GetFileName().c_str(),
              element.GetString("id", ""));
    return OInternalSoundProto::kSfx;
}

bool OSoundProto::IsStream(int32_t type) {
    // Every kind from music through ambient music counts as streamed, and that range includes each
    // code LoadType can return.
    if (type >= OInternalSoundProto::kMusic && type <= OInternalSoundProto::kAmbientMusic) return true;
    O_WARNING("Unknown Type");
    return false;
}

/*
 * The kit's entry point: only when the caller's SDK version equals `kSdkVersion` is the SDL engine
 * opened on the named device.
 */
#include "_sdk/soundkit/SoundKit.h"

#include <cstring>

#include "_sdk/soundkit/SdlSoundEngine.h"
#include "platform/resource/KPlatformLog.h"

namespace sndkit {

ISoundEngine* createSoundEngine(int driver, int options, const char* deviceName, const char* sdkVersion) {
    // Exact, case-sensitive match; a null version is logged as "(none)".
    if (!sdkVersion || std::strcmp(sdkVersion, kSdkVersion) != 0) {
        platformLog("Sound: SDK version %s does not match the kit's %s", sdkVersion ? sdkVersion : "(none)",
                    kSdkVersion);
        return nullptr;
    }
    return SdlSoundEngine::open(deviceName);
}

}  // namespace sndkit

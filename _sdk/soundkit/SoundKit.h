#pragma once

#include "_sdk/soundkit/ISoundEngine.h"

namespace sndkit {

// The one version of the kit's interface this build provides.
inline constexpr const char* kSdkVersion = "1.3.0";
// Output driver 0: let the system choose (SDL_AUDIODRIVER decides).
inline constexpr int kDriverAutoDetect = 0;
// The default option set; options are accepted as given.
inline constexpr int kDefaultOptions = 61;

// Opens the output device (null `deviceName`: the default one). Null, with one
// "Sound: " log line, for another SDK version, when the device does not open,
// or while another engine is open.
ISoundEngine* createSoundEngine(int driver, int options, const char* deviceName, const char* sdkVersion);

}  // namespace sndkit

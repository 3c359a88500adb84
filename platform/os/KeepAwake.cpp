#include "platform/os/KeepAwake.h"

#include <SDL.h>

namespace os {

void SetKeepAwake(bool awake) {
    // The hint covers a window opened later; the calls cover one that is
    // already open.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, awake ? "0" : "1");
    if (awake)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

}  // namespace os

#include "game/main/WindowMode.h"

#include "engine/_include/IEngine.h"
#include "game/main/OProfile.h"

void ApplyWindowMode() {
    const OProfile::sOptions& options = OProfile::G()->Options;
    // Setting the correction also goes to full screen.
    if (options.FullScreen)
        gEngine->SetAspectCorrection(options.AspectRatioCorrection);
    else
        gEngine->SetFullscreen(false);
}

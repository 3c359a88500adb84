#pragma once

#include "engine/core/Singleton.h"
#include "game/play/StandInCalls.h"

// Stand-in for the panel of slide-in notices until it is built: it counts
// the clean-ups game play asks for.
class OSlipperWidgetsPanel {
    O_SINGLETON(OSlipperWidgetsPanel);

public:
    void DeleteFinishedSlipperWidgets() { Calls.Count("DeleteFinishedSlipperWidgets"); }

    sStandInCalls Calls;
};

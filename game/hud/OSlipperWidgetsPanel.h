#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Singleton.h"
#include "game/play/StandInCalls.h"

class OWidget;

// Stand-in for the panel of slide-in notices until it is built: it counts
// the clean-ups game play asks for and keeps the story slippers asked for.
class OSlipperWidgetsPanel {
    O_SINGLETON(OSlipperWidgetsPanel);

public:
    struct sStorySlipper {
        std::string PictureID;
        OWidget* Parent = nullptr;
        int32_t Story = 0;
        int32_t Value = 0;
    };

    void DeleteFinishedSlipperWidgets() { Calls.Count("DeleteFinishedSlipperWidgets"); }
    void CreateStorySlipperWidget(const char* pictureID, OWidget* parent, int32_t story, int32_t value) {
        StorySlippers.push_back({pictureID, parent, story, value});
    }

    sStandInCalls Calls;
    std::vector<sStorySlipper> StorySlippers;
};

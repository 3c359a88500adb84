#pragma once

#include <cstdint>

#include "engine/_include/IRenderTarget.h"
#include "engine/core/OCollection.h"

class OMessageWindow;
class OViewPort;

// One engine window: its root message window, the smoothed frame time that
// drives the window's widget tree, and the viewports drawn into it.
class ORenderTarget : public IRenderTarget {
public:
    // The frame time handed to the widget tree each frame: the mean of the
    // non-zero entries of the last 60 frame times, each capped at 50 ms.
    struct sUpdateTimeCalculator {
        static constexpr int32_t NUM_UPDATE_TIMES = 60;

        uint64_t LastTime = 0;  // milliseconds of the previous call; 0 = none yet
        float UpdateTime = 1000.0f / 60.0f;
        // A fresh window starts from 16 ms frames and reaches its real frame
        // time gradually.
        int32_t UpdateTimes[NUM_UPDATE_TIMES];
        int32_t Idx = 0;

        sUpdateTimeCalculator();
        // Called once per frame; the first call records nothing.
        float Update();
    };

    ORenderTarget() = default;
    // Every viewport must have been deleted; otherwise the program ends.
    ~ORenderTarget() override;
    ORenderTarget(const ORenderTarget&) = delete;
    ORenderTarget& operator=(const ORenderTarget&) = delete;

    IViewPort* CreateViewPort(float x, float y, int32_t width, int32_t height) override;
    void DeleteViewPort(IViewPort*& viewPort) override;

    OCollection<OViewPort*> ViewPortCollection;
    OMessageWindow* MessageWindow = nullptr;  // not owned: the engine deletes it
    int32_t Width = 0;
    int32_t Height = 0;
    sUpdateTimeCalculator UpdateTimeCalculator;
};

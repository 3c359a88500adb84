#pragma once

#include <cstdint>

#include "engine/_include/IRenderTarget.h"

class OMessageWindow;

// One engine window: its root message window and the frame time that drives
// the window's widget tree.
class ORenderTarget : public IRenderTarget {
public:
    // The frame time handed to the widget tree each frame, in milliseconds.
    struct sUpdateTimeCalculator {
        float UpdateTime = 1000.0f / 60.0f;

        // Called once per frame.
        float Update() { return UpdateTime; }
    };

    ORenderTarget() = default;
    ~ORenderTarget() override = default;
    ORenderTarget(const ORenderTarget&) = delete;
    ORenderTarget& operator=(const ORenderTarget&) = delete;

    OMessageWindow* MessageWindow = nullptr;  // not owned: the engine deletes it
    int32_t Width = 0;
    int32_t Height = 0;
    sUpdateTimeCalculator UpdateTimeCalculator;
};

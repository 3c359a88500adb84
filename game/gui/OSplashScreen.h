#pragma once

#include <cstdint>

#include "engine/core/Singleton.h"
#include "engine/widget/OWidget.h"

// Stand-in for the splash screen until its pictures are built: on its first
// GUI tick it posts the end of the splash to itself.
class OSplashScreen : public OWidget {
    O_SINGLETON(OSplashScreen);

public:
    ~OSplashScreen() override = default;
    void Tick(uint64_t tick, int32_t ticksPerSecond) override;

private:
    OSplashScreen() = default;

    bool Finished = false;
};

#pragma once

#include <cstdint>

#include "engine/core/Singleton.h"
#include "engine/widget/OWidget.h"

// Stand-in for the big loading screen until its pictures and resource blocks
// are built: it fills the prototype catalogue within the tick budget, then
// posts the end of the loading to itself.
class OLoadingScreenBig : public OWidget {
    O_SINGLETON(OLoadingScreenBig);

public:
    ~OLoadingScreenBig() override = default;
    // Creates the prototype catalogue when there is none.
    void Create(OWidget* parent) override;
    void Tick(uint64_t tick, int32_t ticksPerSecond) override;

    bool Done = false;

private:
    OLoadingScreenBig() = default;
};

#pragma once

#include "engine/core/Singleton.h"

class KWindow;
class KBatch;

// Owns the game's one platform window and the one quad batch that images
// draw through while batching.
class OGraphicsEngine {
    O_SINGLETON(OGraphicsEngine);

public:
    OGraphicsEngine() = default;
    ~OGraphicsEngine();
    OGraphicsEngine(const OGraphicsEngine&) = delete;
    OGraphicsEngine& operator=(const OGraphicsEngine&) = delete;

    KWindow* Window = nullptr;
    KBatch* Batch = nullptr;
    // Full screen only because a window of the configured size does not fit.
    bool FullscreenForced = false;
};

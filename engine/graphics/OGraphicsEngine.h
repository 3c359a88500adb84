#pragma once

#include <cstdint>

#include "engine/_include/CreateEngine.h"
#include "engine/core/Singleton.h"

class KWindow;
class KBatch;

// Owns the game's one platform window and the one quad batch that images
// draw through while batching.
class OGraphicsEngine {
    O_SINGLETON(OGraphicsEngine);

public:
    // Makes an unopened window of a renderer kind (KDuvo's kinds).
    using WindowFactory = KWindow* (*)(int32_t kind);

    OGraphicsEngine() = default;
    // Deletes the batch and the window, and closes every archive and the
    // loose-file reader: no file opens after it.
    ~OGraphicsEngine();
    OGraphicsEngine(const OGraphicsEngine&) = delete;
    OGraphicsEngine& operator=(const OGraphicsEngine&) = delete;

    // Chooses the backend by the renderer, opens the main window (in full
    // screen, after a warning, when a window of its size does not fit) and
    // makes the shared batch. A window that cannot be opened ends the program.
    void Create(sEngineParams params);
    void SetWindowTitle(const char* title);

    // The warning shown when the window goes full screen because it does
    // not fit the desktop.
    static void ShowFullscreenForcedWarning();

    // Replaces the window maker; null restores the default, which opens the
    // OpenGL window for every kind.
    static void SetWindowFactory(WindowFactory factory);

    KWindow* Window = nullptr;
    KBatch* Batch = nullptr;
    // Full screen only because a window of the configured size does not fit.
    bool FullscreenForced = false;

private:
    // Sets the new window's aspect correction and opens it with the main
    // record; false when it did not open.
    bool OpenWindow(const sEngineParams::sWindowParams& window, bool windowed);
    void DeleteWindow();
};

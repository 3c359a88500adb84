#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/os/MessageBox.h"
#include "platform/resource/KObjectBase.h"

// System tools of the platform classes: the program's millisecond clock, the
// executable's folder, a warning box that is safe over a full-screen game and
// the engine layer's memory log. One global object (gMiscTools) sets the
// system up before the entry point and cleans up at process exit.
class KMiscTools : public KObjectBase {
public:
    KMiscTools();
    ~KMiscTools() override;
    KMiscTools(const KMiscTools&) = delete;
    KMiscTools& operator=(const KMiscTools&) = delete;

    // One-time set-up (the constructor calls it); the second runs the clock.
    static void initSystem();
    static void initTimer();

    // Milliseconds since initTimer, wrapping at 32 bits.
    static uint32_t getMilliseconds();

    // The executable's folder followed by "/". Windows turned the separators
    // into '\\'; here '\\' is no separator, so they stay '/'.
    static const char* getDataPath();

    // A warning box with OK (UTF-16 texts). A cursor the game hid is shown
    // while the box is open and a full-screen window steps aside first.
    static os::MessageBoxResult messageBox(const std::u16string& caption, const std::u16string& text);

    // The engine layer's own log: lines "hh:mm:ss: message\n" kept in an
    // 8192-byte memory buffer (the first 8192 bytes of all lines). Callers
    // write the same text to the game log themselves.
    static void log(const char* format, ...);

    // What the memory log holds so far (for diagnostics and tests).
    static const char* getMemoryLog(size_t* length);

    // What the window layer does around a message box; any may be null.
    struct MessageBoxHooks {
        // Shows the cursor when the game had hidden it; true when it had.
        bool (*showHiddenCursor)() = nullptr;
        // Takes a full-screen game window out of full screen (it returns
        // after its next frame).
        void (*leaveFullScreen)() = nullptr;
        // Hides the cursor again after the box.
        void (*hideCursor)() = nullptr;
    };
    static void setMessageBoxHooks(const MessageBoxHooks& hooks);

    // Clean-up of the layers above, run when the global object is destroyed:
    // the text layer's font library first, then the resource archives.
    using CleanupHook = void (*)();
    static void setFontLibraryRelease(CleanupHook hook);
    static void setResourceCleanup(CleanupHook hook);
};

extern KMiscTools gMiscTools;

#include "platform/resource/KMiscTools.h"

#include <sys/utsname.h>

#include "platform/os/Clock.h"
#include "platform/os/Folders.h"
#include "platform/os/Window.h"

// gMiscTools is defined with the other core globals (CoreGlobals.cpp), after
// everything its destructor's clean-up still uses.

namespace {

// Plain values only: these are read while other globals are still being
// constructed.
bool gSystemReady = false;
bool gTimerReady = false;
uint32_t gClockStart = 0;
KMiscTools::MessageBoxHooks gMessageBoxHooks;
KMiscTools::CleanupHook gFontLibraryRelease = nullptr;
KMiscTools::CleanupHook gResourceCleanup = nullptr;

std::string& ProgramFolder() {
    static std::string folder;
    return folder;
}

}  // namespace

KMiscTools::KMiscTools() { initSystem(); }

KMiscTools::~KMiscTools() {
    if (gFontLibraryRelease) gFontLibraryRelease();
    if (gResourceCleanup) gResourceCleanup();
}

void KMiscTools::initSystem() {
    if (gSystemReady) return;
    gSystemReady = true;

    utsname name{};
    if (uname(&name) == 0)
        log("System: running on %s %s (%s)", name.sysname, name.release, name.machine);
    else
        log("System: running on %s", "Linux");

    initTimer();

    ProgramFolder() = os::GetExecutableFolder();
    log("System: data path is %s", ProgramFolder().c_str());
}

void KMiscTools::initTimer() {
    if (gTimerReady) return;
    gTimerReady = true;
    // The monotonic clock needs neither a frequency nor a fixed processor.
    gClockStart = os::GetMilliseconds();
    log("System: using system time");
}

uint32_t KMiscTools::getMilliseconds() { return os::GetMilliseconds() - gClockStart; }

const char* KMiscTools::getDataPath() {
    static std::string result;
    result = ProgramFolder() + "/";
    return result.c_str();
}

os::MessageBoxResult KMiscTools::messageBox(const std::u16string& caption, const std::u16string& text) {
    bool cursorWasHidden = gMessageBoxHooks.showHiddenCursor && gMessageBoxHooks.showHiddenCursor();
    if (gMessageBoxHooks.leaveFullScreen) gMessageBoxHooks.leaveFullScreen();
    // No owner: the box must not wait behind a game window that is leaving
    // full screen.
    os::MessageBoxRequest request;
    request.caption = os::Utf16ToUtf8(caption);
    request.text = os::Utf16ToUtf8(text);
    request.icon = os::MessageBoxIcon::Warning;
    request.buttons = os::MessageBoxButtons::Ok;
    request.owner = nullptr;
    os::MessageBoxResult result = os::ShowMessageBox(request);
    if (cursorWasHidden && gMessageBoxHooks.hideCursor) gMessageBoxHooks.hideCursor();
    return result;
}

void KMiscTools::setMessageBoxHooks(const MessageBoxHooks& hooks) { gMessageBoxHooks = hooks; }

void KMiscTools::setFontLibraryRelease(CleanupHook hook) { gFontLibraryRelease = hook; }

void KMiscTools::setResourceCleanup(CleanupHook hook) { gResourceCleanup = hook; }

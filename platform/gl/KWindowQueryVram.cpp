/*
 * Reports available video memory by deferring to os::QueryAvailableVram.
 */
#include "platform/KWindow.h"
#include "platform/os/VideoMemory.h"

int KWindow::queryAvailableVram() { return os::QueryAvailableVram(); }

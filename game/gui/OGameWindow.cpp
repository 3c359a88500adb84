#include "game/gui/OGameWindow.h"

#include <cmath>

#include "engine/widget/OMessageWindow.h"
#include "platform/resource/KMiscTools.h"

void OGameWindow::Create(OMessageWindow* messageWindow) {
    SetGameWindow(this);
    OWidget::Create(messageWindow);
}

bool OGameWindow::Update(float frameMs) {
    OWidgetRef self(this);
    UpdateGuiClock();
    if (!self) return true;
    return OWidget::Update(frameMs);
}

void OGameWindow::UpdateGuiClock() {
    const uint64_t now = KMiscTools::getMilliseconds();
    if (LastGuiTickTime == 0) {
        UpdateGuiPreciseTick(now, true);
        return;
    }
    if (now < LastGuiTickTime) {
        // The 32-bit clock wrapped: start counting again from here rather
        // than wait 49 days for it to pass the last tick.
        LastGuiTickTime = now;
        UpdateGuiPreciseTick(now, true);
        return;
    }
    if (now == LastGuiTickTime) return;
    if (now - LastGuiTickTime > kMaxCatchUpMs) {
        UpdateGuiPreciseTick(now, true);
        return;
    }
    OWidgetRef self(this);
    while (now > LastGuiTickTime &&
           static_cast<double>(now - LastGuiTickTime) >= static_cast<double>(GuiTickStep)) {
        const double offset = std::trunc(static_cast<double>(GuiTickStep) * GuiTicksSinceBase);
        UpdateGuiPreciseTick(GuiBaseTime + static_cast<uint64_t>(offset), false);
        // A tick may switch the game state and with it delete this window.
        if (!self) return;
    }
}

void OGameWindow::UpdateGuiPreciseTick(uint64_t guiTickTime, bool rebase) {
    O_ASSERT(guiTickTime >= LastGuiTickTime);
    LastGuiTickTime = guiTickTime;
    OWidgetRef self(this);
    TickTree(GuiTickCounter, kGuiTicksPerSecond);
    if (!self) return;
    ++GuiTickCounter;
    ++GuiTicksSinceBase;
    if (rebase || GuiTicksSinceBase > kTicksPerBase) {
        GuiBaseTime = guiTickTime;
        GuiTicksSinceBase = 1;
    }
}

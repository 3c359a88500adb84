#include "game/main/OModuleEventRouter.h"

#include "game/main/OModule.h"

bool OModuleEventRouter::Update(float frameMs) {
    OWidgetRef self(this);
    Module->Update(GetGameWindow(), frameMs);
    // A tick may have ended the module and with it this router.
    if (!self) return true;
    return OWidget::Update(frameMs);
}

bool OModuleEventRouter::OnEvent(OWidget* sender, int32_t id, int32_t param) {
    return Module->OnEvent(GetGameWindow(), sender, id, param);
}

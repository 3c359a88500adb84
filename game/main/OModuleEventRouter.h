#pragma once

#include <cstdint>

#include "engine/widget/OWidget.h"

class OModule;

// The module's widget on a game window: parent of the module's views, so
// their game events reach the module before the game window. It draws
// nothing; it spans its window like any child, so the mouse reaches the
// views below it.
class OModuleEventRouter : public OWidget {
public:
    explicit OModuleEventRouter(OModule* module) : Module(module) {}

    // The module's clock with this router's game window, then the children.
    bool Update(float frameMs) override;
    bool OnEvent(OWidget* sender, int32_t id, int32_t param) override;

    OModule* Module;
};

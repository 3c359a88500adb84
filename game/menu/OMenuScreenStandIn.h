#pragma once

#include <cstdint>

#include "engine/widget/OWidget.h"
#include "game/gui/GameEvent.h"

class OXmlData;

// Base of the stand-ins for the menu screens that are not built yet: an
// empty screen over the view that at once posts the event by which the real
// screen would be left, so the menu's flow runs on through it.
class OMenuScreenStandIn : public OWidget {
protected:
    void CreateAndMoveOn(OWidget* parent, int32_t nextEvent, int32_t param = 0) {
        OWidget::Create(parent);
        PostGameEvent(this, nextEvent, param);
    }
};

#pragma once

#include <algorithm>
#include <string>

#include "engine/core/OCollection.h"
#include "engine/widget/OWidget.h"
#include "game/entity/EntityState.h"
#include "game/entity/OEntity.h"
#include "game/hud/OGuiPanels.h"
#include "game/play/OGameManager.h"
#include "game/view/OGameView.h"
#include "game/world/OGameLogic.h"
#include "game/world/IWorld.h"

namespace gametest {

// A widget's place on the screen, edges exclusive on the right and below.
struct sScreenRect {
    float Left = 0, Top = 0, Right = 0, Bottom = 0;

    bool Overlaps(const sScreenRect& other) const {
        return Left < other.Right && other.Left < Right && Top < other.Bottom && other.Top < Bottom;
    }
    // How far a point lies outside, 0 inside.
    float DistanceTo(const OVector2& p) const {
        const float dx = std::max({Left - p.x, 0.0f, p.x - Right});
        const float dy = std::max({Top - p.y, 0.0f, p.y - Bottom});
        return std::max(dx, dy);
    }
};

inline sScreenRect ScreenRect(OWidget& widget) {
    float x = 0.0f, y = 0.0f;
    widget.GetAbsolutePos(x, y);
    return {x, y, x + static_cast<float>(widget.GetWidth()), y + static_cast<float>(widget.GetHeight())};
}

// The active world's things a player can click that lie under the
// rectangle, as their shapes answer the mouse, looked at every 4 pixels:
// "<script id>;" each, in the world's order.
inline std::string ClickablesUnder(const sScreenRect& rect) {
    OGameManager* game = OGameManager::G();
    IWorld* world = game->GetLogic()->GetActiveWorld();
    OGameView* view = game->GetActiveView();
    std::string under;
    const OCollection<OEntity*>& entities = *world->GetEntityCollection();
    for (int32_t i = 0; i < entities.GetSize(); ++i) {
        if (!entities.IsValid(i)) continue;
        OEntity* entity = entities[i];
        if (entity->Hidden || !entity->Visible || entity->GetState() == ENTITY_STATE_NOT_CLICKABLE) continue;
        bool covered = false;
        for (float y = rect.Top; y < rect.Bottom && !covered; y += 4.0f)
            for (float x = rect.Left; x < rect.Right && !covered; x += 4.0f)
                covered = entity->IsMouseOver(view->ScreenToWorldPos(OVector2(x, y)));
        if (covered) under += entity->ScriptID + ";";
    }
    return under;
}

// The HUD's three panels once slid in, which hold the buttons of game play.
inline std::string HudPanelsUnder(const sScreenRect& rect) {
    OGameView::sGuiPanels& panels = *OGameManager::G()->GetActiveView()->GuiPanels;
    std::string under;
    if (rect.Overlaps(ScreenRect(panels.GuiLeft))) under += "left;";
    if (rect.Overlaps(ScreenRect(panels.GuiCenter))) under += "centre;";
    if (rect.Overlaps(ScreenRect(panels.GuiRight))) under += "right;";
    return under;
}

}  // namespace gametest

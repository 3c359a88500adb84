#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/OTickTimer.h"
#include "game/hud/OGuiPanels.h"
#include "game/main/OSoundManager.h"
#include "game/play/ability/OAbility.h"
#include "game/world/ILogic.h"
#include "game/play/OGameManager.h"
#include "tests/game/play/GamePlayFixture.h"

namespace hudtest {

// The real game-play module on the hand-driven clock, its main view's HUD
// stepped one GUI tick at a time; the managers' state is set directly and
// the interface sounds go to the recording sound kit.
class HudTest : public testsupport::GamePlayFixture {
protected:
    HudTest() {
        Start();
        OSoundManager::G()->LoadGroup("game_common");
        panels = game->GetActiveView()->GuiPanels.get();
        setup.sound.calls.clear();
    }

    // The GUI clock's timers, then each panel, as the game window does.
    void Step(int ticks = 1) {
        for (int i = 0; i < ticks; ++i) {
            gGuiTickTimer.TickAll();
            panels->TickPanels();
        }
    }
    void SetMode(int32_t mode) { game->GameMode = mode; }
    // How often the sound started since the kit's calls were cleared.
    int Plays(const std::string& id) { return setup.sound.plays(id + ".wav"); }
    // The ability's music sheet is up and has finished rising.
    void RaiseMusicSheet() {
        OAbility::G()->MusicSheetShown = true;
        OAbility::G()->MusicSheetTimer = game->GetLogic()->GetTickTimer()->AddTimer(0, 100);
    }
    static float Bottom(OWidget& panel) { return panel.GetPos().y; }
    static float Top(OWidget& subPanel) { return subPanel.GetPos().y; }

    OGameView::sGuiPanels* panels = nullptr;
};

}  // namespace hudtest

#pragma once

#include <cstdint>
#include <string>

#include <lua.hpp>

#include "_sdk/luakit/State.h"
#include "engine/widget/OFadeWidget.h"
#include "game/play/OGameManager.h"
#include "game/script/OScriptSystem.h"
#include "tests/game/play/OpenDialogs.h"

namespace testsupport {

// What stands on game play while it leaves, from the start of its leave to
// the menu: the open dialogs and the pause counter as "dialogs/pause", each
// state once in the order seen, joined by ";". A leave with nothing on it
// but its own pause reads "/1". `Modes` has the fade mode of each leave
// that started, so one leave to the menu reads as its one mode.
class LeaveWatch {
public:
    // Hooks the running game play's "OnFadeOutAndExit", the last the leave
    // does as it starts; each new game play is hooked anew.
    void Hook() {
        lua_State* L = OScriptSystem::G()->GetLuaState()->raw();
        lua_pushlightuserdata(L, this);
        lua_pushcclosure(
            L,
            [](lua_State* state) {
                auto* watch = static_cast<LeaveWatch*>(lua_touserdata(state, lua_upvalueindex(1)));
                const OGameManager* game = OGameManager::G();
                if (game->FadeWidget) watch->Modes += std::to_string(game->FadeWidget->FadeInParam);
                watch->Note();
                return 0;
            },
            1);
        lua_setglobal(L, "leaveStarts");
        OScriptSystem::G()->GetLuaState()->runString(
            "local hear = OnFadeOutAndExit function OnFadeOutAndExit() hear() leaveStarts() end");
    }
    // After every frame, and wherever else a leave may stand.
    void Note() {
        if (!OGameManager::Exists() || !OGameManager::G()->LeavingGameplay) return;
        const OGameManager& game = *OGameManager::G();
        const std::string state = OpenDialogs(game) + "/" + std::to_string(game.Pause);
        if (last != state) States += std::string(States.empty() ? "" : ";") + state;
        last = state;
    }
    // Runs frames until game play has gone (a hundred at the most), noting
    // what stood before and after each.
    template <typename Frame>
    void FollowToTheMenu(Frame frame) {
        Note();
        for (int32_t i = 0; i < 100 && OGameManager::Exists(); ++i) {
            frame();
            Note();
        }
    }
    void Clear() {
        States.clear();
        Modes.clear();
        last.clear();
    }

    std::string States;
    std::string Modes;

private:
    std::string last;
};

}  // namespace testsupport

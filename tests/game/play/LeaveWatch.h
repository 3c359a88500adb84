#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "_sdk/luakit/State.h"
#include "engine/widget/OFadeWidget.h"
#include "game/play/OGameManager.h"
#include "game/script/OScriptSystem.h"
#include "game/script/ScriptEventNames.h"
#include "tests/game/play/OpenDialogs.h"
#include "tests/game/script/ScriptFixture.h"

namespace testsupport {

// The game's warning of a switch ignored because another one's request was
// running.
inline constexpr char kSwitchRefusedWarning[] = "ignored: asked while the switch to";

// Fails each warning from index `from` on, but up to `refusals` warnings of
// such a switch; returns how many of those it let pass.
inline size_t FailWarningsButRefusals(const std::vector<std::string>& warnings, size_t from, size_t refusals) {
    size_t refused = 0;
    for (size_t i = from; i < warnings.size(); ++i) {
        if (refused < refusals && warnings[i].find(kSwitchRefusedWarning) != std::string::npos) {
            ++refused;
            continue;
        }
        ADD_FAILURE() << warnings[i];
    }
    return refused;
}

// What stands on game play while it leaves, from the start of its leave to
// the menu: the open dialogs and the pause counter as "dialogs/pause", each
// state once in the order seen, joined by ";". A leave with nothing on it
// but its own pause reads "/1". `Modes` has the fade mode of each leave
// that started, so one leave to the menu reads as its one mode.
class LeaveWatch {
public:
    LeaveWatch() = default;
    LeaveWatch(const LeaveWatch&) = delete;
    LeaveWatch& operator=(const LeaveWatch&) = delete;
    ~LeaveWatch() {
        if (hooking != this) return;
        OScriptSystem::CreatedHook = nullptr;
        hooking = nullptr;
    }

    // Hooks the running game play's "OnFadeOutAndExit", the last the leave
    // does as it starts; each new game play is hooked anew.
    void Hook() { Hook(*OScriptSystem::G()); }
    // Hooks each game play made from now on as its scripts are loaded, so
    // that a leave its making starts is watched from its start too.
    void HookEachNewGamePlay() {
        hooking = this;
        OScriptSystem::CreatedHook = [](OScriptSystem& system) { hooking->Hook(system); };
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
    // Follows the leave to the menu; then game play went once, in that
    // mode, with nothing on it but its pause.
    template <typename Frame>
    void ExpectLeftAlone(int32_t mode, Frame frame) {
        FollowToTheMenu(frame);
        EXPECT_FALSE(OGameManager::Exists()) << "game play did not leave";
        EXPECT_EQ(Modes, std::to_string(mode));
        EXPECT_EQ(States, "/1") << "open dialogs / pause while leaving";
    }
    void Clear() {
        States.clear();
        Modes.clear();
        last.clear();
    }

    std::string States;
    std::string Modes;

private:
    void Hook(OScriptSystem& system) {
        scripttest::SetCallback<LeaveWatch, &LeaveWatch::LeaveStarts>(system, "leaveStarts", this);
        system.GetLuaState()->runString(
            scripttest::AlsoOn(script_event::kOnFadeOutAndExit, "leaveStarts()").c_str());
    }
    void LeaveStarts() {
        const OGameManager* game = OGameManager::G();
        if (game->FadeWidget) Modes += std::to_string(game->FadeWidget->FadeInParam);
        Note();
    }

    std::string last;
    static inline LeaveWatch* hooking = nullptr;
};

}  // namespace testsupport

#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "engine/_include/CreateEngine.h"
#include "engine/core/resourcemanager/OMessageResources.h"
#include "engine/main/OEngine.h"
#include "game/gui/OGameWindow.h"
#include "game/gui/OWindowManager.h"
#include "game/main/OSettings.h"
#include "game/main/OSoundManager.h"
#include "platform/resource/KMiscTools.h"
#include "tests/support/EngineTestSetup.h"
#include "tests/support/FakeClock.h"
#include "tests/support/GameWindowData.h"

namespace moduletest {

// An engine on a fake window with two window records, the settings (speed
// divisor 1), the demo data and a profile, and a game window on each message
// window, with a hand-driven clock whose values the tests name as the
// program clock reads them.
class ModuleTest : public ::testing::Test {
protected:
    ModuleTest() {
        Offset = testsupport::FakeClock::Now() - KMiscTools::getMilliseconds();
        SetNow(1000);
        OSettings::New();
        data.emplace();
        sEngineParams params = testsupport::EngineTestSetup::Params();
        params.WindowParams.emplace_back();  // a second message window
        CreateEngine(params);
        OWindowManager::New()->CreateGameWindows();
    }
    ~ModuleTest() override {
        OWindowManager::Delete();
        // The pictures' images go back to the engine that made them.
        data.reset();
        OEngine::Delete();
        gEngine = nullptr;
        OSettings::Delete();
    }

    void SetNow(uint32_t ms) { testsupport::FakeClock::Set(Offset + ms); }
    static OGameWindow* GameWindow(size_t i) { return OWindowManager::G()->GameWindows.at(i); }
    // The demo's texts and fonts, and its interface sounds with the sound
    // kit's record of loading them cleared: what a screen or dialog needs.
    void LoadTextsAndInterfaceSounds() {
        if (!OMessageResources::Exists()) OMessageResources::New();
        OMessageResources::G()->LoadMessageTexts();
        OMessageResources::G()->LoadFontProperties();
        OSoundManager::New()->Create();
        OSoundManager::G()->LoadGroup("game_common");
        setup.sound.calls.clear();
    }

    testsupport::EngineTestSetup setup;
    testsupport::FakeClock clock{5000};
    std::optional<testsupport::GameWindowData> data;
    uint32_t Offset = 0;
};

}  // namespace moduletest

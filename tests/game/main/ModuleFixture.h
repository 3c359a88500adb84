#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "engine/_include/CreateEngine.h"
#include "engine/main/OEngine.h"
#include "game/gui/OGameWindow.h"
#include "game/gui/OWindowManager.h"
#include "game/main/OSettings.h"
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

    testsupport::EngineTestSetup setup;
    testsupport::FakeClock clock{5000};
    std::optional<testsupport::GameWindowData> data;
    uint32_t Offset = 0;
};

}  // namespace moduletest

#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/OFileSystem.h"
#include "engine/core/resourcemanager/OMessageResources.h"
#include "engine/widget/OFadeWidget.h"
#include "engine/widget/OMessageWindow.h"
#include "game/dialog/ODialogStrategyGuide.h"
#include "game/dialog/ODialogTrophy.h"
#include "game/main/OGame.h"
#include "game/main/OProfile.h"
#include "game/main/OSoundManager.h"
#include "game/menu/MenuScreens.h"
#include "game/menu/OMenuView.h"
#include "game/world/ILogic.h"
#include "platform/os/Account.h"
#include "tests/game/main/ModuleFixture.h"
#include "tests/support/Death.h"
#include "tests/support/GameObject.h"
#include "tests/support/RecordingWidget.h"

namespace menutest {

using Strings = std::vector<std::string>;

constexpr float kFrameMs = 1000.0f / 60.0f;

// A logic without worlds whose active world id the test names.
class StubLogic : public ILogic {
public:
    IWorld* GetCurrentWorld() override { return nullptr; }
    void Tick(uint64_t, int32_t) override {}
    const char* GetActiveWorldID() override { return WorldID.c_str(); }
    std::string WorldID = "menu";
};

// The menu view on the primary game window with the demo's layout, texts
// and sounds, under a recording router that takes every game event the view
// lets through, and a game object for its flags.
class MenuViewFixture : public moduletest::ModuleTest {
protected:
    MenuViewFixture() {
        OMessageResources::G()->LoadMessageTexts();
        OMessageResources::G()->LoadFontProperties();
        OSoundManager::New()->Create();
        OSoundManager::G()->LoadGroup("menu");
        OSoundManager::G()->LoadGroup("game_common");
        os::SetAccountNameSource([] { return std::string("alice"); });
        testsupport::GameFlags();
        // One profile, "alice" in folder 00, whose name screen was left.
        StartProfiles();
        OProfile::G()->NewDefaultProfile = false;
        router = std::make_unique<testsupport::RecordingWidget>("router", &log);
        router->Create(GameWindow(0));
        for (int32_t id = 101; id < 200; ++id) router->ClaimedIds.insert(id);
    }
    ~MenuViewFixture() override {
        view.reset();
        router.reset();
        // The game's shut-down deletes what the fixture made, in its order.
        OGame::Delete();
        os::SetAccountNameSource(nullptr);
    }

    // Profiles as the very first start makes them.
    static OProfile* FirstStart() {
        for (const auto& entry : std::filesystem::directory_iterator(OFileSystem::MakeUserPath("")))
            std::filesystem::remove_all(entry);
        return StartProfiles();
    }
    // Profiles as the start-up makes them from the user folder as it is.
    static OProfile* StartProfiles() {
        OProfile::Delete();
        OProfile* profile = OProfile::New();
        profile->Create();
        return profile;
    }
    OMenuView* Open(const char* world = "menu") {
        logic.WorldID = world;
        view = std::make_unique<OMenuView>();
        view->Create(&logic, router.get(), gEngine->GetMainRenderTarget());
        log.clear();
        return view.get();
    }
    // The menu as the player finds it once the opening fade has ended.
    OMenuView* OpenFaded() {
        Open();
        view->FadeWidget->SendEvent(view->FadeWidget, OFadeWidget::EVENT_FADE_OUT_ENDED, 0);
        return view.get();
    }
    // Sends from the view as a screen's post does; true when the view took
    // the event (the router did not hear it).
    bool Send(int32_t id, int32_t param = 0) {
        const size_t before = log.size();
        view->SendEvent(view.get(), id, param);
        const std::string heard = "router.OnEvent(?," + std::to_string(id) + ",";
        for (size_t i = before; i < log.size(); ++i)
            if (log[i].starts_with(heard)) return false;
        return true;
    }
    void Frame() { GameWindow(0)->GetMessageWindow()->Update(kFrameMs); }
    bool FramesUntil(const std::function<bool()>& done, int limit = 200) {
        for (int i = 0; i < limit && !done(); ++i) Frame();
        return done();
    }
    // The screens and dialogs alive, in the order of the view's members.
    Strings Alive() const {
        const std::pair<const char*, const void*> members[] = {
            {"MainMenu", view->MainMenu},
            {"MainMenuExit", view->MainMenuExit},
            {"DifficultyMenu", view->DifficultyMenu},
            {"PlayContinueMenu", view->PlayContinueMenu},
            {"PlayContinueMenuRestart", view->PlayContinueMenuRestart},
            {"ProfileMenu", view->ProfileMenu},
            {"ProfileMenuNew", view->ProfileMenuNew},
            {"ProfileMenuDelete", view->ProfileMenuDelete},
            {"OptionsMenu", view->OptionsMenu},
            {"CreditsMenu", view->CreditsMenu},
            {"CEExtrasMenu", view->CEExtrasMenu},
            {"CEWallpapersMenu", view->CEWallpapersMenu},
            {"CEWallpapersSetMenu", view->CEWallpapersSetMenu},
            {"CEConceptArtMenu", view->CEConceptArtMenu},
            {"CEMusicMenu", view->CEMusicMenu},
            {"CEAvailableMenu", view->CEAvailableMenu},
            {"DialogSmall", view->DialogSmall},
            {"MoreInfoMenu", view->MoreInfoMenu},
            {"RateNowMenu", view->RateNowMenu},
            {"DialogStrategyGuide", view->DialogStrategyGuide},
            {"DialogTrophy", view->DialogTrophy},
            {"FadeWidget", view->FadeWidget},
        };
        Strings alive;
        for (const auto& [name, member] : members)
            if (member) alive.push_back(name);
        return alive;
    }
    // The game events that went on past the view since the last look.
    Strings Heard() {
        Strings heard;
        for (const std::string& line : log) {
            int id = 0;
            int param = 0;
            if (std::sscanf(line.c_str(), "router.OnEvent(?,%d,%d)", &id, &param) == 2)
                heard.push_back(std::to_string(id) + " " + std::to_string(param));
        }
        log.clear();
        return heard;
    }
    // What went on past the view in the frames until something did.
    Strings HeardWithin(int frames) {
        Strings heard;
        for (int i = 0; i < frames && heard.empty(); ++i) {
            Frame();
            heard = Heard();
        }
        return heard;
    }
    // The error box of a call that must end the program.
    static std::string Fatal(const std::function<void()>& call) { return testsupport::FatalBoxText(call); }

    testsupport::RecordingMessageBoxes boxes;
    Strings log;
    StubLogic logic;
    std::unique_ptr<testsupport::RecordingWidget> router;
    std::unique_ptr<OMenuView> view;
};

}  // namespace menutest

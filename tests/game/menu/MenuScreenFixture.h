#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/OTickTimer.h"
#include "engine/core/resourcemanager/OMessageResources.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "engine/widget/OButton.h"
#include "engine/widget/OMessageWindow.h"
#include "engine/widget/WidgetEvent.h"
#include "game/gui/GameEvent.h"
#include "game/main/OGame.h"
#include "game/main/OSoundManager.h"
#include "tests/game/main/ModuleFixture.h"
#include "tests/support/GameObject.h"
#include "tests/support/RecordingWidget.h"

namespace menutest {

using Log = std::vector<std::string>;

// A screen of the main menu on the primary game window with the demo's
// menu layout, texts and interface sounds, under a recording widget that
// stands in for the menu view and takes the game events the screens post.
class MenuScreenTest : public moduletest::ModuleTest {
protected:
    MenuScreenTest() {
        LoadTextsAndInterfaceSounds();
        testsupport::GameFlags();
        view = std::make_unique<testsupport::RecordingWidget>("view", &log);
        view->ClaimedIds = {GAME_EVENT_MENU_MAIN, GAME_EVENT_MENU_OPTIONS, GAME_EVENT_MENU_DIFFICULTY,
                            GAME_EVENT_MENU_DIFFICULTY_CHOSEN, GAME_EVENT_MENU_EXTRAS};
        view->Create(GameWindow(0));
        GuiData = OXmlDataCache::G()->Load("gui/mainmenu.gui", true, "gui", true);
    }
    ~MenuScreenTest() override {
        // Every element the screens ask for is in the demo's layouts.
        if (QuietLog) {
            EXPECT_EQ(setup.log.Warnings(), Log{});
        }
        screen.reset();
        view.reset();
        OXmlDataCache::G()->Release(GuiData);
        OSoundManager::Delete();
        OGame::G()->ExtraChapter = false;
    }

    // A screen made as the view makes it, with the menu's layout.
    template <typename T, typename... Args>
    T* Open(Args... args) {
        auto* made = new T(args...);
        screen.reset(made);
        made->Create(view.get(), GuiData);
        log.clear();
        return made;
    }
    // The events that reached the view since the last look, "id param" each.
    Log Heard() {
        return testsupport::TakeHeardEvents(log, "view");
    }
    // A GUI tick as the primary game window runs it: the timers, then the tree.
    void GuiTicks(int count) {
        for (int i = 0; i < count; ++i) {
            gGuiTickTimer.TickAll();
            if (screen) screen->Tick(0, 60);
        }
    }
    int Plays(const std::string& id) { return setup.sound.plays(id + ".wav"); }
    static void Release(OButton& button) { button.SendEvent(&button, WIDGET_EVENT_BUTTON_UP, 0); }
    // A click on a check box: it toggles and reports it.
    static void Toggle(OButton& box) { box.OnMouseUp(MOUSE_BUTTON_LEFT, 1, 1); }

    bool QuietLog = true;  // no warning expected
    Log log;
    std::unique_ptr<testsupport::RecordingWidget> view;
    std::unique_ptr<OWidget> screen;
    OXmlData* GuiData = nullptr;
};

}  // namespace menutest

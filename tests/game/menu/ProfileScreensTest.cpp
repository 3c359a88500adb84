// The main menu's profile screens over real profile files in a temporary
// user folder, driven through their buttons and the name's input field.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/OFileSystem.h"
#include "engine/graphics/EngineEvent.h"
#include "engine/widget/OTextWidget.h"
#include "engine/widget/WidgetEvent.h"
#include "game/gui/GameEvent.h"
#include "game/main/OProfile.h"
#include "tests/game/menu/MenuViewFixture.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/TempDir.h"

namespace {

using menutest::Strings;

class ProfileScreens : public menutest::MenuViewFixture {
protected:
    // The main menu with the fixture's one profile.
    OProfile* StartWithOneProfile() {
        OpenFaded();
        return OProfile::G();
    }
    OProfileMenuNew* OpenNewProfile() {
        Send(GAME_EVENT_MENU_NEW_PROFILE);
        return view->ProfileMenuNew;
    }
    // Types into the name field as the keyboard would.
    static void Type(OProfileMenuNew* screen, const std::string& text) {
        for (char c : text) screen->InputField.OnChar(c);
    }
    static void Erase(OProfileMenuNew* screen) {
        while (*screen->InputField.GetText()) screen->InputField.OnKeyDown(ENGINE_KEY_BACKSPACE);
    }
    static bool Shown(const OTextWidgetBox& box) { return !box.RowWidgets.empty() && box.RowWidgets[0]->Visible; }
    static void Release(OButton& button) { button.SendEvent(&button, WIDGET_EVENT_BUTTON_UP, 0); }
    static void Press(OButton& button) { button.SendEvent(&button, WIDGET_EVENT_BUTTON_DOWN, 0); }
    static std::string User(const char* relative) { return OFileSystem::MakeUserPath(relative); }
    static Strings Names() {
        Strings names;
        for (const OProfile::sProfile& p : OProfile::G()->Profiles) names.push_back(p.Name);
        return names;
    }
};

// OK follows the name as it is typed: empty or another profile's name in
// any letter case keeps it off, the notice shows only for a taken name.
TEST_F(ProfileScreens, TheNameMustBeNewAndNotEmpty) {
    StartWithOneProfile();
    OProfileMenuNew* screen = OpenNewProfile();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->KeyFocusChild, &screen->InputField);
    EXPECT_FALSE(screen->OkButton.IsEnabled());
    EXPECT_FALSE(Shown(screen->AlreadyUsed));
    const struct {
        const char* typed;  // after erasing
        bool ok, notice;
    } kCases[] = {
        {"ALICE", false, true},
        {"Alice2", true, false},
        {"", false, false},
        {"bob", true, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.typed);
        Erase(screen);
        Type(screen, c.typed);
        EXPECT_EQ(screen->OkButton.IsEnabled(), c.ok);
        EXPECT_EQ(Shown(screen->AlreadyUsed), c.notice);
    }
    // Return takes only a valid name.
    Erase(screen);
    Type(screen, "alice");
    screen->InputField.OnKeyDown(ENGINE_KEY_RETURN);
    EXPECT_EQ(view->ProfileMenuNew, screen);
    EXPECT_EQ(Names(), Strings{"alice"});
    Type(screen, "x");
    screen->InputField.OnKeyDown(ENGINE_KEY_RETURN);
    EXPECT_EQ(Alive(), Strings{"ProfileMenu"});
    EXPECT_EQ(Names(), (Strings{"alice", "alicex"}));
    EXPECT_EQ(OProfile::G()->ActiveProfile, 1);
}

// On the first start the default profile's name may be taken; accepting
// replaces that profile, folder and all, and goes to the main menu. The
// display options of the moment are kept and saved with the new profile.
TEST_F(ProfileScreens, AFirstStartAcceptReplacesTheDefaultProfileAndKeepsTheDisplayOptions) {
    OProfile* profile = FirstStart();
    ASSERT_TRUE(profile->NewDefaultProfile);
    Open();
    OProfileMenuNew* screen = view->ProfileMenuNew;
    ASSERT_NE(screen, nullptr);
    profile->Options.FullScreen = true;
    profile->Options.CustomCursor = false;
    Type(screen, "Alice");
    EXPECT_TRUE(screen->OkButton.IsEnabled());
    EXPECT_FALSE(Shown(screen->AlreadyUsed));
    Release(screen->OkButton);
    EXPECT_EQ((Strings{"MainMenu", "FadeWidget"}), Alive());
    EXPECT_EQ(Names(), Strings{"Alice"});
    EXPECT_FALSE(profile->NewDefaultProfile);
    EXPECT_FALSE(std::filesystem::exists(User("data/00")));
    EXPECT_TRUE(profile->Options.FullScreen);
    const std::string options = testsupport::ReadFile(User("data/01/options.xml"));
    EXPECT_NE(options.find("full_screen=\"true\""), std::string::npos) << options;
    EXPECT_NE(options.find("custom_cursor=\"false\""), std::string::npos) << options;
}

// Cancel on the first start keeps the default profile and leaves for the
// main menu; later it goes back to the profiles.
TEST_F(ProfileScreens, CancelLeavesTheProfilesAsTheyAre) {
    OProfile* profile = FirstStart();
    Open();
    Release(view->ProfileMenuNew->CancelButton);
    EXPECT_EQ((Strings{"MainMenu", "FadeWidget"}), Alive());
    EXPECT_FALSE(profile->NewDefaultProfile);
    OpenNewProfile();
    Release(view->ProfileMenuNew->CancelButton);
    EXPECT_EQ((Strings{"ProfileMenu", "FadeWidget"}), Alive());
    EXPECT_EQ(Names(), Strings{"alice"});
}

// One profile: no delete. Six: no new, six names in their column, the
// active one pressed.
TEST_F(ProfileScreens, TheButtonsKeepBetweenOneAndSixProfiles) {
    OProfile* profile = StartWithOneProfile();
    Send(GAME_EVENT_MENU_PROFILES);
    EXPECT_FALSE(view->ProfileMenu->DeleteButton.IsEnabled());
    EXPECT_TRUE(view->ProfileMenu->NewButton.IsEnabled());
    for (const char* name : {"b", "c", "d", "e", "f"}) profile->AddProfile(name);
    profile->SetActiveProfile(2);
    Send(GAME_EVENT_MENU_PROFILES);
    OProfileMenu* screen = view->ProfileMenu;
    EXPECT_TRUE(screen->DeleteButton.IsEnabled());
    EXPECT_FALSE(screen->NewButton.IsEnabled());
    ASSERT_EQ(screen->NumSlots, 6);
    for (int32_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(screen->Slots[i].GetPos(), OVector2(775, 187 + 65 * i));
        EXPECT_EQ(screen->Slots[i].IsChecked(), i == 2);
    }
}

// The choice happens on the press; the active name changes nothing, not
// even the profile file. The window follows a changed profile only.
TEST_F(ProfileScreens, PressingANameChoosesItAndOkAppliesItsWindowMode) {
    OProfile* profile = StartWithOneProfile();
    profile->AddProfile("bob");
    profile->Options.FullScreen = true;
    profile->SaveOptions();
    profile->SetActiveProfile(0);
    ASSERT_FALSE(profile->Options.FullScreen);
    testsupport::FakeWindow* window = setup.factory.last;

    Send(GAME_EVENT_MENU_PROFILES);
    OProfileMenu* screen = view->ProfileMenu;
    std::filesystem::remove(User("profile.xml"));
    Press(screen->Slots[0]);
    EXPECT_FALSE(std::filesystem::exists(User("profile.xml")));
    window->calls.clear();
    Release(screen->OkButton);
    EXPECT_TRUE(window->calls.empty());
    EXPECT_EQ(Alive(), Strings{"MainMenu"});

    Send(GAME_EVENT_MENU_PROFILES);
    screen = view->ProfileMenu;
    Press(screen->Slots[1]);
    EXPECT_TRUE(std::filesystem::exists(User("profile.xml")));
    EXPECT_EQ(profile->ActiveProfile, 1);
    EXPECT_TRUE(profile->Options.FullScreen);
    EXPECT_FALSE(screen->Slots[0].IsChecked());
    EXPECT_TRUE(screen->Slots[1].IsChecked());
    EXPECT_TRUE(screen->ProfileChanged);
    Release(screen->OkButton);
    EXPECT_EQ(window->calls.back(), "toggleFullScreen 1");
    EXPECT_EQ(Alive(), Strings{"MainMenu"});
}

// Delete removes the active profile's folder; the one before it becomes
// active and the window follows it.
TEST_F(ProfileScreens, DeleteRemovesTheActiveProfileAndItsFolder) {
    OProfile* profile = StartWithOneProfile();
    profile->AddProfile("bob");
    ASSERT_TRUE(std::filesystem::exists(User("data/01")));
    testsupport::FakeWindow* window = setup.factory.last;
    Send(GAME_EVENT_MENU_PROFILES);
    Release(view->ProfileMenu->DeleteButton);
    ASSERT_NE(view->ProfileMenuDelete, nullptr);
    window->calls.clear();
    Release(view->ProfileMenuDelete->DeleteButton);
    EXPECT_EQ(Alive(), Strings{"ProfileMenu"});
    EXPECT_EQ(Names(), Strings{"alice"});
    EXPECT_FALSE(std::filesystem::exists(User("data/01")));
    EXPECT_FALSE(window->calls.empty());
}

}  // namespace

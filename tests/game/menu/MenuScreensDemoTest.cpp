// The options, difficulty and credits screens in the demo game, reached
// through the main menu with the mouse.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/OFileSystem.h"
#include "engine/widget/OSlider.h"
#include "game/cutscene/OCutsceneModule.h"
#include "game/main/OProfile.h"
#include "game/main/OProfileProgressData.h"
#include "game/menu/OCreditsMenu.h"
#include "game/menu/OOptionsMenu.h"
#include "tests/game/DemoGame.h"

namespace {

using optionscontrols::VOLUME_MUSIC;

class MenuScreensDemo : public gametest::DemoGame {
protected:
    // Builds a left-button engine event at the given point and sends it as the window's input, so
    // hover, press and release all go through the same path a real mouse takes.
    static void Mouse(int32_t type, float x, float y) {
        sEngineEvent event;
        event.Type = type;
        event.X = x;
        event.Y = y;
        event.MouseButton = MOUSE_BUTTON_LEFT;
        Send(event);
    }
    // Presses the slider's track in its middle and drags the knob to the
    // percentage's place.
    static void Drag(OSlider& slider, int32_t percent) {
        // Worked example: a centre at x=400 with a track of 200 gives left=300; 25 percent gives
        // target=350, so the mouse moves to 375, then to 350, and is released there.
        const OVector2 middle = slider.GetAbsoluteCenterPos();
        const float left = middle.x - slider.GetTrackLength() / 2.0f;
        Mouse(ENGINE_EVENT_MOUSE_MOVE, middle.x, middle.y);
        Mouse(ENGINE_EVENT_MOUSE_DOWN, middle.x, middle.y);
        const float target = left + slider.GetTrackLength() * static_cast<float>(percent) / 100.0f;
        // The knob is moved in two steps, halfway and then onto the target, before the release.
        Mouse(ENGINE_EVENT_MOUSE_MOVE, (middle.x + target) / 2.0f, middle.y);
        Mouse(ENGINE_EVENT_MOUSE_MOVE, target, middle.y);
        Mouse(ENGINE_EVENT_MOUSE_UP, target, middle.y);
    }
    // Reads the whole options file of profile folder 00; a file that does not open gives an empty
    // string.
    static std::string OptionsFile() {
        std::ifstream in(OFileSystem::MakeUserPath("data/00/options.xml"));
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(MenuScreensDemo, AMusicVolumeDraggedInTheOptionsIsKeptAndWrittenAndTheCreditsLeadBack) {
    ReachMenu();
    ClickOn(&MenuView()->MainMenu->OptionsButton);
    ASSERT_NE(MenuView()->OptionsMenu, nullptr);
    Drag(MenuView()->OptionsMenu->Volumes[VOLUME_MUSIC].Slider, 25);
    // The value the profile kept is taken as the reference, since the drag only lands within a
    // point of 25; the written file and the reopened slider are checked against it.
    const int32_t music = OProfile::G()->Options.MusicVolume;
    EXPECT_NEAR(music, 25, 1);
    ClickOn(&MenuView()->OptionsMenu->OkButton);
    ASSERT_NE(MenuView()->MainMenu, nullptr);
    EXPECT_EQ(MenuView()->OptionsMenu, nullptr);
    EXPECT_NE(OptionsFile().find("music_volume=\"" + std::to_string(music) + "\""), std::string::npos)
        << OptionsFile();

    ClickOn(&MenuView()->MainMenu->OptionsButton);
    ASSERT_NE(MenuView()->OptionsMenu, nullptr);
    EXPECT_NEAR(MenuView()->OptionsMenu->Volumes[VOLUME_MUSIC].Slider.GetSliderPercent(), music, 1);

    // Nothing in the menu leads to the credits: the event is posted.
    MenuView()->SendEvent(MenuView(), GAME_EVENT_MENU_CREDITS, 0);
    EXPECT_EQ(MenuView()->OptionsMenu, nullptr);
    OCreditsMenu* credits = MenuView()->CreditsMenu;
    ASSERT_NE(credits, nullptr);
    ASSERT_FALSE(credits->Lines.empty());
    // The first line's top before any frame, to measure how far the credits rise.
    const float top = credits->Lines[0]->GetPos().y;
    for (int i = 0; i < 10; ++i) Frame();
    // Ten frames raise it by 5, half a point per frame.
    EXPECT_EQ(credits->Lines[0]->GetPos().y, top - 5.0f);
    // Back from the credits returns to the options screen, not the main menu.
    ClickOn(&credits->BackButton);
    EXPECT_EQ(MenuView()->CreditsMenu, nullptr);
    EXPECT_NE(MenuView()->OptionsMenu, nullptr);
    EXPECT_EQ(setup.log.Warnings(), std::vector<std::string>{});
}

TEST_F(MenuScreensDemo, ANewGameAsksForTheDifficultyAndItsOkFadesIntoTheIntro) {
    ReachMenu();
    ClickOn(&MenuView()->MainMenu->PlayButton);
    ODifficultyMenu* difficulty = MenuView()->DifficultyMenu;
    ASSERT_NE(difficulty, nullptr);
    EXPECT_TRUE(difficulty->Modes[0].Button.IsChecked()) << "a new profile plays casual";
    ClickOn(&difficulty->Modes[1].Button);
    ClickOn(&difficulty->OkButton);
    // The second mode's button sets the profile's difficulty to 1.
    EXPECT_EQ(OProfile::G()->GetProgressData()->Difficulty, 1);
    EXPECT_NE(MenuView()->FadeWidget, nullptr) << "the menu fades out";
    // The intro must start within 80 frames once the fade has run.
    ASSERT_TRUE(FramesUntil([] { return OCutsceneModule::Exists(); }, 80));
}

}  // namespace

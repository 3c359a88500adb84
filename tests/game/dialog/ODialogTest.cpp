// The small, script, in-game menu, options and difficulty dialogs.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/OFileSystem.h"
#include "engine/core/resourcemanager/OMessageResources.h"
#include "engine/core/resourcemanager/OResourceManager.h"
#include "engine/graphics/OGraphicsEngine.h"
#include "engine/graphics/OImage.h"
#include "engine/main/OEngine.h"
#include "engine/widget/OMessageWindow.h"
#include "engine/widget/WidgetEvent.h"
#include "game/dialog/ODialogFromScript.h"
#include "game/dialog/ODialogIngameDifficulty.h"
#include "game/dialog/ODialogIngameMenu.h"
#include "game/dialog/ODialogIngameOptions.h"
#include "game/dialog/ODialogSmall.h"
#include "game/gui/GameEvent.h"
#include "game/main/OProfile.h"
#include "game/main/OProfileProgressData.h"
#include "game/main/OSoundManager.h"
#include "tests/game/dialog/DialogFixture.h"
#include "tests/support/FakePlatform.h"

using dialogtest::Dialogs;
using dialogtest::Log;

namespace {

TEST_F(Dialogs, TheScreenDarkensWithTheFadeInAndLightensWithTheFadeOut) {
    // A yes/no box; its fixed position and size are checked before any frame runs.
    ODialogSmall* small = Open<ODialogSmall>("dialog_exit", int32_t{GAME_EVENT_EXIT_DIALOG_ANSWER},
                                             ODialogSmall::KIND_YES_NO);
    EXPECT_EQ(Plays(ODialogFrame::kOpenSound), 1);
    EXPECT_EQ(small->Pos.x, 298.0f);
    EXPECT_EQ(small->Pos.y, 258.0f);
    EXPECT_EQ(small->Width, 770);
    EXPECT_EQ(small->Height, 347);
    Frame();
    const float first = LastDarkening(small);
    EXPECT_GT(first, 0.0f);
    // After one frame the darkening is above zero but below a tenth of the full 0.85, with 0.01 to
    // spare.
    EXPECT_LT(first, 0.1f * 0.85f + 0.01f);
    Frames(10);
    EXPECT_FLOAT_EQ(LastDarkening(small), 0.85f);
    Release(small->SecondButton);
    EXPECT_EQ(Plays(ODialogFrame::kCloseSound), 1);
    float before = 0.85f;
    // Each of nine frames after the close click must lighten the screen further than the frame
    // before.
    for (int i = 0; i < 9; ++i) {
        Frame();
        const float now = LastDarkening(small);
        EXPECT_LT(now, before) << i;
        before = now;
    }
}

// One answer case: "second" picks the second button over the first, and "heard" is the expected
// log entry.
struct Answer {
    const char* what;
    int32_t kind;
    bool second;
    const char* heard;
};

TEST_F(Dialogs, TheAnswerGoesOutWithTheEventOnlyWhenTheFadeOutHasEnded) {
    const Answer answers[] = {
        {"yes", ODialogSmall::KIND_YES_NO, false, "129 1"},
        {"no", ODialogSmall::KIND_YES_NO, true, "129 2"},
        {"ok", ODialogSmall::KIND_OK, false, "129 1"},
    };
    for (const Answer& a : answers) {
        SCOPED_TRACE(a.what);
        ODialogSmall* small = Open<ODialogSmall>("dialog_exit", int32_t{GAME_EVENT_EXIT_DIALOG_ANSWER}, a.kind);
        Frames(10);
        Release(a.second ? small->SecondButton : small->FirstButton);
        // No event goes out during the ten fade frames.
        for (int frame = 0; frame < 10; ++frame) {
            Frame();
            ASSERT_EQ(Heard(), Log{}) << frame;
        }
        Frame();
        Frame();  // the end of the fade is reported on the next update
        // The first button answers 1 and the second answers 2; an OK box has only the first
        // button.
        EXPECT_EQ(Heard(), Log{a.heard});
    }
}

TEST_F(Dialogs, AClickDuringTheFadeOutReplacesTheAnswerAndTheFadeGoesOn) {
    ODialogSmall* small = Open<ODialogSmall>("dialog_exit", int32_t{GAME_EVENT_EXIT_DIALOG_ANSWER},
                                             ODialogSmall::KIND_YES_NO);
    // Twelve frames finish the opening fade, so the close starts from full darkness.
    Frames(12);
    Release(small->SecondButton);
    Frames(4);
    Release(small->FirstButton);
    // The second click plays the close sound again and its answer replaces the first.
    EXPECT_EQ(Plays(ODialogFrame::kCloseSound), 2);
    // The fade goes on from where it was: it ends within the 6 frames left.
    Log heard;
    int frames = 0;
    for (; frames < 12 && heard.empty(); ++frames) {
        Frame();
        heard = Heard();
    }
    EXPECT_EQ(heard, Log{"129 1"});
    // The test above takes 12 frames from click to event. Four have already run here, so a fade
    // that goes on ends by frame 8, while a restarted fade would need 12.
    EXPECT_LE(frames, 8);
}

TEST_F(Dialogs, AnOkDialogHasOneButtonAndTheModalStateGoesWithTheDialog) {
    ODialogSmall* small = Open<ODialogSmall>("dialog_corrupt_save_file", int32_t{GAME_EVENT_NOTICE_CLOSED},
                                             ODialogSmall::KIND_OK);
    EXPECT_EQ(small->FirstButton.GetParent(), small);
    // An OK box leaves its second button unparented and hidden.
    EXPECT_EQ(small->SecondButton.GetParent(), nullptr);
    EXPECT_FALSE(small->SecondButton.IsVisible());
    EXPECT_FALSE(small->Text.Rows.empty());
    EXPECT_EQ(Window()->ModalWidget, small);
    EXPECT_EQ(Window()->ModalWidgetId, "ODialogSmall");
    // Destroying the dialog must clear the window's modal widget, which still pointed at it.
    dialog.reset();
    EXPECT_EQ(Window()->ModalWidget, nullptr);
}

TEST_F(Dialogs, TheOwnerMayDeleteTheDialogInsideTheSend) {
    auto* script = Open<ODialogFromScript>("dialog_exit", int32_t{GAME_EVENT_SCRIPT_DIALOG_CLOSED},
                                           ODialogSmall::KIND_YES_NO);
    EXPECT_EQ(script->LocTextID, "dialog_exit");
    // The owner deletes the dialog while it is still sending its closing event.
    owner->SetAction("OnEvent", [this] { dialog.reset(); });
    Frames(10);
    Release(script->FirstButton);
    // The release alone does not send the event yet, so the owner has not deleted the dialog.
    EXPECT_NE(dialog, nullptr);
    Frames(12);
    // The event went out after the fade, and the owner's delete inside it left the window with no
    // modal widget.
    EXPECT_EQ(dialog, nullptr);
    EXPECT_EQ(Window()->ModalWidget, nullptr);
}

struct MenuChoice {
    OWoodenButton ODialogIngameMenu::*button;
    const char* heard;
};

TEST_F(Dialogs, TheMenusChoicesBecomeTheirGameEvents) {
    const MenuChoice choices[] = {
        {&ODialogIngameMenu::ContinueButton, "159 0"},
        {&ODialogIngameMenu::OptionsButton, "162 0"},
        {&ODialogIngameMenu::AchievementsButton, "161 0"},
        {&ODialogIngameMenu::ExitButton, "163 0"},
    };
    for (const MenuChoice& c : choices) {
        SCOPED_TRACE(c.heard);
        ODialogIngameMenu* menu = Open<ODialogIngameMenu>(true);
        EXPECT_EQ(Window()->ModalWidgetId, "ODialogIngameMenu");
        Frames(10);
        Release(menu->*c.button);
        Frames(12);
        EXPECT_EQ(Heard(), Log{c.heard});
    }
    // Other senders and answers are not the menu's.
    ODialogIngameMenu* menu = Open<ODialogIngameMenu>(true);
    // Only the four choice buttons are the menu's. A click on its background is not handled.
    EXPECT_FALSE(menu->OnEvent(&menu->Background, WIDGET_EVENT_BUTTON_UP, 0));
    menu->FadeOut(7);
    // A fade-out ending with no choice made reports nothing.
    EXPECT_FALSE(menu->OnEvent(menu, WIDGET_EVENT_FADE_OUT_FINISHED, 0));
    EXPECT_EQ(Heard(), Log{});
}

TEST_F(Dialogs, AMenuOpenedWithoutFadeShowsAtOnceAndSilently) {
    ODialogIngameMenu* menu = Open<ODialogIngameMenu>(false);
    EXPECT_EQ(Plays(ODialogFrame::kOpenSound), 0);
    Frame();
    // Without the fade the first frame already darkens fully and the menu is opaque.
    EXPECT_FLOAT_EQ(LastDarkening(menu), 0.85f);
    EXPECT_EQ(menu->FadeData.Alpha, 1.0f);
}

// The active profile's (folder 0).
const char kOptionsFile[] = "data/00/options.xml";

std::string OptionsFile() {
    // A missing file opens as a failed stream, so the result is an empty string.
    std::ifstream in(OFileSystem::MakeUserPath(kOptionsFile));
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(Dialogs, VolumesApplyAtOnceButAreWrittenOnlyByOkOrGameMode) {
    const struct {
        OWoodenButton ODialogIngameOptions::*button;
        const char* heard;
    } closes[] = {{&ODialogIngameOptions::OkButton, "165 0"}, {&ODialogIngameOptions::GameModeButton, "166 0"}};
    for (const auto& close : closes) {
        SCOPED_TRACE(close.heard);
        // With the file removed, an empty read below proves the slider moves wrote nothing yet.
        std::filesystem::remove(OFileSystem::MakeUserPath(kOptionsFile));
        ODialogIngameOptions* options = Open<ODialogIngameOptions>();
        // The knob stands on whole pixels.
        EXPECT_NEAR(options->Volumes[ODialogIngameOptions::VOLUME_MUSIC].Slider.GetSliderPercent(), 75, 1);
        OSlider& music = options->Volumes[ODialogIngameOptions::VOLUME_MUSIC].Slider;
        music.SetSliderPercent(40);
        music.SendEvent(&music, WIDGET_EVENT_SLIDER_MOVED, 0);
        const int32_t moved = OProfile::G()->Options.MusicVolume;
        // A moved slider goes into the profile's options at once, within one step of rounding.
        EXPECT_NEAR(moved, 40, 1);
        OSlider& effects = options->Volumes[ODialogIngameOptions::VOLUME_SOUND_EFFECTS].Slider;
        effects.SendEvent(&effects, WIDGET_EVENT_SLIDER_MOVED, 0);
        // The effects slider plays a click even without moving; the count is not exact, because
        // the click is not repeated while it still plays.
        EXPECT_GE(Plays("menu_button_click"), 1);  // not again while it still plays
        OSlider& voice = options->Volumes[ODialogIngameOptions::VOLUME_VOICE].Slider;
        voice.SetSliderPercent(20);
        voice.SendEvent(&voice, WIDGET_EVENT_SLIDER_MOVED, 0);
        EXPECT_NEAR(OProfile::G()->Options.VoiceOverVolume, 20, 1);
        EXPECT_GE(Plays("voice_setting"), 1);
        EXPECT_EQ(OptionsFile(), "");
        Frames(10);
        Release(options->*close.button);
        // The close button writes the file, with the same music volume that was applied while the
        // dialog was open.
        EXPECT_NE(OptionsFile().find("music_volume=\"" + std::to_string(moved) + "\""), std::string::npos)
            << OptionsFile();
        Frames(12);
        EXPECT_EQ(Heard(), Log{close.heard});
        // Both volumes go back to 75, so the next close button starts from the same slider
        // positions.
        OProfile::G()->Options.MusicVolume = OProfile::G()->Options.VoiceOverVolume = 75;
    }
}

TEST_F(Dialogs, WhereNoWindowFitsFullScreenStaysCheckedGreyedAndExplained) {
    auto* main = static_cast<testsupport::FakeWindow*>(OGraphicsEngine::G()->Window);
    // The fake window reports that no windowed mode fits.
    main->fits = false;
    ODialogIngameOptions* options = Open<ODialogIngameOptions>();
    OOptionsCheckBox& box = options->Switches[ODialogIngameOptions::SWITCH_FULLSCREEN].Button;
    // Full screen is then shown checked and greyed, with the explanation visible.
    EXPECT_TRUE(box.IsChecked());
    EXPECT_FALSE(box.IsEnabled());
    ASSERT_FALSE(options->NoWindowedModeText.RowWidgets.empty());
    EXPECT_TRUE(options->NoWindowedModeText.RowWidgets[0]->IsVisible());

    main->fits = true;
    // Activating the window checks again; now that a window fits, the box shows the profile's own
    // windowed setting and the text hides.
    options->OnWindowActivated();
    EXPECT_FALSE(box.IsChecked());  // the profile's option: windowed
    EXPECT_TRUE(box.IsEnabled());
    EXPECT_FALSE(options->NoWindowedModeText.RowWidgets[0]->IsVisible());
    main->fits = false;
    // Toggling full screen runs the same check and greys the box again.
    options->OnToggleFullscreen();
    EXPECT_FALSE(box.IsEnabled());
}

TEST_F(Dialogs, TheFullScreenSwitchChangesTheWindowAtOnce) {
    ODialogIngameOptions* options = Open<ODialogIngameOptions>();
    OOptionsCheckBox& box = options->Switches[ODialogIngameOptions::SWITCH_FULLSCREEN].Button;
    ASSERT_FALSE(box.IsChecked());
    // Each click changes both the profile option and the engine's main-window parameters, with no
    // OK needed.
    box.OnMouseUp(MOUSE_BUTTON_LEFT, 1, 1);
    EXPECT_TRUE(OProfile::G()->Options.FullScreen);
    EXPECT_TRUE(OEngine::G()->EngineParams.GetMainWindowParams().Fullscreen);
    box.OnMouseUp(MOUSE_BUTTON_LEFT, 1, 1);
    EXPECT_FALSE(OProfile::G()->Options.FullScreen);
    EXPECT_FALSE(OEngine::G()->EngineParams.GetMainWindowParams().Fullscreen);
    OOptionsCheckBox& cursor = options->Switches[ODialogIngameOptions::SWITCH_CUSTOM_CURSOR].Button;
    // The custom cursor starts checked and one click turns it off in the profile.
    EXPECT_TRUE(cursor.IsChecked());
    cursor.OnMouseUp(MOUSE_BUTTON_LEFT, 1, 1);
    EXPECT_FALSE(OProfile::G()->Options.CustomCursor);
}

TEST_F(Dialogs, TheDifficultyBoxesActAsRadioButtonsAndOkStoresAndSaves) {
    OProfileProgressData* progress = OProfile::G()->GetProgressData();
    progress->Difficulty = 1;
    ODialogIngameDifficulty* difficulty = Open<ODialogIngameDifficulty>();
    auto checked = [difficulty] {
        std::string boxes;
        for (auto& mode : difficulty->Modes) boxes += mode.Button.IsChecked() ? "x" : "-";
        return boxes;
    };
    // Modes are indexed by difficulty, so a stored 1 checks the middle box of three.
    EXPECT_EQ(checked(), "-x-");
    difficulty->Modes[2].Button.OnMouseUp(MOUSE_BUTTON_LEFT, 1, 1);
    EXPECT_EQ(checked(), "--x");
    // Clicking a checked box again leaves it checked, so one box always stays set after a choice.
    difficulty->Modes[2].Button.OnMouseUp(MOUSE_BUTTON_LEFT, 1, 1);  // stays checked
    EXPECT_EQ(checked(), "--x");
    Frames(10);
    Release(difficulty->OkButton);
    // OK stores the checked mode's index before the fade, and the event follows after it.
    EXPECT_EQ(progress->Difficulty, 2);
    Frames(12);
    EXPECT_EQ(Heard(), Log{"167 0"});
}

TEST_F(Dialogs, AStoredDifficultyOutsideTheModesChecksNoneAndOkStoresCasual) {
    OProfileProgressData* progress = OProfile::G()->GetProgressData();
    // 5 matches none of the three modes.
    progress->Difficulty = 5;
    ODialogIngameDifficulty* difficulty = Open<ODialogIngameDifficulty>();
    for (auto& mode : difficulty->Modes) EXPECT_FALSE(mode.Button.IsChecked());
    Release(difficulty->OkButton);
    // With nothing checked, OK stores 0.
    EXPECT_EQ(progress->Difficulty, 0);
    // Saved: the progress file reads back casual.
    progress->Difficulty = 5;
    OProfile::G()->LoadProgress(0);
    EXPECT_EQ(OProfile::G()->GetProgressData()->Difficulty, 0);
}

}  // namespace

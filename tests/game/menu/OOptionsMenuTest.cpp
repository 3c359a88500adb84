// The main menu's options screen under a recording view, on a fake window
// whose desktop a test can shrink.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/OFileSystem.h"
#include "engine/graphics/OGraphicsEngine.h"
#include "engine/main/OEngine.h"
#include "engine/sound/OSoundSystem.h"
#include "game/main/OProfile.h"
#include "game/menu/OOptionsMenu.h"
#include "tests/game/menu/MenuScreenFixture.h"
#include "tests/support/FakePlatform.h"

namespace {

using menutest::Log;
using namespace optionscontrols;

class OptionsMenu : public menutest::MenuScreenTest {
protected:
    // Each test starts with no options file, so OptionsFile() reads an empty string until the
    // screen writes one.
    OptionsMenu() { std::filesystem::remove(OptionsPath()); }

    static std::filesystem::path OptionsPath() { return OFileSystem::MakeUserPath("data/00/options.xml"); }
    static std::string OptionsFile() {
        std::ifstream in(OptionsPath());
        // A missing file leaves the stream failed and the string empty, which the tests take as
        // nothing written.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Sets the knob, then sends the moved event from the slider itself, so the screen handles it
    // as one drag step.
    static void Move(OSlider& slider, int32_t percent) {
        slider.SetSliderPercent(percent);
        slider.SendEvent(&slider, WIDGET_EVENT_SLIDER_MOVED, 0);
    }
    static testsupport::FakeWindow* MainWindow() {
        // The cast holds only under the fake platform, whose window lets a test set fits.
        return static_cast<testsupport::FakeWindow*>(OGraphicsEngine::G()->Window);
    }
    static OSoundSystem* Sounds() { return OSoundSystem::G(); }
};

TEST_F(OptionsMenu, EachSliderSetsItsVolumeAtOnce) {
    OOptionsMenu* options = Open<OOptionsMenu>();
    // The knobs stand on whole pixels.
    EXPECT_NEAR(options->Volumes[VOLUME_MUSIC].Slider.GetSliderPercent(), 75, 1);
    Move(options->Volumes[VOLUME_MUSIC].Slider, 40);
    const int32_t music = OProfile::G()->Options.MusicVolume;
    EXPECT_NEAR(music, 40, 1);
    // The sound system must hold exactly the profile's stored value, not the requested 40, so both
    // read the same rounded number.
    EXPECT_EQ(Sounds()->GetMusicVolumeInPercent(), static_cast<float>(music));
    Move(options->Volumes[VOLUME_SOUND_EFFECTS].Slider, 20);
    EXPECT_NEAR(OProfile::G()->Options.SoundFxVolume, 20, 1);
    EXPECT_EQ(Sounds()->GetSoundVolumeInPercent(), static_cast<float>(OProfile::G()->Options.SoundFxVolume));
    Move(options->Volumes[VOLUME_VOICE].Slider, 90);
    EXPECT_NEAR(OProfile::G()->Options.VoiceOverVolume, 90, 1);
    EXPECT_EQ(Sounds()->GetVoiceOverVolumeInPercent(), static_cast<float>(OProfile::G()->Options.VoiceOverVolume));
    // An empty log means no slider move reached the view.
    EXPECT_EQ(Heard(), Log{}) << "the sliders are the screen's own";
    EXPECT_EQ(OptionsFile(), "") << "written only when the screen is left";
}

TEST_F(OptionsMenu, TheSamplesAreNotRestartedWhileTheyStillPlay) {
    OOptionsMenu* options = Open<OOptionsMenu>();
    const struct {
        int32_t row;
        const char* sample;
    } rows[] = {{VOLUME_SOUND_EFFECTS, "menu_button_click"}, {VOLUME_VOICE, "voice_setting"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.sample);
        OSlider& slider = options->Volumes[row.row].Slider;
        // Cleared for each row, so Plays counts only this row's samples.
        setup.sound.calls.clear();
        Move(slider, 30);
        // The sound made by the first step. Marking it finished below stands for the sample having
        // ended.
        const int played = setup.sound.soundCount();
        Move(slider, 31);
        Move(slider, 32);
        EXPECT_EQ(Plays(row.sample), 1) << "three drag steps while the sample plays";
        // Only after this may a drag step start the sample again. The move to 50 checks that.
        setup.sound.sound(played).finished = true;
        Move(slider, 50);
        EXPECT_EQ(Plays(row.sample), 2) << "the next step after its end plays it again";
        // The replay is marked finished too, so nothing from this row is still playing when the
        // next row drags.
        setup.sound.sound(setup.sound.soundCount()).finished = true;
    }
    setup.sound.calls.clear();
    Move(options->Volumes[VOLUME_MUSIC].Slider, 50);
    // Moving the music slider must not start any sample.
    for (const std::string& call : setup.sound.calls) EXPECT_FALSE(call.starts_with("play")) << call;
}

TEST_F(OptionsMenu, WhereNoWindowFitsFullScreenStaysCheckedGreyedAndExplained) {
    // No window fits the desktop, so the screen must force full screen as it opens.
    MainWindow()->fits = false;
    OOptionsMenu* options = Open<OOptionsMenu>();
    OOptionsCheckBox& box = options->Switches[SWITCH_FULLSCREEN].Button;
    ASSERT_FALSE(options->NoWindowedModeText.RowWidgets.empty());
    OWidget* notice = options->NoWindowedModeText.RowWidgets[0];
    EXPECT_TRUE(box.IsChecked());
    EXPECT_FALSE(box.IsEnabled());
    EXPECT_TRUE(notice->IsVisible());

    MainWindow()->fits = true;
    // Activation reads the desktop again. With room, the box shows the profile's own windowed
    // setting.
    options->OnWindowActivated();
    EXPECT_FALSE(box.IsChecked()) << "the profile's option: windowed";
    EXPECT_TRUE(box.IsEnabled());
    EXPECT_FALSE(notice->IsVisible());
    MainWindow()->fits = false;
    // Toggling re-checks the desktop as well, so losing room again forces full screen back on.
    options->OnToggleFullscreen();
    EXPECT_TRUE(box.IsChecked());
    EXPECT_FALSE(box.IsEnabled());
    EXPECT_TRUE(notice->IsVisible());
}

TEST_F(OptionsMenu, TheSwitchesChangeTheOptionsAndFullScreenTheWindowAtOnce) {
    OProfile::sOptions& stored = OProfile::G()->Options;
    // The profile's correction is false, so the window's value can show where the toggle took it
    // from.
    stored.AspectRatioCorrection = false;
    OOptionsMenu* options = Open<OOptionsMenu>();
    auto& window = OEngine::G()->EngineParams.GetMainWindowParams();
    // Set after opening, so the toggle below must replace it with the profile's false value.
    window.AspectCorrection = true;
    OOptionsCheckBox& full = options->Switches[SWITCH_FULLSCREEN].Button;
    Toggle(full);
    EXPECT_TRUE(stored.FullScreen);
    EXPECT_TRUE(window.Fullscreen);
    EXPECT_FALSE(window.AspectCorrection) << "full screen with the profile's correction";
    // Toggling a second time returns both the profile and the window to windowed.
    Toggle(full);
    EXPECT_FALSE(stored.FullScreen);
    EXPECT_FALSE(window.Fullscreen);

    OOptionsCheckBox& cursor = options->Switches[SWITCH_CUSTOM_CURSOR].Button;
    OOptionsCheckBox& brightness = options->Switches[SWITCH_BRIGHTNESS].Button;
    EXPECT_EQ(cursor.IsChecked(), stored.CustomCursor);
    EXPECT_EQ(brightness.IsChecked(), stored.ExtraBrightness);
    // Compared against the starting values, so the test holds whatever the profile's defaults are.
    const bool cursorBefore = stored.CustomCursor;
    const bool brightnessBefore = stored.ExtraBrightness;
    Toggle(cursor);
    Toggle(brightness);
    EXPECT_EQ(stored.CustomCursor, !cursorBefore);
    EXPECT_EQ(stored.ExtraBrightness, !brightnessBefore);
    EXPECT_EQ(Heard(), Log{});
}

TEST_F(OptionsMenu, GameModeAndOkSaveTheOptionsOnceAndLeadOn) {
    const struct {
        // A pointer to member lets one loop release either button on a freshly opened screen.
        OMenuButton OOptionsMenu::*button;
        const char* heard;
    } ways[] = {{&OOptionsMenu::OkButton, "101 0"}, {&OOptionsMenu::GameModeButton, "104 0"}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.heard);
        // Removed for each way, so finding music_volume below proves that this way's release wrote
        // it.
        std::filesystem::remove(OptionsPath());
        OOptionsMenu* options = Open<OOptionsMenu>();
        Move(options->Volumes[VOLUME_MUSIC].Slider, 40);
        // The stored value after rounding, which is what the file must hold.
        const std::string music = std::to_string(OProfile::G()->Options.MusicVolume);
        Release(options->*way.button);
        EXPECT_EQ(Heard(), Log{way.heard});
        EXPECT_NE(OptionsFile().find("music_volume=\"" + music + "\""), std::string::npos) << OptionsFile();
        // Nothing more is written after the screen was left.
        std::filesystem::remove(OptionsPath());
        // The screen is still alive after being left, so this checks that a late move does not
        // save again.
        Move(options->Volumes[VOLUME_MUSIC].Slider, 10);
        EXPECT_EQ(OptionsFile(), "");
        // Puts the music volume back to 75 before the next way opens the screen again.
        OProfile::G()->Options.MusicVolume = 75;
    }
}

}  // namespace

/*
 * Checks OSettings against game.settings, cheats.xml and regional.settings written into a
 * temporary home. The settings decide which data and patch folders are registered, the main window
 * parameters, the cheat flags and OCore's currency format. Missing or damaged required files end
 * the process; ScopedExitThrows turns that into an exception the test can catch. The last test
 * shows GetEngineParamsModifiedByProfile combining the stored window parameters with the active
 * profile's options and a forced debugger probe.
 */
#include "game/main/OSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/OCore.h"
#include "engine/core/OFileSystem.h"
#include "engine/core/resourcemanager/OMessageResources.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "game/main/OProfile.h"
#include "platform/os/Process.h"
#include "tests/support/Death.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

class SettingsTest : public testsupport::TempDirTest {
protected:
    // Each test gets a new OSettings over a fresh cache; the destructor removes them in reverse
    // order.
    SettingsTest() {
        OFileSystem::Reset();
        OFileSystem::SetHomePath(Temp.Path().string());
        OXmlDataCache::New();
        OSettings::New();
    }
    ~SettingsTest() override {
        OSettings::Delete();
        OXmlDataCache::Delete();
        OFileSystem::Reset();
    }

    // The data folders after the home folder, by name.
    std::vector<std::string> DataFolders() const {
        std::vector<std::string> names;
        const std::string home = OFileSystem::GetHomePath();
        for (size_t i = 1; i < OFileSystem::DataDirectories.size(); ++i)
            names.push_back(OFileSystem::DataDirectories[i].substr(home.size()));
        return names;
    }

    // Whether a line written after line `from` holds the text.
    bool LoggedSince(size_t from, const std::string& text) const {
        const std::vector<std::string> lines = log.Lines();
        for (size_t i = from; i < lines.size(); ++i)
            if (lines[i].find(text) != std::string::npos) return true;
        return false;
    }

    // Log lines are captured for the checks, and message boxes are recorded instead of shown.
    testsupport::LogCapture log;
    testsupport::RecordingMessageBoxes boxes;
};

TEST_F(SettingsTest, GameSettingsRegisterTheDataAndPatchFoldersAndTheMainWindow) {
    Temp.Write("game.settings",
               "<settings><general patch_num=\"2\"/>"
               "<window_01 full_screen=\"TRUE\" aspect_ratio_correction=\"0\" width=\"640\"/></settings>");
    OSettings::G()->LoadGameSettings();
    // Each folder is followed by its "en-us" version. Patches are numbered with three digits, so
    // patch_num 2 adds 001 and 002.
    const std::vector<std::string> expected = {
        "branding",       "branding_en-us",       "data",           "data_en-us",
        "data_ce",        "data_ce_en-us",        "data_patch_001", "data_en-us_patch_001",
        "data_patch_002", "data_en-us_patch_002",
    };
    EXPECT_EQ(DataFolders(), expected);

    const sEngineParams& params = OSettings::G()->EngineParams;
    ASSERT_EQ(params.WindowParams.size(), 1u);
    // The width in the file is ignored. "TRUE" is read as true and "0" as false.
    EXPECT_EQ(params.WindowParams[0].Width, 1366);  // whatever the file says
    EXPECT_EQ(params.WindowParams[0].Height, 854);
    EXPECT_TRUE(params.WindowParams[0].Fullscreen);
    EXPECT_FALSE(params.WindowParams[0].AspectCorrection);
    EXPECT_EQ(params.WindowParams[0].Title, "Game");
    EXPECT_EQ(params.Renderer, sEngineParams::RENDERER_DIRECTX9);
    EXPECT_EQ(OSettings::G()->GetSpeedDivisor(), 1u);

    // The profile's default options take the main window's flags.
    OProfile::sOptions options;
    options.ExtraBrightness = true;
    // Clear sets the window flags from the main window and switches extra brightness off.
    options.Clear();
    EXPECT_TRUE(options.FullScreen);
    EXPECT_FALSE(options.AspectRatioCorrection);
    EXPECT_FALSE(options.ExtraBrightness);
}

TEST_F(SettingsTest, NoPatchesAndDefaultsWhenTheElementsAreMissing) {
    Temp.Write("game.settings", "<settings/>");
    OSettings::G()->LoadGameSettings();
    // Six folders means the base folders with no patch folders.
    EXPECT_EQ(DataFolders().size(), 6u);
    ASSERT_EQ(OSettings::G()->EngineParams.WindowParams.size(), 1u);
    EXPECT_FALSE(OSettings::G()->EngineParams.WindowParams[0].Fullscreen);
    EXPECT_FALSE(OSettings::G()->EngineParams.WindowParams[0].AspectCorrection);
}

TEST_F(SettingsTest, MissingOrDamagedGameSettingsAreFatal) {
    // The null case only removes the file. Each of the three cases must end the process with the
    // same message.
    for (const char* content : {static_cast<const char*>(nullptr), "<settings>", "<other/>"}) {
        SCOPED_TRACE(content ? content : "missing");
        std::filesystem::remove(Temp.Path() / "game.settings");
        if (content) Temp.Write("game.settings", content);
        testsupport::ScopedExitThrows exitThrows;
        EXPECT_THROW(OSettings::G()->LoadGameSettings(), testsupport::ProcessExit);
        EXPECT_TRUE(log.Contains("game.settings is damaged or missing from the home directory"));
    }
}

TEST_F(SettingsTest, PatchNumBeyondTheLimitRegistersTheLimit) {
    Temp.Write("game.settings", "<settings><general patch_num=\"1500\"/></settings>");
    OSettings::G()->LoadGameSettings();
    const std::vector<std::string> folders = DataFolders();
    // 1500 is clamped to 999, giving 6 + 2 × 999 = 2004 folders, and the clamp is logged.
    ASSERT_EQ(folders.size(), 6u + 2u * 999u);
    EXPECT_EQ(folders.back(), "data_en-us_patch_999");
    EXPECT_TRUE(log.Contains("patch_num 1500 in game.settings is too large, 999 taken"));
}

TEST_F(SettingsTest, CheatsAreReadOnlyWhenTheFileIsThere) {
    struct Case {
        const char* file;  // null: no file
        bool loaded, shortcuts;
    };
    // A truncated file counts as not loaded and logs no warning, the same as no file at all.
    const Case cases[] = {
        {nullptr, false, false},
        {"<cheats/>", true, false},
        {"<cheats><variables keyboard_shortcuts_enabled=\"true\"/></cheats>", true, true},
        {"<cheats><variables", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "no file");
        const size_t from = log.Lines().size();
        std::filesystem::remove(Temp.Path() / "cheats.xml");
        if (c.file) Temp.Write("cheats.xml", c.file);
        // Each case gets a new OSettings, so nothing loaded in an earlier case carries over.
        OSettings::Delete();
        OSettings* settings = OSettings::New();
        settings->LoadCheats();
        EXPECT_EQ(settings->GetCheatsLoaded(), c.loaded);
        EXPECT_EQ(settings->GetKeyboardShortcutsEnabled(), c.shortcuts);
        EXPECT_EQ(LoggedSince(from, "### Cheats loaded ###"), c.loaded);
        EXPECT_EQ(LoggedSince(from, "keyboard_shortcuts_enabled: 1"), c.shortcuts);
        EXPECT_FALSE(LoggedSince(from, "# WARNING #"));
    }
}

TEST_F(SettingsTest, RegionalSettingsSetTheCurrencyFormatOrKeepTheDefaults) {
    struct Case {
        const char* file;  // null: no file
        const char* formatted;
        bool warned;
    };
    // A missing or truncated file warns and keeps "$1,234,567". A rule without a separator gives
    // "1234567 kr".
    const Case cases[] = {
        {nullptr, "$1,234,567", true},
        {"<regional><currency", "$1,234,567", true},
        {"<regional><currency rule=\"$_NUMBER_\" thousands_separator=\",\"/></regional>", "$1,234,567", false},
        {"<regional><currency rule=\"_NUMBER_ EUR\" thousands_separator=\".\"/></regional>", "1.234.567 EUR", false},
        {"<regional><currency rule=\"_NUMBER_ kr\"/></regional>", "1234567 kr", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "no file");
        const size_t from = log.Lines().size();
        // These globals are reset before each case and again at the end, because loading changes
        // them for every later test.
        OCore::SetCurrencyRule("$_NUMBER_");
        OCore::ThousandsSeparator = ",";
        std::filesystem::remove(Temp.Path() / "regional.settings");
        if (c.file) Temp.Write("regional.settings", c.file);
        OSettings::G()->LoadRegionalSettings();
        EXPECT_STREQ(OCore::GetFormattedCurrency(1234567), c.formatted);
        EXPECT_EQ(LoggedSince(from, "regional.settings is damaged or missing from the localized data directory"),
                  c.warned);
    }
    // A currency without its rule is the shipped data's fault: fatal.
    Temp.Write("regional.settings", "<regional><currency thousands_separator=\" \"/></regional>");
    {
        // A currency element with no rule ends the process.
        testsupport::ScopedExitThrows exitThrows;
        EXPECT_THROW(OSettings::G()->LoadRegionalSettings(), testsupport::ProcessExit);
    }
    OCore::SetCurrencyRule("$_NUMBER_");
    OCore::ThousandsSeparator = ",";
}

// The profile's window options decide the main window; an attached debugger
// gets a window, and the profile remembers that.
TEST_F(SettingsTest, TheActiveProfileDecidesTheWindowUnlessADebuggerIsAttached) {
    Temp.Write("game.settings",
               "<settings><window_01 full_screen=\"true\" aspect_ratio_correction=\"true\"/></settings>");
    OSettings::G()->LoadGameSettings();
    OMessageResources::New();
    OProfile::sOptions& options = OProfile::New()->Options;
    for (const bool debugger : {false, true}) {
        SCOPED_TRACE(debugger);
        // The unary plus turns each lambda into a function pointer, so both branches of the
        // conditional have one type.
        os::SetDebuggerProbe(debugger ? +[] { return true; } : +[] { return false; });
        options.FullScreen = true;
        options.AspectRatioCorrection = false;
        const sEngineParams params = OSettings::G()->GetEngineParamsModifiedByProfile();
        // With a debugger attached, the main window and the profile's FullScreen both become
        // windowed. Aspect correction follows the profile's false, not the file's true.
        EXPECT_EQ(params.GetMainWindowParams().Fullscreen, !debugger);
        EXPECT_EQ(options.FullScreen, !debugger);
        EXPECT_FALSE(params.GetMainWindowParams().AspectCorrection);
        EXPECT_EQ(params.GetMainWindowParams().Title, "***window_title_ce");
        // The stored parameters keep the file's values for new profiles.
        EXPECT_TRUE(OSettings::G()->EngineParams.GetMainWindowParams().Fullscreen);
    }
    // The probe and singletons set up here are undone before the test ends.
    os::SetDebuggerProbe(nullptr);
    OProfile::Delete();
    OMessageResources::Delete();
}

}  // namespace

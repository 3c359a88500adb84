#include "game/main/OSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/OFileSystem.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "game/main/OProfile.h"
#include "tests/support/Death.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

class SettingsTest : public testsupport::TempDirTest {
protected:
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

    testsupport::LogCapture log;
    testsupport::RecordingMessageBoxes boxes;
};

TEST_F(SettingsTest, GameSettingsRegisterTheDataAndPatchFoldersAndTheMainWindow) {
    Temp.Write("game.settings",
               "<settings><general patch_num=\"2\"/>"
               "<window_01 full_screen=\"TRUE\" aspect_ratio_correction=\"0\" width=\"640\"/></settings>");
    OSettings::G()->LoadGameSettings();
    const std::vector<std::string> expected = {
        "branding",       "branding_en-us",       "data",           "data_en-us",
        "data_ce",        "data_ce_en-us",        "data_patch_001", "data_en-us_patch_001",
        "data_patch_002", "data_en-us_patch_002",
    };
    EXPECT_EQ(DataFolders(), expected);

    const sEngineParams& params = OSettings::G()->EngineParams;
    ASSERT_EQ(params.WindowParams.size(), 1u);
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
    options.Clear();
    EXPECT_TRUE(options.FullScreen);
    EXPECT_FALSE(options.AspectRatioCorrection);
    EXPECT_FALSE(options.ExtraBrightness);
}

TEST_F(SettingsTest, NoPatchesAndDefaultsWhenTheElementsAreMissing) {
    Temp.Write("game.settings", "<settings/>");
    OSettings::G()->LoadGameSettings();
    EXPECT_EQ(DataFolders().size(), 6u);
    ASSERT_EQ(OSettings::G()->EngineParams.WindowParams.size(), 1u);
    EXPECT_FALSE(OSettings::G()->EngineParams.WindowParams[0].Fullscreen);
    EXPECT_FALSE(OSettings::G()->EngineParams.WindowParams[0].AspectCorrection);
}

TEST_F(SettingsTest, MissingOrDamagedGameSettingsAreFatal) {
    for (const char* content : {static_cast<const char*>(nullptr), "<settings>", "<other/>"}) {
        SCOPED_TRACE(content ? content : "missing");
        std::filesystem::remove(Temp.Path() / "game.settings");
        if (content) Temp.Write("game.settings", content);
        testsupport::ScopedExitThrows exitThrows;
        EXPECT_THROW(OSettings::G()->LoadGameSettings(), testsupport::ProcessExit);
        EXPECT_TRUE(log.Contains("game.settings is damaged or missing from the home directory"));
    }
}

}  // namespace

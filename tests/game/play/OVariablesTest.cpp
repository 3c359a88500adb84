/*
 * Tests for the game variables object. Create must take its defaults plus the two rain-drop tuning
 * values from variables.xml in the data directory. The Find lookups must resolve script names to
 * members. A save must load back into the same bytes. Each test builds the file system, XML cache
 * and settings singletons over a temporary home directory.
 */
#include "game/play/OVariables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/OFileSystem.h"
#include "engine/core/OGameSaver.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "game/main/OSettings.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

// Points the home path at the temporary directory, so a variables.xml written with Temp.Write is
// the one Create reads. Teardown deletes in reverse order of creation, with OVariables first.
class VariablesTest : public testsupport::TempDirTest {
protected:
    VariablesTest() {
        OFileSystem::Reset();
        OFileSystem::SetHomePath(Temp.Path().string());
        OXmlDataCache::New();
        OSettings::New();
    }
    ~VariablesTest() override {
        OVariables::Delete();
        OSettings::Delete();
        OXmlDataCache::Delete();
        OFileSystem::Reset();
    }

    testsupport::LogCapture log;
};

TEST_F(VariablesTest, AFreshGamePlayStartsFromTheInitialValuesAndTheTuningFile) {
    Temp.Write("variables.xml",
               "<variables><global rain_drop_effect_px2=\"2.5\" rain_drop_effect_length_in_sec=\"0.5\"/></variables>");
    OVariables* variables = OVariables::New();
    variables->Create();
    EXPECT_FLOAT_EQ(variables->RainDropEffectPx2, 2.5f);
    EXPECT_FLOAT_EQ(variables->RainDropEffectLengthInSec, 0.5f);
    const OVariables::sScriptVariables& v = variables->ScriptVariables;
    const std::vector<bool> on = {v.SaveEnabled, v.NookClosingEnabled, v.GetSelectableEntityEnabled,
                                  v.AbilityButtonEnabled, v.BookButtonPressingEnabled, variables->MenuButton,
                                  v.NoScriptWidget};
    // These seven members start true; every member listed next starts false.
    EXPECT_EQ(on, std::vector<bool>(7, true));
    const std::vector<bool> off = {
        variables->Reserved, v.CloseNookRequest, v.MissClickPenaltyEnabled, v.GlintPickupToCursorEnabled,
        v.GlintPushableEnabled, v.KeepAbilityMusicSheetOnScreen, v.JournalHighlightRequest, v.RedItemHintGood,
        v.CallEventUpdateRelocatePos, v.MapAllWorldLocked, v.TrophyEnabledDuringCutscene,
        variables->JournalHighlightEndRequest, variables->MapHighlightEndRequest, variables->SkipTutorialButton,
        variables->SkipCutsceneButton, variables->MapTab02Button, variables->MapTab03Button};
    EXPECT_EQ(off, std::vector<bool>(off.size(), false));
    EXPECT_EQ(v.TextureGroup, -1);
    EXPECT_EQ(v.TestVariable01 + v.TestVariable02 + variables->MapYouAreHereTab, 0);
    EXPECT_EQ(v.CloseNookDelay, 0.0f);
    // Joining the strings gives an empty result only if each of them is empty.
    EXPECT_EQ(v.CloseNookWorldID + v.ActiveCutsceneID + v.MapYouAreHereWorldID, "");
    EXPECT_TRUE(log.Warnings().empty());
}

// Without the file, both tuning values stay at 1.0 and Create warns.
TEST_F(VariablesTest, AMissingTuningFileWarnsAndKeepsOne) {
    OVariables* variables = OVariables::New();
    variables->Create();
    EXPECT_EQ(variables->RainDropEffectPx2, 1.0f);
    EXPECT_EQ(variables->RainDropEffectLengthInSec, 1.0f);
    EXPECT_TRUE(log.Contains("variables.xml is missing from the data directory"));
}

TEST_F(VariablesTest, ScriptNamesFindTheirMemberOnlyExactlyAndByKind) {
    OVariables* variables = OVariables::New();
    OVariables::sScriptVariables& v = variables->ScriptVariables;
    // Int lookups reach members both in ScriptVariables and on the outer object.
    EXPECT_EQ(variables->FindInt("TextureGroup"), &v.TextureGroup);
    EXPECT_EQ(variables->FindInt("MapYouAreHereTab"), &variables->MapYouAreHereTab);
    EXPECT_EQ(variables->FindBool("SaveEnabled"), &v.SaveEnabled);
    EXPECT_EQ(variables->FindBool("TrophyEnabledDuringCutscene"), &v.TrophyEnabledDuringCutscene);
    EXPECT_EQ(variables->FindString("MapYouAreHereWorldID"), &v.MapYouAreHereWorldID);
    EXPECT_EQ(variables->FindButton("MapTab03Button"), &variables->MapTab03Button);
    // Each lookup here yields null: wrong case, trailing space, or a name asked for as the wrong
    // kind. NoScriptWidget and JournalHighlightEndRequest are members, yet FindBool and FindButton
    // do not resolve them.
    const std::vector<void*> none = {
        variables->FindBool("saveenabled"),   variables->FindInt("SaveEnabled"),
        variables->FindBool("MenuButton"),    variables->FindButton("SaveEnabled"),
        variables->FindString("TextureGroup"), variables->FindInt("TextureGroup "),
        variables->FindBool("NoScriptWidget"), variables->FindButton("JournalHighlightEndRequest"),
    };
    EXPECT_EQ(none, std::vector<void*>(none.size(), nullptr));
}

// Every saved member is set away from its initial value, so a value read
// into the wrong member shows.
TEST_F(VariablesTest, TheSectionsRoundTripInSaveOrderAndAMovedMarkerThrows) {
    OVariables* variables = OVariables::New();
    OVariables::sScriptVariables& v = variables->ScriptVariables;
    variables->Reserved = true;
    v.TestVariable01 = 7;
    v.TestVariable02 = -3;
    v.CloseNookRequest = true;
    v.CloseNookWorldID = "chest";
    v.CloseNookDelay = 1.5f;
    v.NookClosingEnabled = false;
    v.GlintPushableEnabled = true;
    v.NoScriptWidget = false;
    v.CallEventUpdateRelocatePos = true;
    v.ActiveCutsceneID = "cutscene_00";
    v.MapYouAreHereWorldID = "shore";
    v.MapAllWorldLocked = true;
    v.TextureGroup = 2;
    v.TrophyEnabledDuringCutscene = true;
    variables->MenuButton = false;
    variables->MapTab03Button = true;
    variables->MapYouAreHereTab = 2;
    const std::string path = Temp / "variables.save";
    {
        OGameSaver saver;
        saver.CreateToWrite(path.c_str());
        variables->SaveGamePlay(saver);
        saver.Close();
    }
    // Inside "[" … "]" the script section runs TestVariable01 (7), TestVariable02 (-3),
    // CloseNookRequest, CloseNookWorldID and CloseNookDelay (1.5), then the flags. It ends with
    // ActiveCutsceneID, MapYouAreHereWorldID, MapAllWorldLocked, TextureGroup (2) and
    // TrophyEnabledDuringCutscene. The seven values after "]" are the button switches, ending with
    // MapTab03Button (1), and "{" is followed by MapYouAreHereTab (2).
    const std::string golden =
        ")\r\n1\r\n"
        "[\r\n7\r\n-3\r\n1\r\nchest\r\n1.5\r\n"
        "0\r\n0\r\n0\r\n1\r\n1\r\n1\r\n0\r\n1\r\n0\r\n0\r\n1\r\n0\r\n1\r\n"
        "cutscene_00\r\nshore\r\n1\r\n2\r\n1\r\n"
        "]\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n1\r\n"
        "{\r\n2\r\n";
    EXPECT_EQ(testsupport::ReadFile(path), golden);

    OVariables::Delete();
    variables = OVariables::New();
    // Set before loading to show that load leaves members outside the saved sections unchanged.
    variables->RainDropEffectPx2 = 3.0f;
    {
        OGameSaver saver;
        saver.CreateToRead(path.c_str());
        variables->LoadGamePlay(saver);
    }
    const std::string again = Temp / "again.save";
    {
        OGameSaver saver;
        saver.CreateToWrite(again.c_str());
        variables->SaveGamePlay(saver);
        saver.Close();
    }
    EXPECT_EQ(testsupport::ReadFile(again), golden);
    EXPECT_EQ(variables->RainDropEffectPx2, 3.0f);  // not saved

    // One value too many before the button switches: their marker is missed.
    std::string moved = golden;
    // The extra "1" lands where the first "]" was expected, so the load throws a plain const
    // char*, caught below.
    moved.insert(moved.find("]\r\n"), "1\r\n");
    Temp.Write("moved.save", moved);
    OGameSaver saver;
    saver.CreateToRead((Temp / "moved.save").c_str());
    try {
        variables->LoadGamePlay(saver);
        ADD_FAILURE() << "no throw";
    } catch (const char* text) {
        EXPECT_STREQ(text, "Missing marker");
    }
}

}  // namespace

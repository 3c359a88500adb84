/*
 * Tests of writing game play saves and of continuing from them. A game play with something in
 * every save section is written, compared byte for byte with the golden save and the fuzz corpus's
 * seeds, continued, checked field by field and written again unchanged. Damaged, hostile,
 * oversized or non-file saves are refused into a new game play behind a notice and set aside as
 * ".bad"; failed writes leave the previous save, script state and progress as they were. Save
 * files are lines ending in CRLF: Lines splits them, Join rebuilds them, and IndexOf finds a line
 * by its text so a test can change the value a known distance away. Setting UPDATE_PLAY_SAVE_SEEDS
 * rewrites the golden files and section seeds instead of only comparing them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/OGameSaver.h"
#include "game/gui/GameEvent.h"
#include "game/gui/OLoadingScreenSmall.h"
#include "game/main/OProfileProgressData.h"
#include "game/play/GamePlaySaveSections.h"
#include "game/play/OHintManager.h"
#include "game/play/OVariables.h"
#include "game/play/ability/OAbility.h"
#include "game/play/book/OBookManager.h"
#include "game/play/book/OBookManagerCE.h"
#include "game/play/lightning/OLightningManager.h"
#include "game/play/items/OInventory.h"
#include "game/play/minigame/OMinigameManager.h"
#include "tests/fuzz/PlaySections.h"
#include "tests/game/play/LeaveWatch.h"
#include "tests/game/play/SavedGamePlayFixture.h"
#include "tests/support/FlushFails.h"
#include "tests/support/NotAFile.h"
#include "tests/support/RenameFails.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

constexpr char kGolden[] = PROJECT_SOURCE_DIR "/tests/fuzz/corpus/gamesave/golden.save";
constexpr char kGoldenScriptState[] = PROJECT_SOURCE_DIR "/tests/fuzz/corpus/script_state/golden.save";
// The golden save as it was written with the mini-games' section straight
// after the lightning's.
constexpr char kMiniGamesFirst[] = PROJECT_SOURCE_DIR "/tests/fuzz/corpus/gamesave/refused_minigames_first.save";

// A piece after the last CRLF is dropped; for example "a\r\nb" gives only {"a"}.
std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end = bytes.find("\r\n"); end != std::string::npos; end = bytes.find("\r\n", start)) {
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

std::string Join(const std::vector<std::string>& lines) {
    std::string bytes;
    // Every line gets its CRLF back, so Join(Lines(x)) equals x for any x that ends with CRLF.
    for (const std::string& line : lines) bytes += line + "\r\n";
    return bytes;
}

size_t IndexOf(const std::vector<std::string>& lines, const std::string& line) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == line) return i;
    // A missing line fails the test but returns 0, so the caller carries on with the first line.
    ADD_FAILURE() << "no line " << line;
    return 0;
}

class GamePlaySave : public testsupport::SavedGamePlayFixture {
protected:
    static constexpr int32_t kStormSeconds = 4321;

    // The world "cellar" is given the ability's signs, the world Play activates the ability at.
    GamePlaySave() { UseAbilitySigns("cellar"); }
    ~GamePlaySave() override {
        // Game play and the proto catalog are deleted, so no test's state reaches the next.
        OGameManager::Delete();
        OProtoCatalog::Delete();
    }

    // Game play a while into the map, with something of every section:
    // a queued message, history, an open fixed bubble and a waiting one, two
    // custom bubbles, a widget, music and the script's `f`.
    void Play() {
        Start();
        FinishFade();
        // 130 ticks, the tick count that the continued game must show again.
        RunTicks(130);
        RunScript("f = {visits = 1}");
        OMessageResources::sMessage message;
        message.MainMessage = "queued_text";
        message.LocalizedMessage.MessageID = "loc";
        message.LocalizedMessage.Variables.IntVariables = {7};
        message.LocalizedMessage.Variables.StringVariables = {"s"};
        game->MessageQueue.Messages.push_back(message);
        game->AddToHistory("history_1");
        game->AddToHistory("history_2");
        game->CreateFixedBubbleFromScript("message_bubble_normal", "fixed_open", true, false);
        game->CreateFixedBubbleFromScript("mono", "fixed_waiting", false, true);
        // 111, 222 and 321 become lines of their own in the save, which the tests below find by
        // that text.
        game->CreateCustomBubbleFromScript("bubble_a", "mono", 111, 222, 321, 9, true, false);
        game->CreateCustomBubbleFromScript("bubble_b", "message_bubble_normal", 30, 40, 200, 18, false, true);
        game->CreateWidgetFromScript(testsupport::kScriptGuiFile, "w_script", "pic", 444, 555, ALIGN_LEFT | ALIGN_TOP);
        game->Music.GeneralMusicIndex = 3;
        OHintManager* hints = OHintManager::G();
        hints->RegisterMagnifier("a", "hint_chest", "n");
        hints->RegisterArrow("a", "hint_gate", "b");
        for (const char* id : {"hint_key", "click"}) hints->RegisterActuation(id, "b", "hint_door");
        // An ability item in flight, the ability activated, a press asked for.
        OAbility* ability = OAbility::G();
        ability->AddItem("crystal", OVector2(500, 300));
        // Halfway along the item's flight, kept across the continue.
        ability->Items[0]->T = 0.5f;
        ability->StartCharge(60);
        ability->ActivateAbility("cellar");
        ability->ChargedButtonPressRequested = true;
        OBookManager::G()->AddItem("journal", OVector2(600, 200));
        for (const char* piece : {"medal_01_green", "medal_01_silver", "medal_01_gold"})
            OBookManager::G()->AddItem(piece, OVector2(700, 300));
        OBookManagerCE::G()->AddItem("medal_02_green", OVector2(10, 20));
        // A storm with its thunder due.
        OLightningManager* lightning = OLightningManager::G();
        lightning->SetFrequencyInSec(kStormSeconds);
        // A thunder timer ending at 100, which the continued game must still hold with that end.
        lightning->ThunderTimer = game->GetLogic()->GetTickTimer()->AddTimer(0, 100);
        // An item halfway into its slot, one held on the cursor.
        OInventory* inventory = OInventory::G();
        inventory->AddItem("inv_flying", OVector2(100.5f, 300));
        inventory->Items[0]->T = 0.5f;
        inventory->Items[0]->Pos = OVector2(321.25f, 640.5f);
        inventory->AddItem("inv_held", OVector2(700, 200));
        inventory->Items[1]->T = 1.0f;
        // The second item, already in its slot, is taken onto the cursor.
        inventory->PickUpItemToMouse(1);
        // A mini-game whose skip is ready, with a disc swap halfway (it
        // turns only in mini-game 111).
        OMinigameManager* minigames = OMinigameManager::G();
        minigames->Start("7_puzzle");
        minigames->MakeSkipReady();
        minigames->SkipPercent = 100.0f;
        // Only the second disc's name, the progress and the second start angle are checked after
        // the continue.
        minigames->ReplaceDiscs = {"disc_a", "disc_b", true, 50.0f, 170.0f, -170.0f};
    }
    std::string SaveBytes() {
        // The save goes through the same path the game uses, then its file is read back whole.
        game->SaveGamePlayRoot();
        return testsupport::ReadFile(SavePath());
    }
    // The golden save with its lines changed, then continued.
    bool ContinueFrom(const std::vector<std::string>& lines) {
        // The edited lines go out with the golden script state beside them, so only the edited
        // save differs from the golden set.
        testsupport::WriteFile(SavePath(), Join(lines));
        // Kept beside the save, so the script state always matches the golden save's.
        testsupport::WriteFile(ScriptStatePath(), testsupport::ReadFile(kGoldenScriptState));
        return Continue();
    }
    std::vector<std::string> GoldenLines() { return Lines(testsupport::ReadFile(kGolden)); }
    // The section fuzz target's seed of a section: its number, then the
    // section as a stream of its own writes it.
    std::string SectionSeed(size_t number) {
        const std::string path = (Home.Path() / "section.save").string();
        {
            // The block ends the saver before the file is read back.
            OGameSaver saver;
            saver.CreateToWrite(path.c_str());
            FindGamePlaySaveSection(kFuzzedPlaySections[number])->Save(*game, saver);
        }
        // One leading byte holds the section's number, then the bytes of that section alone.
        return std::string(1, static_cast<char>(number)) + testsupport::ReadFile(path);
    }
    static std::string SectionSeedPath(size_t number) {
        std::string name = kFuzzedPlaySections[number];
        // A section named "extra book", say, gives "extra_book.save".
        for (char& c : name)
            if (c == ' ') c = '_';
        return PROJECT_SOURCE_DIR "/tests/fuzz/corpus/play_sections/" + name + ".save";
    }
};

}  // namespace

TEST_F(GamePlaySave, TheGoldenSaveIsWrittenLoadedAndWrittenAgainUnchanged) {
    Play();
    const std::string bytes = SaveBytes();
    // With the variable set, the golden save, its script state and every section seed are
    // rewritten from this run before being compared.
    const bool update = std::getenv("UPDATE_PLAY_SAVE_SEEDS") != nullptr;
    if (update) {
        testsupport::WriteFile(kGolden, bytes);
        testsupport::WriteFile(kGoldenScriptState, testsupport::ReadFile(ScriptStatePath()));
    }
    EXPECT_EQ(bytes, testsupport::ReadFile(kGolden));
    for (size_t number = 0; number < kFuzzedPlaySectionCount; ++number) {
        const std::string seed = SectionSeed(number);
        if (update) testsupport::WriteFile(SectionSeedPath(number), seed);
        // Each seed has to match the section as this build writes it.
        EXPECT_EQ(seed, testsupport::ReadFile(SectionSeedPath(number))) << kFuzzedPlaySections[number];
    }
    EXPECT_EQ(testsupport::ReadFile(ScriptStatePath()), testsupport::ReadFile(kGoldenScriptState));
    // No temporary script state is left once the save has ended.
    EXPECT_FALSE(fs::exists(ScriptStatePath() + ".tmp"));
    // The progress learns how many markers the complete file holds.
    int32_t markers = 0;
    for (const std::string& line : Lines(bytes))
        markers += line.size() == 1 && std::string("()[]{}").find(line[0]) != std::string::npos;
    EXPECT_EQ(OProfile::G()->GetProgressData()->NumMarkers, markers);

    ASSERT_TRUE(Continue());
    // A good save continues with no notice.
    EXPECT_EQ(Notice(), "");
    // A continued game play raises only the world's start events, after the
    // HUD pressed the charged button that a script asked for before the save.
    EXPECT_EQ(Heard(), "OnAbilityChargedButtonPressed_a 0;OnAudioStart_a 0;OnWorldStart_a 0;");
    EXPECT_EQ(game->GetTickCount(), 130u);
    RunScript("assert(f.visits == 1)");
    ASSERT_EQ(game->MessageQueue.Messages.size(), 1u);
    EXPECT_EQ(game->MessageQueue.Messages[0].LocalizedMessage.Variables.StringVariables,
              std::vector<std::string>{"s"});
    EXPECT_EQ(game->MessageHistory, (std::vector<std::string>{"history_1", "history_2"}));
    ASSERT_NE(game->FixedBubbleFromScript, nullptr);
    EXPECT_EQ(game->FixedBubbleFromScriptDataToSave.TextID, "fixed_open");
    // The fixed bubble comes back with the fade-out that the waiting bubble's request had asked
    // for.
    EXPECT_TRUE(game->FixedBubbleFromScript->FadeData.FadeOutRequested) << "its fade state comes back";
    EXPECT_TRUE(game->NextFixedBubble.IsValid);
    EXPECT_EQ(game->NextFixedBubble.TextID, "fixed_waiting");
    EXPECT_EQ(BubbleIDs(), (std::vector<std::string>{"bubble_a", "bubble_b"}));
    EXPECT_EQ(game->CustomBubbles[0]->Width, 321);
    EXPECT_TRUE(game->CustomBubbles[1]->Bubble->NoBackGround);
    ASSERT_EQ(game->WidgetsFromScript.count("w_script"), 1u);
    // The script's (444, 555) plus the picture's offset of (10, 20).
    EXPECT_EQ(game->WidgetsFromScript["w_script"]->Widget->GetPos(), OVector2(454, 575));
    EXPECT_EQ(game->Music.GeneralMusicIndex, 3);
    OInventory* inventory = OInventory::G();
    ASSERT_EQ(inventory->Items.size(), 2u);
    EXPECT_EQ(inventory->Items[0]->T, 0.5f) << "the flight goes on from where it was";
    EXPECT_EQ(inventory->GetMouseItemName(), "inv_held");
    // The item bar shows no change left over after the load.
    EXPECT_FALSE(inventory->Changed) << "the HUD rebuilt the bar as the loaded world showed";
    std::map<std::string, OHintManager::sWorldData>& hints = OHintManager::G()->WorldDatas;
    EXPECT_EQ(hints["a"].MagnifierNookIDs.at("hint_chest"), "n");
    // Both actuations come back in the order they were registered.
    EXPECT_EQ(hints["b"].ActuationItemIDs.at("hint_door").IDs, (std::vector<std::string>{"hint_key", "click"}));
    // Charging and activating were not saved: they have ended.
    const OAbility* ability = OAbility::G();
    EXPECT_TRUE(ability->IsCharged());
    EXPECT_TRUE(ability->IsActivated());
    EXPECT_EQ(ability->AbilityActivatedTargetWorld, "cellar");
    EXPECT_FALSE(ability->ChargedButtonPressRequested);
    EXPECT_FLOAT_EQ(ability->Items[0]->T, 0.5f);
    EXPECT_FALSE(ability->MusicSheetShown);
    EXPECT_EQ(OBookManager::G()->PageIdx, 0);
    // All three pieces of the first medal were added, so the medal is complete.
    EXPECT_TRUE(OBookManager::G()->MedalComplete[0]);
    EXPECT_EQ(OBookManagerCE::G()->Items.size(), 1u);
    const OLightningManager* lightning = OLightningManager::G();
    EXPECT_EQ(lightning->FrequencyInSec, kStormSeconds);
    // The lightning timer was never set, and no timer comes back for it.
    EXPECT_FALSE(lightning->LightningTimer.IsValid());
    ASSERT_TRUE(game->GetLogic()->GetTickTimer()->HasTimer(lightning->ThunderTimer));
    EXPECT_EQ(game->GetLogic()->GetTickTimer()->GetTimerEndValue(lightning->ThunderTimer), 100);
    const OMinigameManager* minigames = OMinigameManager::G();
    EXPECT_EQ(minigames->MinigameWorldID, "7_puzzle");
    // The number comes from the id "7_puzzle".
    EXPECT_EQ(minigames->MinigameNumber, 7);
    ASSERT_TRUE(game->GetLogic()->GetTickTimer()->HasTimer(minigames->SkipTimer));
    // The skip was made ready before the save, so its timer comes back finished.
    EXPECT_TRUE(game->GetLogic()->GetTickTimer()->IsTimerFinished(minigames->SkipTimer));
    EXPECT_EQ(minigames->ReplaceDiscs.Disc2Name, "disc_b");
    EXPECT_EQ(minigames->ReplaceDiscs.Progress, 50.0f);
    EXPECT_EQ(minigames->ReplaceDiscs.StartAngle2, -170.0f);
    // Everything else is written back as it was read.
    OAbility::G()->ChargedButtonPressRequested = true;
    EXPECT_EQ(SaveBytes(), bytes);
}

// The file's order of sections, as the save format fixes it.
TEST(GamePlaySaveSections, FollowTheFilesOrder) {
    // 22 sections, the ones up to the logic's followed by those after it.
    const std::vector<std::string> expected = {
        "module rows", "variables", "lightning", "hidden-object scenes", "spirit scenes", "reverse scenes",
        "minigames", "hints", "inventory", "ability", "book", "extra book", "module base", "scripts", "logic",
        "views", "queue", "fixed bubble", "history", "widgets", "custom bubbles", "music",
    };
    std::vector<std::string> names;
    for (const auto* sections : {&GamePlaySaveSectionsUpToLogic(), &GamePlaySaveSectionsAfterLogic()})
        for (const sGamePlaySaveSection& section : *sections) names.emplace_back(section.Name);
    EXPECT_EQ(names, expected);
}

// A save with its sections in another order is damaged: a new game play
// behind the corrupt notice.
TEST_F(GamePlaySave, ASaveWithTheMiniGamesBeforeTheScenesIsRefusedAsCorrupt) {
    // The corpus's file with the mini-games straight after the lightning.
    EXPECT_FALSE(ContinueFrom(Lines(testsupport::ReadFile(kMiniGamesFirst))));
    EXPECT_EQ(Notice(), "dialog_corrupt_save_file");
    // The new game play waits paused behind the notice.
    EXPECT_TRUE(game->IsPaused());
    EXPECT_TRUE(setup.log.Contains("Error: "));
}

// Positions written with fractions come back at whole pixels, toward zero.
TEST_F(GamePlaySave, BubblesAndWidgetsComeBackAtWholePixels) {
    std::vector<std::string> lines = GoldenLines();
    // The bubble's x of 111 becomes 111.75 and the widget's x of 444 becomes -444.5; they come
    // back as 111 and -444.
    lines[IndexOf(lines, "111")] = "111.75";
    lines[IndexOf(lines, "444")] = "-444.5";
    ASSERT_TRUE(ContinueFrom(lines));
    EXPECT_EQ(game->CustomBubbles[0]->Bubble->GetPos().x, 111.0f);
    EXPECT_EQ(game->WidgetsFromScript["w_script"]->Pos, OVector2(-444, 555));
}

TEST_F(GamePlaySave, ASaveDuringASwitchContinuesInTheNewWorldAndMode) {
    Start();
    FinishFade();
    // The save is written while the switch to the mini-game world is still pending.
    game->SetActiveMinigameWorld("b");
    game->SaveGamePlayRoot();
    ASSERT_TRUE(Continue());
    EXPECT_STREQ(game->GetLogic()->GetActiveWorldID(), "b");
    EXPECT_EQ(game->GameMode, OGameManager::GAME_MODE_MINIGAME);
    // The pending switch was carried out on continue, so none is left.
    EXPECT_TRUE(game->PendingWorld.WorldID.empty());
}

TEST_F(GamePlaySave, WithoutAFileANewGamePlayStartsWithoutANotice) {
    // No save file at all gives a new game play, neither noticed nor paused.
    EXPECT_FALSE(Continue());
    EXPECT_EQ(Notice(), "");
    EXPECT_FALSE(game->IsPaused());
}

// Each unusable save: a new game play, paused behind its notice, the
// progress told (no markers) and the cause logged.
TEST_F(GamePlaySave, UnusableSavesStartANewGamePlayBehindTheirNotice) {
    const struct {
        const char* name;
        size_t line;
        const char* text;  // null: the line is cut
        const char* notice;
        const char* error;
    } cases[] = {
        {"other version", 0, "20140929", "dialog_outdated_save_file", "Old savegame"},
        {"other map", 1, "elsewhere", "dialog_corrupt_save_file", "MapName inconsistency"},
        {"moved marker", 2, "(", "dialog_corrupt_save_file", "Error: Missing marker"},
        {"a line cut", 3, nullptr, "dialog_corrupt_save_file", "Error: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines = GoldenLines();
        if (c.text)
            lines[c.line] = c.text;
        else
            lines.erase(lines.begin() + static_cast<long>(c.line));
        // A count set beforehand shows the refusal resetting it to 0.
        OProfile::G()->GetProgressData()->NumMarkers = 5;
        EXPECT_FALSE(ContinueFrom(lines));
        EXPECT_EQ(Notice(), c.notice);
        EXPECT_TRUE(game->IsPaused());
        EXPECT_EQ(OProfile::G()->GetProgressData()->NumMarkers, 0);
        EXPECT_TRUE(setup.log.Contains(c.error));
        // Kept, with its script state, before the new game play saves.
        EXPECT_EQ(testsupport::ReadFile(SavePath() + ".bad"), Join(lines));
        EXPECT_EQ(testsupport::ReadFile(ScriptStatePath() + ".bad"), testsupport::ReadFile(kGoldenScriptState));
        EXPECT_FALSE(fs::exists(SavePath()));
        EXPECT_TRUE(setup.log.Contains("Savegame refused: " + SavePath() + ", kept as: " + SavePath() + ".bad"));
        // The set-aside files are removed so the next case starts without them.
        fs::remove(SavePath() + ".bad");
        fs::remove(ScriptStatePath() + ".bad");
    }
}

// The refused seeds of the save's fuzz corpus are the golden save with one
// line changed, dropped or doubled (but the one in the old order of
// sections): each is refused at that damage, with the error it causes.
TEST_F(GamePlaySave, EachRefusedSeedOfTheCorpusIsRefusedForItsOwnDamage) {
    const std::map<std::string, std::string> kErrors = {
        {"refused_bubble_width_1000000000.save", "Error: OGameManager::LoadGamePlay - Invalid bubble width"},
        {"refused_doubled_line.save", "Error: Savegame read error"},
        {"refused_dropped_line.save", "Error: OGameManager::LoadGamePlay - Unknown pending world"},
        {"refused_history_4000000000.save", "Error: "},
        {"refused_layout_dev_zero.save", "Error: OGameManager::LoadGamePlay - Invalid layout file"},
        {"refused_minigames_first.save", "Error: "},
        {"refused_mode_huge.save", "Error: Savegame read error"},
        {"refused_mode_negative.save", "Error: OGameManager::LoadGamePlay - Invalid game mode"},
        {"refused_moved_marker.save", "Error: Savegame read error"},
        {"refused_tick_nan.save", "Error: Savegame read error"},
    };
    const fs::path corpus = fs::path(kGolden).parent_path();
    std::vector<std::string> seeds;
    for (const auto& entry : fs::directory_iterator(corpus))
        if (entry.path().filename().string().starts_with("refused_")) seeds.push_back(entry.path().filename());
    std::sort(seeds.begin(), seeds.end());
    // Every seed has its error listed, and no error is listed without its seed.
    ASSERT_EQ(seeds.size(), kErrors.size());
    for (const std::string& seed : seeds) {
        SCOPED_TRACE(seed);
        ASSERT_EQ(kErrors.count(seed), 1u) << "a seed without its error";
        const std::vector<std::string> damaged = Lines(testsupport::ReadFile((corpus / seed).string()));
        // The seed in the old order of sections moves a whole block of lines, so the one-line
        // check skips it.
        if (seed != "refused_minigames_first.save") {
            const std::vector<std::string> golden = GoldenLines();
            size_t same = 0;
            while (same < damaged.size() && same < golden.size() && damaged[same] == golden[same]) ++same;
            size_t sameAtEnd = 0;
            // The common end is bounded so that it cannot overlap the common start; in that
            // example it also comes to 5, leaving 0 golden lines and 1 damaged line between them.
            while (sameAtEnd < std::min(damaged.size(), golden.size()) - same &&
                   damaged[damaged.size() - 1 - sameAtEnd] == golden[golden.size() - 1 - sameAtEnd])
                ++sameAtEnd;
            EXPECT_LE(golden.size() - same - sameAtEnd, 1u) << "more than one golden line damaged";
            EXPECT_LE(damaged.size() - same - sameAtEnd, 1u) << "more than one line of damage";
        }
        // Only errors logged from here on count, and the damage must cause exactly one.
        const size_t logged = setup.log.Lines().size();
        EXPECT_FALSE(ContinueFrom(damaged));
        EXPECT_EQ(Notice(), "dialog_corrupt_save_file");
        std::vector<std::string> errors;
        const std::vector<std::string> lines = setup.log.Lines();
        for (size_t i = logged; i < lines.size(); ++i)
            if (lines[i].find("Error: ") != std::string::npos) errors.push_back(lines[i]);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(kErrors.at(seed)), std::string::npos) << errors[0];
        fs::remove(SavePath() + ".bad");
        fs::remove(ScriptStatePath() + ".bad");
    }
}

// Values that become paths, sizes, modes or positions are checked as read.
TEST_F(GamePlaySave, HostileValuesAreRefusedAsCorrupt) {
    const std::vector<std::string> golden = GoldenLines();
    struct sCase {
        const char* name;
        std::string find;  // the line changed, by its golden text
        // Negative offsets reach lines before the found one, such as a count two lines up.
        int offset;        // from that line
        const char* text;
        const char* error;  // what the last logged error names
    };
    const sCase cases[] = {
        {"layout file a device", testsupport::kScriptGuiFile, 0, "/dev/zero", "Invalid layout file"},
        {"layout file up", testsupport::kScriptGuiFile, 0, "gui/../../x", "Invalid layout file"},
        {"layout file absolute", testsupport::kScriptGuiFile, 0, "/tmp/x.gui", "Invalid layout file"},
        {"layout file with a drive", testsupport::kScriptGuiFile, 0, "C:x.gui", "Invalid layout file"},
        {"bubble width", "321", 0, "1000000000", "Invalid bubble width"},
        {"bubble without a corner", "bubble_a", 5, "0", "Invalid bubble alignment"},
        {"custom bubble font unknown", "bubble_a", 1, "nofont", "Unknown bubble font"},
        {"fixed bubble font unknown", "fixed_open", 1, "nofont", "Unknown bubble font"},
        {"waiting bubble font unknown", "fixed_waiting", 1, "nofont", "Unknown bubble font"},
        {"negative bubble width", "321", 0, "-1", "Invalid bubble width"},
        {"position nan", "111", 0, "nan", "Invalid position"},
        {"position past int32", "555", 0, "3e9", "Invalid position"},
        {"picture without a corner", "w_script", 5, "0", "Invalid widget alignment"},
        {"game mode", "demo", 2, "99", "Invalid game mode"},
        {"pending mode", "demo", 4, "8", "Invalid pending game mode"},
        {"unknown pending world", "demo", 3, "nowhere", "Unknown pending world"},
        {"queued message without text", "queued_text", 0, "", "Queued message without a main text"},
        {"hint nook unknown", "hint_chest", 1, "cellar", "OHintManager Loading error: unknown world"},
        {"hint arrow target unknown", "hint_gate", 1, "n2", "OHintManager Loading error: unknown world"},
        {"hint count", "hint_chest", -2, "4000000000", "Error: "},
        {"lightning timer naming no timer", "4321", 1, "77", "Corrupt save: lightning timer"},
        {"thunder timer naming no timer", "4321", 2, "77", "Corrupt save: thunder timer"},
        {"inventory item off its curve", "inv_flying", 10, "nan", "Corrupt save: item bar progress"},
        // Past the held item's record, a marker, the cursor's record and two flags.
        {"inventory offset past the bar", "inv_held", 13 + 1 + 13 + 2, "99", "Corrupt save: inventory scroll offset"},
        {"inventory count", "inv_flying", -2, "4000000000", "Error: "},
        {"skip timer naming no timer", "7_puzzle", -1, "77", "Corrupt save: skip timer"},
        {"ability target without signs", "cellar", 0, "nowhere", "Unknown target world"},
        {"ability activated without a target", "cellar", 0, "", "Unknown target world"},
        {"queue count", "queued_text", -2, "4000000000", "Error: "},
        {"history count", "history_1", -2, "4000000000", "Error: "},
        {"widget count", "w_script", -2, "4000000000", "Error: "},
        {"bubble count", "bubble_a", -2, "4000000000", "Error: "},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines = golden;
        // The found line plus the offset; a missing line gives index 0 plus the offset.
        lines[static_cast<size_t>(static_cast<int>(IndexOf(lines, c.find)) + c.offset)] = c.text;
        EXPECT_FALSE(ContinueFrom(lines));
        EXPECT_EQ(Notice(), "dialog_corrupt_save_file");
        const std::string log = setup.log.Text();
        // The expected text must follow the last error logged, as the cause of the refusal.
        const size_t error = log.rfind("Error: ");
        ASSERT_NE(error, std::string::npos);
        EXPECT_NE(log.find(c.error, error), std::string::npos) << log.substr(error, 120);
    }
}

// The ability's running timers end with the save's continue: a save after
// any number of continues holds as many timers.
TEST_F(GamePlaySave, ContinuesLeaveNoTimerOfTheAbilityBehind) {
    Play();
    // Counts the timers present among ids 0 to 999.
    const auto timers = [this] {
        int32_t count = 0;
        for (int32_t idx = 0; idx < 1000; ++idx) count += game->GetLogic()->GetTickTimer()->HasTimer(idx);
        return count;
    };
    std::vector<int32_t> counts;
    for (int round = 0; round < 3; ++round) {
        game->SaveGamePlayRoot();
        ASSERT_TRUE(Continue());
        counts.push_back(timers());
        // The ability is charged and activated again before every save, as Play left it.
        OAbility::G()->StartCharge(60);
        OAbility::G()->ActivateAbility("cellar");
    }
    // Every continue leaves as many timers as the first.
    EXPECT_EQ(counts, std::vector<int32_t>(3, counts[0]));
}

TEST_F(GamePlaySave, AnOversizedSaveIsRefusedUnread) {
    std::string bytes = testsupport::ReadFile(kGolden);
    // 64 MiB plus one byte, padded with newlines after the golden content.
    bytes.resize((64u << 20) + 1, '\n');
    testsupport::WriteFile(SavePath(), bytes);
    EXPECT_FALSE(Continue());
    EXPECT_EQ(Notice(), "dialog_corrupt_save_file");
    // The refused file is set aside whole.
    EXPECT_EQ(fs::file_size(SavePath() + ".bad"), bytes.size());
    // Anything but a file is refused unread and set aside, so that the next
    // save can take its place.
    for (const char* kind : {"folder", "pipe", "device"}) {
        SCOPED_TRACE(kind);
        fs::remove_all(SavePath() + ".bad");
        ASSERT_TRUE(testsupport::MakeNotAFile(SavePath(), kind));
        EXPECT_FALSE(Continue());
        EXPECT_EQ(Notice(), "dialog_corrupt_save_file");
        // symlink_status sees a moved pipe or device without opening it.
        EXPECT_TRUE(fs::exists(fs::symlink_status(SavePath() + ".bad")));
        game->SaveGamePlayRoot();
        // The next save writes a regular file where the refused one stood.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(SavePath())));
        fs::remove(SavePath());
    }
}

// The message window takes one modal dialog: a dialog or the journal that
// the start-up script opens comes first, and the notice follows once it is
// closed.
TEST_F(GamePlaySave, TheNoticeOfAnUnusableSaveWaitsForTheDialogTheStartUpScriptOpened) {
    const struct {
        const char* what;
        const char* open;
        int32_t closed;
    } kCases[] = {{"script dialog", "_CreateDialog('hello', 'Ok')", GAME_EVENT_SCRIPT_DIALOG_CLOSED},
                  {"journal", "_CreateDialogBook(1)", GAME_EVENT_BOOK_CLOSED}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        // The start-up script opens the case's dialog when world "a" starts.
        Home.Write("data/maps/demo.script",
                   std::string(scripttest::kHearingScript) + "function OnWorldStart_a() " + c.open + " end");
        // A single line that cannot be a save.
        testsupport::WriteFile(SavePath(), "damaged\r\n");
        EXPECT_FALSE(Continue());
        EXPECT_TRUE(game->Created);
        EXPECT_TRUE(game->IsActiveDialog());
        // The notice's dialog is not shown while the script's dialog is open.
        EXPECT_EQ(game->DialogSmall, nullptr);
        EXPECT_TRUE(setup.log.Contains("ShowLoadFailure - a modal dialog is open, the notice waits for it"));
        // The journal pauses the game, a script dialog does not.
        for (int32_t frame = 0; frame < 10; ++frame) {
            now += 10;
            SetNow(now);
            // Ten frames of routing: the notice must not force its way in meanwhile.
            game->Routers[0]->Update(10.0f);
        }
        EXPECT_EQ(game->DialogSmall, nullptr) << "not while the dialog is open";

        EXPECT_TRUE(Raise(c.closed));
        EXPECT_FALSE(game->IsActiveDialog());
        // One tick after the close, the waiting notice comes up.
        RunTicks(game->GetTickCount() + 1);
        EXPECT_EQ(Notice(), "dialog_corrupt_save_file");
        EXPECT_TRUE(game->IsPaused());
        // The load failure is no longer pending once its notice is shown.
        EXPECT_FALSE(OGame::G()->SaveLoadFailed);
        EXPECT_TRUE(Raise(GAME_EVENT_NOTICE_CLOSED));
        EXPECT_FALSE(game->IsPaused());
        // Shown once: closed, it stays closed while game play runs on.
        RunTicks(game->GetTickCount() + 1);
        ASSERT_EQ(testsupport::OpenDialogs(*game), "");
        // 30 more ticks must not bring the notice back.
        RunTicks(game->GetTickCount() + 30);
        EXPECT_EQ(testsupport::OpenDialogs(*game), "");
        EXPECT_FALSE(game->IsPaused());
        fs::remove(SavePath() + ".bad");
    }
}

// The notice belongs to the game play that began in place of the save: one
// that leaves before the notice could show takes it along, and a later game
// play, whose save loads well, shows none.
TEST_F(GamePlaySave, TheNoticeOfAnUnusableSaveGoesWithAGamePlayThatLeavesBeforeItShows) {
    const struct {
        const char* what;
        const char* script;
        bool answersTheDialog;
        int32_t mode;
    } kCases[] = {
        {"the start-up dialog's ok ending the story",
         "function OnWorldStart_a() _CreateDialog('Ok', 'hello') end "
         "function OnDialogClosed_hello() _ExitFromScriptGameFinished() end",
         true, OGameManager::FADE_MODE_LEAVE_GAME_FINISHED},
        {"the first world's start exiting at once", "function OnWorldStart_a() _ExitFromScript() end", false,
         OGameManager::FADE_MODE_EXIT_FROM_SCRIPT},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        Home.Write("data/maps/demo.script", std::string(scripttest::kHearingScript) + c.script);
        testsupport::WriteFile(SavePath(), "damaged\r\n");
        // Watched from the making of game play on: the second case leaves
        // while it is made.
        testsupport::LeaveWatch watch;
        // Every game play made from here on is watched for its leave.
        watch.HookEachNewGamePlay();
        EXPECT_FALSE(Continue());
        if (c.answersTheDialog) {
            EXPECT_EQ(testsupport::OpenDialogs(*game), "script");
            // Answering the dialog's Ok starts the leave in the first case.
            EXPECT_TRUE(Raise(GAME_EVENT_SCRIPT_DIALOG_CLOSED, ODialogSmall::ANSWER_YES));
        }
        // Frames are run until the watched game play has left with the expected fade mode.
        watch.ExpectLeftAlone(c.mode, [this] { Frame(); });
        if (OLoadingScreenSmall::Exists()) OLoadingScreenSmall::Delete();
        fs::remove(SavePath() + ".bad");

        // A new game, then a continue of the save it wrote.
        Home.Write("data/maps/demo.script", scripttest::kHearingScript);
        // A new game, and then a continue of the save it wrote, each show no notice and stay
        // unpaused.
        for (const bool continues : {false, true}) {
            if (continues) {
                game->SaveGamePlayRoot();
                EXPECT_TRUE(Continue());
            } else {
                Start();
            }
            FinishFade();
            RunTicks(game->GetTickCount() + 10);
            EXPECT_EQ(Notice(), "") << (continues ? "continued" : "new game");
            EXPECT_FALSE(game->IsPaused());
        }
        OGameManager::Delete();
    }
}

TEST_F(GamePlaySave, AFailedWriteIsLoggedSwitchesTheAutosaveOffAndKeepsThePreviousFiles) {
    Play();
    const std::string saved = SaveBytes();
    const std::string state = testsupport::ReadFile(ScriptStatePath());
    // Changed after the save, so a write that went through would differ from it.
    RunScript("f = {visits = 2}");
    game->AutoSaveDue = true;
    {
        // Flushing the temporary save fails, and only within this block.
        testsupport::FlushFails fails({SavePath() + ".tmp"});
        game->SaveGamePlayRoot();
    }
    EXPECT_TRUE(setup.log.Contains("Error: Savegame write error"));
    EXPECT_FALSE(game->AutoSaveEnabled);
    // The due autosave stays due; only the autosave as a whole is switched off.
    EXPECT_TRUE(game->AutoSaveDue);
    EXPECT_EQ(testsupport::ReadFile(SavePath()), saved);
    EXPECT_EQ(testsupport::ReadFile(ScriptStatePath()), state);
    EXPECT_FALSE(fs::exists(ScriptStatePath() + ".tmp"));
}

// The save, its script state and the progress are one commit: the progress
// failing last leaves all three as they were.
TEST_F(GamePlaySave, AProgressThatCannotBeWrittenFailsTheWholeSave) {
    Play();
    const std::string saved = SaveBytes();
    const std::string state = testsupport::ReadFile(ScriptStatePath());
    const std::string progress = testsupport::ReadFile(User("data/00/progress.save"));
    const int32_t markers = OProfile::G()->GetProgressData()->NumMarkers;
    RunScript("f = {visits = 2}");
    // Ticks and script both differ from what was saved.
    RunTicks(140);
    {
        // The progress's temporary file fails to flush, the last step of the commit.
        testsupport::FlushFails fails({User("data/00/progress.save.tmp")});
        game->SaveGamePlayRoot();
    }
    EXPECT_TRUE(setup.log.Contains("Error: Savegame write error"));
    EXPECT_EQ(testsupport::ReadFile(SavePath()), saved);
    EXPECT_EQ(testsupport::ReadFile(ScriptStatePath()), state);
    EXPECT_EQ(testsupport::ReadFile(User("data/00/progress.save")), progress);
    // The marker count in memory stays the same as well.
    EXPECT_EQ(OProfile::G()->GetProgressData()->NumMarkers, markers);
    EXPECT_FALSE(fs::exists(SavePath() + ".tmp"));
    EXPECT_FALSE(fs::exists(ScriptStatePath() + ".tmp"));
}

// A save whose script state the system refuses to put in place counts, its
// record left for the next start; while the rename stays refused the next
// save fails as any failed save does, and the set that counted stays; once
// allowed, the save after finishes it first.
TEST_F(GamePlaySave, WhileARefusedRenameStaysRefusedSavesFailAndKeepTheSetThatCounted) {
    Play();
    const std::string record = User("data/00/save.commit");
    std::string saved;
    {
        // Putting the script state in place fails within this block.
        testsupport::RenameFails fails({"/demo_script.save"});
        saved = SaveBytes();
        // The first save left its commit record, and the autosave stays on: that save counts.
        ASSERT_TRUE(fs::exists(record));
        ASSERT_TRUE(game->AutoSaveEnabled);
        // The script state of the save that counted, still waiting in its temporary file.
        const std::string state = testsupport::ReadFile(ScriptStatePath() + ".tmp");
        const std::string progress = testsupport::ReadFile(User("data/00/progress.save"));
        const int32_t markers = OProfile::G()->GetProgressData()->NumMarkers;
        RunScript("f = {visits = 2}");
        RunTicks(140);
        // A second save while the rename is still refused fails.
        game->SaveGamePlayRoot();
        EXPECT_TRUE(setup.log.Contains("Error: Savegame write error"));
        EXPECT_FALSE(game->AutoSaveEnabled);
        EXPECT_EQ(testsupport::ReadFile(SavePath()), saved);
        // The waiting script state is not overwritten by the failed save.
        EXPECT_EQ(testsupport::ReadFile(ScriptStatePath() + ".tmp"), state);
        EXPECT_EQ(testsupport::ReadFile(User("data/00/progress.save")), progress);
        EXPECT_EQ(OProfile::G()->GetProgressData()->NumMarkers, markers);
        EXPECT_TRUE(fs::exists(record));
        EXPECT_FALSE(fs::exists(SavePath() + ".tmp"));
    }
    // Once renames are allowed, the next save first finishes the recorded commit, then writes its
    // own and drops the record.
    EXPECT_NE(SaveBytes(), saved);
    EXPECT_FALSE(fs::exists(record));
    ASSERT_TRUE(Continue());
    // The continued game has the script state of the last save.
    RunScript("assert(f.visits == 2)");
}

// A folder named like the save would fail every later save.
TEST_F(GamePlaySave, AFolderWhereTheSaveGoesIsSetAsideAndTheSaveWritten) {
    Start();
    FinishFade();
    // A folder with something inside stands where the save goes.
    fs::create_directories(SavePath() + "/inside");
    game->SaveGamePlayRoot();
    EXPECT_TRUE(fs::is_regular_file(SavePath()));
    // The folder is moved aside whole, contents and all.
    EXPECT_TRUE(fs::is_directory(SavePath() + ".bad/inside"));
    ASSERT_TRUE(Continue());
}

TEST_F(GamePlaySave, WithSavingSwitchedOffNothingIsWrittenAndTheAutosaveStaysDue) {
    Start();
    FinishFade();
    OVariables::G()->ScriptVariables.SaveEnabled = false;
    game->AutoSaveDue = true;
    // None of the three ways of saving writes a file.
    game->SaveIfPossible();
    game->SaveGamePlayRoot();
    game->OnClose();
    EXPECT_FALSE(fs::exists(SavePath()));
    EXPECT_TRUE(game->AutoSaveDue);
    // Switching saving off is not a failed save, so the autosave stays enabled.
    EXPECT_TRUE(game->AutoSaveEnabled);
}

TEST_F(GamePlaySave, TheScriptsSaveHappensAtTheNextEventDelivery) {
    Start();
    FinishFade();
    game->SaveAndContinueGameplay();
    // Asking does not write at once.
    EXPECT_FALSE(fs::exists(SavePath()));
    // The next update of the message window delivers events, and the save is written then.
    GameWindow(0)->GetMessageWindow()->Update(10.0f);
    EXPECT_TRUE(fs::exists(SavePath()));
}

// Switches within 29 s of the last save write one autosave between them.
TEST_F(GamePlaySave, ManyWorldSwitchesWithinTheAutosaveTimeWriteOneSave) {
    Start();
    FinishFade();
    // Tick 1745 is checked, so the autosave is due.
    RunTicks(1746);
    ASSERT_TRUE(game->AutoSaveDue);
    int32_t saves = 0;
    for (const char* world : {"b", "a", "b", "a"}) {
        game->SetActiveWorld(world);
        FinishFade();
        FinishFade();
        // A save written by this switch is counted and removed, so the next one can be seen.
        if (fs::exists(SavePath())) ++saves, fs::remove(SavePath());
    }
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(game->AutoSaveDue);
    // The save is counted from the tick the autosave fell due.
    EXPECT_EQ(game->LastSaveTick, 1745u);
}

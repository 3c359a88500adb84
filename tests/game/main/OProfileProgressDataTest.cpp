/*
 * Checks how the profile's progress is written, read back, reset and recovered when saves go
 * wrong, using the profile fixture's Start to make a profile anew from the user folder each time.
 * WriteGameSave makes game-play saves with a chosen number of markers; the tests compare these
 * with the marker count the progress records, which decides whether a profile is kept or dropped
 * at the next start.
 */
#include "game/main/OProfileProgressData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/OGameSaver.h"
#include "tests/game/main/ProfileFixture.h"

namespace {

using profiletest::ProfileTest;

// A game-play save holding `markers` markers.
void WriteGameSave(const std::string& path, uint32_t markers) {
    // Each marker follows an integer, so a save with n markers holds n values.
    OGameSaver saver;
    saver.CreateToWrite(path.c_str());
    for (uint32_t i = 0; i < markers; ++i) {
        saver.Write(static_cast<int32_t>(i));
        saver.WriteMarker();
    }
    saver.Close();
}

TEST_F(ProfileTest, ProgressIsWrittenAsVersionStoryExtraTrophiesAndAMarker) {
    OProfile* profile = Start();
    OProfileProgressData& story = profile->StoryProgress;
    story.ChapterStarted = true;
    story.Difficulty = 2;
    story.GuidePage = 3;
    story.TrophyTab = 1;
    story.SelectedMapIdx = 1;
    story.MapsProgress[0].State = 2;
    story.MapsProgress[1].State = 1;
    profile->ExtraProgress.StoryFinished = true;
    profile->TrophiesData.AddUniqueString("dragon_collector", "piece_1");
    profile->TrophiesData.AddIntValue("gatherer", 1);
    // Written into folder 0, the fixture's first profile.
    profile->SaveProgress(0);
    const std::string golden =
        "20140930\r\n"
        ")\r\n1\r\n0\r\n2\r\n3\r\n1\r\n0\r\n1\r\n0\r\n3\r\n[\r\n2\r\n]\r\n1\r\n{\r\n0\r\n}\r\n(\r\n"
        ")\r\n0\r\n1\r\n0\r\n1\r\n0\r\n0\r\n0\r\n0\r\n1\r\n[\r\n1\r\n]\r\n{\r\n"
        "}\r\ndragon_collector\r\n0\r\n1\r\n(\r\npiece_1\r\n0\r\ngatherer\r\n1\r\n0\r\n)\r\n0\r\n[\r\n"
        "]\r\n";
    // The exact bytes pin the field order and the CRLF line ends of the save format.
    EXPECT_EQ(ReadUser("data/00/progress.save"), golden);

    // Read back into a fresh profile, then written again: the same bytes.
    profile = Start();
    EXPECT_EQ(profile->StoryProgress.Difficulty, 2);
    EXPECT_EQ(profile->StoryProgress.SelectedMapIdx, 1);
    EXPECT_TRUE(profile->ExtraProgress.StoryFinished);
    EXPECT_EQ(profile->TrophiesData.Trophies["gatherer"].Value, 1);
    profile->SaveProgress(0);
    // Reading and writing again must reproduce the golden bytes exactly.
    EXPECT_EQ(ReadUser("data/00/progress.save"), golden);
    EXPECT_TRUE(log.Warnings().empty());
}

TEST_F(ProfileTest, ResetStartsTheChapterAnewButKeepsTheStoryFinished) {
    OProfile* profile = Start();
    OProfileProgressData& story = profile->StoryProgress;
    for (const char* map : {"m1", "m3"}) {
        WriteUser(std::string("data/00/") + map + ".save", "x");
        WriteUser(std::string("data/00/") + map + "_script.save", "x");
    }
    WriteUser("data/00/x1.save", "x");
    story.StoryFinished = story.ChapterStarted = true;
    story.Difficulty = 2;
    story.NumMarkers = 9;
    story.GuidePage = 4;
    story.TrophyTab = 3;
    story.SelectedMapIdx = 2;
    story.MapsProgress[2].State = 1;
    // Reset keeps StoryFinished, starts the chapter over and deletes this chapter's map saves and
    // their script saves.
    story.Reset(0);
    EXPECT_TRUE(story.StoryFinished);
    EXPECT_FALSE(story.ChapterStarted);
    EXPECT_EQ(std::vector<int32_t>({story.Difficulty, story.NumMarkers, story.GuidePage, story.TrophyTab,
                                    story.SelectedMapIdx}),
              std::vector<int32_t>({0, 0, 1, 0, 0}));
    // All three map states add up to 1 after the reset, where map 3 alone held 1 before.
    EXPECT_EQ(story.MapsProgress[0].State + story.MapsProgress[1].State + story.MapsProgress[2].State, 1);
    for (const char* file : {"m1.save", "m1_script.save", "m3.save", "m3_script.save"})
        EXPECT_FALSE(UserExists(std::string("data/00/") + file)) << file;
    EXPECT_TRUE(UserExists("data/00/x1.save"));  // another chapter's map
}

TEST_F(ProfileTest, AFailedGamePlayLoadForgetsTheSaveAndStartsTheMapAgain) {
    OProfile* profile = Start();
    OProfileProgressData& story = profile->StoryProgress;
    story.SelectedMapIdx = 2;
    story.MapsProgress[2].State = 3;
    WriteGameSave(User("data/00/m3.save"), 12);
    // Records 12 markers, matching the save written just above, and persists them: a fresh Start
    // reads 12 back.
    story.OnSaveGamePlay(12);
    EXPECT_EQ(Start()->StoryProgress.NumMarkers, 12);

    profile = OProfile::G();
    profile->StoryProgress.MapsProgress[2].State = 0;
    // The error clears the marker count, sets the selected map's state to 1 and persists this for
    // the next Start.
    profile->StoryProgress.OnLoadGamePlayError();
    profile = Start();
    EXPECT_EQ(profile->StoryProgress.NumMarkers, 0);
    EXPECT_EQ(profile->StoryProgress.MapsProgress[2].State, 1);
    EXPECT_EQ(profile->StoryProgress.SelectedMapIdx, 2);
}

// Profile "bob" (folder 1) next to "alice" (folder 0) goes bad in one way;
// at the next start it is dropped, its folder kept aside.
TEST_F(ProfileTest, AProfileWhoseSavesCannotBeReadIsDroppedAndItsFolderKept) {
    struct Case {
        const char* what;
        int32_t recorded;  // markers the progress records
        int32_t saved;     // markers in the save; -1: no save
        bool unreadableProgress;
        bool dropped;
        // 65u << 20 is 65 MiB, past the 64 MiB the existing comment gives.
        bool huge = false;  // the save grown past 64 MiB, unread
    };
    const Case cases[] = {
        {"12 recorded, 12 saved", 12, 12, false, false},
        {"no save recorded", 0, -1, false, false},
        {"12 recorded, 11 saved", 12, 11, false, true},
        {"12 recorded, save missing", 12, -1, false, true},
        {"progress unreadable", 0, -1, true, true},
        {"12 recorded, 12 saved in 65 MiB", 12, 12, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearUser();
        // Start makes the profile anew each case after ClearUser, so no folder carries over.
        OProfile* profile = Start();
        profile->AddProfile("bob");
        profile->StoryProgress.SelectedMapIdx = 1;
        profile->StoryProgress.MapsProgress[1].State = 1;
        profile->StoryProgress.NumMarkers = c.recorded;
        // Folder 1 holds bob's progress with map 2 selected, so its save is m2.save.
        profile->SaveProgress(1);
        if (c.saved >= 0) WriteGameSave(User("data/01/m2.save"), static_cast<uint32_t>(c.saved));
        // Grows the file without rewriting it, so the marker count is unchanged but the size is
        // over the limit.
        if (c.huge) std::filesystem::resize_file(User("data/01/m2.save"), 65u << 20);
        if (c.unreadableProgress) WriteUser("data/01/progress.save", "20140930\r\n)\r\nbroken");

        profile = Start();
        EXPECT_EQ(profile->Profiles.size(), c.dropped ? 1u : 2u);
        EXPECT_EQ(profile->ProfilesDropped, c.dropped);
        // With bob dropped, alice is the active profile.
        EXPECT_EQ(profile->GetActiveProfileName(), c.dropped ? "alice" : "bob");
        EXPECT_EQ(UserExists("data/01"), !c.dropped);
        EXPECT_EQ(UserExists("data/01.bad"), c.dropped);
        // Only an unreadable progress file is itself renamed inside the kept folder.
        EXPECT_EQ(UserExists("data/01.bad/progress.save.bad"), c.unreadableProgress);
        EXPECT_EQ(!log.Warnings().empty(), c.dropped);
        // The folder number is not given again.
        profile->AddProfile("carol");
        // Numbers go on from the highest used, whether or not bob was dropped.
        EXPECT_EQ(profile->Profiles.back().DirNum, 2);
    }
}

// Deleting on request removes the folder outright, unlike a dropped profile's folder, which is
// kept as .bad.
TEST_F(ProfileTest, APlayersOwnDeleteRemovesTheFolder) {
    OProfile* profile = Start();
    profile->AddProfile("bob");
    profile->DeleteProfile(1);
    EXPECT_FALSE(UserExists("data/01"));
    EXPECT_FALSE(UserExists("data/01.bad"));
}

}  // namespace

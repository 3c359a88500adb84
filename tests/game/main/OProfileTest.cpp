/*
 * Checks OProfile against the user folder the ProfileTest fixture supplies: each test calls
 * Start() to build a profile object, changes it, and then inspects its fields along with the XML
 * and save files it wrote. Names and Temporaries turn that state into values that EXPECT_EQ can
 * compare. The tests cover first starts, escaping of names, deleting, case-insensitive lookup and
 * per-profile options. FlushFails, RenameFails and CommitSteps make a write fail or stop partway.
 * Those tests then check that the old file survives, and that the next Start() clears leftover
 * ".tmp" files or keeps them while a save record cannot be finished.
 */
#include "game/main/OProfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/OCore.h"
#include "engine/core/OFileCommit.h"
#include "tests/game/main/ProfileFixture.h"
#include "tests/support/CommitSteps.h"
#include "tests/support/FlushFails.h"
#include "tests/support/RenameFails.h"

namespace {

using profiletest::ProfileTest;

// The exact bytes of profile.xml after a first start for account "alice": CRLF endings, tab
// indents, one profile in folder 0 and a next folder of 1. The test compares the whole file, so
// any change in how the writer formats its output must be copied here.
const char kAliceProfileXml[] =
    "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n"
    "<profile>\r\n"
    "\t<data\r\n"
    "\t\tactive_profile=\"0\"\r\n"
    "\t\tnext_dir=\"1\"\r\n"
    "\t\tnext_profile_07=\"0\"\r\n"
    "\t>\r\n"
    "\t</data>\r\n"
    "\t<profiles\r\n"
    "\t\tnum=\"1\"\r\n"
    "\t\tname_00=\"alice\"\r\n"
    "\t\tdir_00=\"0\"\r\n"
    "\t>\r\n"
    "\t</profiles>\r\n"
    "</profile>\r\n";

// The options file written for a new profile. Its volumes of 75 match the MusicVolume checks in
// the tests.
const char kDefaultOptionsXml[] =
    "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n"
    "<options>\r\n"
    "\t<data\r\n"
    "\t\tvoice_over_volume=\"75\"\r\n"
    "\t\tmusic_volume=\"75\"\r\n"
    "\t\tsound_fx_volume=\"75\"\r\n"
    "\t\tfull_screen=\"false\"\r\n"
    "\t\taspect_ratio_correction=\"false\"\r\n"
    "\t\tcustom_cursor=\"true\"\r\n"
    "\t\textra_brightness=\"false\"\r\n"
    "\t>\r\n"
    "\t</data>\r\n"
    "</options>\r\n";

// Copies the names in list order, so a failed comparison prints the whole list.
std::vector<std::string> Names(const OProfile* profile) {
    std::vector<std::string> names;
    for (const OProfile::sProfile& p : profile->Profiles) names.push_back(p.Name);
    return names;
}

// The files below the user folder whose names end in ".tmp", by their paths
// relative to it.
std::set<std::string> Temporaries() {
    namespace fs = std::filesystem;
    // Paths are made relative to this root so they compare directly with sets such as
    // "data/01/notes.tmp". The iterator throws if the folder does not exist.
    const fs::path user = OFileSystem::MakeUserPath("");
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(user))
        if (entry.path().extension() == ".tmp") names.insert(entry.path().lexically_relative(user).string());
    return names;
}

// Each case clears the user folder first, so every Start() is a first start that chooses the name
// from the account.
TEST_F(ProfileTest, AFirstStartMakesOneProfileNamedAfterAShortAccount) {
    struct Case {
        const char* account;
        const char* language;
        const char* name;
    };
    // A nine-letter account is kept, but ten letters fall back to "Player". Every malformed or
    // control-character account also falls back, and so does a language other than "en-us", even
    // for a name that fits.
    const Case cases[] = {
        {"alice", "en-us", "alice"},
        {"abcdefghi", "en-us", "abcdefghi"},
        {"abcdefghij", "en-us", "Player"},  // does not fit the buffer of 10 characters
        {"", "en-us", "Player"},
        {"B\xc3\xa9la", "en-us", "B\xc3\xa9la"},  // "Béla": 4 characters, 5 bytes
        // "Владимира": 9 characters in 18 bytes; one more does not fit.
        {"\xd0\x92\xd0\xbb\xd0\xb0\xd0\xb4\xd0\xb8\xd0\xbc\xd0\xb8\xd1\x80\xd0\xb0", "en-us",
         "\xd0\x92\xd0\xbb\xd0\xb0\xd0\xb4\xd0\xb8\xd0\xbc\xd0\xb8\xd1\x80\xd0\xb0"},
        {"\xd0\x92\xd0\xbb\xd0\xb0\xd0\xb4\xd0\xb8\xd0\xbc\xd0\xb8\xd1\x80\xd0\xb0x", "en-us", "Player"},
        {"\xe5\xb1\xb1\xf0\x9f\x8c\xb2", "en-us", "\xe5\xb1\xb1\xf0\x9f\x8c\xb2"},  // 3- and 4-byte forms
        {"b\xe9la", "en-us", "Player"},  // Latin-1, not UTF-8
        {"ab\xc3", "en-us", "Player"},  // cut inside a character
        {"a\xc0\xaf", "en-us", "Player"},  // an overlong form
        {"a\xed\xa0\x80", "en-us", "Player"},  // a surrogate
        {"a\tb", "en-us", "Player"},  // control characters
        {"a\x7f", "en-us", "Player"},
        {"a\xc2\x85", "en-us", "Player"},
        {"alice", "jp-jp", "Player"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.account);
        ClearUser();
        testsupport::ProfileData::Account = c.account;
        // Restored at the end of each pass, so a "jp-jp" case does not change the cases after it.
        OCore::Language = c.language;
        OProfile* profile = Start();
        EXPECT_EQ(Names(profile), std::vector<std::string>{c.name});
        // The first profile takes folder 0 and NextDirNum moves to 1, so the next AddProfile uses
        // folder 01.
        EXPECT_EQ(profile->Profiles[0].DirNum, 0);
        EXPECT_EQ(profile->NextDirNum, 1);
        EXPECT_TRUE(profile->NewDefaultProfile);
        EXPECT_FALSE(profile->ProfilesDropped);
        EXPECT_EQ(profile->Options.MusicVolume, 75);
        // A first start writes the progress save and the default options file into folder 00.
        EXPECT_TRUE(UserExists("data/00/progress.save"));
        EXPECT_EQ(ReadUser("data/00/options.xml"), kDefaultOptionsXml);
        OCore::Language = "en-us";
    }
    // A fallback to "Player" must not warn.
    EXPECT_TRUE(log.Warnings().empty());

    ClearUser();
    testsupport::ProfileData::Account = "alice";
    Start();
    EXPECT_EQ(ReadUser("profile.xml"), kAliceProfileXml);
    // A second start reads what the first wrote.
    OProfile* again = Start();
    EXPECT_FALSE(again->NewDefaultProfile);
    EXPECT_EQ(again->GetActiveProfileName(), "alice");
    EXPECT_EQ(ReadUser("profile.xml"), kAliceProfileXml);
    EXPECT_TRUE(log.Warnings().empty());
}

TEST_F(ProfileTest, NamesWithXmlCharactersRoundTrip) {
    OProfile* profile = Start();
    // A quote, an ampersand, angle brackets and a control byte must all be escaped as entities.
    // The control byte becomes "&#1;", and the next start reads back the exact original bytes.
    const std::string name = "a\"&<b>\x01";
    profile->AddProfile(name);
    EXPECT_NE(ReadUser("profile.xml").find("name_01=\"a&quot;&amp;&lt;b&gt;&#1;\""), std::string::npos);
    profile = Start();
    EXPECT_EQ(Names(profile), (std::vector<std::string>{"alice", name}));
    // The profile that AddProfile created stays the active one after the restart.
    EXPECT_EQ(profile->ActiveProfile, 1);
    EXPECT_TRUE(log.Warnings().empty());
}

// In the case {4, 3, 2}, deleting p2 while p3 is active moves the index from 3 to 2, so it still
// points at p3. Deleting a profile after the active one leaves the index alone. Deleting the
// active index 0 keeps index 0, which is now the next profile. The case with index 5 changes
// nothing.
TEST_F(ProfileTest, DeletingMovesTheActiveIndexToTheSameOrThePreviousProfile) {
    struct Case {
        int32_t count, active, deleted;
        int32_t activeAfter;
        std::vector<std::string> namesAfter;
    };
    const Case cases[] = {
        {2, 0, 0, 0, {"p1"}},
        {4, 3, 2, 2, {"p0", "p1", "p3"}},
        {4, 1, 3, 1, {"p0", "p1", "p2"}},
        {1, 0, 0, 0, {}},
        {2, 1, 5, 1, {"p0", "p1"}},  // no such profile
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " " << c.active << " " << c.deleted);
        ClearUser();
        OProfile* profile = Start();
        profile->DeleteProfile(0);
        for (int32_t i = 0; i < c.count; ++i) profile->AddProfile("p" + std::to_string(i));
        profile->SetActiveProfile(c.active);
        const std::string before = ReadUser("profile.xml");
        // The clamp makes the out-of-range case read the last real profile's folder, which must
        // still exist afterwards.
        const int32_t folder = profile->Profiles[std::min(c.deleted, c.count - 1)].DirNum;
        profile->DeleteProfile(c.deleted);
        EXPECT_EQ(profile->ActiveProfile, c.activeAfter);
        EXPECT_EQ(Names(profile), c.namesAfter);
        // A profile's folder is removed exactly when its index was in range.
        EXPECT_EQ(UserExists("data/0" + std::to_string(folder)), c.deleted >= c.count);
        // The last profile's delete leaves the list file as it was.
        if (c.namesAfter.empty()) {
            EXPECT_EQ(ReadUser("profile.xml"), before);
        }
    }
}

TEST_F(ProfileTest, ProfileNamesAreComparedIgnoringCase) {
    OProfile* profile = Start();
    profile->AddProfile("Bob");
    EXPECT_TRUE(profile->ProfileExists("bOB"));
    EXPECT_TRUE(profile->ProfileExists("ALICE"));
    // A prefix does not match; only the whole name counts, compared without regard to case.
    EXPECT_FALSE(profile->ProfileExists("bo"));
}

TEST_F(ProfileTest, ANewProfileKeepsTheWindowCursorAndBrightnessButNotTheVolumes) {
    OProfile* profile = Start();
    // This reference is to the live options, so after each SetActiveProfile it holds the newly
    // active profile's values.
    OProfile::sOptions& options = profile->Options;
    options.FullScreen = options.AspectRatioCorrection = options.ExtraBrightness = true;
    options.CustomCursor = false;
    options.VoiceOverVolume = options.MusicVolume = options.SoundFxVolume = 10;
    profile->SaveOptions();
    profile->AddProfile("bob");
    EXPECT_TRUE(options.FullScreen && options.AspectRatioCorrection && options.ExtraBrightness);
    EXPECT_FALSE(options.CustomCursor);
    // The new profile keeps the window, cursor and brightness flags but resets each volume to 75,
    // so the sum is 225.
    EXPECT_EQ(options.VoiceOverVolume + options.MusicVolume + options.SoundFxVolume, 3 * 75);
    // Switching back reads each profile's own options.
    profile->SetActiveProfile(0);
    EXPECT_EQ(options.MusicVolume, 10);
    profile->SetActiveProfile(1);
    EXPECT_EQ(options.MusicVolume, 75);
    EXPECT_NE(ReadUser("data/01/options.xml").find("full_screen=\"true\""), std::string::npos);
}

TEST_F(ProfileTest, AFailedWriteWarnsAndKeepsTheOldFile) {
    OProfile* profile = Start();
    const std::string profiles = ReadUser("profile.xml");
    const std::string options = ReadUser("data/00/options.xml");
    profile->Profiles[0].Name = "renamed";
    profile->Options.MusicVolume = 5;
    {
        // Flushing fails only for temporary files with these endings, and only inside this scope,
        // so the reads below are unaffected.
        testsupport::FlushFails fails({"/profile.xml.tmp", "/options.xml.tmp"});
        profile->SaveProfiles();
        profile->SaveOptions();
    }
    EXPECT_EQ(ReadUser("profile.xml"), profiles);
    EXPECT_EQ(ReadUser("data/00/options.xml"), options);
    // The warnings name the final paths, not the temporary ones.
    EXPECT_TRUE(Warned("Unable to write profile data to file: " + User("profile.xml")));
    EXPECT_TRUE(Warned("Unable to write options data to file: " + User("data/00/options.xml")));
}

// A write of a player file stopped before its rename, as a kill stops it,
// leaves its temporary file: the next start removes those at the names the
// game commits, in every profile's folder and for the maps of both
// chapters, and leaves every other name alone.
TEST_F(ProfileTest, AStartRemovesWhatWritesStoppedBeforeTheirRenameLeft) {
    // Bob becomes active in folder 01, so SaveOptions writes there, while SaveProgress(0) writes
    // into folder 00.
    OProfile* profile = Start();
    profile->AddProfile("bob");  // active, folder 01
    const std::vector<std::pair<std::string, std::function<void()>>> writes = {
        {"profile.xml", [profile] { profile->SaveProfiles(); }},
        {"data/01/options.xml", [profile] { profile->SaveOptions(); }},
        {"data/00/progress.save", [profile] { profile->SaveProgress(0); }},
    };
    std::vector<std::string> kept;
    for (const auto& [file, write] : writes) {
        kept.push_back(ReadUser(file));
        // Each write stops after one commit step and throws sStopped, leaving its ".tmp" beside
        // the untouched real file.
        testsupport::CommitSteps steps(1);  // written, not yet flushed
        EXPECT_THROW(write(), OFileCommit::sStopped) << file;
        EXPECT_TRUE(UserExists(file + ".tmp")) << file;
    }
    // These are the temporary names of both chapters' map and script saves; the start must remove
    // them as well.
    for (const char* name : {"m2.save", "m2_script.save", "x1.save", "x1_script.save"})
        WriteUser(std::string("data/00/") + name + ".tmp", "stopped");
    // Not names the game commits in those folders.
    const std::set<std::string> others = {"options.xml.tmp", "data/00/profile.xml.tmp", "data/01/notes.tmp",
                                          "data/01/x2.save.tmp"};
    for (const std::string& other : others) WriteUser(other, "mine");

    Start();
    EXPECT_EQ(Temporaries(), others);
    // The stopped writes never replaced the real files, so each still holds what it held before.
    for (size_t i = 0; i < writes.size(); ++i) EXPECT_EQ(ReadUser(writes[i].first), kept[i]) << writes[i].first;
}

// The files a save record names are the new saves until a start puts them
// in place: while one cannot be, every temporary file of that folder stays,
// and the start that finishes the record removes the leftovers.
TEST_F(ProfileTest, AStartThatCannotFinishASaveRecordKeepsTheTemporaryFilesOfItsFolder) {
    Start();
    // The record lists m1.save, so m1.save.tmp is the new save waiting to be renamed into place.
    WriteUser("data/00/save.commit", "m1.save\n");
    WriteUser("data/00/m1.save.tmp", "new m1");
    for (const char* name : {"m2.save", "x1.save", "x1_script.save", "options.xml", "progress.save"})
        WriteUser(std::string("data/00/") + name + ".tmp", "stopped");
    // A snapshot of all six planted temporary files, including the ones the record does not list.
    const std::set<std::string> planted = Temporaries();
    {
        // The rename to m1.save fails during this start only. The record stays, every temporary
        // file in folder 00 is kept and a warning names the folder.
        testsupport::RenameFails fails({"/m1.save"});
        Start();
    }
    EXPECT_EQ(Temporaries(), planted);
    EXPECT_TRUE(UserExists("data/00/save.commit"));
    EXPECT_TRUE(Warned("An interrupted save could not be finished: " + User("data/00")));

    // A start with no failure renames m1.save.tmp into place, deletes the record and clears the
    // other leftovers of that folder.
    Start();
    EXPECT_EQ(ReadUser("data/00/m1.save"), "new m1");
    EXPECT_FALSE(UserExists("data/00/save.commit"));
    EXPECT_EQ(Temporaries(), std::set<std::string>());
}

}  // namespace

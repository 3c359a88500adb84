// Player files edited, cut or replaced: every start ends in a usable
// profile, with a warning naming the file whenever something was wrong, and
// the file kept aside under a ".bad" name.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/StringTools.h"
#include "game/main/OProfile.h"
#include "tests/game/main/ProfileFixture.h"
#include "tests/support/KeptAside.h"
#include "tests/support/NotAFile.h"

namespace {

using profiletest::ProfileTest;

// Builds a profile list as the first start writes it: a windows-1252 declaration and CRLF line
// ends, with `data` and `profiles` pasted into the two elements unchecked, so a case can pass any
// value. For example, ProfileXml("next_dir=\"1\"", "num=\"0\"") gives `<profile><data
// next_dir="1"/><profiles num="0"/></profile>` after the declaration.
std::string ProfileXml(const std::string& data, const std::string& profiles) {
    return "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<profile><data " + data + "/><profiles " + profiles +
           "/></profile>\r\n";
}

// Splits on CRLF only: text after the last CRLF is dropped, and text with no CRLF at all gives an
// empty vector.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    // Each pass takes the text from `at` up to the next CRLF, then moves `at` past the two bytes
    // of that CRLF.
    for (size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(text.substr(at, end - at));
    return lines;
}

// Gives back the first `count` lines, each ended by CRLF; a `count` above the size stops at the
// last line, so Join(lines, 0) is empty.
std::string Join(const std::vector<std::string>& lines, size_t count) {
    std::string text;
    for (size_t i = 0; i < count && i < lines.size(); ++i) text += lines[i] + "\r\n";
    return text;
}

// Each case starts from a fresh first start, damages its files, starts again and judges the
// result; Run holds the steps all cases share.
class PlayerFiles : public ProfileTest {
protected:
    // `file` is the path that a new warning must name and that must be found kept aside; `what`
    // labels the case in failure output.
    struct Case {
        std::string what;
        const char* file;  // below the user folder
        // Damages the files of a fresh first start ("alice" in folder 0).
        std::function<void(PlayerFiles&)> damage;
        std::function<void(OProfile*)> check;
        // When false, Run expects no new warning, none naming `file`, and `file` not kept aside.
        bool warns = true;
    };

    // The first start's file, written over with `bytes`.
    static std::function<void(PlayerFiles&)> Replace(const char* file, std::string bytes) {
        // `file` is captured as a pointer, so it must outlive the lambda; every caller passes a
        // literal or a `const char*` to one.
        return [file, bytes](PlayerFiles& test) { test.WriteUser(file, bytes); };
    }
    // The first start's file replaced by a folder, a named pipe or a link to
    // a device that never ends.
    static std::function<void(PlayerFiles&)> NotAFile(const char* file, const char* kind) {
        // A failed ASSERT here ends only this lambda, so Run still goes on to the second start.
        return [file, kind](PlayerFiles&) { ASSERT_TRUE(testsupport::MakeNotAFile(User(file), kind)); };
    }
    // A list of two profiles in folders 0 and 1, both with alice's files.
    static std::function<void(PlayerFiles&)> TwoProfiles(std::string bytes) {
        // Folder 01 is copied from 00 before the list is written, so both listed folders hold
        // alice's files and the cases differ only in the list's values.
        return [bytes](PlayerFiles& test) {
            std::filesystem::copy(User("data/00"), User("data/01"));
            test.WriteUser("profile.xml", bytes);
        };
    }
    // The first start's progress with line `index` replaced.
    static std::function<void(PlayerFiles&)> ProgressLine(size_t index, std::string text) {
        // Reads the progress as it stands, so several ProgressLine calls on one case stack their
        // edits; `at` throws when the file has no line `index`.
        return [index, text](PlayerFiles& test) {
            std::vector<std::string> lines = Lines(test.ReadUser("data/00/progress.save"));
            lines.at(index) = text;
            test.WriteUser("data/00/progress.save", Join(lines, lines.size()));
        };
    }

    // The order matters. ClearUser and the first Start make alice's files, `before` marks the
    // warnings that start left, and only warnings after it are judged once the damage is done and
    // the game starts again.
    void Run(const Case& c) {
        SCOPED_TRACE(c.what);
        ClearUser();
        Start();
        const size_t before = log.Warnings().size();
        c.damage(*this);
        OProfile* profile = Start();
        // Whatever the damage, the second start must end with a nonempty list, an active index
        // inside it and a selected map.
        ASSERT_FALSE(profile->Profiles.empty());
        ASSERT_GE(profile->ActiveProfile, 0);
        ASSERT_LT(profile->ActiveProfile, static_cast<int32_t>(profile->Profiles.size()));
        EXPECT_FALSE(profile->GetProgressData()->GetSelectedMapID().empty());
        c.check(profile);
        // A warning counts only if it holds the full user path of `c.file`, not just the file's
        // name.
        const std::vector<std::string> warnings = log.Warnings();
        bool named = false;
        for (size_t i = before; i < warnings.size(); ++i)
            named = named || warnings[i].find(User(c.file)) != std::string::npos;
        // With `warns` true, all three must hold: a new warning, one of them naming the file, and
        // the file kept aside; with it false, none of them.
        EXPECT_EQ(named, c.warns);
        EXPECT_EQ(warnings.size() > before, c.warns);
        EXPECT_EQ(testsupport::KeptAside(User(""), c.file), c.warns);
    }

    // The profile data was kept aside and a fresh "Player" made.
    static void Recreated(OProfile* profile) {
        EXPECT_EQ(profile->GetActiveProfileName(), "Player");
        EXPECT_EQ(profile->Profiles.size(), 1u);
        EXPECT_TRUE(profile->ProfilesDropped);
        EXPECT_TRUE(UserExists("data.bad/00/options.xml"));
        EXPECT_TRUE(UserExists("data/00/progress.save"));
        EXPECT_TRUE(UserExists("profile.xml.bad"));
    }
    // The progress could not be read: alice is dropped and made anew.
    static void Dropped(OProfile* profile) {
        EXPECT_TRUE(profile->ProfilesDropped);
        EXPECT_EQ(profile->Profiles.size(), 1u);
        EXPECT_EQ(profile->GetActiveProfileDirNum(), 1);
        EXPECT_TRUE(UserExists("data/00.bad/progress.save.bad"));
    }
};

TEST_F(PlayerFiles, ProfileListsThatCannotBeReadOrHoldBadValues) {
    // 100,000 opening `<a>` tags that are never closed.
    std::string deep = "<profile>";
    for (int i = 0; i < 100000; ++i) deep += "<a>";
    // The valid one-profile list padded with 2 << 20 = 2,097,152 spaces; it is still expected to
    // be thrown away and made anew.
    const std::string huge = ProfileXml("active_profile=\"0\" next_dir=\"1\"",
                                        "num=\"1\" name_00=\"alice\" dir_00=\"0\"" + std::string(2 << 20, ' '));
    const Case cases[] = {
        {"cut", "profile.xml",
         [](PlayerFiles& t) { t.WriteUser("profile.xml", t.ReadUser("profile.xml").substr(0, 120)); }, Recreated},
        {"empty", "profile.xml", Replace("profile.xml", ""), Recreated},
        {"not XML", "profile.xml", Replace("profile.xml", "profile: alice"), Recreated},
        {"100,000 nested", "profile.xml", Replace("profile.xml", deep), Recreated},
        {"2 MiB", "profile.xml", Replace("profile.xml", huge), Recreated},
        {"a folder", "profile.xml", NotAFile("profile.xml", "folder"), Recreated},
        {"a named pipe", "profile.xml", NotAFile("profile.xml", "pipe"), Recreated},
        {"a link to a device", "profile.xml", NotAFile("profile.xml", "device"), Recreated},
        {"entities", "profile.xml",
         Replace("profile.xml", "<?xml version=\"1.0\"?><!DOCTYPE profile [<!ENTITY a \"aaaaaaaaaa\">"
                                "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]>" +
                                    ProfileXml("next_dir=\"1\"", "num=\"1\" name_00=\"&b;\" dir_00=\"0\"")),
         Recreated},
        {"an external entity", "profile.xml",
         Replace("profile.xml", "<!DOCTYPE profile SYSTEM \"file:///etc/passwd\">" +
                                    ProfileXml("next_dir=\"1\"", "num=\"1\" name_00=\"&x;\" dir_00=\"0\"")),
         Recreated},
        {"num 0", "profile.xml", Replace("profile.xml", ProfileXml("next_dir=\"1\"", "num=\"0\"")),
         [](OProfile* p) {
             // An empty list gives a new default profile named "alice", placed in folder 1 because
             // the first start's folder 0 is still on disk.
             EXPECT_EQ(p->GetActiveProfileName(), "alice");
             EXPECT_EQ(p->GetActiveProfileDirNum(), 1);
             EXPECT_TRUE(p->NewDefaultProfile);
         }},
        {"num 2000000000 with two names", "profile.xml",
         TwoProfiles(ProfileXml("next_dir=\"2\"", "num=\"2000000000\" name_00=\"a\" dir_00=\"0\" "
                                                  "name_01=\"b\" dir_01=\"1\"")),
         [](OProfile* p) {
             // The list is rebuilt from the two entries found, and the count written back is 2.
             EXPECT_EQ(p->Profiles.size(), 2u);
             EXPECT_NE(ReadUser("profile.xml").find("num=\"2\""), std::string::npos);
         }},
        {"active 5 of 2", "profile.xml",
         TwoProfiles(ProfileXml("active_profile=\"5\" next_dir=\"2\"",
                                           "num=\"2\" name_00=\"a\" dir_00=\"0\" name_01=\"b\" dir_01=\"1\"")),
         [](OProfile* p) {
             // An active index past the end falls back to the first profile, "a".
             EXPECT_EQ(p->Profiles.size(), 2u);
             EXPECT_EQ(p->GetActiveProfileName(), "a");
         }},
        {"active -1", "profile.xml",
         TwoProfiles(ProfileXml("active_profile=\"-1\" next_dir=\"2\"",
                                           "num=\"2\" name_00=\"a\" dir_00=\"0\" name_01=\"b\" dir_01=\"1\"")),
         [](OProfile* p) {
             // A negative active index also falls back to 0.
             EXPECT_EQ(p->Profiles.size(), 2u);
             EXPECT_EQ(p->ActiveProfile, 0);
         }},
        {"a repeated folder", "profile.xml",
         Replace("profile.xml", ProfileXml("active_profile=\"1\" next_dir=\"1\"",
                                           "num=\"2\" name_00=\"a\" dir_00=\"0\" name_01=\"b\" dir_01=\"0\"")),
         [](OProfile* p) {
             // The second entry reuses folder 0, so it is dropped, and "a" becomes active even
             // though active_profile pointed at "b".
             EXPECT_EQ(p->Profiles.size(), 1u);
             EXPECT_EQ(p->GetActiveProfileName(), "a");
             // Deleting the one left removes only its own folder.
             EXPECT_TRUE(UserExists("data/00/options.xml"));
         }},
        {"a negative folder and next_dir below the folders", "profile.xml",
         Replace("profile.xml", ProfileXml("active_profile=\"1\" next_dir=\"0\"",
                                           "num=\"2\" name_00=\"a\" dir_00=\"-1\" name_01=\"b\" dir_01=\"0\"")),
         [](OProfile* p) {
             // The entry with folder -1 is dropped. next_dir 0 is raised to 1, past the folder "b"
             // already uses.
             EXPECT_EQ(p->Profiles.size(), 1u);
             EXPECT_EQ(p->GetActiveProfileName(), "b");
             EXPECT_EQ(p->NextDirNum, 1);
         }},
        {"a huge folder number", "profile.xml",
         Replace("profile.xml", ProfileXml("next_dir=\"2147483647\"",
                                           "num=\"2\" name_00=\"a\" dir_00=\"0\" name_01=\"b\" dir_01=\"2147483647\"")),
         [](OProfile* p) {
             // The entry at folder 2147483647 is dropped, and the next new profile takes folder 1
             // instead of a number past that one.
             EXPECT_EQ(p->Profiles.size(), 1u);
             p->AddProfile("c");
             EXPECT_EQ(p->Profiles.back().DirNum, 1);
         }},
    };
    for (const Case& c : cases) Run(c);
}

TEST_F(PlayerFiles, OptionsThatCannotBeReadOrHoldBadValues) {
    const char* file = "data/00/options.xml";
    // A minimal options document whose only element carries the given attributes.
    const auto options = [](const std::string& attributes) { return "<options><data " + attributes + "/></options>"; };
    const Case cases[] = {
        {"volumes -5 and 500", file,
         Replace(file, options("voice_over_volume=\"-5\" music_volume=\"500\" sound_fx_volume=\"40\"")),
         [](OProfile* p) {
             // Volumes are clamped to 0..100: -5 becomes 0, 500 becomes 100, and 40 is kept.
             EXPECT_EQ(p->Options.VoiceOverVolume, 0);
             EXPECT_EQ(p->Options.MusicVolume, 100);
             EXPECT_EQ(p->Options.SoundFxVolume, 40);
         }},
        {"TRUE", file, Replace(file, options("full_screen=\"TRUE\" custom_cursor=\"FALSE\"")),
         [](OProfile* p) {
             // Upper-case TRUE and FALSE are read as booleans without a warning.
             EXPECT_TRUE(p->Options.FullScreen);
             EXPECT_FALSE(p->Options.CustomCursor);
         },
         false},
        {"missing keys", file, Replace(file, options("")),
         [](OProfile* p) {
             // An element with no attributes takes the defaults silently: music 75, windowed,
             // aspect correction and custom cursor on, extra brightness off.
             EXPECT_EQ(p->Options.MusicVolume, 75);
             EXPECT_FALSE(p->Options.FullScreen);
             EXPECT_TRUE(p->Options.AspectRatioCorrection);
             EXPECT_TRUE(p->Options.CustomCursor);
             EXPECT_FALSE(p->Options.ExtraBrightness);
         },
         false},
        {"cut", file, Replace(file, options("music_volume=\"3\"").substr(0, 30)),
         [](OProfile* p) { EXPECT_EQ(p->Options.MusicVolume, 75); }},
        {"a folder", file, NotAFile(file, "folder"), [](OProfile* p) { EXPECT_EQ(p->Options.MusicVolume, 75); }},
        {"a named pipe", file, NotAFile(file, "pipe"), [](OProfile* p) { EXPECT_EQ(p->Options.MusicVolume, 75); }},
        {"a link to a device", file, NotAFile(file, "device"),
         [](OProfile* p) { EXPECT_EQ(p->Options.MusicVolume, 75); }},
        {"an external entity", file,
         Replace(file, "<!DOCTYPE options SYSTEM \"/dev/zero\">" + options("music_volume=\"3\"")),
         [](OProfile* p) { EXPECT_EQ(p->Options.MusicVolume, 75); }},
    };
    for (const Case& c : cases) Run(c);
}

TEST_F(PlayerFiles, ProgressThatCannotBeReadOrHoldsBadValues) {
    const char* file = "data/00/progress.save";
    // The line numbers edited below are the ones each case's label names, in the progress file the
    // first start writes.
    std::vector<Case> cases = {
        {"other version", file, ProgressLine(0, "20140929"), Dropped},
        {"moved marker", file, ProgressLine(1, "("), Dropped},
        {"N 4000000000", file, ProgressLine(10, "4000000000"), Dropped},
        {"index 9", file, ProgressLine(8, "9"),
         [](OProfile* p) {
             // An out-of-range selected index is not grounds to drop the profile; it falls back to
             // map 0.
             EXPECT_FALSE(p->ProfilesDropped);
             EXPECT_EQ(p->StoryProgress.SelectedMapIdx, 0);
         }},
        {"index 2 of an inactive map", file, ProgressLine(8, "2"),
         [](OProfile* p) { EXPECT_EQ(p->StoryProgress.MapsProgress[2].State, 1); }},
        {"difficulty 7", file, ProgressLine(4, "7"), [](OProfile* p) { EXPECT_EQ(p->StoryProgress.Difficulty, 2); }},
        {"negative guide state and trophy page", file,
         [](PlayerFiles& t) {
             // Both edits land on the same file, one after the other.
             ProgressLine(5, "-4")(t);
             ProgressLine(6, "-1")(t);
         },
         [](OProfile* p) {
             // A guide state of -4 becomes 1 and a trophy page of -1 becomes 0.
             EXPECT_EQ(p->StoryProgress.GuidePage, 1);
             EXPECT_EQ(p->StoryProgress.TrophyTab, 0);
         }},
        {"four states for three maps", file,
         [](PlayerFiles&) {
             // OProfile::G() is still the first start's instance, so saving it writes a
             // well-formed file holding four states to folder 0; the next start keeps the first
             // three, 2, 3 and 4.
             OProfile::G()->StoryProgress.MapsProgress = {{2}, {3}, {4}, {5}};
             OProfile::G()->SaveProgress(0);
         },
         [](OProfile* p) {
             ASSERT_EQ(p->StoryProgress.MapsProgress.size(), 3u);
             EXPECT_EQ(p->StoryProgress.MapsProgress[2].State, 4);
         }},
        {"two states for three maps", file,
         [](PlayerFiles&) {
             // With only two states saved, the third map comes back at state 0.
             OProfile::G()->StoryProgress.MapsProgress = {{2}, {3}};
             OProfile::G()->SaveProgress(0);
         },
         [](OProfile* p) {
             ASSERT_EQ(p->StoryProgress.MapsProgress.size(), 3u);
             EXPECT_EQ(p->StoryProgress.MapsProgress[1].State, 3);
             EXPECT_EQ(p->StoryProgress.MapsProgress[2].State, 0);
         }},
        {"17 MiB", file, Replace(file, std::string(17 << 20, '\n')), Dropped},
        {"a 10 MB line", file, ProgressLine(2, std::string(10 << 20, '7').c_str()), Dropped},
        {"difficulty NaN", file, ProgressLine(4, "nan"), Dropped},
        {"difficulty past int32", file, ProgressLine(4, "99999999999"), Dropped},
        {"a folder", file, NotAFile(file, "folder"), Dropped},
        {"a named pipe", file, NotAFile(file, "pipe"), Dropped},
        {"a link to a device", file, NotAFile(file, "device"), Dropped},
        {"a file where the profile's folder is", "data/00",
         [](PlayerFiles& t) {
             // The folder is removed first so a plain file can take its name. That file must then
             // be kept aside whole, as data/00.bad, with alice remade in folder 1.
             std::filesystem::remove_all(User("data/00"));
             t.WriteUser("data/00", "not a folder");
         },
         [](OProfile* p) {
             EXPECT_TRUE(p->ProfilesDropped);
             EXPECT_EQ(p->GetActiveProfileDirNum(), 1);
             EXPECT_EQ(ReadUser("data/00.bad"), "not a folder");
         }},
    };
    for (const Case& c : cases) Run(c);
    // Cut after every line but the last.
    ClearUser();
    Start();
    const size_t count = Lines(ReadUser(file)).size();
    // A cut of 0 leaves an empty file, and the last cut keeps every line but the final one; each
    // cut must drop alice.
    for (size_t cut = 0; cut < count; ++cut) {
        // The count is cast to unsigned to match the %u format.
        Run({String_Format("cut after %u lines", static_cast<unsigned>(cut)), file,
             [cut](PlayerFiles& t) {
                 t.WriteUser("data/00/progress.save", Join(Lines(t.ReadUser("data/00/progress.save")), cut));
             },
             Dropped});
    }
}

// A list that lost profiles leaves their folders on disk: a new profile
// takes a number that is free there and writes into no other folder.
TEST_F(PlayerFiles, ANewProfileNeverWritesIntoAFolderItDidNotMake) {
    OProfile* profile = Start();
    profile->AddProfile("bob");
    const std::string alice = ReadUser("data/00/progress.save");
    const std::string bob = ReadUser("data/01/options.xml");
    // With only the list removed, the next start makes a new default profile. It must skip folders
    // 00 and 01, still on disk, and take folder 2.
    std::filesystem::remove(User("profile.xml"));
    profile = Start();
    EXPECT_EQ(profile->GetActiveProfileName(), "alice");
    EXPECT_EQ(profile->GetActiveProfileDirNum(), 2);
    // One profile listed, three folders on disk.
    WriteUser("profile.xml", ProfileXml("next_dir=\"1\"", "num=\"1\" name_00=\"alice\" dir_00=\"0\""));
    profile = Start();
    profile->AddProfile("carol");
    EXPECT_EQ(profile->Profiles.back().DirNum, 3);
    EXPECT_EQ(profile->NextDirNum, 4);
    EXPECT_EQ(ReadUser("data/00/progress.save"), alice);
    EXPECT_EQ(ReadUser("data/01/options.xml"), bob);
    // Neither the missing list nor the stale next_dir produces a warning in this test.
    EXPECT_TRUE(log.Warnings().empty());
}

// A progress that cannot be read takes the maps' saves aside with it: they
// are kept, not deleted, when the profile is dropped.
TEST_F(PlayerFiles, AProgressThatCannotBeReadKeepsTheMapsSaves) {
    Start();
    WriteUser("data/00/m1.save", "the game-play save");
    WriteUser("data/00/m1_script.save", "f = 1");
    // Breaking the progress's version line makes the next start drop alice, taking the map saves
    // along with it.
    ProgressLine(0, "20140929")(*this);
    Start();
    EXPECT_EQ(ReadUser("data/00.bad/m1.save.bad"), "the game-play save");
    EXPECT_EQ(ReadUser("data/00.bad/m1_script.save.bad"), "f = 1");
    // The warning names the game-play save by its path before the move.
    EXPECT_TRUE(Warned("Game-play save of a progress that could not be read: " + User("data/00/m1.save")));
}

}  // namespace

// Every player file of a short play of three profiles, damaged in the ways
// files get damaged or replaced: the game starts, the damaged file is kept
// aside under a ".bad" name with a warning naming it, every other profile
// and file stays as it was, and a new profile made afterwards writes only
// into a folder of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/StringTools.h"
#include "tests/game/play/PlayedProfilesFixture.h"
#include "tests/support/Death.h"
#include "tests/support/KeptAside.h"
#include "tests/support/NotAFile.h"

namespace {

namespace fs = std::filesystem;

using Damage = std::function<void(const std::string& path)>;

// Each line keeps its '\n', and a last line without one is kept too. So "a\r\nb" gives "a\r\n" and
// "b", and Join restores the text byte for byte.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end + 1 - start));
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line;
    return text;
}

// The file's lines (each with its line end) changed by `edit`.
Damage EditLines(std::function<void(std::vector<std::string>&)> edit) {
    // Reads the file, lets edit change its line list, and writes the joined result back in place.
    return [edit](const std::string& path) {
        std::vector<std::string> lines = Lines(testsupport::ReadFile(path));
        edit(lines);
        testsupport::WriteFile(path, Join(lines));
    };
}

Damage Bytes(std::string bytes) {
    return [bytes](const std::string& path) { testsupport::WriteFile(path, bytes); };
}

// Keeps the first size*numerator/denominator bytes. For example, a 1000-byte file cut 3/4 keeps
// 750.
Damage Cut(size_t numerator, size_t denominator) {
    return [=](const std::string& path) {
        const std::string bytes = testsupport::ReadFile(path);
        testsupport::WriteFile(path, bytes.substr(0, bytes.size() * numerator / denominator));
    };
}

// The first byte of the first line that starts with `text` XOR 1.
Damage Flip(std::string text) {
    return EditLines([text](std::vector<std::string>& lines) {
        for (std::string& line : lines) {
            // Leading tabs are skipped, so nested XML lines match by their content.
            const size_t at = line.find_first_not_of('\t');
            if (at == std::string::npos || line.compare(at, text.size(), text) != 0) continue;
            // XOR 1 changes one character, for example '<' to '=', ')' to '(', 'f' to 'g'.
            line[at] = static_cast<char>(line[at] ^ 1);
            return;
        }
        // A table entry whose text matches no line fails here instead of passing undamaged.
        ADD_FAILURE() << "no line " << text;
    });
}

Damage ReplaceLine(size_t index, std::string text) {
    // The new line gets "\r\n" because the lines being replaced end that way. at() fails on an
    // index past the end.
    return EditLines([index, text](std::vector<std::string>& lines) { lines.at(index) = text + "\r\n"; });
}

Damage DropLine(size_t index) {
    // The cast turns the size_t index into the iterator's signed offset.
    return EditLines([index](std::vector<std::string>& lines) { lines.erase(lines.begin() + long(index)); });
}

Damage DoubleLine(size_t index) {
    return EditLines(
        [index](std::vector<std::string>& lines) { lines.insert(lines.begin() + long(index), lines.at(index)); });
}

// The attribute's value in an XML file.
Damage Attribute(std::string name, std::string value) {
    return [name, value](const std::string& path) {
        std::string text = testsupport::ReadFile(path);
        // If the name is missing, find gives npos and the sum wraps round to name.size()+1. The
        // assertion below catches exactly that.
        const size_t start = text.find(name + "=\"") + name.size() + 2;
        ASSERT_GT(start, name.size() + 1) << name;
        // Replaces everything up to the closing quote, so the value can change length.
        text.replace(start, text.find('"', start) - start, value);
        testsupport::WriteFile(path, text);
    };
}

// The XML file behind a document type that declares entities; with
// `external`, one that names an outside file.
Damage Entities(bool external) {
    return [external](const std::string& path) {
        const std::string text = testsupport::ReadFile(path);
        // The declaration goes before the first '<' after the XML declaration's "?>", which is the
        // root element.
        const size_t root = text.find('<', text.find("?>"));
        const std::string declaration =
            external ? "<!DOCTYPE x SYSTEM \"file:///etc/passwd\">"
                     : "<!DOCTYPE x [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>";
        testsupport::WriteFile(path, text.substr(0, root) + declaration + text.substr(root));
    };
}

Damage NotAFile(std::string kind) {
    // The helper puts something other than a regular file at the path. Its failure stops the case.
    return [kind](const std::string& path) { ASSERT_TRUE(testsupport::MakeNotAFile(path, kind)); };
}

// 10 << 20 is 10,485,760 bytes of '7'.
const std::string kTenMegabytes(10 << 20, '7');

struct sCase {
    std::string what;
    Damage damage;
};

// Each file below the user folder, with its damages. Bob's files are in
// folder 01.
const std::vector<std::pair<std::string, std::vector<sCase>>>& Table() {
    // Appended to every file's cases.
    static const std::vector<sCase> kNotFiles = {
        {"a folder", NotAFile("folder")},
        {"a named pipe", NotAFile("pipe")},
        {"a link to a device", NotAFile("device")},
    };
    // Put before the cases of each .xml file.
    static const std::vector<sCase> kXml = {
        {"empty", Bytes("")},
        {"cut at a quarter", Cut(1, 4)},
        {"cut at half", Cut(1, 2)},
        {"cut at three quarters", Cut(3, 4)},
        {"the root's tag flipped", Flip("<data")},
        {"its element's tag line dropped", DropLine(2)},
        {"a 10 MB line", EditLines([](std::vector<std::string>& lines) { lines[1] = kTenMegabytes + "\r\n"; })},
        {"entity bomb", Entities(false)},
        {"external entity", Entities(true)},
    };
    static const std::vector<std::pair<std::string, std::vector<sCase>>> table = {
        {"profile.xml",
         {{"a line doubled", DoubleLine(4)},
          {"active_profile negative", Attribute("active_profile", "-1")},
          {"next_dir huge", Attribute("next_dir", "99999999999")},
          {"dir_01 NaN", Attribute("dir_01", "nan")}}},
        {"data/01/options.xml",
         {{"a line doubled", DoubleLine(4)},
          {"a volume negative", Attribute("music_volume", "-5")},
          {"a volume huge", Attribute("sound_fx_volume", "99999999999")},
          {"a volume NaN", Attribute("voice_over_volume", "nan")},
          {"a flag neither true nor false", Attribute("custom_cursor", "maybe")}}},
        {"data/01/progress.save",
         {{"empty", Bytes("")},
          {"cut at a quarter", Cut(1, 4)},
          {"cut at half", Cut(1, 2)},
          {"the last line dropped", EditLines([](std::vector<std::string>& lines) { lines.pop_back(); })},
          {"a marker flipped", Flip(")")},
          {"a line dropped", DropLine(3)},
          {"a line doubled", DoubleLine(5)},
          {"difficulty huge", ReplaceLine(4, "99999999999")},
          {"difficulty negative", ReplaceLine(4, "-1")},
          {"difficulty NaN", ReplaceLine(4, "nan")},
          {"a 10 MB line", ReplaceLine(2, kTenMegabytes)},
          {"the map list longer", ReplaceLine(10, "3")},
          {"a trophy's list of texts huge", EditLines([](std::vector<std::string>& lines) {
               // The count two lines after "gatherer" is replaced with four billion.
               for (size_t i = 0; i < lines.size(); ++i)
                   if (lines[i] == "gatherer\r\n") lines.at(i + 2) = "4000000000\r\n";
           })}}},
        {"data/01/demo.save",
         {{"empty", Bytes("")},
          {"cut at a quarter", Cut(1, 4)},
          {"cut at three quarters", Cut(3, 4)},
          {"the last line dropped", EditLines([](std::vector<std::string>& lines) { lines.pop_back(); })},
          {"a marker flipped", Flip(")")},
          {"a line dropped", DropLine(4)},
          {"a line doubled", DoubleLine(3)},
          {"another version", ReplaceLine(0, "20140929")},
          {"game mode huge", ReplaceLine(3, "99999999999")},
          {"game mode negative", ReplaceLine(3, "-3")},
          {"tick NaN", ReplaceLine(6, "nan")},
          {"a 10 MB line", ReplaceLine(1, kTenMegabytes)}}},
        {"data/01/demo_script.save",
         {{"cut at a quarter", Cut(1, 4)},
          {"cut at half", Cut(1, 2)},
          {"its name flipped", Flip("f")},
          {"code", Bytes("os.exit()")},
          {"a 10 MB line", Bytes("f = " + kTenMegabytes + "x")},
          {"longer than 64 MB", [](const std::string& path) { fs::resize_file(path, (64u << 20) + 1); }}}},
    };
    static std::vector<std::pair<std::string, std::vector<sCase>>> all;
    // Built once. For example, profile.xml ends up with 9 XML cases, its own 4 and 3 not-file
    // cases, 16 in all.
    if (all.empty()) {
        all = table;
        for (auto& [file, cases] : all) {
            if (file.find(".xml") != std::string::npos) cases.insert(cases.begin(), kXml.begin(), kXml.end());
            cases.insert(cases.end(), kNotFiles.begin(), kNotFiles.end());
        }
    }
    return all;
}

class DamagedPlayerFiles : public testsupport::PlayedProfilesFixture {
protected:
    void Run(const std::string& file, const sCase& c) {
        SCOPED_TRACE(file + ", " + c.what);
        // Every case starts from the same played files, so one case's damage never reaches the
        // next.
        RestorePlayed();
        c.damage(User(file.c_str()));
        // Only warnings logged after this point count as naming the damaged file.
        const size_t warningsBefore = setup.log.Warnings().size();
        // The catch below turns an attempt to end the process during the start into a test
        // failure.
        testsupport::ScopedExitThrows exits;
        try {
            StartGame();
        } catch (const testsupport::ProcessExit&) {
            ADD_FAILURE() << "the start ended the program";
            return;
        }
        const OProfile* profile = OProfile::G();
        ASSERT_FALSE(profile->Profiles.empty());
        EXPECT_TRUE(testsupport::KeptAside(User(""), file)) << "not kept aside";
        bool named = false;
        const std::vector<std::string> warnings = setup.log.Warnings();
        for (size_t i = warningsBefore; i < warnings.size(); ++i)
            named = named || warnings[i].find(User(file.c_str())) != std::string::npos;
        EXPECT_TRUE(named) << "no warning names it";
        // ProfilesDropped decides whether all of Bob's files may have been moved aside.
        CheckOtherFiles(file, profile->ProfilesDropped);
        CheckNewProfile();
    }

    // The other profiles' files are where they were. Bob's are there too,
    // or kept aside whole: all of them when he was dropped, his save with
    // its script state when one of the two was refused (his progress then
    // records that). A damaged list takes every profile's files aside.
    void CheckOtherFiles(const std::string& damaged, bool dropped) {
        const std::map<std::string, std::string> now = FilesBelow(User(""));
        const bool listDamaged = damaged == "profile.xml";
        const bool saveDamaged = damaged.find("demo") != std::string::npos;
        for (const auto& [path, bytes] : FilesBelow(Played.Path())) {
            // The damaged file itself is skipped. The list is skipped too when it may have been
            // rewritten.
            if (path == damaged || (path == "profile.xml" && (dropped || listDamaged))) continue;
            const bool bobs = path.rfind("data/01/", 0) == 0;
            // Bob's progress may change when his save is refused, because it records that.
            if (bobs && saveDamaged && path.ends_with("progress.save")) continue;
            const auto found = now.find(path);
            // Unchanged files pass. Any other file must have been allowed to move aside, with a
            // copy of its bytes found.
            if (found != now.end() && found->second == bytes) continue;
            const bool pairAside = saveDamaged && path.find("demo") != std::string::npos;
            const bool mayBeAside = listDamaged || (bobs && (dropped || pairAside));
            EXPECT_TRUE(mayBeAside && KeptCopy(now, path, bytes)) << path << " changed";
        }
        // A damaged list sets every profile aside, so the folders below need not be listed.
        if (listDamaged) return;
        const std::vector<OProfile::sProfile>& profiles = OProfile::G()->Profiles;
        // Folders 0 and 2 belong to the two profiles whose files were not damaged.
        for (int32_t folder : {0, 2})
            EXPECT_TRUE(std::any_of(profiles.begin(), profiles.end(),
                                    [folder](const OProfile::sProfile& p) { return p.DirNum == folder; }))
                << "folder " << folder << " no longer listed";
    }
    // Some file kept aside had the path and has its bytes.
    static bool KeptCopy(const std::map<std::string, std::string>& files, const std::string& path,
                         const std::string& bytes) {
        for (const auto& [name, content] : files)
            if (content == bytes && name != path && testsupport::WithoutBadNames(name) == path) return true;
        return false;
    }
    // A profile made now takes a folder no one had and changes no file but
    // the list.
    void CheckNewProfile() {
        // The manager is removed first, so only AddProfile writes anything during this check.
        if (OGameManager::Exists()) OGameManager::Delete();
        game = nullptr;
        const std::map<std::string, std::string> before = FilesBelow(User(""));
        OProfile::G()->AddProfile("dave");
        // For example, DirNum 3 gives "data/03/".
        const std::string folder = String_Format("data/%02u/", unsigned(OProfile::G()->Profiles.back().DirNum));
        for (const auto& [path, bytes] : before) {
            // No file that existed before may lie in the new profile's folder.
            EXPECT_NE(path.rfind(folder, 0), 0u) << "dave took " << folder;
            // The list is the only file AddProfile may rewrite.
            if (path != "profile.xml") {
                EXPECT_EQ(testsupport::ReadFile(User(path.c_str())), bytes) << path;
            }
        }
    }
};

TEST_F(DamagedPlayerFiles, EachDamagedFileIsKeptAsideAndNothingElseIsLost) {
    // Runs every case of every file in turn inside one test. SCOPED_TRACE in Run tells the
    // failures apart.
    for (const auto& [file, cases] : Table())
        for (const sCase& c : cases) Run(file, c);
}

}  // namespace

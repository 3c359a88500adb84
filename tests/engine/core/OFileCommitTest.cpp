#include "engine/core/OFileCommit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/CommitSteps.h"
#include "tests/support/LogCapture.h"
#include "tests/support/NotAFile.h"
#include "tests/support/RenameFails.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

using testsupport::CommitSteps;
using testsupport::ReadFile;

class FileCommitTest : public testsupport::TempDirTest {
protected:
    std::string Folder() const { return Temp.Path().string(); }
    std::string Path(const std::string& name) const { return Temp / name; }

    // The files, each holding `tag` and its name, as one commit.
    bool Commit(const std::vector<std::string>& names, const std::string& tag) {
        OFileCommit commit;
        for (const std::string& name : names)
            if (!commit.WriteFile(Path(name), tag + " " + name)) return false;
        return commit.Commit();
    }
    // The tag all the files hold; "mixed" when they differ.
    std::string TagOf(const std::vector<std::string>& names) const {
        std::string tag;
        for (const std::string& name : names) {
            const std::string text = fs::exists(Path(name)) ? ReadFile(Path(name)) : "missing " + name;
            const std::string own = text.substr(0, text.find(' '));
            if (!tag.empty() && own != tag) return "mixed";
            tag = own;
        }
        return tag;
    }
    bool RecordExists() const { return fs::exists(Path(OFileCommit::kRecordName)); }
    // Every file of the folder (or of one below it) by name, with its bytes.
    std::map<std::string, std::string> Contents(const std::string& below = "") const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(Temp.Path() / below))
            files[entry.path().filename().string()] = ReadFile(entry.path());
        return files;
    }

    testsupport::LogCapture log;
};

const std::vector<std::string> kSet = {"m.save", "m_script.save", "progress.save"};

// Every temporary file is on the disk before the record, the record before
// the first rename, and the renames before the record goes.
TEST_F(FileCommitTest, TheStepsComeInTheirOrder) {
    ASSERT_TRUE(Commit(kSet, "old"));
    CommitSteps steps;
    ASSERT_TRUE(Commit(kSet, "new"));
    EXPECT_EQ(steps.Steps(), (std::vector<std::string>{
                                 "written m.save", "flushed m.save", "written m_script.save",
                                 "flushed m_script.save", "written progress.save", "flushed progress.save",
                                 "folder flushed", "recorded", "renamed m.save", "renamed m_script.save",
                                 "renamed progress.save", "folder flushed"}));
    EXPECT_EQ(TagOf(kSet), "new");
    EXPECT_FALSE(RecordExists());
    for (const std::string& name : kSet) EXPECT_FALSE(fs::exists(Path(name) + ".tmp"));
}

// Stopped after any step, the next start finds the old set or the new one
// (the new one from the record on), and the next commit goes through.
TEST_F(FileCommitTest, AStopAfterAnyStepLeavesTheOldSetOrTheNew) {
    const size_t count = 12;
    const size_t recorded = 8;
    for (size_t stop = 1; stop <= count; ++stop) {
        SCOPED_TRACE(stop);
        for (const auto& entry : fs::directory_iterator(Temp.Path())) fs::remove_all(entry);
        ASSERT_TRUE(Commit(kSet, "old"));
        {
            CommitSteps steps(stop);
            EXPECT_THROW(Commit(kSet, "new"), OFileCommit::sStopped);
        }
        const size_t warnings = log.Warnings().size();
        OFileCommit::Recover(Folder());
        EXPECT_EQ(TagOf(kSet), stop < recorded ? "old" : "new");
        EXPECT_FALSE(RecordExists());
        // Only a record left to finish is worth a warning.
        EXPECT_EQ(log.Warnings().size() - warnings, stop >= recorded ? 1u : 0u);
        ASSERT_TRUE(Commit(kSet, "next"));
        EXPECT_EQ(TagOf(kSet), "next");
    }
}

// After the first rename, a non-empty folder in place of the second file.
std::string gBlockedPath;
bool BlockAfterFirstRename(OFileCommit::eStep step, const std::string& /*path*/) {
    if (step == OFileCommit::STEP_RENAMED && !gBlockedPath.empty()) {
        fs::remove(gBlockedPath);
        fs::create_directories(gBlockedPath + "/inside");
        gBlockedPath.clear();
    }
    return true;
}

// Once the record is down the new set counts: a rename that fails then is
// left to the next start, which puts the file in place.
TEST_F(FileCommitTest, ARenameFailingAfterTheRecordIsFinishedAtTheNextStart) {
    ASSERT_TRUE(Commit(kSet, "old"));
    gBlockedPath = Path(kSet[1]);
    OFileCommit::SetStepHook(BlockAfterFirstRename);
    const bool committed = Commit(kSet, "new");
    OFileCommit::SetStepHook(nullptr);
    EXPECT_TRUE(committed);
    EXPECT_TRUE(RecordExists());
    EXPECT_EQ(ReadFile(Path(kSet[1]) + ".tmp"), "new " + kSet[1]);
    EXPECT_TRUE(log.Contains("Saved file not put in place, left for the next start: " + Path(kSet[1])));

    OFileCommit::Recover(Folder());
    EXPECT_EQ(TagOf(kSet), "new");
    EXPECT_FALSE(RecordExists());
    EXPECT_FALSE(fs::exists(Path(kSet[1]) + ".tmp"));
    EXPECT_TRUE(fs::is_directory(Path(kSet[1]) + ".bad/inside"));
    EXPECT_TRUE(log.Contains("An interrupted save was finished: " + Folder()));
}

// A start that cannot finish the record leaves every temporary file where
// it is, the record's and those of other commits alike: the next start
// finishes the set from them and only then clears the leftovers.
TEST_F(FileCommitTest, ARecordLeftUnfinishedKeepsEveryTemporaryFileUntilAStartFinishesIt) {
    std::vector<std::string> names = kSet;
    names.push_back("options.xml");
    for (const std::string& refused : kSet) {
        SCOPED_TRACE(refused);
        for (const auto& entry : fs::directory_iterator(Temp.Path())) fs::remove_all(entry);
        ASSERT_TRUE(Commit(kSet, "old"));
        {
            CommitSteps steps(8);  // the record is down, no file renamed
            EXPECT_THROW(Commit(kSet, "new"), OFileCommit::sStopped);
        }
        Temp.Write("options.xml.tmp", "new options.xml");  // a single file's write stopped too
        {
            testsupport::RenameFails fails({"/" + refused});
            OFileCommit::Recover(Folder(), names);
        }
        EXPECT_TRUE(RecordExists());
        EXPECT_EQ(ReadFile(Path(refused) + ".tmp"), "new " + refused);
        EXPECT_TRUE(fs::exists(Path("options.xml.tmp")));
        EXPECT_TRUE(log.Contains("An interrupted save could not be finished: " + Folder()));

        OFileCommit::Recover(Folder(), names);
        EXPECT_EQ(TagOf(kSet), "new");
        EXPECT_FALSE(RecordExists());
        for (const std::string& name : names) EXPECT_FALSE(fs::exists(Path(name) + ".tmp")) << name;
    }
}

// The next save in the folder first finishes a record a refused rename left:
// a save stopped while writing its temporary files, which the old record
// named too, leaves the set that counted and no half-written file.
TEST_F(FileCommitTest, TheNextSaveFinishesARecordLeftByARefusedRenameBeforeItWrites) {
    const struct {
        std::vector<std::string> next;
        size_t stop;  // after "written m_script.save"
    } kCases[] = {{kSet, 3}, {{"m_script.save"}, 1}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.next.size());
        for (const auto& entry : fs::directory_iterator(Temp.Path())) fs::remove_all(entry);
        ASSERT_TRUE(Commit(kSet, "old"));
        {
            testsupport::RenameFails fails({"/m_script.save"});
            ASSERT_TRUE(Commit(kSet, "new"));
        }
        ASSERT_TRUE(RecordExists());
        {
            CommitSteps steps(c.stop);
            EXPECT_THROW(Commit(c.next, "next"), OFileCommit::sStopped);
        }
        fs::resize_file(Path("m_script.save.tmp"), 2);
        OFileCommit::Recover(Folder(), kSet);
        EXPECT_EQ(TagOf(kSet), "new");
        EXPECT_FALSE(RecordExists());
        for (const std::string& name : kSet) EXPECT_FALSE(fs::exists(Path(name) + ".tmp")) << name;
    }
}

// While the rename stays refused every save in the folder fails and touches
// nothing: the set that counted stays, with its record, for the next start.
TEST_F(FileCommitTest, WhileTheRecordCannotBeFinishedEverySaveInItsFolderFails) {
    ASSERT_TRUE(Commit(kSet, "old"));
    {
        testsupport::RenameFails fails({"/m_script.save"});
        ASSERT_TRUE(Commit(kSet, "new"));
        const std::map<std::string, std::string> kept = Contents();
        ASSERT_EQ(kept.at("m_script.save.tmp"), "new m_script.save");
        const std::vector<std::string> kSaves[] = {kSet, {"m_script.save"}, {"options.xml"}};
        for (const std::vector<std::string>& save : kSaves) {
            SCOPED_TRACE(save[0] + " and " + std::to_string(save.size() - 1) + " more");
            EXPECT_FALSE(Commit(save, "next"));
            OFileCommit commit;
            EXPECT_EQ(commit.Begin(Path(save[0])), "");
            EXPECT_FALSE(commit.Commit());
            EXPECT_EQ(Contents(), kept);
        }
        EXPECT_TRUE(log.Contains("An interrupted save could not be finished: " + Folder()));
    }
    OFileCommit::Recover(Folder(), kSet);
    EXPECT_EQ(TagOf(kSet), "new");
    EXPECT_FALSE(RecordExists());
}

// One file needs no record: its rename replaces it whole.
TEST_F(FileCommitTest, AStopInASingleFileWriteLeavesTheOldFileOrTheNew) {
    const std::vector<std::string> file = {"options.xml"};
    ASSERT_TRUE(Commit(file, "old"));
    {
        CommitSteps steps;
        ASSERT_TRUE(Commit(file, "new"));
        EXPECT_EQ(steps.Steps(), (std::vector<std::string>{"written options.xml", "flushed options.xml",
                                                           "renamed options.xml", "folder flushed"}));
    }
    for (size_t stop = 1; stop <= 4; ++stop) {
        ASSERT_TRUE(Commit(file, "old"));
        {
            CommitSteps steps(stop);
            EXPECT_THROW(Commit(file, "new"), OFileCommit::sStopped);
        }
        OFileCommit::Recover(Folder());
        EXPECT_EQ(TagOf(file), stop < 3 ? "old" : "new") << stop;
    }
}

TEST_F(FileCommitTest, AFailureBeforeTheRecordKeepsTheOldSetAndLeavesNoTemporaryFile) {
    // A name that fits while its temporary name does not: that file cannot
    // be written.
    const std::vector<std::string> set = {"m.save", std::string(253, 'n'), "progress.save"};
    ASSERT_TRUE(Commit({"m.save", "progress.save"}, "old"));
    EXPECT_FALSE(Commit(set, "new"));
    EXPECT_EQ(TagOf({"m.save", "progress.save"}), "old");
    EXPECT_FALSE(fs::exists(Path("m.save.tmp")));
    EXPECT_FALSE(fs::exists(Path("progress.save.tmp")));
    EXPECT_FALSE(RecordExists());
    // Files of two folders cannot be one commit.
    fs::create_directories(Path("sub"));
    OFileCommit commit;
    ASSERT_TRUE(commit.WriteFile(Path("m.save"), "new m.save"));
    EXPECT_FALSE(commit.WriteFile(Temp / "sub/x.save", "new x.save"));
    EXPECT_FALSE(commit.Commit());
    EXPECT_EQ(TagOf({"m.save"}), "old");
    EXPECT_FALSE(fs::exists(Temp / "sub/x.save"));
    EXPECT_FALSE(fs::exists(Temp / "sub/x.save.tmp"));
}

// A set is refused once a file of it lies in a second folder, and the
// temporary files there may be the set a refused rename left that folder:
// the second file gets no name, and nothing there is written or removed.
TEST_F(FileCommitTest, AFileInASecondFolderGetsNoNameAndLeavesThatFoldersRecordAlone) {
    const std::string sub = Temp / "sub";
    fs::create_directories(sub);
    {
        testsupport::RenameFails fails({"/x.save"});
        OFileCommit left;
        ASSERT_TRUE(left.WriteFile(sub + "/m.save", "new m.save"));
        ASSERT_TRUE(left.WriteFile(sub + "/x.save", "new x.save"));
        ASSERT_TRUE(left.Commit());
    }
    const std::map<std::string, std::string> kept = Contents("sub");
    ASSERT_EQ(kept.at("x.save.tmp"), "new x.save");
    ASSERT_TRUE(kept.contains(OFileCommit::kRecordName));
    {
        OFileCommit commit;
        ASSERT_TRUE(commit.WriteFile(Path("m.save"), "next m.save"));
        EXPECT_EQ(commit.Begin(sub + "/x.save"), "");
        EXPECT_FALSE(commit.Commit());
        EXPECT_EQ(Contents("sub"), kept);
        EXPECT_FALSE(fs::exists(Path("m.save.tmp")));
    }
    EXPECT_EQ(Contents("sub"), kept);
}

// A folder where a file is saved would fail every later save.
TEST_F(FileCommitTest, AFolderWhereAFileGoesIsSetAside) {
    fs::create_directories(Path("m.save/inside"));
    ASSERT_TRUE(Commit(kSet, "new"));
    EXPECT_EQ(TagOf(kSet), "new");
    EXPECT_TRUE(fs::is_directory(Path("m.save.bad/inside")));
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_NE(log.Warnings()[0].find(Path("m.save") + ", kept as: " + Path("m.save.bad")), std::string::npos);
}

// A temporary name is written through: a link there would send the bytes
// to another file, a pipe would block, a folder would fail every save.
TEST_F(FileCommitTest, WhatIsNotAFileAtATemporaryNameIsSetAside) {
    Temp.Write("elsewhere", "someone else's");
    for (const std::string kind : {"folder", "pipe", "device", "link"}) {
        SCOPED_TRACE(kind);
        for (const std::string& name : {kSet[1], std::string(OFileCommit::kRecordName)}) {
            const std::string temporary = OFileCommit::TemporaryPath(Path(name));
            if (kind == "link")
                fs::create_symlink(Path("elsewhere"), temporary);
            else
                ASSERT_TRUE(testsupport::MakeNotAFile(temporary, kind));
        }
        const size_t before = log.Warnings().size();
        ASSERT_TRUE(Commit(kSet, kind));
        EXPECT_EQ(TagOf(kSet), kind);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Path(kSet[1]))));
        const std::vector<std::string> warnings = log.Warnings();
        ASSERT_EQ(warnings.size(), before + 2);
        EXPECT_NE(warnings[before].find("Not a file where a file is saved: " + Path(kSet[1]) + ".tmp"),
                  std::string::npos);
        EXPECT_NE(warnings[before + 1].find(Path(OFileCommit::kRecordName) + ".tmp, kept as: "), std::string::npos);
        for (const auto& entry : fs::directory_iterator(Temp.Path()))
            if (entry.path().string().find(".bad") != std::string::npos) fs::remove_all(entry);
    }
    EXPECT_EQ(ReadFile(Path("elsewhere")), "someone else's");
}

// A record that this class did not write is kept aside and not applied.
TEST_F(FileCommitTest, ARecordThatIsNotOneOfOursIsSetAsideUnapplied) {
    const std::string kRecords[] = {"",
                                    "m.save",  // no line end
                                    "m.save\n../outside\n",
                                    "m.save\n/etc/passwd\n",
                                    "m.save\n\n",
                                    "m.save\n..\n",
                                    std::string(70000, 'a') + "\n"};
    for (const std::string& record : kRecords) {
        SCOPED_TRACE(record.substr(0, 30));
        for (const auto& entry : fs::directory_iterator(Temp.Path())) fs::remove_all(entry);
        Temp.Write("m.save", "old m.save");
        Temp.Write("m.save.tmp", "new m.save");
        Temp.Write(OFileCommit::kRecordName, record);
        OFileCommit::Recover(Folder());
        EXPECT_EQ(ReadFile(Path("m.save")), "old m.save");
        EXPECT_EQ(ReadFile(Path(std::string(OFileCommit::kRecordName) + ".bad")), record);
        EXPECT_TRUE(log.Contains("Unusable save record, not applied: " + Path(OFileCommit::kRecordName)));
    }
    for (const auto& entry : fs::directory_iterator(Temp.Path())) fs::remove_all(entry);
    fs::create_directories(Path(OFileCommit::kRecordName));
    OFileCommit::Recover(Folder());
    EXPECT_TRUE(fs::is_directory(Path(std::string(OFileCommit::kRecordName) + ".bad")));
}

}  // namespace

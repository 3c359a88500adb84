/*
 * Builds zip and tar paks from a small content tree written in SetUp, then checks them three ways:
 * through KResource with the right key and a wrong one, through the system tar after unscrambling,
 * and through the pak tool binary, whose exit codes and error text are checked. Each test builds
 * its own paks under Temp, so the tests do not depend on each other.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include "platform/resource/KResource.h"
#include "tests/support/ChildProcess.h"
#include "tests/platform/resource/ArchiveFixtures.h"
#include "tools/PakBuilder.h"

using namespace archivetest;

namespace {

// Longer than the 259 characters a Windows path could hold: kept whole.
const std::string kLongName = std::string(150, 'l') + "/" + std::string(150, 'm') + ".txt";

// Files keeps the order it is written in, and later tests index it: Files[2] is the binary entry
// under Sub/Deep.
class PakBuilder : public ResourceTest {
protected:
    void SetUp() override {
        ResourceTest::SetUp();
        std::string binary;
        // The shift drops the low bits and the cast keeps the low byte, so the values vary and
        // wrap: i=1 gives 131>>5=4 and i=10 gives 1310>>5=40.
        for (int i = 0; i < 70000; ++i) binary += static_cast<char>(i * 131 >> 5);
        Files = {{"a.txt", "alpha"}, {"empty.txt", ""}, {"Sub/Deep/b.bin", binary},
                 {kLongName, "long"}};
        WriteTree("content", Files);
    }
    std::vector<std::pair<std::string, std::string>> Files;
};

TEST_F(PakBuilder, BothKindsReadBackWithTheKeyOnly) {
    for (const char* kind : {"zip", "tar"}) {
        SCOPED_TRACE(kind);
        // Without this the pak from the previous kind would still be mounted and would answer the
        // lookups.
        KResource::cleanup();
        std::string pak = Temp / (std::string(kind) + ".pak"), error;
        bool built = kind[0] == 'z' ? pak::BuildZip(Temp / "content", pak, TestKey(), &error)
                                    : pak::BuildTar(Temp / "content", pak, TestKey(), &error);
        ASSERT_TRUE(built) << error;
        ASSERT_EQ(KResource::addArchive(pak.c_str(), TestKey().c_str()), K_RES_OK);
        for (const auto& [name, bytes] : Files) {
            EXPECT_EQ(Load(name.c_str()), bytes) << name;
            EXPECT_EQ(OpenAndRead(name.c_str()), bytes) << name;
        }
        KResource::cleanup();
        // Moves the first character to the end ("abc" becomes "bca"), so the key keeps its length
        // but has other content. The archive is still accepted, but no file in it can then be
        // found.
        std::string wrong = TestKey().substr(1) + TestKey()[0];
        ASSERT_EQ(KResource::addArchive(pak.c_str(), wrong.c_str()), K_RES_OK);
        EXPECT_EQ(Load("a.txt"), "<none>");
    }
}

TEST_F(PakBuilder, UnscrambledTarIsAnOrdinaryTarFile) {
    std::string pak = Temp / "t.pak", error;
    ASSERT_TRUE(pak::BuildTar(Temp / "content", pak, TestKey(), &error)) << error;
    // The test relies on a second scramble with the same key giving back the plain tar bytes.
    ScrambleFile(pak, TestKey());
    std::filesystem::create_directory(Temp / "out");
    ASSERT_TRUE(RunProgram({"tar", "-xf", pak}, Temp / "out"));
    for (const auto& [name, bytes] : Files)
        EXPECT_EQ(testsupport::ReadFile(Temp / ("out/" + name)), bytes) << name;
}

TEST_F(PakBuilder, ToolBuildsAndExtractsWithAKeyFile) {
    std::string keyFile = Temp.Write("key.txt", TestKey() + "\n");
    std::string pak = Temp / "data.pak", out = Temp / "b.bin";
    ASSERT_TRUE(RunProgram({PAKTOOL_PATH, "zip", Temp / "content", pak, "--key-file", keyFile},
                           Home()));
    ASSERT_TRUE(RunProgram(
        {PAKTOOL_PATH, "extract", pak, "sub/deep/B.BIN", out, "--key-file", keyFile}, Home()));
    EXPECT_EQ(testsupport::ReadFile(out), Files[2].second);
    // No --key-file here, so extraction must fail.
    EXPECT_FALSE(RunProgram({PAKTOOL_PATH, "extract", pak, "a.txt", out}, Home()))
        << "without the key nothing can be read";
    EXPECT_FALSE(RunProgram({PAKTOOL_PATH, "extract", pak, "missing.txt", out, "--key-file",
                             keyFile},
                            Home()));
}

// A file that cannot be read because of the key says so: the resource
// layer alone only finds no such file.
TEST_F(PakBuilder, ToolSaysWhenTheKeyIsMissingOrWrong) {
    const std::string keyFile = Temp.Write("key.txt", TestKey());
    const std::string wrongFile = Temp.Write("wrong.txt", TestKey().substr(1) + TestKey()[0]);
    struct Case {
        const char* name;
        std::string keyFile;
        const char* said;
    };
    const Case cases[] = {
        {"a.txt", "", "could not be read without a key"},
        {"a.txt", wrongFile, "could not be read with the key given"},
        {"missing.txt", keyFile, "missing.txt not found in"},
    };
    for (const char* kind : {"zip", "tar"}) {
        std::string pak = Temp / (std::string(kind) + ".pak"), error;
        ASSERT_TRUE(kind[0] == 'z' ? pak::BuildZip(Temp / "content", pak, TestKey(), &error)
                                   : pak::BuildTar(Temp / "content", pak, TestKey(), &error))
            << error;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind) + " " + c.name + " " + c.keyFile);
            std::vector<std::string> arguments = {"cat", pak, c.name};
            // An empty keyFile means the tool runs without any key option.
            if (!c.keyFile.empty()) arguments.insert(arguments.end(), {"--key-file", c.keyFile});
            testsupport::ChildProcess tool(PAKTOOL_PATH, Home(), {}, arguments);
            const int status = tool.Wait();
            // Requires a normal exit with status exactly 1; a crash or any other code fails the
            // case.
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
            EXPECT_NE(tool.ErrorText().find(c.said), std::string::npos) << tool.ErrorText();
        }
    }
}

}  // namespace

/*
 * Checks that luakit::ValueWriter turns the Lua global f into saved-script text that matches a
 * golden file byte for byte, and that it reports each value it leaves out as a warning. Each case
 * runs its script in a fresh State and writes f. It then compares the text with the golden file
 * and the sorted warnings with the expected list, and it requires an empty Lua stack afterwards.
 * The depth test reads the writer's output back through a ValueReader in a second State, to show
 * that the cut-down result still loads. The WriteFile test checks that a file is replaced only by
 * a complete write.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "_sdk/luakit/State.h"
#include "_sdk/luakit/ValueReader.h"
#include "_sdk/luakit/ValueWriter.h"
#include "tests/support/TempDir.h"

#include <lua.hpp>

namespace {

// Builds the path TEST_SOURCE_DIR + "/_sdk/luakit/golden/" + name + ".golden", so the case "cycle"
// reads golden/cycle.golden.
std::string Golden(const std::string& name) {
    return testsupport::ReadFile(std::string(TEST_SOURCE_DIR) + "/_sdk/luakit/golden/" + name +
                                 ".golden");
}

TEST(ValueWriterTest, WritesTheSavedScriptStateByteForByte) {
    struct Case {
        const char* golden;
        // Each script has to leave its value in the global f, because only writeGlobal("f") is
        // checked.
        const char* script;  // sets the global f
        // These must be listed in sorted order, since the writer's warnings are sorted before the
        // comparison.
        std::vector<std::string> warnings;
    };
    // The cases include the cycle and unwritable values. A table already on the path is skipped at
    // each place it recurs, with one warning per place. A function inside a table is dropped with
    // no warning, while a boolean key draws one warning, reported at its parent "f".
    const Case kCases[] = {
        {"example", "f = {a = 1, b = 'x', c = {true, false}}", {}},
        {"first_only", "f = {[1] = 'one'}", {}},
        {"array_and_gap", "f = {10, 20, [4] = 40}", {}},
        {"keys", "f = {a = 1, _b1 = 2, ['1a'] = 3, ['a b'] = 4, [''] = 5, ['end'] = 6}", {}},
        {"numbers", "f = {x = 0.1, [0.5] = 'half', [-2] = true, [1e16] = 1, big = 1e20,"
                    " small = -0.000012345678901234567}",
         {}},
        {"empty_table", "f = {e = {}}", {}},
        {"utf8_string", "f = '\\195\\169'", {}},
        {"escapes", "f = {s = '\\a\\b\\t\\n\\v\\f\\r\"\\\\\\0\\31\\127~ \\195\\169'}", {}},
        {"nil", "f = nil", {}},
        {"function", "f = print", {}},
        {"number", "f = 5", {}},
        {"cycle", "f = {a = {}} f.a.back = f f.list = {1, f, 3}",
         {"f.a.back: a table inside itself is not written",
          "f.list[2]: a table inside itself is not written"}},
        {"unwritable", "f = {fn = print, arr = {1, print, 3}, [true] = 1}",
         {"f: a key of type boolean is not written"}},
        {"array_of_tables", "f = {{x = 1}, {y = 2}}", {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.golden);
        luakit::State state;
        ASSERT_EQ(state.runString(c.script), 0) << state.errorMessage();
        luakit::ValueWriter writer(state);
        EXPECT_EQ(writer.writeGlobal("f"), Golden(c.golden));
        std::vector<std::string> warnings = writer.warnings();
        // Sorting keeps the check from depending on the order in which the writer visits table
        // keys.
        std::sort(warnings.begin(), warnings.end());
        EXPECT_EQ(warnings, c.warnings);
        // The writer must pop everything it pushed. Any leftover value shows up as a nonzero top.
        EXPECT_EQ(lua_gettop(state.raw()), 0);
    }
}

// The writer stops where the reader (and Lua 5.1) would refuse the nesting.
TEST(ValueWriterTest, TablesDeeperThanTheReaderTakesAreLeftOut) {
    luakit::State state;
    // Builds a chain of 205 tables: f itself plus 204 more linked through n for i = 2 to 205.
    ASSERT_EQ(state.runString("f = {} local t = f for i = 2, 205 do t.n = {} t = t.n end"), 0);
    luakit::ValueWriter writer(state);
    const std::string text = writer.writeGlobal("f");
    // Exactly one warning is expected. The 200th table is dropped together with everything below
    // it, so the deeper levels are not reported one by one.
    ASSERT_EQ(writer.warnings().size(), 1u);
    EXPECT_NE(writer.warnings()[0].find(": a table nested more than 199 deep is not written"),
              std::string::npos);

    luakit::State other;
    luakit::ValueReader reader(other);
    // Reading into a separate State shows that the truncated text is accepted by the reader.
    ASSERT_TRUE(reader.readGlobal("f", text.data(), text.size())) << reader.errorMessage();
    // The loop walks f.n.n... until nil, and it must count exactly the 199 tables that were kept.
    ASSERT_EQ(other.runString("local depth, t = 0, f while t do depth = depth + 1 t = t.n end "
                              "assert(depth == 199, depth)"),
              0)
        << other.errorMessage();
}

TEST(ValueWriterTest, WriteFileReplacesTheFileOnlyWhenComplete) {
    testsupport::TempDir temp;
    const std::string path = temp / "a_script.save";
    ASSERT_TRUE(luakit::ValueWriter::WriteFile(path, "f = 1\r\n\n"));
    // The second write to the same path has to replace the first one's content completely.
    ASSERT_TRUE(luakit::ValueWriter::WriteFile(path, "f = 2\r\n\n"));
    EXPECT_EQ(testsupport::ReadFile(path), "f = 2\r\n\n");
    // No sibling ".tmp" file may be left behind after a successful write.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    // A folder that is a file: the create fails for any user, root included.
    temp.Write("blocked", "a file");
    // The parent "blocked" is a regular file, so the create fails whatever the permissions are.
    EXPECT_FALSE(luakit::ValueWriter::WriteFile(temp / "blocked/a_script.save", "f = 3\r\n\n"));
    // A target that cannot be replaced keeps what it held.
    std::filesystem::create_directories(temp / "folder/inside");
    // The target is a non-empty directory. The write must fail, leave the directory's contents
    // alone and leave no "folder.tmp".
    EXPECT_FALSE(luakit::ValueWriter::WriteFile(temp / "folder", "f = 4\r\n\n"));
    EXPECT_TRUE(std::filesystem::is_directory(temp / "folder/inside"));
    EXPECT_FALSE(std::filesystem::exists(temp / "folder.tmp"));
}

}  // namespace

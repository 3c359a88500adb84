/*
 * Tests the text save stream. Every value is written as its own line ending in CR LF, and each
 * test checks that no ".tmp" file is left beside the target. Reading accepts either line ending
 * and throws a short error text on bad or missing input. Rotating marker lines let a loader check
 * that it stays in step with what was saved. Further tests cover how floats and wide integers are
 * printed, the line-length cap, and whether the previous save survives a failed or interrupted
 * write. Use before opening a stream is fatal.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "engine/core/OGameSaver.h"
#include "tests/support/Death.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SaveStreamErrors.h"
#include "tests/support/TempDir.h"

using testsupport::ErrorOf;
using testsupport::LogCapture;
using testsupport::ReadFile;
using testsupport::TempDirTest;
using testsupport::WithoutCR;

namespace {

// The exact bytes the write sequence below must produce. The vector takes two lines (1.5 and -2),
// and true is written as 1.
const char kGolden[] =
    "1\r\n-5\r\n4000\r\n0.1\r\n1.5\r\n-2\r\na b\r\n0.33333334\r\n1366\r\n1e+010\r\n";

using OGameSaverTest = TempDirTest;

TEST_F(OGameSaverTest, WritesTheWindowsBytesAndReadsThemBackWithEitherLineEnd) {
    std::string path = Temp / "game.save";
    {
        OGameSaver saver;
        saver.CreateToWrite(path.c_str());
        saver.Write(true);
        saver.Write(int32_t{-5});
        saver.Write(uint32_t{4000});
        saver.Write(0.1f);
        saver.Write(OVector2(1.5f, -2.0f));
        saver.Write("a b");
        saver.Write(1.0f / 3.0f);
        saver.Write(1366.0f);
        saver.Write(1e10f);
        saver.Close();
    }
    // Byte-exact comparison, so a change in float printing or line endings fails here.
    EXPECT_EQ(ReadFile(path), kGolden);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    // The same data is read twice: once as written, and once with every CR removed. This shows
    // that LF-only files load too.
    for (const std::string& bytes : {std::string(kGolden), WithoutCR(kGolden)}) {
        std::string file = Temp.Write("read.save", bytes);
        OGameSaver saver;
        saver.CreateToRead(file.c_str());
        bool b = false;
        int32_t i = 0;
        uint32_t u = 0;
        float f = 0, third = 0, whole = 0, big = 0;
        OVector2 v;
        std::string s;
        saver.Read(b);
        saver.Read(i);
        saver.Read(u);
        saver.Read(f);
        saver.Read(v);
        saver.Read(s);
        saver.Read(third);
        saver.Read(whole);
        saver.Read(big);
        EXPECT_TRUE(b);
        EXPECT_EQ(i, -5);
        EXPECT_EQ(u, 4000u);
        // Exact float equality holds because eight significant digits are enough to bring back
        // every float, including 0.1f and 1/3.
        EXPECT_EQ(f, 0.1f);
        EXPECT_EQ(v, OVector2(1.5f, -2.0f));
        EXPECT_EQ(s, "a b");
        EXPECT_EQ(third, 1.0f / 3.0f);
        EXPECT_EQ(whole, 1366.0f);
        EXPECT_EQ(big, 1e10f);
        // Reading past the last line throws instead of handing back an empty or stale string.
        EXPECT_EQ(ErrorOf([&] { saver.Read(s); }), "Savegame read error") << "past the end";
    }
}

TEST(OGameSaver, FloatsUseEightDigitsAndThreeDigitExponents) {
    struct Case {
        float value;
        const char* text;
    } cases[] = {{0.1f, "0.1"},          {1366.0f, "1366"},          {-2.0f, "-2"},
                 {0.0f, "0"},            {1e10f, "1e+010"},          {0x1p-20f, "9.5367432e-007"},
                 {0x1p100f, "1.2676506e+030"}, {123456789.0f, "1.2345679e+008"},
                 {12345678.0f, "12345678"}, {0.0078125f, "0.0078125"},
                 {0.0001f, "9.9999997e-005"}};
    // The cases follow the %g rules with precision 8, but with three exponent digits. 1366 prints
    // with no decimal point. 123456789 rounds to 1.2345679e+008, while 12345678 still fits in
    // eight digits and stays fixed. 0.0001f is not exact in binary, so it prints as
    // 9.9999997e-005.
    for (const Case& c : cases) EXPECT_EQ(OGameSaver::FormatFloat(c.value), c.text);
}

TEST_F(OGameSaverTest, WidestIntegersAreWrittenUnsigned) {
    std::string path = Temp / "wide.save";
    OGameSaver saver;
    saver.CreateToWrite(path.c_str());
    // 3000000000 is above INT32_MAX, so it must come out as an unsigned number.
    saver.Write(uint32_t{3000000000u});
    saver.Write(uint64_t{18446744073709551615ull});
    // A default OIdx is written as -1.
    saver.Write(OIdx());
    saver.Close();
    EXPECT_EQ(ReadFile(path), "3000000000\r\n18446744073709551615\r\n-1\r\n");
    // The same saver is reopened for reading after Close.
    saver.CreateToRead(path.c_str());
    uint32_t u = 0;
    uint64_t w = 0;
    // Starting at 5 proves that the -1 came from the file.
    OIdx idx(5);
    saver.Read(u);
    saver.Read(w);
    saver.Read(idx);
    EXPECT_EQ(u, 3000000000u);
    EXPECT_EQ(w, 18446744073709551615ull);
    EXPECT_EQ(static_cast<int32_t>(idx), -1);
}

// Numbers are read from the start of their line; the rest of the line is
// dropped. What is not a number is an error rather than a stale value.
TEST_F(OGameSaverTest, ReadingNumbersTakesTheLineStartOrThrows) {
    // "2" reads as true, so any non-zero value counts. Leading blanks are skipped, and "+3" is
    // accepted. A negative number into an unsigned, or 99999999999 (beyond int32), is an error,
    // not a wrapped value.
    struct Case {
        std::string line;
        const char* type;
        const char* result;  // the value read, or the error text
    } cases[] = {
        {"2", "bool", "1"},        {"0", "bool", "0"},
        {"7 extra", "int", "7"},   {"  -12\t", "int", "-12"},
        {"+3", "int", "3"},        {"1e+010", "float", "1e+010"},
        {"9.5367432e-7", "float", "9.5367432e-007"},
        {"abc", "int", "Savegame read error"},
        {"", "int", "Savegame read error"},
        {"-1", "uint", "Savegame read error"},
        {"99999999999", "int", "Savegame read error"},
        {"x", "float", "Savegame read error"},
        // A zero byte is no blank to skip.
        {std::string("\0" "7", 2), "int", "Savegame read error"},
    };
    for (const Case& c : cases) {
        // Each case is a file of one CR LF line.
        std::string file = Temp.Write("n.save", c.line + "\r\n");
        OGameSaver saver;
        saver.CreateToRead(file.c_str());
        std::string result;
        std::string error = ErrorOf([&] {
            if (std::strcmp(c.type, "bool") == 0) {
                bool b = false;
                saver.Read(b);
                result = b ? "1" : "0";
            } else if (std::strcmp(c.type, "int") == 0) {
                int32_t i = 0;
                saver.Read(i);
                result = std::to_string(i);
            } else if (std::strcmp(c.type, "uint") == 0) {
                uint32_t u = 0;
                saver.Read(u);
                result = std::to_string(u);
            } else {
                float f = 0;
                saver.Read(f);
                // Floats are echoed through FormatFloat, so "9.5367432e-7" comes back as
                // "9.5367432e-007".
                result = OGameSaver::FormatFloat(f);
            }
        });
        // An error, when there is one, is compared instead of the value.
        EXPECT_EQ(error.empty() ? result : error, c.result) << "line '" << c.line << "'";
    }
}

TEST_F(OGameSaverTest, MarkersRotateAndAreCheckedOnReading) {
    std::string path = Temp / "markers.save";
    OGameSaver saver;
    saver.CreateToWrite(path.c_str());
    // Seven marker and value pairs, one more than the six marker symbols, so the cycle wraps once.
    for (int i = 0; i < 7; ++i) {
        saver.WriteMarker();
        saver.Write(i);
    }
    saver.Close();
    EXPECT_EQ(saver.GetNumMarkers(), 7u);
    // The markers cycle through ")", "[", "]", "{", "}", "(" and back to ")". The seventh marker
    // is ")" again.
    EXPECT_EQ(WithoutCR(ReadFile(path)), ")\n0\n[\n1\n]\n2\n{\n3\n}\n4\n(\n5\n)\n6\n");

    // Each ReadMarker expects the next symbol of the same cycle, starting again from ")" on the
    // new stream.
    saver.CreateToRead(path.c_str());
    for (int i = 0; i < 7; ++i) {
        int32_t value = -1;
        saver.ReadMarker();
        saver.Read(value);
        EXPECT_EQ(value, i);
    }
    saver.Close();

    // A loader that reads one value too few meets a value line.
    saver.CreateToRead(path.c_str());
    saver.ReadMarker();
    // The second ReadMarker meets the value line "0".
    EXPECT_EQ(ErrorOf([&] { saver.ReadMarker(); }), "Missing marker");
    saver.Close();

    std::string wrong = Temp.Write("wrong.save", "]\r\n");
    saver.CreateToRead(wrong.c_str());
    // "]" is a marker, but ")" is the one due on a fresh stream, so the exact symbol is checked.
    EXPECT_EQ(ErrorOf([&] { saver.ReadMarker(); }), "Missing marker");
    saver.Close();

    saver.CreateToRead(path.c_str());
    // Called straight after opening, this counts the marker lines in the file.
    EXPECT_EQ(saver.GetNumReadMarkers(), 7u);
    saver.Close();

    std::string cut = Temp.Write("cut.save", ")\n1\n[\n");
    saver.CreateToRead(cut.c_str());
    // The value line "1" is not counted, leaving only ")" and "[".
    EXPECT_EQ(saver.GetNumReadMarkers(), 2u);
}

TEST_F(OGameSaverTest, AMarkerOrALineIsToldApartAndOnlyTheMarkerAdvancesTheCycle) {
    // The file holds ")", "name", "]", "[".
    std::string path = Temp.Write("block.save", ")\r\nname\r\n]\r\n[\r\n");
    OGameSaver saver;
    saver.CreateToRead(path.c_str());
    std::string line = "stale";
    // A marker that is due returns true.
    EXPECT_TRUE(saver.ReadMarkerOrLine(line));
    EXPECT_FALSE(saver.ReadMarkerOrLine(line));
    EXPECT_EQ(line, "name");
    // "]" is a marker, but not the one due ("[").
    EXPECT_FALSE(saver.ReadMarkerOrLine(line));
    EXPECT_EQ(line, "]");
    EXPECT_TRUE(saver.ReadMarkerOrLine(line));
    // With no line left, it throws instead of returning false.
    EXPECT_EQ(ErrorOf([&] { saver.ReadMarkerOrLine(line); }), "Savegame read error");
}

TEST_F(OGameSaverTest, LineBreaksInTextAreReplacedWithAWarning) {
    LogCapture capture;
    std::string path = Temp / "text.save";
    OGameSaver saver;
    saver.CreateToWrite(path.c_str());
    // Each CR and each LF becomes one space, so "\r\n" turns into two spaces.
    saver.Write(std::string("two\r\nlines\n"));
    saver.Write(int32_t{9});
    saver.Close();
    EXPECT_EQ(ReadFile(path), "two  lines \r\n9\r\n");
    EXPECT_TRUE(capture.Contains("Line break in a saved text replaced by a space: two  lines "))
        << "the warning is one log line";
}

TEST_F(OGameSaverTest, FailuresToOpenThrow) {
    OGameSaver saver;
    std::string missingFolder = Temp / "no/such/folder/game.save";
    // The folder does not exist, so opening fails in both directions with a direction-specific
    // text.
    EXPECT_EQ(ErrorOf([&] { saver.CreateToWrite(missingFolder.c_str()); }),
              "Savegame write error");
    EXPECT_EQ(ErrorOf([&] { saver.CreateToRead(missingFolder.c_str()); }),
              "Savegame read error");
}

// The disk filling up half way: the previous save must survive it.
TEST_F(OGameSaverTest, AFailedWriteLeavesThePreviousFileIntact) {
    std::string path = Temp.Write("game.save", "previous\r\n");
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past RLIMIT_FSIZE raises SIGXFSZ, which would end the process. When the signal is
    // ignored, the write fails with an error instead.
    signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // 64 bytes is far below the 10000 lines written below.
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

    std::string error = ErrorOf([&] {
        OGameSaver saver;
        saver.CreateToWrite(path.c_str());
        for (int i = 0; i < 10000; ++i) saver.Write("a line of the new save");
        saver.Close();
    });
    // The limit is restored before the checks, so the file reads that follow are not capped.
    setrlimit(RLIMIT_FSIZE, &saved);

    EXPECT_EQ(error, "Savegame write error");
    // The old content is untouched and no temporary file remains.
    EXPECT_EQ(ReadFile(path), "previous\r\n");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

// Any other error thrown by the caller part-way through a save: the saver
// goes out of scope while unwinding and must not commit the half-written file.
TEST_F(OGameSaverTest, AnErrorWhileSavingKeepsThePreviousFile) {
    std::string path = Temp.Write("game.save", "previous\r\n");
    try {
        OGameSaver saver;
        saver.CreateToWrite(path.c_str());
        saver.Write("half of the new save");
        // The saver is destroyed during unwinding, after its save began.
        throw std::runtime_error("out of memory in a loader");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(ReadFile(path), "previous\r\n");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

// Going out of scope without Close commits the save as Close would, also
// when the save itself began while another error was unwinding; only an
// error that began after it discards the file (the test above).
TEST_F(OGameSaverTest, DestroyedWithoutCloseCommitsTheSave) {
    struct SaveOnScopeExit {
        std::string path;
        // The save begins inside a destructor. For the second use below, this happens while an
        // exception is already unwinding.
        ~SaveOnScopeExit() {
            OGameSaver saver;
            saver.CreateToWrite(path.c_str());
            // There is no Close: the destructor commits the save.
            saver.Write(7);
        }
    };
    std::string plain = Temp.Write("plain.save", "previous\r\n");
    std::string unwinding = Temp.Write("unwinding.save", "previous\r\n");
    { SaveOnScopeExit save{plain}; }
    try {
        SaveOnScopeExit save{unwinding};
        // SaveOnScopeExit's destructor runs during this unwinding.
        throw std::runtime_error("the level failed to load");
    } catch (const std::runtime_error&) {
    }
    for (const std::string& path : {plain, unwinding}) {
        // Both saves are committed: 7 is written as an int line.
        EXPECT_EQ(ReadFile(path), "7\r\n") << path;
        EXPECT_FALSE(std::filesystem::exists(path + ".tmp")) << path;
    }
}

// A line past the cap is damaged data, and an endless one (a device) stops
// there instead of filling the memory; a save that would write one fails
// and keeps the previous file.
TEST_F(OGameSaverTest, LinesLongerThanTheCapAreRefusedBothWays) {
    // A line of exactly kMaxLineLength characters is still accepted. One more character, "y",
    // crosses the cap.
    const std::string atCap(OGameSaver::kMaxLineLength, 'x');
    const std::string path = Temp.Write("long.save", atCap + "\r\n" + atCap + "y\r\n");
    OGameSaver saver;
    saver.CreateToRead(path.c_str());
    std::string line;
    saver.Read(line);
    EXPECT_EQ(line, atCap);
    EXPECT_EQ(ErrorOf([&] { saver.Read(line); }), "Savegame line too long");
    OGameSaver device;
    // /dev/zero yields zero bytes with no line break, so counting markers would never end without
    // the cap.
    device.CreateToRead("/dev/zero");
    EXPECT_EQ(ErrorOf([&] { device.GetNumReadMarkers(); }), "Savegame line too long");

    LogCapture log;
    const std::string previous = Temp.Write("game.save", "previous\r\n");
    EXPECT_EQ(ErrorOf([&] {
                  OGameSaver writer;
                  // The first line is at the cap and passes. The second is over it and makes the
                  // save fail before the file is committed.
                  writer.CreateToWrite(previous.c_str());
                  writer.Write(atCap);
                  writer.Write(atCap + "y");
                  writer.Close();
              }),
              "Savegame write error");
    EXPECT_EQ(ReadFile(previous), "previous\r\n");
    EXPECT_FALSE(std::filesystem::exists(previous + ".tmp"));
}

TEST(OGameSaverDeathTest, UseWithoutAStreamIsFatal) {
    // The LogCapture sits inside the dying block so the assertion's log stays in that process.
    EXPECT_PANIC(
        {
            LogCapture capture;
            OGameSaver saver;
            saver.Write(1);
        },
        "Assertion -> OutputStream <- failed");
    EXPECT_PANIC(
        {
            LogCapture capture;
            OGameSaver saver;
            saver.GetNumReadMarkers();
        },
        "Assertion -> InputStream <- failed");
}

}  // namespace

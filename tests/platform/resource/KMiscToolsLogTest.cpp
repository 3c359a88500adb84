#include <gtest/gtest.h>

#include <string>

#include "platform/os/Process.h"
#include "platform/resource/KMiscTools.h"

namespace {

os::LocalTime Morning() { return {7, 8, 9}; }

// The memory log is process-wide and keeps only its first 8192 bytes, so one
// test walks it to full. The system set-up before main wrote the first lines.
TEST(KMiscToolsLog, LinesAreTimedAndTheBufferKeepsItsFirstBytes) {
    os::SetLocalTimeSource(Morning);
    size_t start = 0;
    KMiscTools::getMemoryLog(&start);
    ASSERT_LT(start, 1000u);

    size_t length = 0;
    KMiscTools::log("OpenGL: %s %d", "ready", 3);
    const char* text = KMiscTools::getMemoryLog(&length);
    EXPECT_EQ(std::string(text + start, length - start), "07:08:09: OpenGL: ready 3\n");

    std::string big(3000, 'x');
    for (int i = 0; i < 5; ++i) KMiscTools::log("%s", big.c_str());
    text = KMiscTools::getMemoryLog(&length);
    EXPECT_EQ(length, 8192u);
    // A message is cut at 2047 characters.
    std::string second(text + start + 26, 10 + 2047 + 1);
    EXPECT_EQ(second, "07:08:09: " + std::string(2047, 'x') + "\n");
    os::SetLocalTimeSource(nullptr);
}

}  // namespace

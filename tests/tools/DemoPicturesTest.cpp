// The demo pictures' generator writes the same bytes on every run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

const char kGenerator[] = PROJECT_SOURCE_DIR "/tools/make_demo_pictures.py";
const char kEmojiFont[] = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

// Every file below the folder by its relative path, with its bytes.
std::map<std::string, std::string> Files(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), root).string()] = testsupport::ReadFile(entry.path().string());
    return files;
}

TEST(DemoPictures, TwoRunsWriteTheSameFiles) {
    const bool ready = std::system("/usr/bin/python3 -c 'import PIL' 2>/dev/null") == 0 && fs::exists(kEmojiFont);
    if (!ready) {
        // Setup installs both; only a developer machine without it may skip.
        if (std::getenv("CI")) FAIL() << "Pillow (python3-pil) or the colour emoji font is missing";
        GTEST_SKIP() << "needs Pillow (python3-pil) and fonts-noto-color-emoji: run ./setup.sh";
    }
    testsupport::TempDir first, second;
    // Both runs at once, each with quick compression: the drawing is what
    // could vary.
    const std::string generator = std::string("'") + kGenerator + "' --quick '";
    const std::string command = generator + first.Path().string() + "' & run=$!; " + generator +
                                second.Path().string() + "' && wait $run";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const auto written = Files(first.Path());
    ASSERT_TRUE(written.count("data/images/splash_1.png")) << "the title card";
    ASSERT_TRUE(written.count("data/images/items/key.png")) << "an item";
    ASSERT_TRUE(written.count("data/images/items/key_shade.png")) << "its silhouette";
    const auto again = Files(second.Path());
    ASSERT_EQ(written.size(), again.size());
    for (const auto& [name, bytes] : written) {
        const auto other = again.find(name);
        ASSERT_NE(other, again.end()) << name;
        EXPECT_TRUE(other->second == bytes) << name << " differs between the runs";
    }
}

}  // namespace

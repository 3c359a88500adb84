// The demo's pictures as its layouts cut them, read through the layout helper.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/image/KImage.h"
#include "tests/game/PlayThroughLayout.h"
#include "tests/support/TempDir.h"

namespace {

using playthrough::DemoLayout;
using playthrough::sPicture;

constexpr char kBook[] = "gui/book.gui";
const char* const kLooks[] = {"normal", "over", "pressed", "disabled"};

class DemoLooks : public ::testing::Test {
protected:
    const KImage& Picture(const std::string& file) {
        std::unique_ptr<KImage>& image = Pictures[file];
        if (!image) {
            image = std::make_unique<KImage>();
            const std::string bytes = testsupport::ReadFile(PROJECT_SOURCE_DIR "/demo/data/" + file);
            EXPECT_TRUE(KImage::decodeNamedFromMemory(file.c_str(), bytes.data(), static_cast<int>(bytes.size()),
                                                      image.get()))
                << file;
        }
        return *image;
    }

    DemoLayout Data{PROJECT_SOURCE_DIR "/demo/data"};
    std::map<std::string, std::unique_ptr<KImage>> Pictures;
};

// Every look of the journal's story tabs and its info button is a whole
// button: its border down both edges, its corners rounded on both sides and
// its outline the same seen from either side. A piece of a wider button ends
// in its middle, cut off at the right.
TEST_F(DemoLooks, TheJournalsTabsAndInfoButtonStandWholeInEveryLook) {
    std::vector<std::string> buttons = {"info_button"};
    for (const char* story : {"01", "02", "03", "04", "05", "ce_01", "ce_02"})
        for (const char* kind : {"_button", "_locked_button"})
            buttons.push_back(std::string("book_story_") + story + kind);
    for (const std::string& button : buttons)
        for (const char* look : kLooks) {
            SCOPED_TRACE(button + " " + look);
            const sPicture piece = Data.WidgetPicture(kBook, button, {}, look);
            const KImage& image = Picture(piece.file);
            const int left = static_cast<int>(piece.sourceX), top = static_cast<int>(piece.sourceY);
            const int w = static_cast<int>(piece.at.w), h = static_cast<int>(piece.at.h);
            ASSERT_TRUE(image.pixels && left + w <= image.width && top + h <= image.height) << piece.file;
            const auto alpha = [&](int x, int y) { return image.pixels[(top + y) * image.width + left + x] >> 24; };
            EXPECT_GT(alpha(0, h / 2), 0u) << "left border";
            EXPECT_GT(alpha(w - 1, h / 2), 0u) << "right border";
            for (const auto& [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}})
                EXPECT_EQ(alpha(x, y), 0u) << "corner " << x << "," << y;
            int uneven = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w / 2; ++x)
                    if (alpha(x, y) != alpha(w - 1 - x, y)) ++uneven;
            EXPECT_EQ(uneven, 0) << "pixels whose mirror image differs";
        }
}

}  // namespace

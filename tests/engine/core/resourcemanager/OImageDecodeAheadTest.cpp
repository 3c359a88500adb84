#include "engine/core/resourcemanager/OImageDecodeAhead.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/OFileSystem.h"
#include "engine/main/Logger/ILogger.h"
#include "platform/image/KImage.h"
#include "platform/resource/KResource.h"
#include "tests/engine/core/resourcemanager/LoggedPictures.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using Taken = OImageDecodeAhead::eTaken;

namespace {

// The demo's pictures of each kind the game loads: opaque and transparent
// PNG, JPEG.
const char* const kDemoPictures[] = {"images/splash_1.png", "images/loading_logo.png", "images/items/key.png",
                                     "strategy_guide/screens/shore.jpg", "images/dialog_small.png",
                                     "images/map/map_background_p1.png"};

// The file decoded here, as a picture loads it without workers.
bool DecodeHere(const char* file, KImage* image) {
    unsigned char* bytes = nullptr;
    size_t size = 0;
    if (!KResource::loadResource(file, &bytes, &size)) return false;
    std::unique_ptr<unsigned char[]> owned(bytes);
    return KImage::decodeNamedFromMemory(file, bytes, static_cast<int>(size), image);
}

class OImageDecodeAheadTest : public ::testing::Test {
protected:
    OImageDecodeAheadTest() {
        OFileSystem::Reset();
        OFileSystem::SetHomePath(PROJECT_SOURCE_DIR "/demo");
        OFileSystem::AddDataDirectory("data");
    }
    ~OImageDecodeAheadTest() override {
        KResource::cleanup();
        OFileSystem::Reset();
    }
};

}  // namespace

TEST_F(OImageDecodeAheadTest, WorkersGiveThePixelsOfADecodingHere) {
    OImageDecodeAhead ahead(2);
    for (const char* file : kDemoPictures) ahead.Queue(file);
    EXPECT_EQ(ahead.GetQueuedCount(), static_cast<int32_t>(std::size(kDemoPictures)));
    // Taken in another order than queued: each file keeps its own pixels.
    for (int i = static_cast<int>(std::size(kDemoPictures)) - 1; i >= 0; --i) {
        const char* file = kDemoPictures[i];
        SCOPED_TRACE(file);
        KImage expected, taken;
        ASSERT_TRUE(DecodeHere(file, &expected));
        ASSERT_EQ(ahead.Take(file, &taken), Taken::Decoded);
        EXPECT_EQ(taken.width, expected.width);
        EXPECT_EQ(taken.height, expected.height);
        EXPECT_EQ(taken.alpha, expected.alpha);
        ASSERT_NE(taken.pixels, nullptr);
        EXPECT_EQ(std::memcmp(taken.pixels, expected.pixels, size_t(expected.width) * expected.height * 4), 0);
        EXPECT_FALSE(ahead.IsQueued(file));
    }
    EXPECT_EQ(ahead.GetQueuedCount(), 0);
}

TEST_F(OImageDecodeAheadTest, FilesThatDoNotDecodeFailAndLeaveTheImageAlone) {
    testsupport::TempDir home;
    home.Write("data/images/words.png", "not a picture");
    OFileSystem::Reset();
    OFileSystem::SetHomePath(home.Path().string());
    OFileSystem::AddDataDirectory("data");
    OImageDecodeAhead ahead(1);
    struct sCase {
        const char* file;
        Taken answer;
    };
    const sCase kCases[] = {{"images/words.png", Taken::Failed},
                            {"images/missing.png", Taken::Failed},
                            {"images/never_queued.png", Taken::NotQueued}};
    for (const sCase& c : kCases)
        if (c.answer != Taken::NotQueued) ahead.Queue(c.file);
    for (const sCase& c : kCases) {
        SCOPED_TRACE(c.file);
        KImage image;
        image.width = 7;
        EXPECT_EQ(ahead.Take(c.file, &image), c.answer);
        EXPECT_EQ(image.width, 7);
        EXPECT_EQ(image.pixels, nullptr);
        // Taken once: forgotten.
        EXPECT_EQ(ahead.Take(c.file, &image), Taken::NotQueued);
    }
}

// The workers write no log line, nor does the queuing's read of a file: a
// decoded file's lines are written by Take, once; a failed file's (a damaged
// archive entry's warning among them) are left to the caller's load of it.
TEST_F(OImageDecodeAheadTest, OnlyTakeWritesTheLinesOfADecodedFileAndAFailedFileWritesNone) {
    testsupport::TempDir home;
    const std::vector<testpictures::sLoggedPicture> pictures = testpictures::LoggedPictures(home.Path().string());
    OFileSystem::Reset();
    OFileSystem::SetHomePath(home.Path().string());
    OFileSystem::AddDataDirectory("data");
    testpictures::WriteLoggedPictures(home.Path().string(), pictures);
    // From here: the archive's mounting wrote its line.
    testsupport::LogCapture log;
    OImageDecodeAhead ahead(OImageDecodeAhead::kMaxWorkers);
    std::vector<std::string> expected;
    for (const auto& picture : pictures) {
        ahead.Queue(picture.file.c_str());
        // Written while the workers decode: a write of theirs beside it races.
        O_LOG(0, "queued %s", picture.file.c_str());
        expected.push_back("queued " + picture.file);
    }
    for (const auto& picture : pictures) {
        SCOPED_TRACE(picture.file);
        KImage image;
        const Taken taken = ahead.Take(picture.file.c_str(), &image);
        if (taken == Taken::Decoded) expected.insert(expected.end(), picture.lines.begin(), picture.lines.end());
        EXPECT_EQ(log.Lines(), expected);
    }
    // One of them decodes with a warning, the others fail.
    EXPECT_EQ(expected.size(), pictures.size() + 1);
}

TEST_F(OImageDecodeAheadTest, AFileIsQueuedOnceWhateverItsLetterCaseAndClearForgetsAll) {
    OImageDecodeAhead ahead(1);
    ahead.Queue("images/items/key.png");
    ahead.Queue("IMAGES/Items/KEY.png");
    ahead.Queue("images/items/coin.png");
    EXPECT_EQ(ahead.GetQueuedCount(), 2);
    KImage image;
    EXPECT_EQ(ahead.Take("Images/Items/Key.PNG", &image), Taken::Decoded);
    ahead.Clear();
    EXPECT_EQ(ahead.GetQueuedCount(), 0);
    EXPECT_EQ(ahead.Take("images/items/coin.png", &image), Taken::NotQueued);
}

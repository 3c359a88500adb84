#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/graphics/OGraphicsEngine.h"
#include "engine/graphics/OImage.h"
#include "platform/KBatch.h"
#include "platform/image/KImage.h"
#include "tests/platform/gl/DrawFixture.h"
#include "tests/support/TempDir.h"

namespace {

constexpr uint32_t kRed = Rgba(255, 0, 0), kBlue = Rgba(0, 0, 255), kBlack = Rgba(0, 0, 0);

// Images over real pictures, culled against the test window's size, with
// the graphics engine's shared batch made for the window's renderer.
class OImageDrawTest : public DrawFixture {
protected:
    void SetUp() override {
        DrawFixture::SetUp();
        KBatch* batch = KDuvo::createKBatch();
        batch->allocateQuads(6000);
        OGraphicsEngine::New()->Batch = batch;
    }
    void TearDown() override {
        OGraphicsEngine::Delete();
        DrawFixture::TearDown();
    }

    // A 20 x 10 PNG file, red on its left half and blue on its right.
    std::string TwoColourFile() {
        KImage image;
        image.width = 20;
        image.height = 10;
        image.alpha = true;
        image.pixels = KImage::allocatePixels(20, 10);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 20; ++x) image.pixels[y * 20 + x] = x < 10 ? kRed : kBlue;
        uint8_t* bytes = nullptr;
        int32_t size = 0;
        EXPECT_TRUE(KImage::encodeToMemory(K_IMAGE_FORMAT_PNG, &bytes, &size, &image));
        std::string path = Temp.Write("two.png", std::string(reinterpret_cast<char*>(bytes), size));
        delete[] bytes;
        return path;
    }

    testsupport::TempDir Temp;
};

TEST_F(OImageDrawTest, BlitAndScaledBlitExDrawThePicture) {
    OImage image(kWidth, kHeight);
    ASSERT_TRUE(image.Load(TwoColourFile().c_str()));
    const ORect whole(0, 0, 20, 10);

    image.Blit(whole, {100, 100});
    Frame plain = Read();
    EXPECT_EQ(plain.at(105, 105), kRed);
    EXPECT_EQ(plain.at(115, 105), kBlue);
    EXPECT_EQ(plain.at(121, 105), kBlack);
    EXPECT_EQ(plain.at(105, 111), kBlack);

    // Twice as wide about the region's centre (110, 105); Zoom plays no part.
    Clear(0, 0, 0);
    IImage::sBlitExParameters wide;
    wide.ScaleX = 2;
    wide.Zoom = 3;
    image.BlitEx(whole, {100, 100}, wide);
    Frame scaled = Read();
    EXPECT_EQ(scaled.at(92, 105), kRed);
    EXPECT_EQ(scaled.at(108, 105), kRed);
    EXPECT_EQ(scaled.at(112, 105), kBlue);
    EXPECT_EQ(scaled.at(128, 105), kBlue);
    EXPECT_EQ(scaled.at(88, 105), kBlack);
    EXPECT_EQ(scaled.at(132, 105), kBlack);
    // The unscaled height: a zoom of 3 would have reached y 90 and 119.
    EXPECT_EQ(scaled.at(105, 101), kRed);
    EXPECT_EQ(scaled.at(105, 98), kBlack);
    EXPECT_EQ(scaled.at(105, 112), kBlack);
}

TEST_F(OImageDrawTest, RotatedBlitExDrawsTheSameBatchedAndUnbatched) {
    OImage image(kWidth, kHeight);
    ASSERT_TRUE(image.Load(TwoColourFile().c_str()));
    IImage::sBlitExParameters turned;
    turned.Angle = 30;
    turned.Zoom = 4;

    image.BlitEx(ORect(0, 0, 20, 10), {200, 150}, turned);
    Frame direct = Read();

    Clear(0, 0, 0);
    image.BeginBatching();
    image.BlitEx(ORect(0, 0, 20, 10), {200, 150}, turned);
    image.EndBatching();
    Frame batched = Read();

    int drawn = 0, different = 0;
    for (size_t i = 0; i < direct.pixels.size(); ++i) {
        if (Opaque(direct.pixels[i]) != kBlack) ++drawn;
        if (Opaque(direct.pixels[i]) != Opaque(batched.pixels[i])) ++different;
    }
    EXPECT_GT(drawn, 2000);  // about 80 x 40 pixels
    EXPECT_EQ(different, 0);
    // Clockwise on screen (y points down): the red end of the long axis
    // rises to the upper left of the centre (210, 155), the blue end sinks.
    const double radians = 30 * M_PI / 180;
    const int dx = static_cast<int>(std::lround(30 * std::cos(radians)));
    const int dy = static_cast<int>(std::lround(30 * std::sin(radians)));
    EXPECT_EQ(direct.at(210 - dx, 155 - dy), kRed);
    EXPECT_EQ(direct.at(210 + dx, 155 + dy), kBlue);
}

}  // namespace

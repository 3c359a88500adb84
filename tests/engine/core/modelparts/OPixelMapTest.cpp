/*
 * Exercises pixel-map prototypes and the maps made from them: the fixture writes PNG masks into a
 * ModelDataFolder, reads a prototype from a "pixel_map" element, and creates maps that hold a
 * reference on it. Hit tests treat the rectangle's edges as outside and then look up the mask
 * pixel, or accept the whole rectangle when no pixel data is loaded. Loading the mask is counted
 * by the resource manager and replaces the element's w and h with the mask's size.
 * GetRandomPosInside is driven by the global Random generator, so tests seed it and replay its
 * draws to predict the chosen pixel.
 */
#include "engine/core/modelparts/OPixelMap.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/modelparts/OPixelMapProto.h"
#include "engine/core/resourcemanager/OResourceManager.h"
#include "engine/core/xmldata/OXmlDataElement.h"
#include "tests/support/Death.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ModelDataFolder.h"

namespace {

using testsupport::ModelDataFolder;

// A mask pixel in integer column and row; operator== lets expected and found pixels be compared.
struct sPixel {
    int32_t column, row;
    bool operator==(const sPixel& o) const { return column == o.column && row == o.row; }
};

class OPixelMapTest : public ::testing::Test {
protected:
    // A prototype read from one "pixel_map" element.
    std::unique_ptr<OPixelMapProto> Proto(const std::string& attributes) {
        TiXmlDocument document;
        document.Parse(("<pixel_map id=\"area\" " + attributes + "/>").c_str());
        auto proto = std::make_unique<OPixelMapProto>();
        proto->Create(OXmlDataElement("models/test.model", document.RootElement()));
        return proto;
    }
    // A mask file of that size whose only visible pixels are those listed.
    void WriteMask(const std::string& file, int32_t width, int32_t height, const std::vector<sPixel>& visible) {
        // Pixels are stored row by row, so pixel (0, 10) of a 50-wide mask sits at index 10 × 50 +
        // 0 = 500.
        std::vector<bool> pixels(static_cast<size_t>(width * height), false);
        for (const sPixel& p : visible) pixels[static_cast<size_t>(p.row * width + p.column)] = true;
        data.Write(file, ModelDataFolder::MaskPng(width, height, pixels));
    }
    // The mask pixel of a point GetRandomPosInside returned.
    static sPixel PixelOf(const OPixelMap& map, const OVector2& point) {
        // Undoes the map's position and the prototype's offset, then truncates: with position
        // (100, 0) and offset (10, 20), point (110.5, 30) gives pixel (0, 10).
        const OPixelMapProto& proto = *map.GetProto();
        return {static_cast<int32_t>(point.x - map.GetPos().x - proto.Offset.x),
                static_cast<int32_t>(point.y - map.GetPos().y - proto.Offset.y)};
    }

    testsupport::LogCapture log;
    ModelDataFolder data;
};

TEST_F(OPixelMapTest, PointsInsideStrictlyThenByTheMaskColour) {
    // Two visible pixels at opposite corners, so both the first column and the last row and column
    // are tested.
    WriteMask("masks/hit.png", 50, 40, {{0, 10}, {49, 39}});
    auto proto = Proto("image=\"masks/hit.png\" w=\"5\" h=\"5\" offset_x=\"10\" offset_y=\"20\"");
    ASSERT_NE(proto->PixelData, nullptr);
    EXPECT_EQ(proto->Width, 50);  // the mask's size, not "w" and "h"
    EXPECT_EQ(proto->Height, 40);
    std::unique_ptr<OPixelMap> map(proto->CreatePixelMap());
    EXPECT_EQ(proto->GetRefCount(), 1);
    // With offset (10, 20), the 50 × 40 mask now covers x from 110 to 160 and y from 20 to 60.
    map->SetPos({100.0f, 0.0f});

    // Points exactly on an edge are outside even when the pixel under them is visible: x = 110
    // lies on visible pixel (0, 10) yet counts as outside.
    const struct {
        OVector2 point;
        bool inside;
    } kCases[] = {
        {{110.0f, 30.0f}, false},   // on the left edge
        {{110.5f, 30.0f}, true},    // pixel (0, 10)
        {{110.5f, 31.0f}, false},   // pixel (0, 11), black
        {{159.9f, 59.9f}, true},    // pixel (49, 39)
        {{160.0f, 59.9f}, false},   // on the right edge
        {{159.9f, 60.0f}, false},   // on the bottom edge
        {{130.0f, 20.0f}, false},   // on the top edge
    };
    for (const auto& c : kCases)
        EXPECT_EQ(map->IsVisiblePixel(c.point), c.inside) << c.point.x << "," << c.point.y;
    // Destroying the map gives back its reference, so the count returns to 0.
    map.reset();
    EXPECT_EQ(proto->GetRefCount(), 0);
}

TEST_F(OPixelMapTest, AnUnloadedMaskIsItsWholeRectangle) {
    WriteMask("masks/dot.png", 4, 3, {{1, 1}});
    // With dummy images the prototype reads no mask pixels at creation, so it keeps the element's
    // 20 × 10 size.
    OResourceManager::G()->UseDummyImages = true;
    auto proto = Proto("image=\"masks/dot.png\" w=\"20\" h=\"10\"");
    EXPECT_EQ(proto->PixelData, nullptr);
    std::unique_ptr<OPixelMap> map(proto->CreatePixelMap());
    // No position or offset is set, so the rectangle spans (0, 0) to (20, 10); (0.5, 0.5) is
    // inside although the mask's pixel (0, 0) is black.
    EXPECT_TRUE(map->IsVisiblePixel({0.5f, 0.5f}));
    EXPECT_TRUE(map->IsVisiblePixel({19.9f, 9.9f}));
    EXPECT_FALSE(map->IsVisiblePixel({20.0f, 5.0f}));
    // y = 0 is the top edge, so it is outside like x = 20.
    EXPECT_FALSE(map->IsVisiblePixel({5.0f, 0.0f}));

    // Loading takes the mask's size; unloading keeps it.
    proto->LoadImageFile(true);
    ASSERT_NE(proto->PixelData, nullptr);
    EXPECT_EQ(proto->Width, 4);
    // Now pixel (0, 0) is looked up in the mask and is black, while (1, 1) is the one visible
    // pixel.
    EXPECT_FALSE(map->IsVisiblePixel({0.5f, 0.5f}));
    EXPECT_TRUE(map->IsVisiblePixel({1.5f, 1.5f}));
    // Unloading drops the pixel data, so every point in the 4 × 3 rectangle is visible again.
    proto->LoadImageFile(false);
    EXPECT_EQ(proto->PixelData, nullptr);
    EXPECT_EQ(proto->Width, 4);
    EXPECT_EQ(proto->Height, 3);
    EXPECT_TRUE(map->IsVisiblePixel({0.5f, 0.5f}));
}

// Reading the mask counts as a load for the resource manager; a mask
// already read is not read again.
TEST_F(OPixelMapTest, ReadingTheMaskCountsAsALoad) {
    WriteMask("masks/dot.png", 4, 3, {{1, 1}});
    OResourceManager::G()->UseDummyImages = true;
    // The load count is global and keeps growing from test to test, so only the difference from
    // this start is checked.
    const uint64_t start = OResourceManager::GetLoadCount();
    auto proto = Proto("image=\"masks/dot.png\"");
    // Creating the prototype with dummy images does not read the mask.
    EXPECT_EQ(OResourceManager::GetLoadCount(), start);
    proto->LoadImageFile(true);
    EXPECT_EQ(OResourceManager::GetLoadCount(), start + 1);
    EXPECT_EQ(OResourceManager::GetLastLoadedFile(), "masks/dot.png");
    proto->LoadImageFile(true);
    // The second call finds the pixels already loaded and does not count another load.
    EXPECT_EQ(OResourceManager::GetLoadCount(), start + 1);
}

// The start pixel is drawn as column 1 + Next() % (width - 1) and then row 1 + Next() % (height -
// 1), so row 0 and column 0 are never drawn. When every pixel is visible, that start pixel is the
// answer. Seeding again before GetRandomPosInside makes it draw the same two numbers. For example,
// column 2 and row 3 give (100 + 3 + 2, 200 + 4 + 3) = (105, 207).
TEST_F(OPixelMapTest, AVisibleStartPixelIsTheAnswerColumnDrawnFirst) {
    data.Write("masks/full.png", ModelDataFolder::MaskPng(7, 5, std::vector<bool>(35, true)));
    auto proto = Proto("image=\"masks/full.png\" offset_x=\"3\" offset_y=\"4\"");
    std::unique_ptr<OPixelMap> map(proto->CreatePixelMap());
    map->SetPos({100.0f, 200.0f});
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        Random::Seed(seed);
        const int32_t column = 1 + Random::Next() % 6;
        const int32_t row = 1 + Random::Next() % 4;
        Random::Seed(seed);
        const OVector2 point = map->GetRandomPosInside();
        EXPECT_EQ(point, OVector2(103.0f + static_cast<float>(column), 204.0f + static_cast<float>(row)));
    }
}

// Each mask's visible pixels lie away from the start pixel for most seeds, so the search is tested
// in every direction as well as in single-column and single-row masks.
TEST_F(OPixelMapTest, RandomPointsAreVisibleWhateverTheStart) {
    const struct {
        const char* name;
        int32_t width, height;
        std::vector<sPixel> visible;
    } kMasks[] = {
        {"blob", 12, 9, {{3, 3}, {4, 3}, {3, 4}, {4, 4}, {5, 4}, {4, 5}}},
        // The scans pass over the start column; a start in column 5 finds
        // the pixel among that column's other rows.
        {"dot", 10, 10, {{5, 5}}},
        {"column", 1, 8, {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}, {0, 7}}},
        {"row", 8, 1, {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}}},
    };
    for (const auto& mask : kMasks) {
        const std::string file = std::string("masks/") + mask.name + ".png";
        WriteMask(file, mask.width, mask.height, mask.visible);
        auto proto = Proto("image=\"" + file + "\"");
        std::unique_ptr<OPixelMap> map(proto->CreatePixelMap());
        for (uint32_t seed = 1; seed <= 60; ++seed) {
            Random::Seed(seed);
            // PixelOf maps the returned point back to a mask pixel, which must be a visible one.
            const sPixel pixel = PixelOf(*map, map->GetRandomPosInside());
            EXPECT_TRUE(proto->IsVisiblePixel(pixel.column, pixel.row)) << mask.name << " seed " << seed;
        }
    }
}

// Map position and offset are both 0, so the only visible pixel (5, 5) must come back as the exact
// point (5, 5) from every start.
TEST_F(OPixelMapTest, TheDotIsFoundFromStartsInItsOwnColumn) {
    WriteMask("masks/dot.png", 10, 10, {{5, 5}});
    auto proto = Proto("image=\"masks/dot.png\"");
    std::unique_ptr<OPixelMap> map(proto->CreatePixelMap());
    int startsInColumn = 0;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        Random::Seed(seed);
        const int32_t column = 1 + Random::Next() % 9;
        const int32_t row = 1 + Random::Next() % 9;
        // Counts the starts that share the dot's column but not its row, the case the scans must
        // not skip.
        if (column == 5 && row != 5) ++startsInColumn;
        Random::Seed(seed);
        EXPECT_EQ(map->GetRandomPosInside(), OVector2(5.0f, 5.0f)) << "seed " << seed;
    }
    // Guards against the seeds never reaching that case.
    EXPECT_GT(startsInColumn, 0);
}

using OPixelMapDeathTest = OPixelMapTest;

// GetRandomPosInside panics when its search finds no usable pixel; the three maps are an all-black
// mask, a rim mask, and an area with no width.
TEST_F(OPixelMapDeathTest, NoVisiblePixelIsFatal) {
    const std::string pattern = "Assertion -> goodPos <- failed";
    WriteMask("masks/black.png", 6, 6, std::vector<sPixel>());
    auto black = Proto("image=\"masks/black.png\"");
    std::unique_ptr<OPixelMap> blackMap(black->CreatePixelMap());
    // The pattern is the assertion text the panic reports.
    EXPECT_PANIC(blackMap->GetRandomPosInside(), pattern);
    // Only row 0 and column 0 are visible: they are never chosen.
    WriteMask("masks/rim.png", 6, 6, {{0, 0}, {0, 3}, {3, 0}});
    auto rim = Proto("image=\"masks/rim.png\"");
    std::unique_ptr<OPixelMap> rimMap(rim->CreatePixelMap());
    EXPECT_PANIC(rimMap->GetRandomPosInside(), pattern);
    // An empty area has nothing to draw from.
    OResourceManager::G()->UseDummyImages = true;
    // No image attribute and a width of 0 leave a 0 × 4 rectangle, so there is no pixel to choose
    // from.
    auto empty = Proto("w=\"0\" h=\"4\"");
    std::unique_ptr<OPixelMap> emptyMap(empty->CreatePixelMap());
    EXPECT_PANIC(emptyMap->GetRandomPosInside(), pattern);
}

}  // namespace

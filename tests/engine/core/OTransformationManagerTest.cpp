/*
 * Writes a small transformations XML file into a temporary data folder, loads it through
 * OTransformationResources, and tests OTransformationManager on it. Each transformation's curves
 * either move a position by how much a curve value changed since the last tick, or, with direct
 * values, place the anchor outright. Several transformations run in id order and merge their draw
 * parameters over a part's own IImage::sBlitExParameters. A manager saved through OGameSaver loads
 * back and keeps ticking exactly as the running one does.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/OFileSystem.h"
#include "engine/core/OGameSaver.h"
#include "engine/core/OTransformation.h"
#include "engine/core/OTransformationManager.h"
#include "engine/core/resourcemanager/OTransformationResources.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "tests/support/Death.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using testsupport::LogCapture;
using testsupport::ReadFile;
using testsupport::TempDir;
using Parameters = IImage::sBlitExParameters;

namespace {

std::string Linear(const char* id, const char* attributes, const char* from, const char* to) {
    // Two points, at x 0 and x 1. In these tests the curve reaches halfway 30 ticks after its
    // start and its end 60 ticks after.
    return std::string("<c id=\"") + id + "\" interpolation_type=\"linear\" " + attributes + ">" +
           "<p x=\"0\" y=\"" + from + "\"/><p x=\"1\" y=\"" + to + "\"/></c>";
}

std::string Transformation(const char* id, float anchorX, float anchorY, const std::string& curves,
                           const char* attributes = "") {
    return std::string("<t id=\"") + id + "\" transformation_anchor_point_x=\"" +
           std::to_string(anchorX) + "\" transformation_anchor_point_y=\"" + std::to_string(anchorY) +
           "\" " + attributes + ">" + curves + "</t>";
}

const std::string kFile =
    "<transformations>" +
    Transformation("move", 0, 0, Linear("position_x", "", "0", "100")) +
    Transformation("place", 10, 0, Linear("position_x", "direct_values=\"true\"", "0", "100")) +
    Transformation("a", 0, 0, Linear("position_x", "", "0", "100")) +
    Transformation("b", 0, 0, Linear("position_x", "", "0", "10")) +
    Transformation("fade50", 0, 0, "<c id=\"opacity\" interpolation_type=\"point\"><p x=\"0\" y=\"50\"/></c>") +
    Transformation("grow", 10, 20, Linear("scale", "", "100", "200")) +
    Transformation("turn", 30, 40, Linear("rotation", "", "0", "90")) +
    Transformation("stretch", 0, 0, Linear("scale_x", "", "100", "300") + Linear("scale_y", "", "100", "50"),
                   "automatic_anchor_point_during_scale_and_rotation=\"true\"") +
    Transformation("hang", 30, 40, Linear("rotation", "direct_values=\"1\"", "0", "90") +
                                       Linear("position_y", "", "0", "60")) +
    Transformation("fade", 0, 0, Linear("opacity", "loop=\"true\"", "100", "0")) +
    "</transformations>";

// Loads the transformations above from a temporary data folder.
class OTransformationManagerTest : public ::testing::Test {
protected:
    // The file system is reset and pointed at a fresh home before the XML is written, so only this
    // file is found. The XML data cache is created before the resources that load through it.
    OTransformationManagerTest() {
        OFileSystem::Reset();
        OFileSystem::SetHomePath(Home.Path().string());
        OFileSystem::AddDataDirectory("data");
        Home.Write("data/transformations.xml", kFile);
        OXmlDataCache::New();
        OTransformationResources::New();
        OTransformationResources::G()->Load("transformations.xml", true);
    }
    ~OTransformationManagerTest() override {
        // The singletons are torn down in the reverse order of creation.
        OTransformationResources::Delete();
        OXmlDataCache::Delete();
        OFileSystem::Reset();
    }

    LogCapture Log;
    TempDir Home;
};

void ExpectSameParameters(const Parameters& actual, const Parameters& expected) {
    EXPECT_EQ(actual.Angle, expected.Angle);
    EXPECT_EQ(actual.Zoom, expected.Zoom);
    EXPECT_EQ(actual.ScaleX, expected.ScaleX);
    EXPECT_EQ(actual.ScaleY, expected.ScaleY);
    EXPECT_EQ(actual.Alpha, expected.Alpha);
    EXPECT_EQ(actual.FlipX, expected.FlipX);
    EXPECT_EQ(actual.FlipY, expected.FlipY);
    EXPECT_EQ(actual.CenterPosDelta, expected.CenterPosDelta);
    EXPECT_EQ(actual.UsePivotPos, expected.UsePivotPos);
    EXPECT_EQ(actual.PivotPos, expected.PivotPos);
}

TEST_F(OTransformationManagerTest, PositionCurvesMoveFromTheStartOrPlaceTheAnchor) {
    OTransformationManager moving("move");
    OVector2 position(50, 7);
    const struct {
        uint64_t tick;
        float x;
    } kCases[] = {{1000, 50}, {1030, 100}, {1060, 150}, {1200, 150}, {990, 50}};
    for (const auto& c : kCases) {
        moving.Tick(position, c.tick);
        EXPECT_EQ(position, OVector2(c.x, 7)) << "tick " << c.tick;
    }
    EXPECT_TRUE(moving.CanSetPos());
    EXPECT_EQ(moving.GetModifiedDeltaPos({5, 6}, {100, 200}), OVector2(5, 6));

    // Direct values: the curve says where the anchor is, wherever the part was.
    OTransformationManager placing("place");
    position = {500, 7};
    // With direct values, x is the curve value minus the anchor, 10: 0 - 10 = -10 whatever x was
    // before. At 1030 it is 50 - 10 = 40.
    placing.Tick(position, 1000);
    EXPECT_EQ(position, OVector2(-10, 7));
    position = {-300, 7};
    placing.Tick(position, 1030);
    EXPECT_EQ(position, OVector2(40, 7));
    EXPECT_FALSE(placing.CanSetPos());
    // Here the result's x is 105 from 5 and 100, while y stays 6.
    EXPECT_EQ(placing.GetModifiedDeltaPos({5, 6}, {100, 200}), OVector2(105, 6));
}

TEST_F(OTransformationManagerTest, MoversChainInIdOrder) {
    OTransformationManager manager;
    manager.Add("b");  // ticked after "a" all the same
    manager.Add("a");
    OVector2 position(50, 0);
    manager.Tick(position, 0);
    EXPECT_EQ(position, OVector2(50, 0));
    manager.Tick(position, 30);
    // At tick 30, "a" is halfway through 0 to 100 and "b" halfway through 0 to 10, so x is 50 + 50
    // + 5.
    EXPECT_EQ(position, OVector2(50 + 50 + 5, 0));
    manager.Tick(position, 60);
    EXPECT_EQ(position, OVector2(50 + 100 + 10, 0));
    manager.Tick(position, 60);
    EXPECT_EQ(position, OVector2(160, 0)) << "the same tick twice moves nothing";
}

TEST_F(OTransformationManagerTest, AddingARunningIdRestartsItAndRemoveForgetsIt) {
    OTransformationManager manager("move");
    OVector2 position(0, 0);
    manager.Tick(position, 0);
    manager.Tick(position, 30);
    EXPECT_EQ(position.x, 50);
    // Adding an id that is already running restarts it without undoing the 50 it has moved.
    manager.Add("move");
    EXPECT_EQ(manager.GetTransformation("move")->GetStartTick(), OTransformation::NOT_STARTED);
    // Tick 40 becomes the new start. Tick 70, 30 later, adds 50 more.
    manager.Tick(position, 40);
    EXPECT_EQ(position.x, 50);
    manager.Tick(position, 70);
    EXPECT_EQ(position.x, 100);
    EXPECT_EQ(manager.GetNumTransformations(), 1u);

    // Removing an unknown id changes nothing.
    manager.Remove("other");
    manager.Remove("move");
    EXPECT_EQ(manager.GetNumTransformations(), 0u);
    EXPECT_TRUE(manager.CanSetPos());
}

TEST_F(OTransformationManagerTest, OneTransformationMergesThePartsOwnParameters) {
    OTransformationManager manager("fade50");
    OVector2 position;
    manager.Tick(position, 5);
    // The point curve gives opacity 50, so alpha is 0.5, and blending by 0.5 makes 0.25.
    manager.MergeBlend(0.5f);
    EXPECT_EQ(manager.GetBlitExParameters().Alpha, 0.25f);

    Parameters part;
    part.Alpha = 0.8f;
    part.Zoom = 2;
    part.ScaleX = 3;
    part.Angle = 15;
    part.FlipY = true;
    part.CenterPosDelta = {4, 5};
    part.UsePivotPos = true;
    part.PivotPos = {6, 7};
    manager.MergeBlitExParameters(part);
    Parameters expected = part;
    // The part's alpha is scaled by the transformation's opacity: 0.8 * 0.5.
    expected.Alpha = 0.8f * 0.5f;
    expected.UsePivotPos = false;  // the transformation's own, never the part's
    expected.PivotPos = {};
    ExpectSameParameters(manager.GetBlitExParameters(), expected);

    // Curves of its own win; the centre stays its own while it scales.
    OTransformationManager stretching("stretch");
    stretching.SetBlitRect(100, 50, {5, 5});
    stretching.Tick(position, 0);
    stretching.Tick(position, 30);
    stretching.MergeBlitExParameters(part);
    const Parameters& result = stretching.GetBlitExParameters();
    // At the halfway tick, scale_x 100 to 300 is at 200 (2.0) and scale_y 100 to 50 is at 75
    // (0.75). The part's zoom and alpha pass through unchanged.
    EXPECT_EQ(result.ScaleX, 2.0f);
    EXPECT_EQ(result.ScaleY, 0.75f);
    EXPECT_EQ(result.Zoom, 2.0f);
    EXPECT_EQ(result.Alpha, 0.8f);
    EXPECT_EQ(result.CenterPosDelta, OVector2(0, 0)) << "automatic anchor: the image centre";
}

TEST_F(OTransformationManagerTest, SeveralTransformationsTakeEachOthersCurvesOverThePart) {
    OTransformationManager manager;
    manager.Add("turn");
    manager.Add("grow");
    manager.SetBlitRect(100, 50, {5, 5});
    OVector2 position(1, 2);
    manager.Tick(position, 100);
    manager.Tick(position, 130);
    // Neither transformation has a position curve, so the position stays put.
    EXPECT_EQ(position, OVector2(1, 2));

    Parameters part;
    part.Zoom = 3;
    part.Angle = 7;
    part.Alpha = 0.8f;
    part.FlipX = true;
    part.CenterPosDelta = {9, 9};
    manager.MergeBlitExParameters(part);
    Parameters expected = part;
    // Both show their halfway values at tick 130: zoom 100 to 200 is at 150, and rotation 0 to 90
    // is at 45.
    expected.Zoom = 1.5f;                                 // "grow"
    expected.Angle = 45;                                  // "turn"
    expected.CenterPosDelta = {30 - 5 - 50, 40 - 5 - 25};  // "turn" comes later in id order
    ExpectSameParameters(manager.GetBlitExParameters(), expected);

    // A fade alone replaces every other field of the part's record.
    manager.MergeBlend(0.5f);
    expected = Parameters();
    expected.Alpha = 0.5f;
    expected.Zoom = 1.5f;
    expected.Angle = 45;
    // This is the same centre as before: anchor 30,40 minus the offset 5,5 and minus half of 100
    // by 50.
    expected.CenterPosDelta = {-25, 10};
    ExpectSameParameters(manager.GetBlitExParameters(), expected);

    manager.Add("fade50");
    // "fade50" starts at 131, and its point curve gives 50 at once.
    manager.Tick(position, 131);
    manager.MergeBlend(0.5f);
    EXPECT_EQ(manager.GetBlitExParameters().Alpha, 0.25f);
}

TEST_F(OTransformationManagerTest, RotationByDirectValuesTurnsAboutAFixedAnchor) {
    OTransformationManager manager("hang");
    manager.SetBlitRect(100, 50, {5, 5});
    // The centre offset is set by SetBlitRect alone, before any tick.
    EXPECT_EQ(manager.GetBlitExParameters().CenterPosDelta, OVector2(-25, 10));
    OVector2 position(0, 0);
    manager.Tick(position, 0);
    manager.Tick(position, 30);
    // position_y 0 to 60 is halfway at 30 ticks.
    EXPECT_EQ(position, OVector2(0, 30));
    EXPECT_EQ(manager.GetBlitExParameters().Angle, 45);
    // The centre's y moves by the 30 the position moved: 10 - 30 = -20, while x stays -25.
    EXPECT_EQ(manager.GetBlitExParameters().CenterPosDelta, OVector2(-25, -20));
    EXPECT_TRUE(manager.CanSetPos()) << "direct values on the rotation do not place the part";
}

// The save stream as its lines.
std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < bytes.size()) {
        // Text without a closing CR LF is one last line: it fails the
        // comparison instead of wrapping `at` round to the start.
        const size_t end = bytes.find("\r\n", at);
        // When the CR LF is missing, end is npos and substr takes the rest of the text.
        lines.push_back(bytes.substr(at, end - at));
        if (end == std::string::npos) break;
        at = end + 2;
    }
    return lines;
}

TEST_F(OTransformationManagerTest, SavesEachTransformationWithItsDrawParameters) {
    OTransformationManager manager("turn");
    manager.SetBlitRect(100, 50, {5, 5});
    OVector2 position(12, 34);
    manager.Tick(position, 600);
    manager.Tick(position, 630);
    const std::string path = Home / "manager.save";
    OGameSaver saver;
    saver.CreateToWrite(path.c_str());
    manager.SaveGamePlay(saver);
    saver.Close();
    // After the ")" marker and the count of 1, the "[" marker opens the entry. It holds start tick
    // 600, position 12,34, blit offset 5,5 and size 100,50, followed by the draw parameters at 45
    // degrees with centre -25,10.
    EXPECT_EQ(Lines(ReadFile(path)),
              (std::vector<std::string>{")", "1", "[", "turn", "turn", "600", "12", "34", "5", "5", "100",
                                        "50", "45", "1", "1", "1", "1", "0", "0", "-25", "10", "0", "0",
                                        "0"}));
}

TEST_F(OTransformationManagerTest, LoadedManagersTickOnAsIfNeverSaved) {
    OTransformationManager running;
    running.Add("fade");
    running.Add("a");
    running.Add("hang");
    running.SetBlitRect(100, 50, {5, 5});
    OVector2 position(50, 0);
    // The running manager is stopped partway through every curve before it is saved.
    for (uint64_t tick = 100; tick <= 125; ++tick) running.Tick(position, tick);

    const std::string path = Home / "manager.save";
    {
        OGameSaver saver;
        saver.CreateToWrite(path.c_str());
        running.SaveGamePlay(saver);
        saver.Close();
    }
    OTransformationManager loaded;
    {
        OGameSaver saver;
        saver.CreateToRead(path.c_str());
        loaded.LoadGamePlay(saver);
        saver.Close();
    }
    ASSERT_EQ(loaded.GetNumTransformations(), 3u);
    // Opacity is not in the file, so it reads 1 until the next tick.
    EXPECT_EQ(loaded.GetTransformation("fade")->GetOpacity(), 1.0f) << "not saved";
    EXPECT_EQ(loaded.GetTransformation("hang")->GetStartTick(), 100u);

    OVector2 loadedPosition = position;
    // Stepping by 7 from 126 lands on ticks neither manager has seen. Every position and parameter
    // set must match after each step.
    for (uint64_t tick = 126; tick <= 200; tick += 7) {
        running.Tick(position, tick);
        loaded.Tick(loadedPosition, tick);
        EXPECT_EQ(loadedPosition, position) << tick;
        const Parameters part;
        running.MergeBlitExParameters(part);
        loaded.MergeBlitExParameters(part);
        ExpectSameParameters(loaded.GetBlitExParameters(), running.GetBlitExParameters());
        for (const char* id : {"fade", "a", "hang"})
            ExpectSameParameters(loaded.GetTransformation(id)->GetBlitExParameters(),
                                 running.GetTransformation(id)->GetBlitExParameters());
    }

    OGameSaver saver;
    saver.CreateToRead(path.c_str());
    OTransformationManager broken;
    // Having read ")" already puts the cycle out of step with the manager's own first marker.
    saver.ReadMarker();  // the stream is now one marker ahead
    std::string error;
    try {
        broken.LoadGamePlay(saver);
    } catch (const char* text) {
        error = text;
    }
    EXPECT_EQ(error, "Missing marker");
}

using OTransformationManagerDeathTest = OTransformationManagerTest;

TEST_F(OTransformationManagerDeathTest, EmptyManagersAndUnknownIdsAreFatal) {
    OTransformationManager empty;
    OVector2 position;
    // Every query on a manager with no transformations is fatal.
    EXPECT_PANIC(empty.Tick(position, 0), "Assertion -> Transformations.size\\(\\) > 0 <- failed");
    EXPECT_PANIC(empty.MergeBlend(1), "Transformations.size\\(\\) > 0");
    EXPECT_PANIC(empty.GetBlitExParameters(), "Transformations.size\\(\\) > 0");
    EXPECT_PANIC(empty.GetModifiedDeltaPos({}, {}), "Transformations.size\\(\\) > 0");
    // An id that is not in the loaded file is fatal when added.
    EXPECT_PANIC(empty.Add("nope"), "Missing transformation ID: nope");
    // A transformation built with no data cannot tick.
    EXPECT_PANIC(OTransformation().Tick(position, 0), "Assertion -> TransformationData <- failed");
}

}  // namespace

/*
 * Tests the transformation table loaded from XML curve files in a temporary home folder. Each
 * fixture test writes files with the helpers and loads them through Load. It then looks up
 * transformations and their curves, and checks GetValue results, logged warnings and fatal panics.
 * The fixture creates the file system, the XML cache and the table in that order and deletes them
 * in reverse, so each fixture test starts with an empty table. The death tests reuse the same
 * fixture under a second name. A last test sets up the singletons itself, loads the demo data and
 * evaluates every curve in it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/OFileSystem.h"
#include "engine/core/resourcemanager/OTransformationData.h"
#include "engine/core/resourcemanager/OTransformationResources.h"
#include "engine/core/xmldata/OXmlData.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "tests/support/Death.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using testsupport::LogCapture;
using testsupport::TempDir;
using Data = OTransformationData;

namespace {

// Wraps body in the XML declaration and a transformations root element; body may be empty or hold
// only comments.
std::string Transformations(const std::string& body) {
    return "<?xml version=\"1.0\"?>\n<transformations>" + body + "</transformations>";
}

// One transformation "id" with one curve; points as "x,y x,y ...".
std::string OneCurve(const std::string& id, const std::string& curveAttributes,
                     const std::string& points) {
    // The anchor point is always 0,0, and curveAttributes is pasted in unchanged, so it must be
    // valid attribute text such as id and interpolation_type.
    std::string xml = "<t id=\"" + id +
                      "\" transformation_anchor_point_x=\"0\" transformation_anchor_point_y=\"0\">"
                      "<c " + curveAttributes + ">";
    // Splits points at single spaces and each pair at its comma: "0,100 1,0" writes <p x="0"
    // y="100"/><p x="1" y="0"/>. An empty string writes no point elements, which the death tests
    // use for a curve without points.
    size_t at = 0;
    while (at < points.size()) {
        size_t end = points.find(' ', at);
        if (end == std::string::npos) end = points.size();
        const std::string pair = points.substr(at, end - at);
        const size_t comma = pair.find(',');
        xml += "<p x=\"" + pair.substr(0, comma) + "\" y=\"" + pair.substr(comma + 1) + "\"/>";
        // Steps over the space; after the last pair, at becomes size + 1 and the loop ends.
        at = end + 1;
    }
    return xml + "</c></t>";
}

// A home folder whose "data" folder holds the files a test writes; the XML
// cache and the transformation table live for the test.
class OTransformationResourcesTest : public ::testing::Test {
protected:
    // Points the file system at the temporary folder before the cache and table exist, so every
    // Load in a test resolves names under Home/data.
    OTransformationResourcesTest() {
        OFileSystem::Reset();
        OFileSystem::SetHomePath(Home.Path().string());
        OFileSystem::AddDataDirectory("data");
        OXmlDataCache::New();
        OTransformationResources::New();
    }
    // The destructor body runs before the members are destroyed, so the singletons go while the
    // temporary folder and the log capture still exist.
    ~OTransformationResourcesTest() override {
        OTransformationResources::Delete();
        OXmlDataCache::Delete();
        OFileSystem::Reset();
    }

    // Names are relative to data, so "maps/x.xml" lands in data/maps, the path later passed to
    // Load.
    void Write(const std::string& name, const std::string& text) { Home.Write("data/" + name, text); }
    static OTransformationResources& Resources() { return *OTransformationResources::G(); }
    // Looks up by transformation id, then by the curve's id attribute exactly as written in the
    // file, including its case.
    static const Data::sCurveData& Curve(const char* id, const char* curveId) {
        return *Resources().GetTransformationData(id)->Curves.at(curveId);
    }

    // Members are built before the constructor body runs, so the capture sees every warning from
    // loading in the test.
    LogCapture Log;
    TempDir Home;
};

TEST_F(OTransformationResourcesTest, CurvesEvaluateByTheirInterpolationType) {
    Write("t.xml",
          Transformations(
              OneCurve("linear", "id=\"opacity\" interpolation_type=\"linear\"", "0,100 1,0") +
              OneCurve("looping", "id=\"opacity\" interpolation_type=\"linear\" loop=\"true\"",
                       "0,100 1,0") +
              OneCurve("point", "id=\"opacity\" interpolation_type=\"point\"", "0,7 1,9 2,11") +
              OneCurve("bezier", "id=\"scale\" interpolation_type=\"bezier\"", "0,0 1,100") +
              OneCurve("calculated",
                       "id=\"scale\" interpolation_type=\"bezier_with_calculated_control_points\" "
                       "loop=\"1\"",
                       "0,0 1,100 2,0") +
              // A segment narrower than one sample step.
              OneCurve("narrow", "id=\"scale\" interpolation_type=\"bezier\"", "0,0 0.03,100 1,100") +
              "<t id=\"free\" transformation_anchor_point_x=\"0\" transformation_anchor_point_y=\"0\">"
              "<c id=\"rotation\" interpolation_type=\"bezier_with_free_control_points\">"
              "<p x=\"0\" y=\"0\" control_point_left_x=\"0\" control_point_left_y=\"0\""
              " control_point_right_x=\"0.5\" control_point_right_y=\"0\"/>"
              "<p x=\"1\" y=\"100\" control_point_left_x=\"0.5\" control_point_left_y=\"100\""
              " control_point_right_x=\"1\" control_point_right_y=\"100\"/>"
              "</c></t>"));
    // Only the narrow curve warns while loading: its segment from 0 to 0.03 is narrower than one
    // sample step.
    Resources().Load("t.xml", true);
    EXPECT_TRUE(Log.Warnings().size() == 1 && Log.Contains("Bezier segment narrower"))
        << Log.Text();

    const struct {
        const char* id;
        const char* curve;
        float x;
        float expected;
    } kCases[] = {
        // Bezier values between samples lie on the sampled polyline: at 0.1
        // it joins the curve's points at 1/16 and 2/16 (1.123 and 4.297),
        // above the curve's own 2.8.
        {"linear", "opacity", 0.5f, 50.0f},      {"linear", "opacity", -1.0f, 100.0f},
        {"linear", "opacity", 5.0f, 0.0f},       {"looping", "opacity", 1.25f, 75.0f},
        {"looping", "opacity", 2.0f, 100.0f},    {"looping", "opacity", 0.5f, 50.0f},
        {"point", "opacity", 0.0f, 7.0f},        {"point", "opacity", 1.5f, 7.0f},
        {"point", "opacity", -3.0f, 7.0f},       {"bezier", "scale", 0.0f, 0.0f},
        {"bezier", "scale", 0.25f, 15.625f},     {"bezier", "scale", 0.5f, 50.0f},
        {"bezier", "scale", 1.0f, 100.0f},       {"bezier", "scale", 0.1f, 3.027f},
        {"calculated", "scale", 1.0f, 100.0f},   {"calculated", "scale", 3.5f, 50.0f},
        {"calculated", "scale", 2.0f, 0.0f},     {"narrow", "scale", 0.015f, 50.0f},
        {"narrow", "scale", 0.03f, 100.0f},      {"narrow", "scale", 0.5f, 100.0f},
        {"free", "rotation", 0.5f, 50.0f},       {"free", "rotation", 1.0f, 100.0f},
    };
    // The 0.05 tolerance allows for bezier values read off sampled polylines. Linear holds its end
    // values outside its points: -1 gives 100 and 5 gives 0. The looping linear curve has period
    // 1, so 1.25 maps to 0.25 and gives 75. The calculated loop spans 0 to 2, so 3.5 maps to 1.5
    // and gives 50. A plain bezier has control points a third across at each point's own y, so x
    // grows linearly with t and y = 100(3t²−2t³); 0.25 gives 15.625.
    for (const auto& c : kCases)
        EXPECT_NEAR(Curve(c.id, c.curve).GetValue(c.x), c.expected, 0.05f) << c.id << " at " << c.x;
    // The evaluations, including those outside each curve's range, must add nothing to the single
    // load-time warning.
    EXPECT_EQ(Log.Warnings().size(), 1u) << "no evaluation above warns";
}

// Interpolation types are matched by exact text, so "Linear" is unknown; a lone linear point and a
// one-point bezier still load.
TEST_F(OTransformationResourcesTest, CurvesWithoutAValueGiveZeroWithAWarning) {
    Write("t.xml",
          Transformations(
              OneCurve("unknown", "id=\"opacity\" interpolation_type=\"Linear\"", "0,100 1,0") +
              OneCurve("one", "id=\"opacity\" interpolation_type=\"linear\"", "0.5,100") +
              OneCurve("bezier_one", "id=\"opacity\" interpolation_type=\"bezier\"", "0,100")));
    Resources().Load("t.xml", true);
    EXPECT_TRUE(Log.Contains("Unknown 'interpolation_type' string in file: t.xml, Curve ID: opacity"));
    EXPECT_TRUE(Log.Contains("Bezier curve needs at least two points: Transformation ID: "
                             "bezier_one, File: t.xml Curve ID: opacity"));
    // Two load warnings: the unknown type and the one-point bezier. The single linear point loads
    // without one.
    EXPECT_EQ(Log.Warnings().size(), 2u);

    EXPECT_EQ(Curve("unknown", "opacity").InterpolationType, Data::INTERPOLATION_UNKNOWN);
    EXPECT_EQ(Curve("unknown", "opacity").GetValue(0.5f), 0.0f);
    // The unknown type reaches a not-found warning that prints the x with six decimals.
    EXPECT_TRUE(Log.Contains("x=0.500000 not found"));
    // A single non-looping point does not cover x=3 and gives 0 with a warning; the looping form
    // of the same curve is fatal, as a death test below shows.
    EXPECT_EQ(Curve("one", "opacity").GetValue(3.0f), 0.0f);
    EXPECT_EQ(Curve("bezier_one", "opacity").GetValue(0.0f), 0.0f);
    EXPECT_TRUE(Curve("bezier_one", "opacity").Segments.empty());
    // Two warnings from loading plus one for each of the three GetValue calls.
    EXPECT_EQ(Log.Warnings().size(), 5u) << "one warning per evaluation";
}

TEST_F(OTransformationResourcesTest, FreeControlPointsThatTurnBackAreKeptWithOneWarning) {
    Write("t.xml",
          Transformations(
              "<t id=\"back\" transformation_anchor_point_x=\"0\" transformation_anchor_point_y=\"0\">"
              "<c id=\"rotation\" interpolation_type=\"bezier_with_free_control_points\">"
              "<p x=\"0\" y=\"0\" control_point_left_x=\"0\" control_point_left_y=\"0\""
              " control_point_right_x=\"2\" control_point_right_y=\"0\"/>"
              "<p x=\"1\" y=\"100\" control_point_left_x=\"-1\" control_point_left_y=\"100\""
              " control_point_right_x=\"1\" control_point_right_y=\"100\"/>"
              "</c></t>"));
    // The right control point at x=2 and the left one at x=-1 reach past the neighbouring points;
    // loading warns once and keeps them.
    Resources().Load("t.xml", true);
    EXPECT_TRUE(Log.Contains("Bezier control points turn the curve back in x: Transformation ID: back, "
                             "File: t.xml Curve ID: rotation"));
    EXPECT_EQ(Log.Warnings().size(), 1u);
    const Data::sCurveData& curve = Curve("back", "rotation");
    // Sampled every 0.01 across the segment, the values must stay between the end points' 0 and
    // 100.
    for (float x = 0.0f; x <= 1.0f; x += 0.01f) {
        const float value = curve.GetValue(x);
        EXPECT_TRUE(value >= 0.0f && value <= 100.0f) << x;
    }

    // Two samples at the same x are passed over, not divided by.
    Data::sCurveData turning;
    // Built by hand so the samples can be set directly: (0.5,10) and (0.5,20) share an x.
    // Evaluating at 0.5 must return 20, from the later sample, and not divide by the zero width.
    turning.InterpolationType = Data::INTERPOLATION_BEZIER_FREE;
    turning.Points = {{{0, 0}, {}, {}}, {{1, 100}, {}, {}}};
    turning.Segments = {{{0, 0}, {0.5f, 10}, {0.5f, 20}, {0.9f, 30}, {1, 100}}};
    EXPECT_EQ(turning.GetValue(0.5f), 20.0f);
}

TEST_F(OTransformationResourcesTest, ElementsAreReadByPositionAndAttributesByExactText) {
    // Element names do not matter, comments are skipped, optional attributes
    // are read quietly, and a later curve of the same id replaces the first.
    Write("t.xml", Transformations(
                       "<!-- c --><anything id=\"a\" transformation_anchor_point_x=\"3\""
                       " transformation_anchor_point_y=\"4\""
                       " automatic_anchor_point_during_scale_and_rotation=\"TRUE\">"
                       "<x id=\"Opacity\" interpolation_type=\"linear\"><y x=\"0\" y=\"1\"/></x>"
                       "<!-- c --><x id=\"scale\" interpolation_type=\"linear\" direct_values=\"1\">"
                       "<y x=\"0\" y=\"1\" control_point_left_x=\"9\" control_point_left_y=\"9\"/></x>"
                       "<x id=\"scale\" interpolation_type=\"bezier\">"
                       "<y x=\"0\" y=\"0\" control_point_right_x=\"9\" control_point_right_y=\"9\"/>"
                       "<y x=\"1\" y=\"6\"/></x>"
                       "</anything>"));
    // Comments, unknown element names, the value TRUE and control-point attributes on curves that
    // don't use them must all pass without a warning.
    Resources().Load("t.xml", true);
    EXPECT_TRUE(Log.Warnings().empty()) << Log.Text();

    const Data& data = *Resources().GetTransformationData("a");
    EXPECT_EQ(data.Description, "ID: a, File: t.xml");
    EXPECT_EQ(data.AnchorPoint, OVector2(3, 4));
    EXPECT_TRUE(data.AutomaticAnchorPoint);
    ASSERT_EQ(data.Curves.size(), 2u);
    // "Opacity" with a capital letter is stored under its own key but gets CURVE_NONE, so GetCurve
    // for opacity finds nothing.
    EXPECT_EQ(data.Curves.at("Opacity")->Kind, Data::CURVE_NONE);
    EXPECT_EQ(data.GetCurve(Data::CURVE_OPACITY), nullptr);

    // Both scale curves share one key. The second, a bezier, replaced the first, so the first's
    // direct_values="1" no longer shows.
    const Data::sCurveData* scale = data.GetCurve(Data::CURVE_SCALE);
    ASSERT_NE(scale, nullptr);
    EXPECT_EQ(scale->InterpolationType, Data::INTERPOLATION_BEZIER);
    EXPECT_FALSE(scale->DirectValues);
    ASSERT_EQ(scale->Points.size(), 2u);
    // Calculated control points, not the file's: a third of the way across.
    EXPECT_EQ(scale->Points[0].ControlPointRight, OVector2(0.33333f, 0));
    EXPECT_EQ(scale->Points[1].ControlPointLeft, OVector2(1 - 0.33333f, 6));
    ASSERT_EQ(scale->Segments.size(), 1u);
    // The 17 samples are 16 equal steps of 1/16 across the x span of 1, the sample positions the
    // bezier comment above uses.
    EXPECT_EQ(scale->Segments[0].size(), 17u) << "one sample per 0.06 of x, both ends included";
}

TEST_F(OTransformationResourcesTest, EveryCurveKindHasItsId) {
    const char* const kIds[] = {"opacity", "scale",      "scale_x",    "scale_y", "rotation",
                                "position_x", "position_y", "volume", "pan", "alpha"};
    std::string curves;
    // Every curve is a single point of type point, which loads without a warning.
    for (const char* id : kIds)
        curves += std::string("<c id=\"") + id + "\" interpolation_type=\"point\"><p x=\"0\" y=\"1\"/></c>";
    Write("t.xml", Transformations("<t id=\"all\" transformation_anchor_point_x=\"0\""
                                   " transformation_anchor_point_y=\"0\">" + curves + "</t>"));
    Resources().Load("t.xml", true);
    const Data& data = *Resources().GetTransformationData("all");
    // Kinds 1 through CURVE_PAN match kIds in order. "alpha" is outside that order and must come
    // out as kind 0.
    for (int32_t kind = 0; kind <= Data::CURVE_PAN; ++kind) {
        const std::string id = kind == 0 ? "alpha" : kIds[kind - 1];
        EXPECT_EQ(data.Curves.at(id)->Kind, kind) << id;
    }
}

TEST_F(OTransformationResourcesTest, EmptyFilesAreSilentAndBothXmlHoldsAreReleased) {
    Write("empty.xml", Transformations("<!-- nothing yet -->"));
    Write("t.xml", Transformations(OneCurve("a", "id=\"opacity\" interpolation_type=\"point\"", "0,1")));
    // Loading a file with no transformations and unloading a loaded one must log nothing and leave
    // the table empty.
    Resources().Load("empty.xml", true);
    Resources().Load("t.xml", true);
    Resources().Unload("t.xml", true);
    EXPECT_TRUE(Log.Warnings().empty()) << Log.Text();
    EXPECT_TRUE(Resources().Transformations.empty());

    // A file the cache still held would come back with more references.
    for (const char* file : {"empty.xml", "t.xml"}) {
        // With the table's holds released, this load is the file's only reference; the release
        // below drops this test's own hold again.
        OXmlData* data = OXmlDataCache::G()->Load(file, true, "transformations", true);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->GetRefCount(), 1) << file;
        OXmlDataCache::G()->Release(data);
    }

    // A missing file warns only when asked to.
    Resources().Load("maps/none_transformations.xml", false);
    EXPECT_TRUE(Log.Warnings().empty());
    Resources().Load("none_transformations.xml", true);
    EXPECT_EQ(Log.Warnings().size(), 1u);
}

TEST_F(OTransformationResourcesTest, UnloadRemovesOnlyTheIdsOfItsFile) {
    // A common file, a map's file and another map file whose ids overlap the first map's.
    Write("transformations.xml",
          Transformations(OneCurve("fade_in", "id=\"opacity\" interpolation_type=\"point\"", "0,1") +
                          OneCurve("pulse", "id=\"scale\" interpolation_type=\"point\"", "0,1")));
    Write("maps/cave_transformations.xml",
          Transformations(OneCurve("drip", "id=\"position_y\" interpolation_type=\"point\"", "0,1") +
                          OneCurve("glow", "id=\"opacity\" interpolation_type=\"point\"", "0,1")));
    // Lists an id it never loaded and one of the common file's.
    Write("maps/other_transformations.xml",
          Transformations(OneCurve("drip", "id=\"scale\" interpolation_type=\"point\"", "0,1") +
                          OneCurve("unknown", "id=\"scale\" interpolation_type=\"point\"", "0,1")));
    Resources().Load("transformations.xml", true);
    Resources().Load("maps/cave_transformations.xml", false);
    // Kept so the test can check that unloading the map leaves the common file's entries as they
    // were.
    const Data* pulse = Resources().GetTransformationData("pulse");

    Resources().Unload("maps/cave_transformations.xml", false);
    std::vector<std::string> ids;
    for (const auto& [id, data] : Resources().Transformations) ids.push_back(id);
    EXPECT_EQ(ids, (std::vector<std::string>{"fade_in", "pulse"}));
    EXPECT_EQ(Resources().GetTransformationData("pulse"), pulse) << "kept, not reloaded";

    // Reloading the map brings the table back to four ids. Unloading the other file, which was
    // never loaded, must still take one of them away, leaving three.
    Resources().Load("maps/cave_transformations.xml", false);
    Resources().Unload("maps/other_transformations.xml", false);
    EXPECT_EQ(Resources().Transformations.size(), 3u);
}

// The demo's transformations, damaged: the line before the fatal text names
// the file and the transformation.
TEST_F(OTransformationResourcesTest, FatalDataStopsNameTheFileAndTransformationFirst) {
    // Reads the demo file from the source tree; the assert makes sure the point to be replaced
    // exists.
    const std::string good = testsupport::ReadFile(PROJECT_SOURCE_DIR "/demo/data/transformations.xml");
    const std::string second = "<point x=\"0.5\" y=\"100\"/>";
    ASSERT_NE(good.find(second), std::string::npos);
    std::string backwards = good;
    // Replaces only the first occurrence, with a point at x=0.
    backwards.replace(good.find(second), second.size(), "<point x=\"0\" y=\"100\"/>");
    Write("backwards.xml", backwards);
    Write("transformations.xml", good);
    const struct {
        const char* file;
        const char* named;
    } cases[] = {
        {"backwards.xml", "Damaged data in file: backwards.xml, ID: fade_in"},
        {"transformations.xml", "Damaged data in file: transformations.xml, ID: fade_in"},  // loaded twice
    };
    // Loaded once before the cases, so the second case loads the same file again and its ids
    // collide.
    Resources().Load("transformations.xml", true);
    for (const auto& c : cases) {
        // Each case panics inside Load; the log line just before the panic text must name the file
        // and fade_in.
        const std::string line = testsupport::LineBeforePanic(Log, [&] { Resources().Load(c.file, true); });
        EXPECT_NE(line.find(c.named), std::string::npos) << line;
    }
}

using OTransformationResourcesDeathTest = OTransformationResourcesTest;

TEST_F(OTransformationResourcesDeathTest, BrokenDataIsFatal) {
    Write("order.xml", Transformations(OneCurve("late", "id=\"opacity\" interpolation_type=\"linear\"",
                                                "0,0 0.5,1 0.5,2")));
    // Two points at x=0.5: x values must strictly increase, and the panic text names the
    // transformation, file and curve. The dots and parentheses are escaped because the expected
    // text is a pattern.
    EXPECT_PANIC(Resources().Load("order.xml", true),
                 "Invalid x=0\\.500000 value in the transformation data!\nTransformation ID: late, "
                 "File: order\\.xml Curve ID: opacity\n\n\\(The x=0\\.500000 value has to be greater "
                 "than the previous x=0\\.500000 value!\\)");

    Write("transformations.xml",
          Transformations(OneCurve("fade_in", "id=\"opacity\" interpolation_type=\"point\"", "0,1")));
    Write("maps/cave_transformations.xml",
          Transformations(OneCurve("fade_in", "id=\"opacity\" interpolation_type=\"point\"", "0,1")));
    // A map file that reuses an id from the common file trips the assertion on that id's table
    // slot.
    Resources().Load("transformations.xml", true);
    EXPECT_PANIC(Resources().Load("maps/cave_transformations.xml", false),
                 "Assertion -> Transformations\\[id\\] == NULL <- failed");

    // Asking for an id that was never loaded is fatal, while a missing file only warns.
    EXPECT_PANIC(Resources().GetTransformationData("fade_out"), "Missing transformation ID: fade_out");
}

TEST_F(OTransformationResourcesDeathTest, EvaluatingWithoutPointsOrLoopingOnePointIsFatal) {
    Write("t.xml",
          Transformations(OneCurve("none", "id=\"opacity\" interpolation_type=\"linear\"", "") +
                          OneCurve("one", "id=\"opacity\" interpolation_type=\"linear\" loop=\"1\"",
                                   "0,1") +
                          OneCurve("bezier_one",
                                   "id=\"opacity\" interpolation_type=\"bezier\" loop=\"true\"", "0,1")));
    Resources().Load("t.xml", true);
    // A curve without points fails the first size check. Looping curves with one point fail the
    // second check, for linear and bezier alike.
    EXPECT_PANIC(Curve("none", "opacity").GetValue(0), "Points.size\\(\\) > 0");
    EXPECT_PANIC(Curve("one", "opacity").GetValue(0), "Points.size\\(\\) > 1");
    EXPECT_PANIC(Curve("bezier_one", "opacity").GetValue(0), "Points.size\\(\\) > 1");
}

}  // namespace

namespace {

// Runs without the fixture, against the demo folder in the source tree, so it creates and deletes
// the singletons itself in the fixture's order.
TEST(DemoTransformationsTest, LoadAndEvaluateWithoutAWarning) {
    LogCapture log;
    OFileSystem::Reset();
    OFileSystem::SetHomePath(PROJECT_SOURCE_DIR "/demo");
    OFileSystem::AddDataDirectory("data");
    OXmlDataCache::New();
    OTransformationResources::New();
    OTransformationResources::G()->Load("transformations.xml", true);
    // Flags, indexed by kind and by interpolation type, which values the demo data uses.
    std::vector<bool> kinds(Data::CURVE_PAN + 1), types(Data::INTERPOLATION_BEZIER_FREE + 1);
    for (const auto& [id, data] : OTransformationResources::G()->Transformations)
        for (const auto& [curveId, curve] : data->Curves) {
            kinds[curve->Kind] = types[curve->InterpolationType] = true;
            // Evaluates each curve from -1 to 5 in steps of 0.01 to reach beyond each curve's
            // points; any warning fails the check below.
            for (float x = -1.0f; x < 5.0f; x += 0.01f) curve->GetValue(x);
        }
    // Every kind but the unused 0, every known interpolation type.
    EXPECT_EQ(kinds, (std::vector<bool>{false, true, true, true, true, true, true, true, true, true}));
    EXPECT_EQ(types, (std::vector<bool>{false, true, true, true, true}));
    EXPECT_TRUE(log.Warnings().empty()) << log.Text();
    // Deleted in reverse order of creation, matching the fixture's destructor.
    OTransformationResources::Delete();
    OXmlDataCache::Delete();
    OFileSystem::Reset();
}

}  // namespace

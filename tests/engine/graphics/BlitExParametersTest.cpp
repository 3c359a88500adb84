/*
 * Saves an IImage::sBlitExParameters record through OGameSaver, checks the file line by line, and
 * loads it back to compare every field. Save writes the record, closes the saver, then splits the
 * file into lines that must each end in CR before the CR is stripped. Load reads the same file
 * into a record prefilled with non-default values, so a field the loader skipped would show. One
 * test covers the default record and one changes every field.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/_include/IImage.h"
#include "engine/core/OGameSaver.h"
#include "tests/support/TempDir.h"

using Parameters = IImage::sBlitExParameters;

namespace {

class BlitExParametersTest : public testsupport::TempDirTest {
protected:
    // Saves the record and returns the file's lines without their CR LF.
    std::vector<std::string> Save(const Parameters& parameters) {
        OGameSaver saver;
        saver.CreateToWrite(File.c_str());
        parameters.SaveGamePlay(saver);
        saver.Close();
        std::vector<std::string> lines;
        std::istringstream text(testsupport::ReadFile(File));
        for (std::string line; std::getline(text, line);) {
            // std::getline splits on LF only, so each line keeps its CR; checking it proves the
            // file uses CR LF line ends.
            EXPECT_EQ(line.back(), '\r');
            line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }

    Parameters Load() {
        OGameSaver saver;
        saver.CreateToRead(File.c_str());
        Parameters loaded;
        loaded.Angle = 99;  // every field must come from the file
        loaded.FlipY = true;
        loaded.PivotPos = {7, 7};
        // Loading reads the fields in the same order that SaveGamePlay wrote them.
        loaded.LoadGamePlay(saver);
        saver.Close();
        return loaded;
    }

    static void ExpectSame(const Parameters& a, const Parameters& b) {
        EXPECT_EQ(a.Angle, b.Angle);
        EXPECT_EQ(a.Zoom, b.Zoom);
        EXPECT_EQ(a.ScaleX, b.ScaleX);
        EXPECT_EQ(a.ScaleY, b.ScaleY);
        EXPECT_EQ(a.Alpha, b.Alpha);
        EXPECT_EQ(a.FlipX, b.FlipX);
        EXPECT_EQ(a.FlipY, b.FlipY);
        EXPECT_EQ(a.CenterPosDelta, b.CenterPosDelta);
        EXPECT_EQ(a.UsePivotPos, b.UsePivotPos);
        EXPECT_EQ(a.PivotPos, b.PivotPos);
    }

    // Save and Load share this one file in the test's temp folder, so a test must save before it
    // loads.
    std::string File = Temp / "parameters.sav";
};

TEST_F(BlitExParametersTest, DefaultRecordIsTwelveIdentityLinesWithoutMarker) {
    Parameters defaults;
    // Angle 0, then 1 for zoom, both scales and alpha, then 0 for both flips, both centre-delta
    // coordinates, the pivot flag and both pivot coordinates: twelve lines in all.
    EXPECT_EQ(Save(defaults),
              (std::vector<std::string>{"0", "1", "1", "1", "1", "0", "0", "0", "0", "0", "0", "0"}));
    ExpectSame(Load(), defaults);
}

TEST_F(BlitExParametersTest, EveryFieldRoundTripsInOrder) {
    Parameters changed;
    changed.Angle = -12.5f;
    changed.Zoom = 2;
    changed.ScaleX = 3;
    changed.ScaleY = 0.25f;
    changed.Alpha = 0.5f;
    changed.FlipX = true;
    changed.FlipY = true;
    changed.CenterPosDelta = {4, -5};
    changed.UsePivotPos = true;
    changed.PivotPos = {6.75f, 8};
    // Floats are written in their shortest form ("-12.5", "0.25", "6.75") and booleans as 1. The
    // line order matches the field order, and the load must restore the exact float values.
    EXPECT_EQ(Save(changed), (std::vector<std::string>{"-12.5", "2", "3", "0.25", "0.5", "1", "1", "4", "-5", "1",
                                                       "6.75", "8"}));
    ExpectSame(Load(), changed);

    // A plain copy keeps every field too.
    Parameters copy = changed;
    ExpectSame(copy, changed);
}

}  // namespace

/*
 * Checks DemoLayout against a small data folder the fixture writes, with expected numbers worked
 * by hand from the layout rules: widget and dialog places, which sprite shows as a button's face,
 * entity click points under a camera or inside a close-up, the order of listed ids, and the text
 * of errors for missing names and files. The fixture holds one case of each rule: both catalogue
 * path styles, a world with its own camera, one leaving it to the game, and a close-up named in a
 * worlds list.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/game/PlayThroughLayout.h"
#include "tests/support/TempDir.h"

namespace {

using playthrough::DemoLayout;
using playthrough::sPicture;
using playthrough::sPoint;
using playthrough::sRect;

// A data folder of one layout and one world whose entity's prototype is
// listed the way the catalogue writes it, with the data folder ahead.
class PlayThroughLayout : public testsupport::TempDirTest {
protected:
    // The button carries two normal sprites so that the face must be the last; beach's camera of
    // 85 equals kScreenTop, so only cave's camera of 0 shows the fallback.
    PlayThroughLayout() {
        Temp.Write("data/gui/panel.gui",
                   "<gui><button id=\"ok\"><parameters blit_x=\"30\" blit_y=\"40\" rect_width=\"100\" "
                   "rect_height=\"50\"/><data>"
                   "<sprite id=\"normal\" image=\"ground.png\" x=\"0\" y=\"0\" w=\"200\" h=\"90\" offset_x=\"-5\" "
                   "offset_y=\"-5\"/>"
                   "<sprite id=\"normal\" image=\"face.png\" x=\"10\" y=\"20\" w=\"100\" h=\"50\" offset_x=\"0\" "
                   "offset_y=\"0\"/>"
                   "<sprite id=\"disabled\" image=\"face.png\" x=\"10\" y=\"170\" w=\"100\" h=\"50\" offset_x=\"0\" "
                   "offset_y=\"0\"/></data></button>"
                   "<sprite id=\"bar\" image=\"bar.png\" x=\"0\" y=\"0\" w=\"300\" h=\"60\" offset_x=\"2\" "
                   "offset_y=\"3\" blit_x=\"10\" blit_y=\"20\"/></gui>");
        Temp.Write("data/maps/beach.world",
                   "<world><parameters camera_pos_y=\"85\"/><entities>"
                   "<entity proto=\"sand\" x=\"0\" y=\"0\" script_id=\"sand\"/>"
                   "<entity proto=\"shell\" x=\"400\" y=\"500\" script_id=\"shell_1\"/></entities></world>");
        // One entry with backslashes and the data prefix, one plain, so both forms DataPath
        // handles are read.
        Temp.Write("data/protos/protos_ce.xml",
                   "<protos><p f=\"data\\protos\\dumb\\sand.xml\"/><p f=\"protos/objects/shell.xml\"/></protos>");
        Temp.Write("data/protos/dumb/sand.xml", "<proto><general class=\"ODumbProto\" model=\"sand\"/></proto>");
        Temp.Write("data/protos/objects/shell.xml",
                   "<proto><general class=\"OHiddenObjectProto\" model=\"shell_model\"/></proto>");
        // A close-up of the beach, and a world that leaves its camera to the game.
        Temp.Write("data/maps/beach_worlds.xml",
                   "<worlds><location id=\"beach\"><nook id=\"box\"/></location><location id=\"cave\"/></worlds>");
        // A camera of 0 would fall back to kScreenTop, but box is listed as a nook, so it takes
        // the close-up's square instead.
        Temp.Write("data/maps/box.world",
                   "<world><parameters camera_pos_y=\"0\"/><entities>"
                   "<entity proto=\"shell\" x=\"10\" y=\"20\" script_id=\"lid\"/></entities></world>");
        Temp.Write("data/maps/cave.world",
                   "<world><parameters camera_pos_y=\"0\"/><entities>"
                   "<entity proto=\"sand\" x=\"0\" y=\"0\" script_id=\"rock\"/>"
                   "<entity proto=\"shell\" x=\"400\" y=\"500\" script_id=\"shell_2\"/></entities></world>");
        // Only the two buttons are bar items; the effect and sprite around them must be skipped.
        Temp.Write(
            "data/gui/finds.gui",
            "<gui><effect id=\"trail\"/><button id=\"pearl\"/><sprite id=\"ground\"/><button id=\"starfish\"/></gui>");
        Temp.Write("data/models/sand.model",
                   "<model><sprite id=\"base\" image=\"sand.jpg\" x=\"0\" y=\"0\" w=\"1366\" h=\"1024\"/></model>");
        // The shell model has a hint node and the sand model none, so Entity takes both of its
        // branches.
        Temp.Write("data/models/shell_model.model",
                   "<model><sprite id=\"base\" image=\"shell.png\" x=\"0\" y=\"0\" w=\"60\" h=\"40\" offset_x=\"4\" "
                   "offset_y=\"0\"/><node id=\"hint\" x=\"20\" y=\"10\"/></model>");
    }
    // Built before the constructor body writes the files, which works because DemoLayout reads
    // nothing until asked.
    DemoLayout Data{Temp.Path() / "data"};
};

// Exact float comparison holds since every input here is a small whole number.
void ExpectRect(const sRect& rect, float x, float y, float w, float h) {
    EXPECT_EQ(rect.x, x);
    EXPECT_EQ(rect.y, y);
    EXPECT_EQ(rect.w, w);
    EXPECT_EQ(rect.h, h);
}

TEST_F(PlayThroughLayout, WidgetsLieWhereTheirLayoutPutsThemFromTheirPanelsCorner) {
    // ok: origin (100, 200) plus blit (30, 40) gives (130, 240); bar: blit (10, 20) plus offset
    // (2, 3) from the default origin gives (12, 23).
    ExpectRect(Data.Widget("gui/panel.gui", "ok", {100, 200}), 130, 240, 100, 50);
    ExpectRect(Data.Widget("gui/panel.gui", "bar"), 12, 23, 300, 60);
    // A dialog stands in the middle of the window, its ground's size.
    const sPoint dialog = Data.Dialog("gui/panel.gui", "bar");
    // (1366 - 300) / 2 = 533 and (854 - 60) / 2 = 397, from the bar's 300 x 60.
    EXPECT_EQ(dialog.x, 533);
    EXPECT_EQ(dialog.y, 397);
    // A button shows its face, the last of its resting sprites.
    const sPicture face = Data.WidgetPicture("gui/panel.gui", "ok", {100, 200});
    // ground.png, the first normal sprite, is passed over; the face's zero offsets keep it on the
    // click rectangle.
    EXPECT_EQ(face.file, "face.png");
    EXPECT_EQ(face.sourceX, 10);
    EXPECT_EQ(face.sourceY, 20);
    ExpectRect(face.at, 130, 240, 100, 50);
    // Its other looks lie elsewhere in the picture, drawn at the same place.
    const sPicture disabled = Data.WidgetPicture("gui/panel.gui", "ok", {100, 200}, "disabled");
    EXPECT_EQ(disabled.sourceY, 170);
    ExpectRect(disabled.at, 130, 240, 100, 50);
}

TEST_F(PlayThroughLayout, AnEntityIsClickedAtItsHintNodeBelowTheCamera) {
    const sPoint shell = Data.Entity("beach", "shell_1");
    // (400, 500) moved up 85 by the camera is (400, 415); the hint (20, 10) makes (420, 425). The
    // picture adds the base's offset_x 4 instead.
    EXPECT_EQ(shell.x, 420);
    EXPECT_EQ(shell.y, 425);
    ExpectRect(Data.EntityPicture("beach", "shell_1").at, 404, 415, 60, 40);
    // Without a hint node: the middle of the base sprite.
    const sPoint sand = Data.Entity("beach", "sand");
    // The centre of a 1366 x 1024 sprite placed at (0, -85).
    EXPECT_EQ(sand.x, 683);
    EXPECT_EQ(sand.y, 512 - 85);
    EXPECT_EQ(Data.WorldPicture("beach").file, "sand.jpg");
}

TEST_F(PlayThroughLayout, CloseUpsStandInTheirSquareAndAWorldWithoutCameraIsSeenFromTheGamesDefault) {
    const sPoint lid = Data.Entity("box", "lid");
    // lid's place (10, 20) plus the shell model's hint (20, 10), counted from the close-up
    // square's corner at (427, 120).
    EXPECT_EQ(lid.x, 427 + 10 + 20);
    EXPECT_EQ(lid.y, 120 + 20 + 10);
    const sPoint shell = Data.Entity("cave", "shell_2");
    // cave's camera of 0 falls back to kScreenTop, giving the same x as shell_1 and y 500 + 10 -
    // 85.
    EXPECT_EQ(shell.x, 420);
    EXPECT_EQ(shell.y, 510 - DemoLayout::kScreenTop);
}

TEST_F(PlayThroughLayout, AWorldsHiddenObjectsAndABarsItemsComeInTheirOrder) {
    // rock's prototype is sand, an ODumbProto, so only shell_2 counts as hidden; EntityIDs lists
    // both in world order.
    EXPECT_EQ(Data.HiddenObjects("cave"), std::vector<std::string>{"shell_2"});
    EXPECT_EQ(Data.EntityIDs("cave"), (std::vector<std::string>{"rock", "shell_2"}));
    EXPECT_EQ(Data.BarItems("gui/finds.gui"), (std::vector<std::string>{"pearl", "starfish"}));
}

TEST_F(PlayThroughLayout, MissingNamesAndFilesAreNamedInTheError) {
    const struct {
        const char* what;
        std::function<void()> ask;
    } kCases[] = {
        {"gui/panel.gui widget cancel", [&] { Data.Widget("gui/panel.gui", "cancel"); }},
        {"cannot read", [&] { Data.Widget("gui/other.gui", "ok"); }},
        {"beach entity crab", [&] { Data.Entity("beach", "crab"); }},
        {"shell_1 sprite open", [&] { Data.EntityPicture("beach", "shell_1", "open"); }},
    };
    // A case that does not throw is a failure, and a runtime_error must carry its case's text.
    for (const auto& c : kCases) {
        try {
            c.ask();
            ADD_FAILURE() << c.what << ": no error";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.what), std::string::npos) << error.what();
        }
    }
}

}  // namespace

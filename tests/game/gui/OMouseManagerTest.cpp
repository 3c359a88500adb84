// The cursors of the primary game window over the demo's pointer layout and
// cursor files, with the OS cursors in the fake window system.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/_include/IEngine.h"
#include "engine/core/OFileSystem.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "engine/widget/OMessageWindow.h"
#include "engine/widget/OPicture.h"
#include "game/gui/OGameViewMouses.h"
#include "game/gui/OGameWindow.h"
#include "game/gui/OMouseManager.h"
#include "game/main/OProfile.h"
#include "tests/game/main/ModuleFixture.h"
#include "tests/support/Death.h"
#include "platform/os/MessageBox.h"
#include "tests/support/TempDir.h"

using Names = std::set<std::string>;

namespace {

// Shown() looks up kNames[i] for OGameViewMouses::Mouses[i], so this order must match that array.
// For example, index 8 is the four-picture watch and index 9 is the grab cursor.
const char* const kNames[] = {"actuation", "question", "up", "down", "left", "right",
                              "magnifier", "pick_up", "watch", "grab", "push", "ability"};

class Cursors : public moduletest::ModuleTest {
protected:
    // Caches the primary window's manager once; every helper and test reads cursors through it.
    Cursors() { Mice = GameWindow(0)->MouseManager; }
    ~Cursors() override {
        // Only tests that called CreateMouses have game-view cursors to remove, but Delete runs in
        // every case.
        if (OGameViewMouses::Exists()) OGameViewMouses::G()->DeleteMouses(GameWindow(0));
        OGameViewMouses::Delete();
    }

    void Frame() {
        // With Now starting at 1000, the first frame sets the clock to 1017, the next to 1034, and
        // so on; the window gets the same 17 ms.
        Now += 17;
        SetNow(Now);
        GameWindow(0)->Update(17.0f);
    }
    void MoveMouse(float x, float y) {
        sEngineEvent event;
        event.Type = ENGINE_EVENT_MOUSE_MOVE;
        event.X = x;
        event.Y = y;
        gEngine->GetMainMessageWindow()->ProcessEvent(event);
    }
    // Sends an event that carries only its type, such as window activation or deactivation,
    // through the main message window.
    void Broadcast(int32_t type) {
        sEngineEvent event;
        event.Type = type;
        gEngine->GetMainMessageWindow()->ProcessEvent(event);
    }
    // The cursors whose pictures show, by name.
    Names Shown() const {
        Names shown;
        // Checks "default" first; the twelve game-view cursors count only once CreateMouses has
        // made the singleton.
        if (Mice->MouseCollection[GameWindow(0)->DefaultMouse].Picture->IsVisible()) shown.insert("default");
        if (!OGameViewMouses::Exists()) return shown;
        for (int32_t i = 0; i < OGameViewMouses::kCursorCount; ++i)
            if (Mice->MouseCollection[OGameViewMouses::G()->Mouses[i]].Picture->IsVisible()) shown.insert(kNames[i]);
        return shown;
    }
    os::CursorHandle HandleOf(int32_t idx) const { return Mice->MouseCollection[idx].Cursor; }
    // The fatal box on stderr, where a death test reads it.
    static void BoxesToStderr() { os::SetMessageBoxSink(nullptr); }
    // The setCursor lines of the fake window system since the last call.
    std::vector<std::string> TakeSetCursors() {
        std::vector<std::string> taken;
        for (const std::string& call : setup.system.calls)
            if (call.rfind("setCursor", 0) == 0) taken.push_back(call);
        setup.system.calls.clear();
        return taken;
    }

    OMouseManager* Mice = nullptr;
    // The fake clock in milliseconds; Frame() advances it by 17 each call.
    uint32_t Now = 1000;
};

TEST_F(Cursors, TheWindowMakesItsHiddenDefaultCursorFromTheData) {
    EXPECT_EQ(Mice->GetDefaultMouse(), GameWindow(0)->DefaultMouse);
    EXPECT_EQ(Shown(), Names{});
    // The default cursor has an OS handle from the start, but none is set as current until a frame
    // chooses one.
    EXPECT_NE(HandleOf(Mice->GetDefaultMouse()), nullptr);
    EXPECT_EQ(Mice->CurrentCursor, nullptr);
    // The root follows the mouse out of the tree's pass and never takes the hover.
    EXPECT_FALSE(Mice->RootMouse->UpdateWithParent);
    EXPECT_FALSE(Mice->RootMouse->IsEnabled());
    EXPECT_EQ(Mice->RootMouse->GetParent(), GameWindow(0));
    // The picture hangs from the hot spot (1, 1) of "default".
    OPicture* picture = Mice->MouseCollection[Mice->GetDefaultMouse()].Picture;
    // The picture's position is the hot spot negated: (1, 1) becomes (-1, -1).
    EXPECT_EQ(picture->Pos.x, -1.0f);
    EXPECT_EQ(picture->Pos.y, -1.0f);
}

TEST_F(Cursors, EachStateShowsItsCursorAlone) {
    OGameViewMouses::New()->CreateMouses(GameWindow(0));
    EXPECT_EQ(Shown(), Names{});
    // One OS cursor per file: the watch has four pictures.
    const auto& created = setup.system.created;
    // The first two entries are the two windows' default cursors, so the twelve game-view cursors
    // sit at 2 to 13; 2 + 8 is the watch.
    ASSERT_EQ(created.size(), 2u + 12u);  // both windows' default, then the twelve
    EXPECT_EQ(created.back().images.size(), 1u);
    EXPECT_EQ(created[2 + 8].images.size(), 4u);
    EXPECT_EQ(created[2 + 8].steps.size(), 4u);

    // Every state, in order.
    const std::pair<int32_t, const char*> cases[] = {
        {0, "default"},    {1, "default"},    {2, "default"},    {3, "default"},    {4, "push"},
        {5, "ability"},    {6, "actuation"},  {7, "push"},       {8, "pick_up"},    {9, "default"},
        {10, "default"},   {11, "default"},   {12, "question"},  {13, "question"},  {14, "up"},
        {15, "down"},      {16, "down"},      {17, "left"},      {18, "right"},     {19, "magnifier"},
        {20, "magnifier"}, {21, "magnifier"}, {22, "magnifier"}, {23, "pick_up"},   {24, "pick_up"},
        {25, "pick_up"},   {26, "pick_up"},   {27, "default"},   {28, "pick_up"},   {29, "watch"},
        {30, "grab"}};
    // States 0 to 30 in turn: each must record the state and leave exactly one cursor visible,
    // which is often "default".
    for (const auto& [state, name] : cases) {
        SCOPED_TRACE(state);
        OGameViewMouses::G()->SetActiveMouse(state);
        EXPECT_EQ(OGameViewMouses::G()->ActiveMouseOverEntityState, state);
        EXPECT_EQ(Shown(), Names{name});
    }
    // The OS cursor of the grab cursor is the one set.
    OGameViewMouses::G()->SetActiveMouse(30);
    // Mouses[9] is "grab" in kNames, the cursor that state 30 maps to.
    EXPECT_EQ(Mice->CurrentCursor, HandleOf(OGameViewMouses::G()->Mouses[9]));
}

TEST_F(Cursors, AStateOutsideTheTableIsFatal) {
    // 31 is one past the last state in the table; the message box is sent to stderr first, so the
    // death test can match its text.
    EXPECT_PANIC(
        {
            BoxesToStderr();
            OGameViewMouses::New()->CreateMouses(GameWindow(0));
            OGameViewMouses::G()->SetActiveMouse(31);
        },
        "Invalid MouseOverEntityState!");
}

TEST_F(Cursors, TheCustomCursorOptionSwitchesOnTheNextFrame) {
    const int32_t idx = Mice->GetDefaultMouse();
    // CustomCursor starts on, so showing the default draws the root picture and sends no setCursor
    // call.
    Mice->SetVisible(idx, true);
    Frame();
    EXPECT_TRUE(Mice->RootMouse->IsVisible());  // drawn cursor: nothing to switch
    EXPECT_EQ(TakeSetCursors(), std::vector<std::string>{});

    OProfile::G()->Options.CustomCursor = false;
    // Turning the option off changes nothing until the next frame.
    EXPECT_TRUE(Mice->RootMouse->IsVisible());
    Frame();
    // In system mode the drawn root is hidden and the OS cursor is visible instead.
    EXPECT_FALSE(Mice->RootMouse->IsVisible());
    EXPECT_TRUE(setup.system.cursorVisible);
    EXPECT_TRUE(Mice->SystemCursorMode);
    // The fake system names each OS cursor by a number, so the expected call is built from the
    // handle of the default cursor.
    const std::string shown = "setCursor #" + std::to_string(testsupport::FakeWindowSystem::CursorNumber(HandleOf(idx)));
    EXPECT_EQ(TakeSetCursors(), std::vector<std::string>{shown});
    Frame();
    // The same cursor is set again on every frame, not only when it changes.
    EXPECT_EQ(TakeSetCursors(), std::vector<std::string>{shown});  // every frame
    Mice->SetVisible(idx, false);
    Frame();
    // With no cursor visible, the frame sets no cursor at all.
    EXPECT_EQ(TakeSetCursors(), std::vector<std::string>{"setCursor none"});

    OProfile::G()->Options.CustomCursor = true;
    Frame();
    EXPECT_TRUE(Mice->RootMouse->IsVisible());
    EXPECT_FALSE(setup.system.cursorVisible);
    // Back in drawn mode, the OS cursor is hidden and no setCursor calls are made.
    EXPECT_EQ(TakeSetCursors(), std::vector<std::string>{});
}

TEST_F(Cursors, AnInactiveWindowLeavesItsCursorWhereItWas) {
    OProfile::G()->Options.CustomCursor = false;
    MoveMouse(100, 50);
    Frame();
    EXPECT_EQ(Mice->RootMouse->Pos.x, 100.0f);
    TakeSetCursors();
    // While the window is inactive, mouse moves neither move the root nor set a cursor.
    Broadcast(ENGINE_EVENT_WINDOW_DEACTIVATED);
    MoveMouse(300, 200);
    Frame();
    EXPECT_EQ(Mice->RootMouse->Pos.x, 100.0f);
    EXPECT_EQ(Mice->RootMouse->Pos.y, 50.0f);
    EXPECT_EQ(TakeSetCursors(), std::vector<std::string>{});
    Broadcast(ENGINE_EVENT_WINDOW_ACTIVATED);
    // The move is sent again after activation; the root then follows it and one cursor is set on
    // the next frame.
    MoveMouse(300, 200);
    Frame();
    EXPECT_EQ(Mice->RootMouse->Pos.y, 200.0f);
    EXPECT_EQ(TakeSetCursors().size(), 1u);
}

// Deleting the cursor on show leaves no destroyed handle to be set on the
// next frame.
TEST_F(Cursors, DeletingTheShownCursorClearsTheCursorToSet) {
    OProfile::G()->Options.CustomCursor = false;
    OXmlData* layout = OXmlDataCache::G()->Load("gui/pointer.gui", true, "gui", true);
    // The layout is released right after creation, so the cursor must keep nothing from it.
    int32_t idx = Mice->CreateMouse(layout, "gui/pointer.gui", "grab", false);
    OXmlDataCache::G()->Release(layout);
    const int number = testsupport::FakeWindowSystem::CursorNumber(HandleOf(idx));
    Mice->SetVisible(idx, true);
    Frame();
    EXPECT_EQ(setup.system.shownCursor, number);
    Mice->DeleteMouse(idx);
    // DeleteMouse resets the caller's index to -1.
    EXPECT_EQ(idx, -1);
    EXPECT_EQ(Mice->CurrentCursor, nullptr);
    // The OS cursor itself is destroyed, not only removed from the collection.
    EXPECT_EQ(setup.system.liveCursors.count(number), 0u);
    Frame();
    // 0 means the fake system shows no cursor, so the deleted handle was not set again.
    EXPECT_EQ(setup.system.shownCursor, 0);
}

TEST_F(Cursors, DeletingTheRootWithCursorsLeftIsFatal) {
    // The default cursor is still in the collection, so deleting the root trips the occupancy
    // check; the parentheses are escaped for the regex.
    EXPECT_PANIC(
        {
            BoxesToStderr();
            Mice->DeleteRootMouse();
        },
        "MouseCollection.GetOccupied\\(\\) == 0");
}

// Missing files are no error; a damaged one is reported once and the
// animated file of the name is still tried.
TEST_F(Cursors, MissingAndDamagedCursorFiles) {
    testsupport::TempDir extra;
    // All three sprites share one image, so any difference between them comes only from their
    // cursor files.
    std::string gui = "<gui>\n";
    for (const char* name : {"missing", "damaged", "fallback"})
        gui += std::string("<sprite id=\"") + name +
               "\" image=\"images/cursors/default.png\" x=\"0\" y=\"0\" w=\"32\" h=\"32\" offset_x=\"0\" "
               "offset_y=\"0\"/>\n";
    extra.Write("gui/test_pointer.gui", gui + "</gui>\n");
    extra.Write("cursors/damaged.cur", "damaged");
    // 40 bytes of 0x01 do not form a valid .cur; the .ani copy of the demo watch is what lets this
    // name still get a handle.
    extra.Write("cursors/fallback.cur", std::string(40, '\x01'));
    std::ifstream watch(PROJECT_SOURCE_DIR "/demo/data/cursors/watch.ani", std::ios::binary);
    extra.Write("cursors/fallback.ani",
                std::string((std::istreambuf_iterator<char>(watch)), std::istreambuf_iterator<char>()));
    // The temporary folder is registered relative to the home path, as a data directory.
    const std::string folder = std::filesystem::relative(extra.Path(), OFileSystem::GetHomePath()).string();
    OFileSystem::AddDataDirectory(folder.c_str());

    auto make = [&](const char* name) {
        // A null layout makes CreateMouse load the .gui file by its path.
        return Mice->CreateMouse(nullptr, "gui/test_pointer.gui", name, false);
    };
    const size_t before = setup.system.created.size();
    int32_t missing = make("missing");
    int32_t damaged = make("damaged");
    int32_t fallback = make("fallback");
    EXPECT_EQ(HandleOf(missing), nullptr);
    EXPECT_EQ(HandleOf(damaged), nullptr);
    ASSERT_NE(HandleOf(fallback), nullptr);
    // Only the fallback produced an OS cursor: the missing file and the damaged one made none.
    ASSERT_EQ(setup.system.created.size(), before + 1);
    // Four steps, taken from the copied watch animation.
    EXPECT_EQ(setup.system.created.back().steps.size(), 4u);

    std::vector<std::string> warnings;
    for (const std::string& line : setup.log.Lines())
        if (line.find("# WARNING #") != std::string::npos) warnings.push_back(line);
    // Two warnings: one for damaged.cur and one for fallback.cur before its .ani is tried. The
    // missing files add none.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("Cursor file '" + OFileSystem::GetHomePath()), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("cursors/damaged.cur' is damaged"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("cursors/fallback.cur' is damaged"), std::string::npos) << warnings[1];

    // A missing handle shows no cursor at all.
    OProfile::G()->Options.CustomCursor = false;
    Mice->SetVisible(missing, true);
    Frame();
    // Showing a cursor that has no handle leaves the fake system with no cursor shown (0).
    EXPECT_EQ(setup.system.shownCursor, 0);
    // DeleteMouse is called on each of the three, which also resets each index to -1.
    for (int32_t* idx : {&missing, &damaged, &fallback}) Mice->DeleteMouse(*idx);
}

}  // namespace

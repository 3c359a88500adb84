// The extras screens on their own, built from the demo's menu layout under a
// recording owner that stands in for the menu view and takes their events.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/OCore.h"
#include "engine/core/modelparts/OSpriteProto.h"
#include "engine/core/resourcemanager/OMessageResources.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "engine/graphics/EngineEvent.h"
#include "engine/main/OEngine.h"
#include "engine/widget/OMessageWindow.h"
#include "engine/widget/WidgetEvent.h"
#include "game/gui/GameEvent.h"
#include "game/main/OProfile.h"
#include "game/main/OSoundManager.h"
#include "game/menu/OCEAvailableMenu.h"
#include "game/menu/OCEConceptArtMenu.h"
#include "game/menu/OCEExtrasMenu.h"
#include "game/menu/OCEWallpapersMenu.h"
#include "game/menu/OCEWallpapersSetMenu.h"
#include "platform/os/DesktopWallpaper.h"
#include "tests/game/main/ModuleFixture.h"
#include "tests/support/DemoEngine.h"
#include "tests/support/RecordingWidget.h"
#include "tests/support/TempDir.h"

namespace {

using Strings = std::vector<std::string>;

// Takes the desktop calls while it lives, answering `answer`.
class WallpaperRecorder {
public:
    // Registers the static Record as the desktop setter, so every wallpaper call made while this
    // recorder lives lands in calls instead of the system; the destructor unhooks it and resets
    // both statics, so a recorder made per loop pass starts empty and answering Done.
    WallpaperRecorder() { os::SetDesktopWallpaperSetter(&Record); }
    ~WallpaperRecorder() {
        os::SetDesktopWallpaperSetter(nullptr);
        calls.clear();
        answer = os::WallpaperResult::Done;
    }

    // Static, so all recorders share one record and one answer; any recorder's destructor clears
    // them, so only one should live at a time.
    static inline Strings calls;
    static inline os::WallpaperResult answer = os::WallpaperResult::Done;

private:
    // Each entry is the path plus how it is applied, e.g.
    // ".../Emberhollow_Wistmere_03_1366_768.jpg stretched", and the call gets whatever answer a
    // test set.
    static os::WallpaperResult Record(const std::string& path, bool stretch) {
        calls.push_back(path + (stretch ? " stretched" : " as is"));
        return answer;
    }
};

// Builds each screen alone under a RecordingWidget owner on the game window, with the menu layout
// loaded once per test.
class CEExtrasScreens : public moduletest::ModuleTest {
protected:
    CEExtrasScreens() {
        // The temp home is set before anything is read, so the wallpaper paths the tests expect
        // start with Home.Path().
        testsupport::UseHomeOverDemoData(Home.Path());
        // Message resources are made only when absent, then texts and fonts load, since the
        // screens' text boxes need both.
        if (!OMessageResources::Exists()) OMessageResources::New();
        OMessageResources::G()->LoadMessageTexts();
        OMessageResources::G()->LoadFontProperties();
        OSoundManager::New()->Create();
        Gui = OXmlDataCache::G()->Load("gui/mainmenu.gui", true, "gui", true);
        owner = std::make_unique<testsupport::RecordingWidget>("owner", &log);
        owner->Create(GameWindow(0));
        // Only these event ids are taken by the owner, so they are what Heard reports.
        owner->ClaimedIds = {GAME_EVENT_MENU_MAIN,       GAME_EVENT_MENU_PLAY,          GAME_EVENT_TROPHIES_OPEN,
                             GAME_EVENT_MENU_EXTRAS,     GAME_EVENT_MENU_WALLPAPERS,    GAME_EVENT_MENU_WALLPAPER_SET,
                             GAME_EVENT_MENU_CONCEPT_ART, GAME_EVENT_MENU_MUSIC};
        // The viewer numbers are globals that the viewers change and keep, as the reopening test
        // shows; both ends reset them to 1 so no test sees another's picture.
        ConceptArtPictureNum = 1;
        WallpaperNum = 1;
    }
    ~CEExtrasScreens() override {
        // The screen is a child of the owner, so it goes first; the layout data is released only
        // after both are gone.
        screen.reset();
        owner.reset();
        OXmlDataCache::G()->Release(Gui);
        OSoundManager::Delete();
        ConceptArtPictureNum = 1;
        WallpaperNum = 1;
    }

    template <typename T, typename... Args>
    T* Open(Args... args) {
        // The old screen is deleted before the new one is made, so the owner never holds two.
        screen.reset();
        auto* made = new T();
        screen.reset(made);
        made->Create(owner.get(), Gui, args...);
        // Cleared after Create, so events logged while building the screen never show in Heard.
        log.clear();
        return made;
    }
    // The game events the owner heard since the last look, "id param" each.
    Strings Heard() {
        return testsupport::TakeHeardEvents(log, "owner", 101);
    }
    // Sends the button-up straight to the button, skipping the window's hit test, so it reaches a
    // button whatever its position.
    static void Release(OButton& button) { button.SendEvent(&button, WIDGET_EVENT_BUTTON_UP, 0); }
    // A left click at the middle of the widget, through the window.
    static void Click(OWidget& widget) {
        // Goes through the main window as a mouse would: a move to the centre, then down and up at
        // that same point, reusing the one event with only the type and button changed.
        const OVector2 centre = widget.GetAbsoluteCenterPos();
        sEngineEvent event;
        event.Type = ENGINE_EVENT_MOUSE_MOVE;
        event.X = centre.x;
        event.Y = centre.y;
        OMessageWindow* window = gEngine->GetMainMessageWindow();
        window->ProcessEvent(event);
        event.Type = ENGINE_EVENT_MOUSE_DOWN;
        event.MouseButton = MOUSE_BUTTON_LEFT;
        window->ProcessEvent(event);
        event.Type = ENGINE_EVENT_MOUSE_UP;
        window->ProcessEvent(event);
    }
    static std::string ImageOf(const OPicture* picture) {
        // A null picture gives "none", so the find checks fail instead of crashing.
        return picture ? picture->PictureProtos.SpriteProto->Properties.FileName : "none";
    }
    // The rows joined by "|".
    static std::string TextOf(const OTextWidgetBox& box) {
        std::string text;
        // The separator goes only between rows: rows "a" and "b" give "a|b", and an empty box
        // gives "".
        for (const auto& row : box.Rows) text += (text.empty() ? "" : "|") + row.Text;
        return text;
    }
    static void SetStoryCompleted(bool completed) { OProfile::G()->StoryProgress.StoryFinished = completed; }
    // Sets the size on the last window the test factory made; the wallpaper tests then read the
    // aspect ratio through the engine.
    void SetDesktop(int width, int height) {
        setup.factory.last->desktopWidth = width;
        setup.factory.last->desktopHeight = height;
    }

    testsupport::TempDir Home;
    OXmlData* Gui = nullptr;
    Strings log;
    std::unique_ptr<testsupport::RecordingWidget> owner;
    std::unique_ptr<OWidget> screen;
};

TEST_F(CEExtrasScreens, EveryScreenSpansTheWindowAndTheViewsOverhangAndTakesTheKeys) {
    // The height is 854 plus 85, the window height and the views' overhang; the key focus must be
    // on the new screen.
    const auto check = [this](OWidget* made, const char* what) {
        EXPECT_EQ(made->GetParent(), owner.get()) << what;
        EXPECT_EQ(made->GetWidth(), 1366) << what;
        EXPECT_EQ(made->GetHeight(), 854 + 85) << what;
        EXPECT_EQ(owner->KeyFocusChild, made) << what;
    };
    check(Open<OCEExtrasMenu>(), "extras");
    check(Open<OCEAvailableMenu>(), "available");
    check(Open<OCEConceptArtMenu>(), "concept art");
    check(Open<OCEWallpapersMenu>(), "wallpapers");
    check(Open<OCEWallpapersSetMenu>(int32_t{4}), "set");
    EXPECT_EQ(setup.log.Warnings(), Strings{});
}

TEST_F(CEExtrasScreens, BeforeTheStoryIsCompletedTheBonusChapterIsClosedAndSaysWhy) {
    // Clears only the main story's flag; the extras decide from it alone, as the next test shows.
    SetStoryCompleted(false);
    OCEExtrasMenu* extras = Open<OCEExtrasMenu>();
    EXPECT_FALSE(extras->PlayButton.Enabled);
    EXPECT_EQ(extras->BlackArea.GetParent(), extras);
    EXPECT_EQ(TextOf(extras->BonusContent), "Complete the main story to play the|bonus chapter.");
    ASSERT_FALSE(extras->BonusContent.RowWidgets.empty());
    EXPECT_EQ(extras->BonusContent.RowWidgets[0]->GetParent(), extras);
    // A real click through the window on the disabled Play posts nothing and leaves it unpressed.
    Click(extras->PlayButton);
    EXPECT_EQ(Heard(), Strings{});
    EXPECT_FALSE(extras->PlayButton.IsChecked());
}

TEST_F(CEExtrasScreens, OnceTheStoryIsCompletedPlayStartsTheBonusChapter) {
    SetStoryCompleted(true);
    OProfile::G()->ExtraProgress.StoryFinished = false;  // the extra chapter's own flag does not count
    OCEExtrasMenu* extras = Open<OCEExtrasMenu>();
    EXPECT_TRUE(extras->PlayButton.Enabled);
    // With the story done the black area is not attached and the notice has no row widgets.
    EXPECT_EQ(extras->BlackArea.GetParent(), nullptr);
    EXPECT_TRUE(extras->BonusContent.RowWidgets.empty());
    Click(extras->PlayButton);
    EXPECT_EQ(Heard(), Strings{"102 0"});
    EXPECT_TRUE(extras->PlayButton.IsChecked());
}

TEST_F(CEExtrasScreens, TheExtrasButtonsPostTheirEventsAndTheChosenScreensButtonStaysPressed) {
    SetStoryCompleted(true);
    struct Case {
        // A pointer to member lets one loop run each button on a freshly opened extras screen.
        OMenuButton OCEExtrasMenu::*button;
        const char* heard;
        bool checked;
    };
    const Case cases[] = {
        {&OCEExtrasMenu::WallpapersButton, "182 0", true}, {&OCEExtrasMenu::ConceptArtButton, "184 0", true},
        {&OCEExtrasMenu::MusicButton, "185 0", true},      {&OCEExtrasMenu::AchievementsButton, "142 0", false},
        {&OCEExtrasMenu::BackButton, "101 0", false},
    };
    for (const Case& c : cases) {
        OCEExtrasMenu* extras = Open<OCEExtrasMenu>();
        OMenuButton& button = extras->*c.button;
        Release(button);
        EXPECT_EQ(Heard(), Strings{c.heard});
        EXPECT_EQ(button.IsChecked(), c.checked) << c.heard;
    }
    OCEExtrasMenu* extras = Open<OCEExtrasMenu>();
    // OnEvent returns false for a button-down and for an event from another widget, and neither
    // posts anything.
    EXPECT_FALSE(extras->OnEvent(&extras->BackButton, WIDGET_EVENT_BUTTON_DOWN, 0));
    EXPECT_FALSE(extras->OnEvent(owner.get(), WIDGET_EVENT_BUTTON_UP, 0));
    EXPECT_EQ(Heard(), Strings{});
}

TEST_F(CEExtrasScreens, TheNoticeShowsTheStoryCompletedTextAndLeadsToTheMainMenu) {
    OCEAvailableMenu* notice = Open<OCEAvailableMenu>();
    EXPECT_EQ(TextOf(notice->Text),
              "You have completed the main story!|The bonus chapter now waits for you in|the extras.");
    EXPECT_EQ(notice->Text.RowWidgets.size(), 3u);
    Release(notice->OkButton);
    EXPECT_EQ(Heard(), Strings{"101 0"});
}

TEST_F(CEExtrasScreens, TheViewersPageRoundInBothDirections) {
    struct Case {
        const char* what;
        int32_t count;
        int32_t* number;
        std::function<OWidget*()> open;
        std::function<OPicture*()> shown;
        std::function<OButton&(bool left)> arrow;
    };
    OCEConceptArtMenu* art = nullptr;
    OCEWallpapersMenu* wallpapers = nullptr;
    // Concept art has 24 pictures and wallpapers 10; the number lives in the pointed-to global so
    // the checks read it directly.
    const Case cases[] = {
        {"concept art", 24, &ConceptArtPictureNum, [&] { return art = Open<OCEConceptArtMenu>(); },
         [&] { return art->Picture.get(); },
         [&](bool left) -> OButton& { return left ? art->LeftButton : art->RightButton; }},
        {"wallpapers", 10, &WallpaperNum, [&] { return wallpapers = Open<OCEWallpapersMenu>(); },
         [&] { return wallpapers->Picture.get(); },
         [&](bool left) -> OButton& { return left ? wallpapers->LeftButton : wallpapers->RightButton; }},
    };
    for (const Case& c : cases) {
        *c.number = c.count;
        OWidget* viewer = c.open();
        // The picture shown on the last number contains "full_game" in its file name.
        EXPECT_NE(ImageOf(c.shown()).find("full_game"), std::string::npos) << c.what;
        Release(c.arrow(false));
        EXPECT_EQ(*c.number, 1) << c.what;
        EXPECT_EQ(c.shown()->GetParent(), viewer) << c.what;
        EXPECT_NE(ImageOf(c.shown()).find("_01.jpg"), std::string::npos) << c.what;
        Release(c.arrow(true));
        EXPECT_EQ(*c.number, c.count) << c.what;
        Release(c.arrow(true));
        EXPECT_EQ(*c.number, c.count - 1) << c.what;
        EXPECT_EQ(Heard(), Strings{}) << c.what;
    }
    EXPECT_EQ(setup.log.Warnings(), Strings{});
}

TEST_F(CEExtrasScreens, AViewerOpensAgainOnThePictureItWasLeftOn) {
    OCEConceptArtMenu* art = Open<OCEConceptArtMenu>();
    // Six steps right from 1 leave the global at 7, which the reopened viewer shows.
    for (int i = 0; i < 6; ++i) Release(art->RightButton);
    Release(art->BackButton);
    EXPECT_EQ(Heard(), Strings{"181 0"});
    screen.reset();
    art = Open<OCEConceptArtMenu>();
    EXPECT_EQ(ConceptArtPictureNum, 7);
    EXPECT_EQ(art->Picture->GetParent(), art);
    // The old picture went with its screen: the new one is the only one.
    int children = 0;
    // Walks the children from the first to older siblings, counting only the current picture.
    for (OWidget* child = art->GetFirstChild(); child; child = child->GetOlderSibling())
        if (child == art->Picture.get()) ++children;
    EXPECT_EQ(children, 1);
}

TEST_F(CEExtrasScreens, TheWallpaperViewerAsksWithTheShownNumberAndGoesBack) {
    // Right moves 3 to 4, so Set posts its event with 4 as the parameter before Back posts its
    // own.
    WallpaperNum = 3;
    OCEWallpapersMenu* wallpapers = Open<OCEWallpapersMenu>();
    Release(wallpapers->RightButton);
    Release(wallpapers->SetButton);
    Release(wallpapers->BackButton);
    EXPECT_EQ(Heard(), (Strings{"183 4", "181 0"}));
}

TEST_F(CEExtrasScreens, TheDesktopsAspectRatioChoosesTheWallpapersSize) {
    const struct {
        int width, height;
        const char* size;
    } cases[] = {{1920, 1080, "1366_768"}, {1400, 1000, "1024_768"}, {1280, 1024, "1024_768"}, {1366, 768, "1366_768"}};
    for (const auto& c : cases) {
        SetDesktop(c.width, c.height);
        // The number is written with two digits, so 7 gives "_07_", and the path sits under the
        // home's wallpapers_en-us folder.
        const std::string path = OCEWallpapersSetMenu::WallpaperPath(7, gEngine->GetScreenAspectRatio());
        EXPECT_EQ(path, Home.Path().string() + "/wallpapers_en-us/Emberhollow_Wistmere_07_" + c.size + ".jpg")
            << c.width << " x " << c.height;
    }
}

TEST_F(CEExtrasScreens, YesSetsTheWallpaperFileStretchedAndReturnsToTheViewer) {
    WallpaperRecorder recorder;
    // Only the size the 1920 by 1080 desktop picks is written, so the setter gets a file that
    // exists.
    Home.Write("wallpapers_en-us/Emberhollow_Wistmere_03_1366_768.jpg", "jpeg");
    SetDesktop(1920, 1080);
    OCEWallpapersSetMenu* set = Open<OCEWallpapersSetMenu>(int32_t{3});
    EXPECT_NE(ImageOf(set->Picture.get()).find("full_game"), std::string::npos);
    Release(set->YesButton);
    EXPECT_EQ(WallpaperRecorder::calls,
              Strings{Home.Path().string() + "/wallpapers_en-us/Emberhollow_Wistmere_03_1366_768.jpg stretched"});
    EXPECT_EQ(Heard(), Strings{"182 0"});
    Open<OCEWallpapersSetMenu>(int32_t{3});
    // Open's return was ignored here, so the new confirmation is reached through screen.
    Release(static_cast<OCEWallpapersSetMenu*>(screen.get())->NoButton);
    // No leaves the setter uncalled yet closes with the same event as Yes.
    EXPECT_EQ(WallpaperRecorder::calls.size(), 1u);
    EXPECT_EQ(Heard(), Strings{"182 0"});
}

TEST_F(CEExtrasScreens, AMissingWallpaperFileIsLeftAloneWithoutAWord) {
    WallpaperRecorder recorder;
    // Only the 1024 file exists while 1366 is wanted, so neither the setter nor the log hears of
    // it.
    Home.Write("wallpapers_en-us/Emberhollow_Wistmere_03_1024_768.jpg", "jpeg");  // not the size wanted
    SetDesktop(1920, 1080);
    OCEWallpapersSetMenu* set = Open<OCEWallpapersSetMenu>(int32_t{3});
    const size_t linesBefore = setup.log.Lines().size();
    Release(set->YesButton);
    EXPECT_EQ(WallpaperRecorder::calls, Strings{});
    EXPECT_EQ(setup.log.Lines().size(), linesBefore);
    EXPECT_EQ(Heard(), Strings{"182 0"});
}

// Ordinary lines, not warnings; the confirmation closes either way.
TEST_F(CEExtrasScreens, EachRefusedStepLogsItsOwnLine) {
    Home.Write("wallpapers_en-us/Emberhollow_Wistmere_01_1366_768.jpg", "jpeg");
    SetDesktop(1920, 1080);
    // Each failing answer must add exactly one log line ending with its step's name; Done adds
    // none.
    const std::pair<os::WallpaperResult, const char*> cases[] = {
        {os::WallpaperResult::InitFailed, "Failed: CoInitialize"},
        {os::WallpaperResult::DesktopUnavailable, "Failed: CoCreateInstance"},
        {os::WallpaperResult::SetFailed, "Failed: SetWallpaper"},
        {os::WallpaperResult::OptionsFailed, "Failed: SetWallpaperOptions"},
        {os::WallpaperResult::ApplyFailed, "Failed: ApplyChanges"},
        {os::WallpaperResult::Done, nullptr},
    };
    for (const auto& [result, line] : cases) {
        // Made inside the loop, so each pass's destructor resets the answer and the recorded calls
        // for the next.
        WallpaperRecorder recorder;
        WallpaperRecorder::answer = result;
        OCEWallpapersSetMenu* set = Open<OCEWallpapersSetMenu>(int32_t{1});
        const size_t before = setup.log.Lines().size();
        Release(set->YesButton);
        const Strings lines = setup.log.Lines();
        // Only the lines added by the Yes press are compared.
        const Strings added(lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end());
        if (line) {
            ASSERT_EQ(added.size(), 1u) << line;
            EXPECT_TRUE(added[0].ends_with(line)) << added[0];
        } else {
            EXPECT_EQ(added, Strings{});
        }
        EXPECT_EQ(Heard(), Strings{"182 0"});
    }
    EXPECT_EQ(setup.log.Warnings(), Strings{});
}

// This system has no desktop object: the file is found, nothing else is
// touched, and the log says so.
TEST_F(CEExtrasScreens, WithoutADesktopObjectTheDesktopIsLeftAlone) {
    Home.Write("wallpapers_en-us/Emberhollow_Wistmere_01_1366_768.jpg", "jpeg");
    SetDesktop(1920, 1080);
    OCEWallpapersSetMenu* set = Open<OCEWallpapersSetMenu>(int32_t{1});
    // No recorder lives here, so the press goes to the setter installed without one; only the last
    // log line is checked, not a count.
    Release(set->YesButton);
    const Strings lines = setup.log.Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines.back().ends_with("Failed: CoCreateInstance")) << lines.back();
    EXPECT_EQ(Heard(), Strings{"182 0"});
}

}  // namespace

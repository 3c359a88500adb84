// The credits screen on credits files written by the tests, under a
// recording view; frames are Update calls of any length.
#include <gtest/gtest.h>

#include <string>

#include "game/menu/OCreditsMenu.h"
#include "platform/os/MessageBox.h"
#include "tests/game/menu/MenuScreenFixture.h"
#include "tests/support/Death.h"
#include "tests/support/DemoEngine.h"
#include "tests/support/TempDir.h"

namespace {

using menutest::Log;

class CreditsMenu : public menutest::MenuScreenTest {
protected:
    // The credits of `lines`, over the demo's other data.
    OCreditsMenu* OpenWith(const std::string& lines) {
        Home.Write("data/credits.xml", "<credits>" + lines + "</credits>");
        testsupport::UseHomeOverDemoData(Home.Path());
        return Open<OCreditsMenu>();
    }
    static std::string Line(const char* text) {
        return std::string("<line t=\"") + text + "\" font_id=\"developer_info\" type=\"non_localized_text\"/>";
    }
    static float Top(OCreditsMenu* credits, size_t i) { return credits->Lines.at(i)->GetPos().y; }
    static float Height(OCreditsMenu* credits, size_t i) {
        return static_cast<float>(credits->Lines.at(i)->GetHeight());
    }
    // Frames of both lengths: the lines rise by the frame, not by the time.
    void Frame(OCreditsMenu* credits) {
        credits->Update(++frames % 2 ? 1000.0f / 60.0f : 1000.0f / 30.0f);
    }

    testsupport::TempDir Home;
    int frames = 0;
};

TEST_F(CreditsMenu, TheLinesStackDownFromTheFootAndOnlyALeadingLineStandsAboveIt) {
    OCreditsMenu* credits = OpenWith(Line("First") + "<gap/>" + Line("Second") + Line("Third"));
    ASSERT_EQ(credits->Lines.size(), 3u);
    EXPECT_EQ(Top(credits, 0), 500.0f - Height(credits, 0));
    EXPECT_EQ(Top(credits, 1), 530.0f);
    EXPECT_EQ(Top(credits, 2), 530.0f + Height(credits, 1));
    EXPECT_EQ(credits->Lines[2]->GetPos().x, 855.0f) << "centred on the column";
    for (const auto& line : credits->Lines) EXPECT_EQ(line->FadeData.Alpha, 0.0f);

    credits = OpenWith("<gap/>" + Line("First") + Line("Second"));
    EXPECT_EQ(Top(credits, 0), 530.0f) << "after a leading gap nothing moves up";
    EXPECT_EQ(Top(credits, 1), 530.0f + Height(credits, 0));
}

// One line: it fades in once wholly above the foot, out once its top passes
// 100, and when it is above 50 the column starts again from the foot.
TEST_F(CreditsMenu, OneLineRisesFadesAndStartsAgainFromTheFoot) {
    OCreditsMenu* credits = OpenWith(Line("Only"));
    OTextWidget& line = *credits->Lines.at(0);
    const float start = Top(credits, 0);
    ASSERT_EQ(start, 500.0f - Height(credits, 0));
    Frame(credits);
    EXPECT_EQ(Top(credits, 0), start - 0.5f);
    EXPECT_FALSE(line.FadeData.FadeInRequested) << "not yet wholly above the foot";
    Frame(credits);
    EXPECT_TRUE(line.FadeData.FadeInRequested);
    EXPECT_EQ(line.FadeData.FadeTime, 0.8333f);

    bool fadingOut = false;
    while (!fadingOut && Top(credits, 0) > 0.0f) {
        Frame(credits);
        fadingOut = line.FadeData.FadeOutRequested;
    }
    EXPECT_EQ(Top(credits, 0), 99.0f) << "the first frame that starts above 100";
    EXPECT_EQ(line.FadeData.FadeOutParam, 1);

    float before = Top(credits, 0);
    for (Frame(credits); Top(credits, 0) < before; Frame(credits)) before = Top(credits, 0);
    EXPECT_EQ(line.FadeData.Alpha, 0.0f) << "faded out on the way up";
    // From 50 it rose to 49.5 and jumped by the whole pixels to the foot.
    EXPECT_EQ(before, 50.0f);
    EXPECT_EQ(Top(credits, 0), 499.5f);
    Frame(credits);
    EXPECT_EQ(Top(credits, 0), 499.0f) << "and it rises again";
    EXPECT_EQ(Heard(), Log{});
}

TEST_F(CreditsMenu, ALineStillFadingInWhenItPassesTheTopFadesOutOnceItIsIn) {
    OCreditsMenu* credits = OpenWith(Line("Early") + Line("Late"));
    OTextWidget& late = *credits->Lines.at(1);
    late.SetPos(late.GetPos().x, 100.0f + 0.5f);
    Frame(credits);  // starts at 100.5: wholly above the foot, fades in
    ASSERT_TRUE(late.FadeData.FadeInRequested);
    Frame(credits);  // starts at 100: the fade in goes on
    Frame(credits);  // starts at 99.5 while still fading in
    EXPECT_FALSE(late.FadeData.FadeOutRequested);
    while (late.FadeData.Alpha < 1.0f) Frame(credits);
    EXPECT_TRUE(late.FadeData.FadeOutRequested) << "out as soon as the fade in has ended";
}

TEST_F(CreditsMenu, BackLeadsToTheOptions) {
    OCreditsMenu* credits = OpenWith(Line("Only"));
    Release(credits->BackButton);
    EXPECT_EQ(Heard(), Log{"103 0"});
}

TEST_F(CreditsMenu, ACreditsFileThatDoesNotLoadGivesNoLines) {
    QuietLog = false;
    testsupport::UseHomeOverDemoData(Home.Path());
    Home.Write("data/credits.xml", "<not_credits/>");
    OCreditsMenu* credits = Open<OCreditsMenu>();
    EXPECT_TRUE(credits->Lines.empty());
    for (int i = 0; i < 3; ++i) Frame(credits);
    EXPECT_TRUE(setup.log.Contains("Root string does not match")) << "the loader reports it";
}

TEST_F(CreditsMenu, AnUnknownElementIsFatal) {
    EXPECT_PANIC(
        {
            os::SetMessageBoxSink(nullptr);
            OpenWith(Line("First") + "<title t=\"x\"/>");
        },
        "Invalid element: title");
}

}  // namespace

/*
 * Tests OEffectWidget's placement and playback over a particle kit that records each call as a
 * string. The fixture writes a description with one effect and one sprite, installs the kit, and
 * puts a frame at (10, 20) under the panel. Each Effect() call creates a widget under that frame
 * and keeps it in Widgets until teardown. The tests compare the widget's and effect's positions,
 * the kit's recorded "Move" calls and the effect system's age for the effect. Together they check
 * that the effect follows the widget on screen and freezes while HoldEffect is set.
 */
#include "engine/widget/OEffectWidget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/OFileSystem.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "engine/effect/OEffectSystem.h"
#include "tests/engine/widget/WidgetLayoutFixture.h"
#include "tests/support/FakeParticleKit.h"

namespace {

using Strings = std::vector<std::string>;

// Ticks per second passed to Tick, so one tick is 1/60 s, which shows as 0.0166667 in the recorded
// moves.
constexpr int32_t kTicksPerSecond = 60;

// An autoplay effect with the offset (5, 6) and the blit point (100, 200).
const char* const kEffects =
    "<effect id=\"spark\" filename=\"spark\" autoplay=\"1\" loop=\"0\" offset_x=\"5\" offset_y=\"6\" "
    "blit_x=\"100\" blit_y=\"200\" fastforward_in_sec=\"0\"/>"
    "<sprite id=\"still\" image=\"images/s.png\" w=\"10\" h=\"10\"/>";

// Effect widgets under a frame at (10, 20) of the panel, over a recording
// particle kit.
class OEffectWidgetTest : public widget_test::WidgetLayoutFixture {
protected:
    // The description is written before any Effect() call reads it through Gui().
    OEffectWidgetTest() {
        WriteGui(kEffects);
        Kit.Install();
        Frame = Window.Make("frame", Panel, 10, 20, 400, 400);
    }
    ~OEffectWidgetTest() override {
        // The effects before their system.
        Widgets.clear();
    }

    OEffectWidget* Effect(const char* id, OXmlData* gui = nullptr) {
        auto* widget = new OEffectWidget();
        Widgets.emplace_back(widget);
        widget->Create(Frame, gui ? gui : Gui(), id);
        return widget;
    }
    // The emitter moves of the kit since the last call.
    Strings Moves() {
        Strings moves;
        // rfind at position 0 is a prefix test, so only calls beginning "Move " are kept and every
        // other recorded call is dropped.
        for (const std::string& call : Kit.Take())
            if (call.rfind("Move ", 0) == 0) moves.push_back(call);
        return moves;
    }
    static float LifeTime(const OEffectWidget* widget) {
        // Reads the age the effect system keeps for the widget's running effect, so it is
        // meaningful only after the effect has started.
        return OEffectSystem::G()->GetInternalEffectLifeTime(widget->Effect->GetInternalEffectIdx());
    }

    testsupport::FakeParticleKit Kit;
    std::vector<std::unique_ptr<OWidget>> Widgets;
    testsupport::RecordingWidget* Frame = nullptr;
};

TEST_F(OEffectWidgetTest, TheWidgetIsAPointAtTheEffectAndTheEffectFollowsIt) {
    OEffectWidget* widget = Effect("spark");
    // The widget is a one-pixel point at blit plus offset: (100 + 5, 200 + 6).
    EXPECT_EQ(widget->Pos, OVector2(105, 206));
    EXPECT_EQ(widget->Width, 1);
    EXPECT_EQ(widget->Height, 1);
    EXPECT_FALSE(widget->IsEnabled());
    EXPECT_EQ(widget->GetOffsetPos(), OVector2(5, 6));

    // The autoplay effect starts on the first tick, at the widget's place on
    // the screen.
    widget->Tick(1, kTicksPerSecond);
    ASSERT_TRUE(widget->Effect->GetInternalEffectIdx().IsValid());
    // The effect position is the frame's (10, 20) plus the widget's position less its offset: 105
    // - 5 + 10 = 110 and 206 - 6 + 20 = 220. The emitter is moved to that plus the offset again,
    // giving 115 226.
    EXPECT_EQ(widget->Effect->GetPos(), OVector2(110, 220));
    EXPECT_EQ(Moves().back(), "Move 0 0.0166667 115 226 0 1");

    widget->SetPos(50, 60);
    widget->Tick(2, kTicksPerSecond);
    // 50 - 5 + 10 = 55 and 60 - 6 + 20 = 74, and the emitter goes to 60 80. The first field of the
    // move grows from 0 to one tick, 1/60.
    EXPECT_EQ(widget->Effect->GetPos(), OVector2(55, 74));
    EXPECT_EQ(Moves(), (Strings{"Move 0.0166667 0.0166667 60 80 0 1"}));

    // Held: it keeps following, and stays as it is.
    const float age = LifeTime(widget);
    widget->HoldEffect = true;
    Frame->SetPos(0, 0);
    // While held, the position still follows (with the frame now at (0, 0): 70 - 5 = 65 and 80 - 6
    // = 74). No move reaches the kit and the age stands still.
    widget->SetPos(70, 80);
    for (uint64_t tick = 3; tick < 10; ++tick) widget->Tick(tick, kTicksPerSecond);
    EXPECT_EQ(widget->Effect->GetPos(), OVector2(65, 74));
    EXPECT_EQ(Moves(), Strings{});
    EXPECT_FLOAT_EQ(LifeTime(widget), age);
    widget->HoldEffect = false;
    widget->Tick(10, kTicksPerSecond);
    // Once released, the age resumes at two ticks, 0.0333333; held ticks 3 to 9 are not counted.
    EXPECT_EQ(Moves(), (Strings{"Move 0.0333333 0.0166667 70 80 0 1"}));
}

TEST_F(OEffectWidgetTest, PlayStopAndRender) {
    OEffectWidget* widget = Effect("spark");
    widget->Render();
    // A created but unplayed effect renders nothing.
    EXPECT_EQ(Kit.Count("RenderAllLayers"), 0) << "nothing runs yet";

    widget->PlayEffect();
    ASSERT_TRUE(widget->Effect->GetInternalEffectIdx().IsValid());
    // The calls made by starting the effect are dropped, so the count sees only the render's own
    // call.
    Kit.Take();
    widget->Render();
    EXPECT_EQ(Kit.Count("RenderAllLayers"), 1);

    widget->StopEffect();
    EXPECT_TRUE(widget->Effect->IsStopped());
    widget->PlayEffect();
    EXPECT_FALSE(widget->Effect->IsStopped());
}

TEST_F(OEffectWidgetTest, TheDemoEffectLoads) {
    OFileSystem::Reset();
    OFileSystem::SetHomePath(std::string(PROJECT_SOURCE_DIR) + "/demo/");
    OFileSystem::AddDataDirectory("data");
    OXmlData* gui = OXmlDataCache::G()->Load("gui/widgets.gui", true, "gui", true);
    ASSERT_NE(gui, nullptr);
    OEffectWidget* widget = Effect("demo_effect", gui);
    EXPECT_TRUE(widget->EffectProto.InternalEffectProtoIdx.IsValid());
    EXPECT_EQ(widget->EffectProto.EffectProtoProperties.FileName, "sparkle");
    OXmlDataCache::G()->Release(gui);
}

using OEffectWidgetDeathTest = OEffectWidgetTest;

TEST_F(OEffectWidgetDeathTest, AMissingOrForeignDescriptionIsFatal) {
    // Both an id absent from the description and an id naming a sprite element panic inside
    // Create.
    EXPECT_PANIC(Effect("missing"), "Effect");
    EXPECT_PANIC(Effect("still"), "xmlDataElement.GetElementName\\(\\) == \"effect\"");
}

}  // namespace

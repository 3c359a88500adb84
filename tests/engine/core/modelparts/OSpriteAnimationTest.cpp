/*
 * Tests sprite animations built from XML strings: Animation and Grid write an "animation" element,
 * Proto reads it into a prototype owned by the fixture, and Make creates an animation from that
 * prototype. Playback is driven by PlayAnimation, Tick, StepAnimation and ResetAnimation, and the
 * tests read ActualFrame, ForwardPhase, Finished and Playing after each call. Other tests cover
 * grid-sheet layout and drawing, transformations and setters applied to every frame, autoplay
 * starts, the warnings for unknown loader words and invalid rates, and the panics raised for
 * unsupported or malformed files. Warnings are read from the fixture's setup.log, and draw calls
 * are read with TakeCalls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/modelparts/OSprite.h"
#include "engine/core/modelparts/OSpriteAnimation.h"
#include "engine/core/modelparts/OSpriteAnimationProto.h"
#include "engine/core/modelparts/OSpriteProto.h"
#include "tests/engine/core/modelparts/ModelPartsFixture.h"

using Strings = std::vector<std::string>;

namespace {

// An "animation" element with `frames` independent sprites of images/a.png,
// each 10 x 10 at x = 10 x its index.
std::string Animation(const std::string& parameters, int frames, const char* frameName = "sprite") {
    // Frame i is cut at x = 10 × i, so with 3 frames the source rectangles start at x 0, 10 and
    // 20; frameName lets the loader test write "sprite_ex" elements.
    std::string xml = "<animation id=\"anim\"><parameters " + parameters + "/><frames_data>";
    for (int i = 0; i < frames; ++i)
        xml += std::string("<") + frameName + " id=\"f" + std::to_string(i) + "\" image=\"images/a.png\" x=\"" +
               std::to_string(10 * i) + "\" y=\"0\" w=\"10\" h=\"10\"/>";
    return xml + "</frames_data></animation>";
}

// A grid of 12 cells, 4 columns, over a 400 x 300 image; `extra` adds keys.
std::string Grid(const std::string& extra) {
    // Twelve frames in 4 columns make 3 rows, so without gaps each cell of the 400 × 300 image is
    // 100 × 100. At 60 fps a tick at 60 advances one frame.
    return "<animation id=\"grid\"><parameters fps=\"60\" frame_order=\"forward\" frame_blend_style=\"no_blend\" "
           "frames_data_style=\"grid_sprite\" grid_num_frames=\"12\" grid_num_columns=\"4\" " +
           extra +
           "/><frames_data><sprite id=\"g\" image=\"images/a.png\" x=\"0\" y=\"0\" w=\"400\" h=\"300\"/>"
           "</frames_data></animation>";
}

// Takes fps as text so that strings such as "inf", "nan" or an out-of-range integer reach the
// loader unchanged.
std::string Parameters(const char* order, const std::string& fps, bool loop) {
    return std::string("frame_order=\"") + order + "\" fps=\"" + fps + "\" loop=\"" + (loop ? "true" : "false") +
           "\" frame_blend_style=\"no_blend\" frames_data_style=\"independent_sprites\"";
}

// std::to_string writes six decimals, so 30 becomes "30.000000".
std::string Parameters(const char* order, float fps, bool loop) { return Parameters(order, std::to_string(fps), loop); }

class OSpriteAnimationTest : public modelparts_test::ModelPartsFixture {
protected:
    // The prototype is given a reference of the test's own, which ProtoRelease gives back before
    // deleting it.
    OSpriteAnimationProto* Proto(const std::string& xml) {
        auto* proto = new OSpriteAnimationProto();
        proto->AddRef();
        proto->Create(Element(xml));
        Protos.emplace_back(proto);
        return proto;
    }
    OSpriteAnimation& Make(const std::string& xml) {
        // The animation is owned by Animations, so the returned reference stays valid until the
        // fixture is destroyed.
        Animations.emplace_back(Proto(xml)->CreateAnimation());
        return *Animations.back();
    }

    struct ProtoRelease {
        void operator()(OSpriteAnimationProto* proto) const {
            proto->Release();
            delete proto;
        }
    };
    // Declared before Animations, so it is destroyed after them, because members are destroyed in
    // reverse order.
    std::vector<std::unique_ptr<OSpriteAnimationProto, ProtoRelease>> Protos;
    std::vector<std::unique_ptr<OSpriteAnimation>> Animations;  // go before their protos
};

// The frame shown is ActualFrame truncated, so 2.5 shows frame 2.
int Shown(const OSpriteAnimation& animation) { return static_cast<int>(animation.ActualFrame); }

TEST_F(OSpriteAnimationTest, PlayOrders) {
    const struct {
        const char* name;
        const char* order;
        int frames;
        float fps;
        bool loop;
        int ticks;
        std::vector<int> shown;  // before the first tick, then after each
        bool finished;
    } kCases[] = {
        // Half a frame per tick; the eighth tick reaches 4.0 and ends on 3.
        {"half steps", "forward", 4, 30, false, 8, {0, 0, 1, 1, 2, 2, 3, 3, 3}, true},
        // 2.5 frames per tick: steps of 1, 1 and 0.5.
        {"fast", "forward", 10, 150, false, 3, {0, 2, 5, 7}, false},
        {"looping", "forward", 3, 60, true, 4, {0, 1, 2, 0, 1}, false},
        {"once", "forward", 3, 60, false, 3, {0, 1, 2, 2}, true},
        {"backward", "backward", 3, 60, false, 3, {2, 1, 0, 0}, true},
        {"backward looping", "backward", 3, 60, true, 4, {2, 1, 0, 2, 1}, false},
        {"there and back", "forward_then_backward", 4, 60, true, 7, {0, 1, 2, 3, 2, 1, 0, 1}, false},
        {"there and back once", "forward_then_backward", 4, 60, false, 6, {0, 1, 2, 3, 2, 1, 0}, true},
    };
    for (const auto& c : kCases) {
        OSpriteAnimation& animation = Make(Animation(Parameters(c.order, c.fps, c.loop), c.frames));
        animation.PlayAnimation(0);
        std::vector<int> shown{Shown(animation)};
        for (int tick = 1; tick <= c.ticks; ++tick) {
            // The second argument 60 is the same 60 that fps is divided by in the cases above.
            animation.Tick(tick, 60);
            shown.push_back(Shown(animation));
        }
        EXPECT_EQ(shown, c.shown) << c.name;
        EXPECT_EQ(animation.IsAnimationFinished(), c.finished) << c.name;
        // Playing must be the opposite of finished: a one-off animation stops when it ends, and a
        // looping one keeps playing.
        EXPECT_EQ(animation.Playing, !c.finished) << c.name;
    }
}

// Fast rates move by whole frames at once; the oracle is the animation
// stepped one whole frame at a time, then by the rest, as a tick once did.
TEST_F(OSpriteAnimationTest, FastTicksLandWhereFrameByFrameStepsLand) {
    const char* const orders[] = {"forward", "backward", "forward_then_backward"};
    const float rates[] = {90, 120, 222, 540, 1410, 6000};  // 1.5 to 100 frames per tick of 60
    for (const char* order : orders) {
        for (bool loop : {false, true}) {
            for (int frames : {1, 2, 3, 7}) {
                for (float fps : rates) {
                    const std::string xml = Animation(Parameters(order, fps, loop), frames);
                    OSpriteAnimation& ticked = Make(xml);
                    OSpriteAnimation& stepped = Make(xml);
                    // Starting half a frame in makes every tick land between frames, so the
                    // fractional part is carried through.
                    ticked.PlayAnimation(0.5f);
                    stepped.PlayAnimation(0.5f);
                    for (int tick = 1; tick <= 12 && !stepped.Finished; ++tick) {
                        ticked.Tick(tick, 60);
                        float step = fps / 60;
                        // Steps whole frames while more than one remains, then the remainder; 222
                        // fps gives 3.7 per tick, so three steps of 1 and one of 0.7. The loops
                        // stop as soon as a one-off animation finishes.
                        for (; step > 1 && !(stepped.Finished && !loop); step -= 1) stepped.StepAnimation(1, true);
                        if (!(stepped.Finished && !loop)) stepped.StepAnimation(step, true);
                        const std::string where = std::string(order) + (loop ? " loop " : " once ") +
                                                  std::to_string(frames) + " frames " + std::to_string(fps) +
                                                  " fps, tick " + std::to_string(tick);
                        // Frames are compared within 1e-4 because adding steps one at a time
                        // rounds differently from a single larger step.
                        ASSERT_NEAR(ticked.ActualFrame, stepped.ActualFrame, 1e-4) << where;
                        ASSERT_EQ(ticked.ForwardPhase, stepped.ForwardPhase) << where;
                        ASSERT_EQ(ticked.Finished, stepped.Finished) << where;
                        ASSERT_EQ(ticked.Playing, stepped.Playing) << where;
                    }
                }
            }
        }
    }
}

// Rates no tick could walk frame by frame end a one-off animation at once and
// leave a looping one on some frame; rates that are no rate at all are
// refused as the file is read, and the animation stands.
TEST_F(OSpriteAnimationTest, HugeAndMeaninglessRates) {
    // One more than the largest 32-bit signed integer, which is still a valid positive rate.
    const std::string huge = "2147483648";
    for (const char* order : {"forward", "backward", "forward_then_backward"}) {
        for (bool loop : {false, true}) {
            OSpriteAnimation& animation = Make(Animation(Parameters(order, huge, loop), 5));
            animation.PlayAnimation(0);
            for (int tick = 1; tick <= 3; ++tick) animation.Tick(tick, 60);
            EXPECT_EQ(animation.Finished, !loop) << order;
            EXPECT_GE(animation.ActualFrame, 0.0f) << order;
            EXPECT_LT(animation.ActualFrame, 5.0f) << order;
            if (!loop) {
                // A one-off animation that ends at once shows its last frame, which is 4 when
                // playing forward and 0 in the orders that finish at the start.
                EXPECT_EQ(Shown(animation), std::string(order) == "forward" ? 4 : 0) << order;
            }
        }
    }
    // The huge rate is accepted, so no refusal has been logged yet.
    EXPECT_FALSE(setup.log.Contains("Invalid 'fps'"));

    const std::string refusal = "LoadParameters() - Invalid 'fps' value in file: models/test.model, Animation ID: anim";
    // Counts matching lines rather than checking that one exists, because every refused file logs
    // the same line and each must add exactly one.
    const auto refusals = [&] {
        const auto warnings = setup.log.Warnings();
        return std::count_if(warnings.begin(), warnings.end(),
                             [&](const std::string& line) { return line.find(refusal) != std::string::npos; });
    };
    // 1e308 overflows a float; inf, nan, zero and negative rates are refused as well. Each leaves
    // Fps at 0, so a tick leaves frame 1 where it was.
    for (const char* rate : {"1e308", "inf", "nan", "0", "-5"}) {
        const auto before = refusals();
        OSpriteAnimation& animation = Make(Animation(Parameters("forward", rate, true), 5));
        EXPECT_EQ(animation.GetProto()->Fps, 0.0f) << rate;
        EXPECT_EQ(refusals(), before + 1) << rate;
        animation.PlayAnimation(1);
        animation.Tick(1, 60);
        EXPECT_EQ(animation.ActualFrame, 1.0f) << rate;
    }

    // A speed multiplier can still make any rate; a tick stays a tick.
    OSpriteAnimation& animation = Make(Animation(Parameters("forward_then_backward", 30, true), 5));
    animation.PlayAnimation(0);
    // The multiplier is not checked the way the file's rate is, so the frame must still stay
    // inside 0 to 5 after each tick.
    for (float multiplier : {INFINITY, NAN, 3e38f}) {
        animation.SetPlaybackSpeedMultiplier(multiplier);
        animation.Tick(1, 60);
        EXPECT_GE(animation.ActualFrame, 0.0f) << multiplier;
        EXPECT_LT(animation.ActualFrame, 5.0f) << multiplier;
    }
}

TEST_F(OSpriteAnimationTest, ManualStepsWrapWithoutStarting) {
    OSpriteAnimation& animation = Make(Animation(Parameters("forward", 60, true), 3));
    // Three manual steps on a looping 3-frame animation wrap from 2 back to 0 without starting
    // playback.
    animation.StepAnimation(1, false);
    animation.StepAnimation(1, false);
    animation.StepAnimation(1, false);
    EXPECT_EQ(animation.ActualFrame, 0.0f);
    EXPECT_FALSE(animation.Playing);
    EXPECT_FALSE(animation.Finished);
    // A step of 3 is cut to 1 and logged.
    animation.StepAnimation(3, false);  // one at most
    EXPECT_EQ(animation.ActualFrame, 1.0f);
    EXPECT_TRUE(setup.log.Contains("StepFrame > 1 is not allowed"));
}

TEST_F(OSpriteAnimationTest, ResetPlacesAlongThePlayOrder) {
    OSpriteAnimation& animation = Make(Animation(Parameters("forward_then_backward", 60, true), 5));
    animation.PlayAnimation(1);
    animation.ResetAnimation(5);  // 2M + 0.999 - 5 = 3.999, on the way back
    EXPECT_EQ(Shown(animation), 3);
    EXPECT_FALSE(animation.ForwardPhase);
    EXPECT_FALSE(animation.Playing);
    // GetAnimationActualFrame gives the position along the play order, 5, not the frame shown.
    EXPECT_FLOAT_EQ(animation.GetAnimationActualFrame(), 5.0f);

    // Position 8 is not below 2 × 4 = 8 for 5 frames, so it is refused with a warning and the
    // frame resets to 0.
    animation.ResetAnimation(8);
    EXPECT_EQ(animation.ActualFrame, 0.0f);
    EXPECT_TRUE(setup.log.Contains("FRAME_ORDER_FORWARD_THEN_BACKWARD: ActualFrame >= 2*MaxFrameIdx"));

    OSpriteAnimation& backward = Make(Animation(Parameters("backward", 60, false), 5));
    // Playing backward over 5 frames, position 1 is 4 + 0.999 - 1 = 3.999, which shows frame 3.
    backward.ResetAnimation(1);
    EXPECT_EQ(Shown(backward), 3);
    EXPECT_FLOAT_EQ(backward.GetAnimationActualFrame(), 1.0f);
    // A negative position puts the frame above MaxFrameIdx; the warning is logged and frame 4 is
    // shown.
    backward.ResetAnimation(-1);
    EXPECT_TRUE(setup.log.Contains("FRAME_ORDER_BACKWARD: ActualFrame > MaxFrameIdx"));
    EXPECT_EQ(Shown(backward), 4);
}

TEST_F(OSpriteAnimationTest, IndicatorPicksAFrameAndStops) {
    OSpriteAnimation& animation = Make(Animation(Parameters("forward", 60, false), 10));
    animation.PlayAnimation(0);
    const struct {
        float percent;
        int frame;
    } kCases[] = {{50, 5}, {100, 9}, {-20, 0}, {250, 9}, {19.9f, 1}};
    for (const auto& c : kCases) {
        animation.SetIndicatorPercent(c.percent);
        EXPECT_EQ(Shown(animation), c.frame) << c.percent;
        EXPECT_FALSE(animation.Playing);
    }
}

TEST_F(OSpriteAnimationTest, FramesDrawOneAtATime) {
    OSpriteAnimation& animation = Make(Animation(Parameters("forward", 60, false), 3));
    OSpriteProto* frame2 = animation.GetSprites()[2]->GetProto();
    // All frames share images/a.png and so one image index; taking the calls first discards
    // anything logged before Render.
    TakeCalls(frame2->ImageIdx);
    animation.ResetAnimation(2);
    animation.Render(OVector2(100, 100));
    // Only frame 2 is drawn: its source rectangle runs from (20, 0) to (30, 10), and it is placed
    // at (100, 100).
    EXPECT_EQ(TakeCalls(frame2->ImageIdx), Strings{"blitRegionBlendedF 20 0 30 10 100 100 0 0"});
    EXPECT_EQ(animation.GetWidth(), 10.0f);
    EXPECT_EQ(animation.GetHeight(), 10.0f);
}

TEST_F(OSpriteAnimationTest, GridAnimationsDrawTheirCell) {
    OSpriteAnimation& animation = Make(Grid("grid_first_frame_offset=\"2\" grid_anim_num_frames=\"6\""));
    // A grid offset of 2 and 6 frames make frame indices 0 to 5.
    EXPECT_EQ(animation.MaxFrameIdx, 5);
    OSpriteProto* image = animation.GetSprites()[0]->GetProto();
    TakeCalls(image->ImageIdx);
    animation.ResetAnimation(3);  // cell 5: column 2 of row 2
    animation.Render(OVector2(0, 0));
    EXPECT_EQ(TakeCalls(image->ImageIdx), Strings{"blitRegionBlendedF 100 100 200 200 0 0 0 0"});
    EXPECT_EQ(animation.GetWidth(), 100.0f);
    EXPECT_EQ(animation.GetHeight(), 100.0f);

    // Without an explicit count the grid's cells are the frames.
    EXPECT_EQ(Make(Grid("")).MaxFrameIdx, 11);
}

TEST_F(OSpriteAnimationTest, GridGaps) {
    const struct {
        const char* keys;
        int32_t columnGap, rowGap;
    } kCases[] = {
        {"grid_gap_beetween_cells_in_pixel=\"3\" grid_gap_beetween_columns_in_pixel=\"5\" "
         "grid_gap_beetween_rows_in_pixel=\"5\"",
         3, 3},
        {"grid_gap_beetween_columns_in_pixel=\"5\" grid_gap_beetween_rows_in_pixel=\"6\"", 5, 6},
        {"grid_gap_beetween_cells_in_pixel=\"0\" grid_gap_beetween_rows_in_pixel=\"6\"", 0, 6},
    };
    for (const auto& c : kCases) {
        OSpriteAnimationProto* proto = Proto(Grid(c.keys));
        EXPECT_EQ(proto->GridGapBetweenColumns, c.columnGap) << c.keys;
        EXPECT_EQ(proto->GridGapBetweenRows, c.rowGap) << c.keys;
    }
    OSpriteAnimation& gapped = Make(Grid("grid_gap_beetween_cells_in_pixel=\"4\""));
    EXPECT_EQ(gapped.GetWidth(), 97.0f);  // (400 - 3 x 4) / 4
    // Three rows with two 4-pixel gaps: (300 - 2 × 4) / 3 = 292 / 3.
    EXPECT_EQ(gapped.GetHeight(), 292.0f / 3.0f);
}

TEST_F(OSpriteAnimationTest, GridTransformationsActOnOneCell) {
    OSpriteAnimation& animation = Make(Grid(""));
    // Applied to the grid's single sprite, the transformation works on one cell, not the whole
    // sheet.
    animation.SetTransformation("grow");
    const OTransformation* grow = animation.GetSprites()[0]->GetTransformations()->GetTransformation("grow");
    ASSERT_NE(grow, nullptr);
    // Anchor (10, 20) from the middle of a 100 x 100 cell.
    EXPECT_EQ(grow->GetBlitExParameters().CenterPosDelta, OVector2(-40, -30));
    // No id clears the frames' transformations.
    animation.SetTransformation(nullptr);
    EXPECT_EQ(animation.GetSprites()[0]->GetTransformations(), nullptr);
    // Adding after a clear creates the sprite's transformation set again, and removing its only
    // entry clears it.
    animation.AddTransformation("grow");
    EXPECT_NE(animation.GetSprites()[0]->GetTransformations(), nullptr);
    animation.RemoveTransformation("grow");
    EXPECT_EQ(animation.GetSprites()[0]->GetTransformations(), nullptr);
}

TEST_F(OSpriteAnimationTest, SettersReachEveryFrame) {
    OSpriteAnimation& animation = Make(Animation(Parameters("forward", 60, false), 3));
    animation.SetPivot(3, 4);
    animation.SetPos(5, 6);
    animation.SetEffect({sPartEffect::KIND_FADE_OUT, 0.5f, 0.1f});
    IImage::sBlitExParameters parameters;
    parameters.Angle = 12;
    animation.SetBlitExParameters(parameters);
    animation.AddTransformation("move");
    // Ticking at 10 records 10 as the start tick of the transformation in each frame.
    animation.TickTransformations(10);
    for (const OSprite* sprite : animation.GetSprites()) {
        EXPECT_EQ(sprite->Pivot, OVector2(3, 4));
        EXPECT_EQ(sprite->Pos, OVector2(5, 6));
        EXPECT_EQ(sprite->Effect.Kind, sPartEffect::KIND_FADE_OUT);
        EXPECT_EQ(sprite->GetBlitExParameters()->Angle, 12.0f);
        EXPECT_EQ(sprite->GetTransformations()->GetTransformation("move")->GetStartTick(), 10u);
    }
    EXPECT_EQ(animation.GetBlitPos(), OVector2(5, 6));
    animation.ClearBlitExParameters();
    EXPECT_EQ(animation.GetSprites()[1]->GetBlitExParameters(), nullptr);
    animation.SetPlaybackSpeedMultiplier(0.5f);
    // The multiplier scales the 60 fps of the file, giving a Speed of 30.
    EXPECT_EQ(animation.Speed, 30.0f);
}

TEST_F(OSpriteAnimationTest, AutoplayStartsAtARandomPositionOfTheOrder) {
    const std::string xml = Animation(
        Parameters("forward_then_backward", 60, true) + " autoplay=\"true\" autoplay_random_start_frame=\"1\"", 4);
    for (uint32_t seed : {1u, 7u, 99u}) {
        Random::Seed(seed);
        const int32_t expected = Random::Next() % 6;  // 2M - 1 + 1 positions
        // Seeding again makes the animation draw the same start position while it is created.
        Random::Seed(seed);
        OSpriteAnimation& animation = Make(xml);
        EXPECT_TRUE(animation.Playing);
        EXPECT_FLOAT_EQ(animation.GetAnimationActualFrame(), static_cast<float>(expected)) << seed;
    }
    // One frame: the cycle has no positions beyond 0.
    OSpriteAnimation& single = Make(Animation(
        Parameters("forward_then_backward", 60, true) + " autoplay=\"1\" autoplay_random_start_frame=\"1\"", 1));
    // With one frame, 2M - 1 + 1 is 1 position, so the only start is 0.
    EXPECT_EQ(single.ActualFrame, 0.0f);
    EXPECT_TRUE(single.Playing);
}

TEST_F(OSpriteAnimationTest, LoaderWords) {
    OSpriteAnimationProto* proto =
        Proto(Animation("fps=\"12.5\" frame_order=\"sideways\" frame_blend_style=\"out_while_in\" "
                        "frame_blend_speed=\"0.25\" frames_data_style=\"independent_sprites\"",
                        2, "sprite_ex"));
    EXPECT_EQ(proto->Fps, 12.5f);
    // An unknown order word leaves the order at forward and logs a warning naming the file and the
    // animation id.
    EXPECT_EQ(proto->FrameOrder, OSpriteAnimationProto::FRAME_ORDER_FORWARD);
    EXPECT_TRUE(setup.log.Contains("Unknown 'frame_order' string in file: models/test.model, Animation ID: anim"));
    EXPECT_EQ(proto->FrameBlendStyle, OSpriteAnimationProto::FRAME_BLEND_OUT_WHILE_IN);
    EXPECT_EQ(proto->FrameBlendSpeed, 0.25f);
    // Elements named "sprite_ex" are kept as SpriteExProtos and still count as frames.
    EXPECT_EQ(proto->NumFrames, 2);
    EXPECT_EQ(proto->SpriteExProtos.size(), 2u);

    // Without parameters every word is unknown.
    Proto("<animation id=\"bare\"><frames_data><sprite image=\"i.png\" w=\"1\" h=\"1\"/></frames_data></animation>");
    for (const char* key : {"frame_order", "frame_blend_style", "frames_data_style"})
        EXPECT_TRUE(setup.log.Contains(std::string("Unknown '") + key +
                                       "' string in file: models/test.model, Animation ID: bare"));
}

TEST_F(OSpriteAnimationTest, LoadingAndOrderPanics) {
    const std::string backAndForth = Animation(Parameters("backward_then_forward", 60, false), 2);
    OSpriteAnimationProto* proto = Proto(backAndForth);  // loads
    EXPECT_EQ(proto->FrameOrder, OSpriteAnimationProto::FRAME_ORDER_BACKWARD_THEN_FORWARD);
    // The backward-then-forward order is read without complaint, but creating an animation with it
    // panics.
    EXPECT_PART_PANIC(delete proto->CreateAnimation(), "FRAME_ORDER_BACKWARD_THEN_FORWARD - not implemented yet!");

    const struct {
        std::string xml;
        const char* pattern;
    } kCases[] = {
        {Grid("grid_anim_num_frames=\"11\" grid_first_frame_offset=\"2\""),
         "GridAnimNumFrames \\+ GridFirstFrameOffset > GridNumFrames, Animation, ID: grid, File: models/test.model"},
        {"<animation id=\"grid\"><parameters frames_data_style=\"grid_sprite\" grid_num_frames=\"4\" "
         "grid_num_columns=\"0\"/><frames_data><sprite image=\"i.png\"/></frames_data></animation>",
         "GridNumColumns < 1, Animation, ID: grid, File: models/test.model"},
        {"<animation id=\"empty\"><parameters/><frames_data/></animation>",
         "No frames - Animation, ID: empty, File: models/test.model"},
        {"<animation id=\"odd\"><parameters/><frames_data><picture/></frames_data></animation>",
         "Invalid Sprite Element Name - Animation, ID: odd, File: models/test.model"},
        {"<animation id=\"two\"><parameters frames_data_style=\"grid_sprite\" grid_num_frames=\"4\" "
         "grid_num_columns=\"2\"/><frames_data><sprite image=\"i.png\"/><sprite image=\"i.png\"/></frames_data>"
         "</animation>",
         "SpriteProtos.size\\(\\) == 1"},
    };
    for (const auto& c : kCases) EXPECT_PART_PANIC(Proto(c.xml), c.pattern) << c.xml;
}

}  // namespace

// The save layouts of sprites and animations against hand-written files.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/OGameSaver.h"
#include "engine/core/modelparts/OSprite.h"
#include "engine/core/modelparts/OSpriteAnimation.h"
#include "engine/core/modelparts/OSpriteAnimationProto.h"
#include "engine/core/modelparts/OSpriteProto.h"
#include "tests/engine/core/modelparts/ModelPartsFixture.h"

using testsupport::ReadFile;

namespace {

// Each golden file ends every line in CR LF.
//
// sprite_default.golden, a fresh sprite of a proto with blit point (50, 7):
//   50, 7          Pos (the blit point)
//   0, 0           Pivot
//   0              effect kind
//   1              blend
//   0.0033         speed
//   0              no parameter record
//   0              no transformations
//
// sprite_transformed.golden, the same proto (100 x 40, offset (10, 5)):
//   100, 7         Pos: 50 moved +50 by "move" half a second after tick 100
//   3, 4           Pivot
//   2, 0.25, 0.125 effect: fading in, blend, speed
//   1              parameter record present:
//   30, 1.5, 1, 1  Angle, Zoom, ScaleX, ScaleY
//   0.5            Alpha
//   1, 0           FlipX, FlipY
//   -60, -25       CenterPosDelta, from the pivot
//   1              UsePivotPos
//   0, 0           PivotPos
//   1              transformations present:
//   ), 1, [        marker, count, marker
//   move, move     key, id
//   100            start tick
//   50, 7          start position
//   10, 5          offset
//   100, 40        width, height
//   0, 1, 1, 1, 1, 0, 0, -60, -25, 0, 0, 0   its parameters (12 lines)
//
// animation.golden, three frames, forward, looping, 30 fps, played from 0
// for three ticks at 60 per second, pivot (3, 4):
//   3              frame count
//   )              marker
//   0, 0, 3, 4, 0, 1, 0.0033, 0, 0   each frame sprite (three times)
//   30             Speed
//   1.5            ActualFrame
//   2              MaxFrameIdx
//   0, 1, 1        Finished, Playing, ForwardPhase
std::string Golden(const char* name) { return std::string(TEST_SOURCE_DIR) + "/engine/core/modelparts/golden/" + name; }

class SpriteSaveTest : public modelparts_test::ModelPartsFixture {
protected:
    SpriteSaveTest() {
        SpriteProto.Create(Element("<sprite id=\"s\" image=\"images/a.png\" x=\"0\" y=\"0\" w=\"100\" h=\"40\" "
                                   "offset_x=\"10\" offset_y=\"5\" blit_x=\"50\" blit_y=\"7\"/>"),
                           nullptr);
    }

    std::string Save(const std::function<void(OGameSaver&)>& write) {
        const std::string file = (Home.Path() / "out.save").string();
        OGameSaver saver;
        saver.CreateToWrite(file.c_str());
        write(saver);
        saver.Close();
        return ReadFile(file);
    }
    static void Load(const char* golden, const std::function<void(OGameSaver&)>& read) {
        OGameSaver saver;
        saver.CreateToRead(Golden(golden).c_str());
        read(saver);
        saver.Close();
    }

    OSpriteAnimationProto* AnimationProto(int frames) {
        std::string xml =
            "<animation id=\"a\"><parameters fps=\"30\" frame_order=\"forward\" loop=\"1\" "
            "frame_blend_style=\"no_blend\" frames_data_style=\"independent_sprites\"/><frames_data>";
        for (int i = 0; i < frames; ++i) xml += "<sprite image=\"images/a.png\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>";
        auto* proto = new OSpriteAnimationProto();
        proto->Create(Element(xml + "</frames_data></animation>"));
        AnimationProtos.emplace_back(proto);
        return proto;
    }

    OSpriteProto SpriteProto;
    std::vector<std::unique_ptr<OSpriteAnimationProto>> AnimationProtos;
};

TEST_F(SpriteSaveTest, DefaultSprite) {
    OSprite sprite(&SpriteProto);
    const std::string golden = ReadFile(Golden("sprite_default.golden"));
    EXPECT_EQ(Save([&](OGameSaver& s) { sprite.SaveGamePlay(s); }), golden);

    OSprite loaded(&SpriteProto);
    loaded.Pos = OVector2(1, 1);
    Load("sprite_default.golden", [&](OGameSaver& s) { loaded.LoadGamePlay(s); });
    EXPECT_EQ(Save([&](OGameSaver& s) { loaded.SaveGamePlay(s); }), golden);
}

TEST_F(SpriteSaveTest, SpriteWithParametersAndARunningTransformation) {
    OSprite sprite(&SpriteProto);
    sprite.SetPivot(OVector2(3, 4));
    sprite.SetEffect({sPartEffect::KIND_FADE_IN, 0.25f, 0.125f});
    IImage::sBlitExParameters parameters;
    parameters.Angle = 30;
    parameters.Zoom = 1.5f;
    parameters.Alpha = 0.5f;
    parameters.FlipX = true;
    parameters.UsePivotPos = true;
    sprite.SetBlitExParameters(parameters);
    sprite.SetTransformation("move");
    sprite.GetTransformations()->Tick(sprite.Pos, 100);
    sprite.GetTransformations()->Tick(sprite.Pos, 130);
    const std::string golden = ReadFile(Golden("sprite_transformed.golden"));
    EXPECT_EQ(Save([&](OGameSaver& s) { sprite.SaveGamePlay(s); }), golden);

    // What the save holds replaces what the sprite had.
    OSprite loaded(&SpriteProto);
    loaded.SetBlitExParameters(IImage::sBlitExParameters());
    loaded.SetTransformation("fade50");
    Load("sprite_transformed.golden", [&](OGameSaver& s) { loaded.LoadGamePlay(s); });
    EXPECT_EQ(loaded.GetTransformations()->GetNumTransformations(), 1u);
    EXPECT_EQ(loaded.GetTransformations()->GetTransformation("fade50"), nullptr);
    EXPECT_EQ(Save([&](OGameSaver& s) { loaded.SaveGamePlay(s); }), golden);

    // What it does not hold stays.
    Load("sprite_default.golden", [&](OGameSaver& s) { loaded.LoadGamePlay(s); });
    ASSERT_NE(loaded.GetBlitExParameters(), nullptr);
    EXPECT_EQ(loaded.GetBlitExParameters()->Angle, 30.0f);
    ASSERT_NE(loaded.GetTransformations(), nullptr);
    EXPECT_NE(loaded.GetTransformations()->GetTransformation("move"), nullptr);
    EXPECT_EQ(loaded.Pos, OVector2(50, 7));
}

TEST_F(SpriteSaveTest, Animation) {
    OSpriteAnimationProto* proto = AnimationProto(3);
    OSpriteAnimation animation(proto);
    animation.SetPivot(3, 4);
    animation.PlayAnimation(0);
    for (uint64_t tick = 1; tick <= 3; ++tick) animation.Tick(tick, 60);
    const std::string golden = ReadFile(Golden("animation.golden"));
    EXPECT_EQ(Save([&](OGameSaver& s) { animation.SaveGamePlay(s); }), golden);

    OSpriteAnimation loaded(proto);
    Load("animation.golden", [&](OGameSaver& s) { loaded.LoadGamePlay(s); });
    EXPECT_EQ(loaded.ActualFrame, 1.5f);
    EXPECT_TRUE(loaded.Playing);
    EXPECT_EQ(Save([&](OGameSaver& s) { loaded.SaveGamePlay(s); }), golden);
}

TEST_F(SpriteSaveTest, AnimationWithAnotherFrameCountThrows) {
    OSpriteAnimation animation(AnimationProto(2));
    std::string error;
    try {
        Load("animation.golden", [&](OGameSaver& s) { animation.LoadGamePlay(s); });
    } catch (const char* text) {
        error = text;
    }
    EXPECT_EQ(error, "OSpriteAnimation::LoadGamePlay - OSpriteAnimation: sizeSprites != Sprites.size()");
}

}  // namespace

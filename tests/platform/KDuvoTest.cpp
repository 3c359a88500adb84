/*
 * Checks that KDuvo's picture and batch factories answer according to the global renderer kind,
 * and checks KGraphic's blend, wrap and 16-bit helper tables. The first test saves the global kind
 * and checks that with nothing installed every kind yields null. It then passes fake makers for
 * four kinds, expects objects only for kinds 0, 1 and 3, and finally clears those makers and
 * restores the kind so later tests start from the same state.
 */
#include <gtest/gtest.h>

#include "platform/KDuvo.h"
#include "platform/KGraphic.h"
#include "platform/KWindowEvent.h"
#include "tests/support/FakePlatform.h"

TEST(KDuvo, FactoriesAnswerPerRendererKind) {
    // Each lambda casts to the base pointer so it returns KGraphic* or KBatch* rather than the
    // fake type.
    auto makeGraphic = [] { return static_cast<KGraphic*>(new testsupport::FakeGraphic); };
    auto makeBatch = [] { return static_cast<KBatch*>(new testsupport::FakeBatch); };
    // rendererKind is a static shared by every test, so it is saved here and put back at the end.
    const int32_t saved = KDuvo::rendererKind;

    // Without installed classes or a Direct3D window the Direct3D kinds have
    // nothing to make.
    for (int32_t kind : {K_RENDERER_DIRECT3D8, K_RENDERER_DIRECT3D9, 2, -1, 4}) {
        KDuvo::rendererKind = kind;
        EXPECT_EQ(KDuvo::createKGraphic(), nullptr) << kind;
        EXPECT_EQ(KDuvo::createKBatch(), nullptr) << kind;
    }

    // Makers are also passed for kind 2, yet the loop below expects kind 2 to stay empty, so
    // setMakers must not make an unknown kind usable.
    for (int32_t kind : {K_RENDERER_DIRECT3D8, K_RENDERER_OPENGL, K_RENDERER_DIRECT3D9, 2})
        KDuvo::setMakers(kind, makeGraphic, makeBatch);
    for (int32_t kind : {0, 1, 2, 3, -1, 4, 100}) {
        KDuvo::rendererKind = kind;
        KGraphic* graphic = KDuvo::createKGraphic();
        KBatch* batch = KDuvo::createKBatch();
        const bool known = kind == 0 || kind == 1 || kind == 3;
        EXPECT_EQ(graphic != nullptr, known) << kind;
        EXPECT_EQ(batch != nullptr, known) << kind;
        // Deleting null is allowed, so unknown kinds need no special case.
        delete graphic;
        delete batch;
    }
    // Only the three known kinds are cleared; the expectations above show kind 2 never held a
    // maker.
    for (int32_t kind : {0, 1, 3}) KDuvo::setMakers(kind, nullptr, nullptr);
    KDuvo::rendererKind = saved;
}

TEST(KGraphicTables, BlendModesFactorsAndWraps) {
    // One row per blend mode 0 to 5, as {source, destination}; modes 0 and 4 share the same pair.
    const int32_t modes[][2] = {
        {K_BLEND_SRC_ALPHA, K_BLEND_ONE}, {K_BLEND_SRC_ALPHA, K_BLEND_ONE_MINUS_SRC_ALPHA},
        {K_BLEND_ONE, K_BLEND_ONE_MINUS_SRC_ALPHA}, {K_BLEND_ZERO, K_BLEND_ONE_MINUS_SRC_ALPHA},
        {K_BLEND_SRC_ALPHA, K_BLEND_ONE}, {K_BLEND_ZERO, K_BLEND_SRC_COLOR},
    };
    for (int mode = 0; mode < 6; ++mode) {
        int32_t source = -1, destination = -1;
        ASSERT_TRUE(KBlendModeFactors(mode, &source, &destination));
        EXPECT_EQ(source, modes[mode][0]) << mode;
        EXPECT_EQ(destination, modes[mode][1]) << mode;
    }
    // The sentinel 7 shows that the rejected modes 6 and -1 leave both outputs untouched.
    int32_t source = 7, destination = 7;
    EXPECT_FALSE(KBlendModeFactors(6, &source, &destination));
    EXPECT_FALSE(KBlendModeFactors(-1, &source, &destination));
    EXPECT_EQ(source, 7);  // unchanged
    EXPECT_EQ(destination, 7);

    EXPECT_EQ(KBlendSourceFactor(K_BLEND_ONE_MINUS_SRC_COLOR), K_BLEND_ONE_MINUS_SRC_COLOR);
    // A value that is not a factor falls back: 11 gives SRC_ALPHA for a source, and -1 gives ONE
    // for a destination.
    EXPECT_EQ(KBlendSourceFactor(11), K_BLEND_SRC_ALPHA);
    EXPECT_EQ(KBlendDestinationFactor(-1), K_BLEND_ONE);
    EXPECT_EQ(KBlendDestinationFactor(K_BLEND_ZERO), K_BLEND_ZERO);

    EXPECT_TRUE(KIsTextureWrap(K_WRAP_MIRRORED_REPEAT));
    EXPECT_FALSE(KIsTextureWrap(3));

    // Only the low 16 bits are kept, read as signed: 65535 is 0xFFFF, giving -1; 0x12345 keeps
    // 0x2345; -2 is 0xFFFE, giving -2 again.
    EXPECT_EQ(KDestination16(65535), -1);
    EXPECT_EQ(KDestination16(0x12345), 0x2345);
    EXPECT_EQ(KDestination16(-2), -2);
}

/*
 * Draws one instance of a shared sprite proto as a whole region or as one grid cell. Render and
 * RenderGrid both go through Draw, which picks a path from the fade or additive effect.
 * DrawPlainly and DrawFading then combine the optional transformations with the optional own blit
 * parameters, and DrawBlit and DrawBlitEx route to the grid or whole-region Render calls. Tick
 * advances the fade and the transformations, and the save pair keeps the instance state in one
 * fixed order.
 */
#include "engine/core/modelparts/OSprite.h"

#include "engine/core/OGameSaver.h"
#include "engine/main/Logger/ILogger.h"
#include "platform/KGraphic.h"

// Carries RenderGrid's arguments through the draw helpers as one pointer, with null meaning the
// whole region; it holds coord by reference, so it lives only for that call.
struct OSprite::sGrid {
    const sGridCoord& coord;
    int32_t numFrames;
    int32_t numColumns;
    int32_t columnGap;
    int32_t rowGap;
};

OSprite::OSprite(OSpriteProto* proto) : Pos(proto->Properties.Blit), Proto(proto) { Proto->AddRef(); }

OSprite::~OSprite() { Proto->Release(); }

void OSprite::RenderBlit(const OVector2& position) {
    // The drawn spot is the caller's position plus the proto's offset plus the instance's Pos.
    Proto->DrawBlit(Proto->Properties.Rect, position + Proto->Properties.Offset + Pos);
}

void OSprite::RenderBlitEx(const OVector2& position, const IImage::sBlitExParameters& parameters) {
    if (parameters.Alpha == 0.0f) return;
    Proto->DrawBlitEx(Proto->Properties.Rect, position + Proto->Properties.Offset + Pos, parameters);
}

void OSprite::RenderBlitGrid(const OVector2& position, const sGridCoord& coord, const int32_t& numFrames,
                             const int32_t& numColumns, const int32_t& columnGap, const int32_t& rowGap) {
    // Placed like RenderBlit, but only the cell that CalculateGridRect picks from the sheet is
    // drawn.
    Proto->DrawBlit(Proto->CalculateGridRect(numFrames, numColumns, coord, columnGap, rowGap),
                    position + Proto->Properties.Offset + Pos);
}

void OSprite::RenderBlitExGrid(const OVector2& position, const sGridCoord& coord, const int32_t& numFrames,
                               const int32_t& numColumns, const int32_t& columnGap, const int32_t& rowGap,
                               const IImage::sBlitExParameters& parameters) {
    if (parameters.Alpha == 0.0f) return;
    Proto->DrawBlitEx(Proto->CalculateGridRect(numFrames, numColumns, coord, columnGap, rowGap),
                      position + Proto->Properties.Offset + Pos, parameters);
}

void OSprite::Tick(uint64_t tickCount) {
    // Fade-in adds Speed each tick; once past 1 it pins to full, drops the effect and restores the
    // default speed. E.g. speed 0.25 from 0 reaches 1.0 on the fourth tick and clamps on the fifth
    // at 1.25.
    if (Effect.Kind == sPartEffect::KIND_FADE_IN) {
        Effect.Blend += Effect.Speed;
        if (Effect.Blend > 1.0f) {
            Effect.Blend = 1.0f;
            Effect.Kind = sPartEffect::KIND_NONE;
            Effect.Speed = sPartEffect::DEFAULT_SPEED;
        }
    } else if (Effect.Kind == sPartEffect::KIND_FADE_OUT) {
        // Fade-out only floors at 0 and keeps its kind, so later draws still go through DrawFading
        // with blend 0.
        Effect.Blend -= Effect.Speed;
        if (Effect.Blend < 0.0f) Effect.Blend = 0.0f;
    }
    if (Transformations) Transformations->Tick(Pos, tickCount);
}

void OSprite::Render(const OVector2& position) { Draw(position, nullptr); }

void OSprite::RenderGrid(const OVector2& position, const sGridCoord& coord, int32_t numFrames, int32_t numColumns,
                         int32_t columnGap, int32_t rowGap) {
    const sGrid grid{coord, numFrames, numColumns, columnGap, rowGap};
    Draw(position, &grid);
}

void OSprite::Draw(const OVector2& position, const sGrid* grid) {
    switch (Effect.Kind) {
        case sPartEffect::KIND_NONE:
            DrawPlainly(position, grid);
            break;
        case sPartEffect::KIND_ADDITIVE:
            DrawPlainly(position, grid);
            // Draws normally, then again with source-alpha/one blending to brighten the sprite,
            // then restores source-alpha/one-minus-source-alpha so later draws of the shared proto
            // are unaffected.
            Proto->SetBlendFactors(K_BLEND_SRC_ALPHA, K_BLEND_ONE);
            DrawPlainly(position, grid);
            Proto->SetBlendFactors(K_BLEND_SRC_ALPHA, K_BLEND_ONE_MINUS_SRC_ALPHA);
            break;
        case sPartEffect::KIND_FADE_IN:
        case sPartEffect::KIND_FADE_OUT:
            DrawFading(position, grid);
            break;
        default:
            break;
    }
}

void OSprite::DrawPlainly(const OVector2& position, const sGrid* grid) {
    if (Transformations) {
        // The own parameters are merged into the transformations on each draw, and the merged
        // result sets both position and parameters.
        if (BlitExParameters) Transformations->MergeBlitExParameters(*BlitExParameters);
        DrawBlitEx(Transformations->GetModifiedDeltaPos(position, Pivot), Transformations->GetBlitExParameters(), grid);
    } else if (BlitExParameters) {
        // Without transformations, an alpha of zero or below skips the draw.
        if (BlitExParameters->Alpha > 0.0f) DrawBlitEx(position, *BlitExParameters, grid);
    } else {
        DrawBlit(position, grid);
    }
}

void OSprite::DrawFading(const OVector2& position, const sGrid* grid) {
    const float blend = Effect.Blend;
    if (Transformations) {
        // A partial blend merges a faded copy, so the stored parameters keep their own alpha.
        if (BlitExParameters && blend < 1.0f) {
            IImage::sBlitExParameters faded = *BlitExParameters;
            faded.Alpha *= blend;
            Transformations->MergeBlitExParameters(faded);
        } else if (BlitExParameters) {
            Transformations->MergeBlitExParameters(*BlitExParameters);
        } else {
            Transformations->MergeBlend(blend);
        }
        DrawBlitEx(Transformations->GetModifiedDeltaPos(position, Pivot), Transformations->GetBlitExParameters(), grid);
        return;
    }
    // Full blend without own parameters needs no extended blit; otherwise the parameters, or
    // defaults, get their alpha scaled by the blend.
    if (!BlitExParameters && blend >= 1.0f) {
        DrawBlit(position, grid);
        return;
    }
    IImage::sBlitExParameters faded = BlitExParameters ? *BlitExParameters : IImage::sBlitExParameters();
    faded.Alpha = blend * faded.Alpha;
    DrawBlitEx(position, faded, grid);
}

void OSprite::DrawBlit(const OVector2& position, const sGrid* grid) {
    if (grid)
        RenderBlitGrid(position, grid->coord, grid->numFrames, grid->numColumns, grid->columnGap, grid->rowGap);
    else
        RenderBlit(position);
}

void OSprite::DrawBlitEx(const OVector2& position, const IImage::sBlitExParameters& parameters, const sGrid* grid) {
    if (grid)
        RenderBlitExGrid(position, grid->coord, grid->numFrames, grid->numColumns, grid->columnGap, grid->rowGap,
                         parameters);
    else
        RenderBlitEx(position, parameters);
}

void OSprite::UpdateTransformationRect() {
    Transformations->SetBlitRect(Proto->GetWidth(), Proto->GetHeight(), Proto->Properties.Offset);
}

void OSprite::SetTransformation(const char* transformationID) {
    if (OTransformationManager::Replace(Transformations, transformationID)) UpdateTransformationRect();
}

void OSprite::AddTransformation(const char* transformationID) {
    O_ASSERT(transformationID);
    if (OTransformationManager::Extend(Transformations, transformationID)) UpdateTransformationRect();
}

void OSprite::RemoveTransformation(const char* transformationID) {
    O_ASSERT(transformationID);
    OTransformationManager::Shrink(Transformations, transformationID);
}

void OSprite::SetBlitExParameters(const IImage::sBlitExParameters& parameters) {
    if (!BlitExParameters) BlitExParameters = std::make_unique<IImage::sBlitExParameters>();
    *BlitExParameters = parameters;
    if (!BlitExParameters->UsePivotPos) return;
    O_ASSERT(BlitExParameters->CenterPosDelta.IsNull());
    // Turn about the model's pivot: the centre is given from the region's
    // middle.
    const OSpriteProto::sSpriteProtoProperties& properties = Proto->Properties;
    // E.g. a pivot at (50, 40), an offset of (10, 0) and a 60 x 20 region give a centre delta of
    // (50 - 10 - 30, 40 - 0 - 10) = (10, 30).
    BlitExParameters->CenterPosDelta =
        OVector2(BlitExParameters->PivotPos.x - properties.Offset.x - Proto->GetWidth() * 0.5f,
                 BlitExParameters->PivotPos.y - properties.Offset.y - Proto->GetHeight() * 0.5f);
}

void OSprite::SetPos(const OVector2& pos) {
    if (!Transformations || Transformations->CanSetPos()) Pos = pos;
}

// Each optional part is preceded by a presence flag; LoadGamePlay must read back in exactly this
// order.
void OSprite::SaveGamePlay(OGameSaver& saver) const {
    saver.Write(Pos);
    saver.Write(Pivot);
    saver.Write(Effect.Kind);
    saver.Write(Effect.Blend);
    saver.Write(Effect.Speed);
    saver.Write(BlitExParameters != nullptr);
    if (BlitExParameters) BlitExParameters->SaveGamePlay(saver);
    saver.Write(Transformations != nullptr);
    if (Transformations) Transformations->SaveGamePlay(saver);
}

void OSprite::LoadGamePlay(OGameSaver& saver) {
    saver.Read(Pos);
    saver.Read(Pivot);
    saver.Read(Effect.Kind);
    saver.Read(Effect.Blend);
    saver.Read(Effect.Speed);
    bool present = false;
    saver.Read(present);
    // A saved parameter block replaces any current one; a false flag leaves the current parameters
    // untouched.
    if (present) {
        BlitExParameters = std::make_unique<IImage::sBlitExParameters>();
        BlitExParameters->LoadGamePlay(saver);
    }
    saver.Read(present);
    if (present) {
        Transformations.reset();
        Transformations = std::make_unique<OTransformationManager>();
        Transformations->LoadGamePlay(saver);
    }
}

/*
 * Drives one drawn instance of a shared video prototype. Play makes a fresh instance in the
 * engine's video system, and the other controls act on it through InternalVideoIdx. Playing and
 * Paused keep the wanted state even while no instance exists. Render picks a draw path by the
 * effect kind, and every path ends in DrawBlit or DrawBlitEx, which wrap the blit in the
 * prototype's blend type. OnWorldActivated and LoadGamePlay rebuild the instance from a kept play
 * position, so SaveGamePlay and LoadGamePlay must keep the same field order.
 */
#include "engine/core/modelparts/OVideo.h"

#include "engine/_include/IEngine.h"
#include "engine/_include/IVideoSystem.h"
#include "engine/core/OGameSaver.h"
#include "engine/core/modelparts/OVideoProto.h"
#include "engine/main/Logger/ILogger.h"
#include "platform/KGraphic.h"

// Every instance starts at the prototype's Blit position and takes a prototype reference, which
// the destructor gives back. An opacity below 1, such as a "blend_opacity_percent" of 50 giving
// 0.5, becomes default extended parameters with that alpha.
OVideo::OVideo(OVideoProto* proto) : Pos(proto->VideoProtoProperties.Blit), Proto(proto) {
    Proto->AddRef();
    const OVideoProto::sVideoProtoProperties& properties = Proto->VideoProtoProperties;
    if (properties.BlendOpacity < 1.0f) {
        IImage::sBlitExParameters parameters;
        parameters.Alpha = properties.BlendOpacity;
        SetBlitExParameters(parameters);
    }
    if (!properties.TransformationID.empty()) SetTransformation(properties.TransformationID.c_str());
}

// The video-system instance is deleted only while the engine still exists.
OVideo::~OVideo() {
    BlitExParameters.reset();
    TransformationManager.reset();
    if (InternalVideoIdx.IsValid() && gEngine) gEngine->GetVideoSystem()->DeleteInternalVideo(InternalVideoIdx);
    Proto->Release();
}

IVideoSystem* OVideo::System() {
    O_ASSERT(gEngine);
    return gEngine->GetVideoSystem();
}

void OVideo::Play() {
    Paused = false;
    Playing = true;
    // Without a loaded file, for example while the world is inactive, only the flags change, and
    // OnWorldActivated starts the video later.
    if (Proto->InternalVideoProtoIdx.IsNotValid()) return;
    IVideoSystem* system = System();
    // Play always restarts from the beginning: a running instance is deleted before
    // StartInternalVideo is handed the index for the new one.
    if (InternalVideoIdx.IsValid()) system->DeleteInternalVideo(InternalVideoIdx);
    system->StartInternalVideo(InternalVideoIdx, Proto->InternalVideoProtoIdx);
}

void OVideo::Stop() {
    Playing = false;
    if (InternalVideoIdx.IsValid()) System()->DeleteInternalVideo(InternalVideoIdx);
}

void OVideo::Pause() {
    Paused = true;
    if (InternalVideoIdx.IsValid()) System()->PauseInternalVideo(InternalVideoIdx);
}

void OVideo::Continue() {
    Paused = false;
    if (InternalVideoIdx.IsValid()) System()->ContinueInternalVideo(InternalVideoIdx);
}

// True when no instance exists, so a video never started or already stopped counts as finished.
bool OVideo::IsFinished() const {
    return InternalVideoIdx.IsNotValid() || System()->IsInternalVideoFinished(InternalVideoIdx);
}

// Zero while the prototype's file is not loaded, which then also gives a zero-size transformation
// rect and pivot centre.
float OVideo::GetWidth() const {
    return Proto->InternalVideoProtoIdx.IsValid() ? System()->GetWidth(Proto->InternalVideoProtoIdx) : 0.0f;
}

float OVideo::GetHeight() const {
    return Proto->InternalVideoProtoIdx.IsValid() ? System()->GetHeight(Proto->InternalVideoProtoIdx) : 0.0f;
}

// Runs on both activation and deactivation. An existing instance has its play position saved and
// is deleted, then the prototype loads or frees its file. Loading does nothing when the shared
// file is already loaded.
void OVideo::OnWorldActivated(bool activated) {
    if (InternalVideoIdx.IsValid()) {
        O_ASSERT(Playing);
        SavedLifeTime = System()->GetInternalVideoLifeTime(InternalVideoIdx);
        System()->DeleteInternalVideo(InternalVideoIdx);
    }
    Proto->LoadVideoFile(activated);
    if (!activated || !Playing) return;
    // Play clears Paused, so the paused state is read first and reapplied after the position is
    // restored.
    const bool wasPaused = Paused;
    Play();
    System()->SetInternalVideoLifeTime(InternalVideoIdx, SavedLifeTime);
    SavedLifeTime = 0.0f;
    if (wasPaused) {
        Paused = true;
        System()->PauseInternalVideo(InternalVideoIdx);
    }
}

// With the default speed 0.0033, a fade-in from 0 passes 1 after about 304 ticks, then returns to
// KIND_NONE at the default speed. A fade-out stops at 0 but keeps its kind, so DrawFading goes on
// drawing at zero blend.
void OVideo::Tick(uint64_t tickCount) {
    if (InternalVideoIdx.IsNotValid()) return;
    if (Effect.Kind == sPartEffect::KIND_FADE_IN) {
        Effect.Blend += Effect.Speed;
        if (Effect.Blend > 1.0f) {
            Effect.Blend = 1.0f;
            Effect.Kind = sPartEffect::KIND_NONE;
            Effect.Speed = sPartEffect::DEFAULT_SPEED;
        }
    } else if (Effect.Kind == sPartEffect::KIND_FADE_OUT) {
        Effect.Blend -= Effect.Speed;
        if (Effect.Blend < 0.0f) Effect.Blend = 0.0f;
    }
    if (TransformationManager) TransformationManager->Tick(Pos, tickCount);
}

void OVideo::SetPos(float x, float y) {
    if (TransformationManager && !TransformationManager->CanSetPos()) return;
    Pos = OVector2(x, y);
}

void OVideo::Render(const OVector2& offset) {
    if (InternalVideoIdx.IsNotValid()) return;
    System()->Update(InternalVideoIdx);
    switch (Effect.Kind) {
        case sPartEffect::KIND_NONE:
            DrawPlainly(offset);
            break;
        // The plain pass is drawn, then the same frame again with source-alpha/one blending, then
        // normal alpha blending is set back. An unknown kind draws nothing.
        case sPartEffect::KIND_ADDITIVE:
            DrawPlainly(offset);
            System()->SetBlend(InternalVideoIdx, K_BLEND_SRC_ALPHA, K_BLEND_ONE);
            DrawPlainly(offset);
            System()->SetBlend(InternalVideoIdx, K_BLEND_SRC_ALPHA, K_BLEND_ONE_MINUS_SRC_ALPHA);
            break;
        case sPartEffect::KIND_FADE_IN:
        case sPartEffect::KIND_FADE_OUT:
            DrawFading(offset);
            break;
        default:
            break;
    }
}

// BLEND_NORMAL and unknown values leave the current blending as it is, which RestoreBlendType
// matches by changing nothing for normal.
void OVideo::ApplyBlendType() {
    switch (Proto->VideoProtoProperties.BlendType) {
        case OVideoProto::BLEND_ADDITIVE:
            System()->SetBlend(InternalVideoIdx, K_BLEND_SRC_ALPHA, K_BLEND_ONE);
            break;
        case OVideoProto::BLEND_MULTIPLY:
            System()->SetBlend(InternalVideoIdx, K_BLEND_DST_COLOR, K_BLEND_ZERO);
            break;
        case OVideoProto::BLEND_OVERLAY:
            System()->SetBlend(InternalVideoIdx, K_BLEND_DST_COLOR, K_BLEND_ONE);
            break;
        default:
            break;
    }
}

// The frame picture is shared by every instance of the file, so it goes back
// to plain alpha blending after each draw.
void OVideo::RestoreBlendType() {
    if (Proto->VideoProtoProperties.BlendType != OVideoProto::BLEND_NORMAL) {
        System()->SetBlend(InternalVideoIdx, K_BLEND_SRC_ALPHA, K_BLEND_ONE_MINUS_SRC_ALPHA);
    }
}

// The final position is the offset plus the prototype's Offset plus Pos: offset (100,0), Offset
// (10,5) and Pos (20,20) draw at (130,25).
void OVideo::DrawBlit(const OVector2& position) {
    ApplyBlendType();
    System()->Blit(InternalVideoIdx, position + Proto->VideoProtoProperties.Offset + Pos);
    RestoreBlendType();
}

void OVideo::DrawBlitEx(const OVector2& position, const IImage::sBlitExParameters& parameters) {
    if (parameters.Alpha == 0.0f) return;
    ApplyBlendType();
    System()->BlitEx(InternalVideoIdx, position + Proto->VideoProtoProperties.Offset + Pos, parameters);
    RestoreBlendType();
}

// Called only with a transformation manager. The part's own parameters are merged in first, then
// the manager supplies both the final parameters and the position it derives from offset and
// Pivot.
void OVideo::DrawTransformed(const OVector2& offset) {
    if (BlitExParameters) TransformationManager->MergeBlitExParameters(*BlitExParameters);
    DrawBlitEx(TransformationManager->GetModifiedDeltaPos(offset, Pivot), TransformationManager->GetBlitExParameters());
}

void OVideo::DrawOwn(const OVector2& offset) {
    if (!BlitExParameters) DrawBlit(offset);
    else if (BlitExParameters->Alpha > 0.0f) DrawBlitEx(offset, *BlitExParameters);
}

void OVideo::DrawPlainly(const OVector2& offset) {
    if (TransformationManager) DrawTransformed(offset);
    else DrawOwn(offset);
}

// With a transformation, the blend reaches the manager either scaled into a copy of the own
// parameters or through MergeBlend when there are none. Without one, a full blend and no
// parameters take the plain blit. Otherwise the alpha is scaled, so 0.8 at blend 0.5 draws at 0.4,
// and blend 0 draws nothing.
void OVideo::DrawFading(const OVector2& offset) {
    const float blend = Effect.Blend;
    if (TransformationManager) {
        if (BlitExParameters && blend < 1.0f) {
            IImage::sBlitExParameters faded = *BlitExParameters;
            faded.Alpha *= blend;
            TransformationManager->MergeBlitExParameters(faded);
        } else if (BlitExParameters) {
            TransformationManager->MergeBlitExParameters(*BlitExParameters);
        } else {
            TransformationManager->MergeBlend(blend);
        }
        DrawBlitEx(TransformationManager->GetModifiedDeltaPos(offset, Pivot),
                   TransformationManager->GetBlitExParameters());
        return;
    }
    if (!BlitExParameters && blend >= 1.0f) {
        DrawBlit(offset);
        return;
    }
    IImage::sBlitExParameters faded = BlitExParameters ? *BlitExParameters : IImage::sBlitExParameters();
    faded.Alpha *= blend;
    DrawBlitEx(offset, faded);
}

void OVideo::UpdateTransformationRect() {
    TransformationManager->SetBlitRect(GetWidth(), GetHeight(), Proto->VideoProtoProperties.Offset);
}

// The rect is refreshed only when Replace or Extend returns true; RemoveTransformation leaves it
// as it was.
void OVideo::SetTransformation(const char* transformationID) {
    if (OTransformationManager::Replace(TransformationManager, transformationID)) UpdateTransformationRect();
}

void OVideo::AddTransformation(const char* transformationID) {
    O_ASSERT(transformationID);
    if (OTransformationManager::Extend(TransformationManager, transformationID)) UpdateTransformationRect();
}

void OVideo::RemoveTransformation(const char* transformationID) {
    O_ASSERT(transformationID);
    OTransformationManager::Shrink(TransformationManager, transformationID);
}

// The parameters are copied into one owned record, which is created on first use.
void OVideo::SetBlitExParameters(const IImage::sBlitExParameters& parameters) {
    if (!BlitExParameters) BlitExParameters = std::make_unique<IImage::sBlitExParameters>();
    *BlitExParameters = parameters;
    if (!BlitExParameters->UsePivotPos) return;
    O_ASSERT(BlitExParameters->CenterPosDelta.IsNull());
    // Turn about the model's pivot: the centre is given from the picture's
    // middle.
    const OVector2& offset = Proto->VideoProtoProperties.Offset;
    // Pivot (100,50), Offset (10,0) and a 160 by 80 video give a CenterPosDelta of (10,10).
    BlitExParameters->CenterPosDelta = OVector2(BlitExParameters->PivotPos.x - offset.x - GetWidth() * 0.5f,
                                                BlitExParameters->PivotPos.y - offset.y - GetHeight() * 0.5f);
}

// Each optional record is preceded by a presence flag. The running instance's current play
// position is written last, or 0 when there is none.
void OVideo::SaveGamePlay(OGameSaver& saver) const {
    saver.Write(Pos);
    saver.Write(Pivot);
    saver.Write(Effect.Kind);
    saver.Write(Effect.Blend);
    saver.Write(Effect.Speed);
    saver.Write(BlitExParameters != nullptr);
    if (BlitExParameters) BlitExParameters->SaveGamePlay(saver);
    saver.Write(TransformationManager != nullptr);
    if (TransformationManager) TransformationManager->SaveGamePlay(saver);
    const bool running = InternalVideoIdx.IsValid();
    saver.Write(running);
    saver.Write(Playing);
    saver.Write(SavedLifeTime);
    saver.Write(Paused);
    saver.Write(running ? System()->GetInternalVideoLifeTime(InternalVideoIdx) : 0.0f);
    saver.WriteMarker();
}

// Any running instance is deleted before the state is read, and it is rebuilt only if one was
// running. Play restarts it, the read pause state is applied after Play has cleared it, and the
// saved position is restored. SavedLifeTime stays set for an instance that comes back with its
// world.
void OVideo::LoadGamePlay(OGameSaver& saver) {
    saver.Read(Pos);
    saver.Read(Pivot);
    saver.Read(Effect.Kind);
    saver.Read(Effect.Blend);
    saver.Read(Effect.Speed);
    bool present = false;
    saver.Read(present);
    if (present) {
        BlitExParameters = std::make_unique<IImage::sBlitExParameters>();
        BlitExParameters->LoadGamePlay(saver);
    }
    saver.Read(present);
    if (present) {
        TransformationManager.reset();
        TransformationManager = std::make_unique<OTransformationManager>();
        TransformationManager->LoadGamePlay(saver);
    }
    if (InternalVideoIdx.IsValid()) {
        O_ASSERT_SOFT(Proto->VideoProtoProperties.AutoPlay);
        System()->DeleteInternalVideo(InternalVideoIdx);
        O_ASSERT_SOFT(InternalVideoIdx.IsNotValid());
    }
    bool running = false;
    bool paused = false;
    float position = 0.0f;
    saver.Read(running);
    saver.Read(Playing);
    saver.Read(SavedLifeTime);
    saver.Read(paused);
    saver.Read(position);
    if (running) Play();
    Paused = paused;
    if (Paused && InternalVideoIdx.IsValid()) System()->PauseInternalVideo(InternalVideoIdx);
    if (InternalVideoIdx.IsValid()) System()->SetInternalVideoLifeTime(InternalVideoIdx, position);
    saver.ReadMarker();
}

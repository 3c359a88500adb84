// The element records of models, one per kind of prototype element, and the
// table that makes them.
#include <memory>

#include "engine/_include/IEffectSystem.h"
#include "engine/_include/IEngine.h"
#include "engine/core/OGameSaver.h"
#include "engine/core/OTransformationManager.h"
#include "engine/core/modelparts/OEffect.h"
#include "engine/core/modelparts/OEffectProto.h"
#include "engine/core/modelparts/OMap.h"
#include "engine/core/modelparts/OMapProto.h"
#include "engine/core/modelparts/ONode.h"
#include "engine/core/modelparts/ONodeProto.h"
#include "engine/core/modelparts/OPixelMap.h"
#include "engine/core/modelparts/OPixelMapProto.h"
#include "engine/core/modelparts/OSprite.h"
#include "engine/core/modelparts/OSpriteAnimation.h"
#include "engine/core/modelparts/OSpriteAnimationProto.h"
#include "engine/core/modelparts/OSpriteEx.h"
#include "engine/core/modelparts/OSpriteExProto.h"
#include "engine/core/modelparts/OSpriteProto.h"
#include "engine/main/Logger/ILogger.h"
#include "engine/main/OModel.h"

using sModelElement = OModel::sModelElement;
using sModelProtoElement = OModelProto::sModelProtoElement;

namespace {

// Returned by reference from the base GetGridIndices, so records without grid data hand back an
// empty list that lives for the whole program and never a dangling temporary.
const std::vector<int32_t> kNoGridIndices;

// Root and dummy prototype elements get a bare base record with no drawn part; the prototype
// element is not read.
sModelElement* MakePlain(const sModelProtoElement&) { return new sModelElement(); }

// The downcast is unchecked and is valid only because kElementKinds pairs
// MODEL_PROTO_ELEMENT_SPRITE with this function; the prototype builds a fresh sprite and the
// record keeps it in its Sprite pointer.
sModelElement* MakeSprite(const sModelProtoElement& element) {
    return new OModel::sSpriteData(
        static_cast<const OModelProto::sSpriteProtoData&>(element).spriteProto->CreateSprite());
}

// The OSpriteEx is stored through the sSpriteData base, which is why GetSpriteEx later casts
// Sprite back to OSpriteEx.
sModelElement* MakeSpriteEx(const sModelProtoElement& element) {
    return new OModel::sSpriteExData(
        static_cast<const OModelProto::sSpriteExProtoData&>(element).spriteExProto->CreateSpriteEx());
}

// The cast is valid only for elements typed MODEL_PROTO_ELEMENT_ANIMATION, which the table below
// guarantees by pairing.
sModelElement* MakeAnimation(const sModelProtoElement& element) {
    return new OModel::sAnimationData(
        static_cast<const OModelProto::sAnimationProtoData&>(element).animationProto->CreateAnimation());
}

sModelElement* MakeNode(const sModelProtoElement& element) {
    return new OModel::sNodeData(static_cast<const OModelProto::sNodeProtoData&>(element).nodeProto->CreateNode());
}

sModelElement* MakeMap(const sModelProtoElement& element) {
    return new OModel::sMapData(static_cast<const OModelProto::sMapProtoData&>(element).mapProto->CreateMap());
}

sModelElement* MakePixelMap(const sModelProtoElement& element) {
    return new OModel::sPixelMapData(
        static_cast<const OModelProto::sPixelMapProtoData&>(element).pixelMapProto->CreatePixelMap());
}

sModelElement* MakeEffect(const sModelProtoElement& element) {
    return new OModel::sEffectData(
        static_cast<const OModelProto::sEffectProtoData&>(element).effectProto->CreateEffect());
}

// Each kind of prototype element and the record a model keeps for it.
struct sElementKind {
    // Compared with sModelProtoElement::type in CreateElement; the first entry that matches
    // decides the record kind.
    int32_t type;
    // Builds a new record with new; the pointer goes to the caller of CreateElement, which owns
    // it.
    sModelElement* (*make)(const sModelProtoElement& element);
};

// Searched front to back. Types absent here, such as the text and video kinds that OModelProto
// builds, get no record: CreateElement warns and returns null for them.
const sElementKind kElementKinds[] = {
    {MODEL_PROTO_ELEMENT_ROOT, MakePlain},           {MODEL_PROTO_ELEMENT_DUMMY, MakePlain},
    {MODEL_PROTO_ELEMENT_SPRITE, MakeSprite},        {MODEL_PROTO_ELEMENT_SPRITE_EX, MakeSpriteEx},
    {MODEL_PROTO_ELEMENT_ANIMATION, MakeAnimation},  {MODEL_PROTO_ELEMENT_NODE, MakeNode},
    {MODEL_PROTO_ELEMENT_MAP, MakeMap},              {MODEL_PROTO_ELEMENT_PIXEL_MAP, MakePixelMap},
    {MODEL_PROTO_ELEMENT_EFFECT, MakeEffect},
};

// What TickTransformations does for a drawn part with a transformation manager.
void TickPartTransformations(OSprite& sprite, uint64_t tickCount) {
    // A sprite without a transformation manager is left as it is; otherwise the manager is ticked
    // against the sprite's Pos at tickCount.
    if (OTransformationManager* transformations = sprite.GetTransformations())
        transformations->Tick(sprite.Pos, tickCount);
}

}  // namespace

// Maps a prototype element to its live record by a linear scan of kElementKinds; an unlisted type
// logs a warning and yields nullptr, so callers must check the result before use.
sModelElement* OModel::CreateElement(const sModelProtoElement& protoElement) {
    for (const sElementKind& kind : kElementKinds)
        if (kind.type == protoElement.type) return kind.make(protoElement);
    O_WARNING("Unknown MODEL_PROTO_ELEMENT_TYPE");
    return nullptr;
}

// ---- base

const std::vector<int32_t>& sModelElement::GetGridIndices() { return kNoGridIndices; }

// Active is written after each derived record's own data, since every override below saves its
// part first and then calls this; loads must keep the same order or the stream falls out of step.
void sModelElement::SaveGamePlay(OGameSaver& saver) { saver.Write(Active); }
void sModelElement::LoadGamePlay(OGameSaver& saver) { saver.Read(Active); }

// ---- sprite

OModel::sSpriteData::sSpriteData(OSprite* sprite) : Sprite(sprite) {}
OModel::sSpriteData::~sSpriteData() = default;

// Sprites tick on the tick count alone; the tick rate argument is unused here.
void OModel::sSpriteData::Tick(uint64_t tickCount, int32_t) { Sprite->Tick(tickCount); }
void OModel::sSpriteData::Render(const OVector2& offset) { Sprite->Render(offset); }
void OModel::sSpriteData::SetPos(float x, float y) { Sprite->SetPos(OVector2(x, y)); }
void OModel::sSpriteData::SetPivot(float x, float y) { Sprite->SetPivot(OVector2(x, y)); }
void OModel::sSpriteData::SetEffect(const sPartEffect& effect) { Sprite->SetEffect(effect); }
// Goes through the shared helper, so sprite and sprite_ex records tick transformations the same
// way.
void OModel::sSpriteData::TickTransformations(uint64_t tickCount) { TickPartTransformations(*Sprite, tickCount); }

// Ticking right after setting applies the new transformation at tickCount at once instead of
// waiting for the next TickTransformations call; AddTransformation does the same.
void OModel::sSpriteData::SetTransformation(const char* transformationID, uint64_t tickCount) {
    Sprite->SetTransformation(transformationID);
    TickTransformations(tickCount);
}

void OModel::sSpriteData::AddTransformation(const char* transformationID, uint64_t tickCount) {
    Sprite->AddTransformation(transformationID);
    TickTransformations(tickCount);
}

// No tick follows a removal, so nothing is recomputed until the next TickTransformations call.
void OModel::sSpriteData::RemoveTransformation(const char* transformationID) {
    Sprite->RemoveTransformation(transformationID);
}

void OModel::sSpriteData::SetBlitExParameters(const IImage::sBlitExParameters& parameters) {
    Sprite->SetBlitExParameters(parameters);
}

void OModel::sSpriteData::ClearBlitExParameters() { Sprite->ClearBlitExParameters(); }
// Width and height are read from the sprite's prototype, not from the sprite instance.
float OModel::sSpriteData::GetWidth() { return Sprite->GetProto()->GetWidth(); }
float OModel::sSpriteData::GetHeight() { return Sprite->GetProto()->GetHeight(); }
void OModel::sSpriteData::SetImageLoaded(bool loaded) { Sprite->GetProto()->LoadImageFile(!loaded); }

// Stream layout: the sprite's own state, then Active; LoadGamePlay reads them in that order.
void OModel::sSpriteData::SaveGamePlay(OGameSaver& saver) {
    Sprite->SaveGamePlay(saver);
    sModelElement::SaveGamePlay(saver);
}

void OModel::sSpriteData::LoadGamePlay(OGameSaver& saver) {
    Sprite->LoadGamePlay(saver);
    sModelElement::LoadGamePlay(saver);
}

// ---- sprite_ex

OModel::sSpriteExData::sSpriteExData(OSpriteEx* sprite) : sSpriteData(sprite) {}

// The static_cast is unchecked; it holds because the constructor takes an OSpriteEx and passes it
// on as the Sprite.
OSpriteEx* OModel::sSpriteExData::GetSpriteEx() const { return static_cast<OSpriteEx*>(Sprite.get()); }

void OModel::sSpriteExData::SetIndicatorPercent(float percent) { GetSpriteEx()->SetIndicatorPercent(percent); }

// Layout: clip rect top-left, then bottom-right, clip offset, indicator angle, then the sprite
// state and Active from sSpriteData; LoadGamePlay must read the same sequence.
void OModel::sSpriteExData::SaveGamePlay(OGameSaver& saver) {
    const OSpriteEx* sprite = GetSpriteEx();
    saver.Write(sprite->ClipRect.TopLeft);
    saver.Write(sprite->ClipRect.BottomRight);
    saver.Write(sprite->ClipOffset);
    saver.Write(sprite->IndicatorAngle);
    sSpriteData::SaveGamePlay(saver);
}

// Reads straight into the sprite's fields, so a stream written by a plain sprite record would be
// taken as clip data.
void OModel::sSpriteExData::LoadGamePlay(OGameSaver& saver) {
    OSpriteEx* sprite = GetSpriteEx();
    saver.Read(sprite->ClipRect.TopLeft);
    saver.Read(sprite->ClipRect.BottomRight);
    saver.Read(sprite->ClipOffset);
    saver.Read(sprite->IndicatorAngle);
    sSpriteData::LoadGamePlay(saver);
}

// ---- animation

OModel::sAnimationData::sAnimationData(OSpriteAnimation* animation) : Animation(animation) {}
OModel::sAnimationData::~sAnimationData() = default;

// The rate is passed on as uint32_t, so it must not be negative: -1 would arrive as 4294967295.
void OModel::sAnimationData::Tick(uint64_t tickCount, int32_t ticksPerSecond) {
    Animation->Tick(tickCount, static_cast<uint32_t>(ticksPerSecond));
}

void OModel::sAnimationData::Render(const OVector2& offset) { Animation->Render(offset); }
void OModel::sAnimationData::SetPos(float x, float y) { Animation->SetPos(x, y); }
void OModel::sAnimationData::SetPivot(float x, float y) { Animation->SetPivot(x, y); }
bool OModel::sAnimationData::IsAnimationFinished() { return Animation->IsAnimationFinished(); }
void OModel::sAnimationData::PlayAnimation(float startFrame) { Animation->PlayAnimation(startFrame); }
void OModel::sAnimationData::PauseAnimation() { Animation->PauseAnimation(); }
float OModel::sAnimationData::GetAnimationActualFrame() { return Animation->GetAnimationActualFrame(); }

void OModel::sAnimationData::SetPlaybackSpeedMultiplier(float multiplier) {
    Animation->SetPlaybackSpeedMultiplier(multiplier);
}

// Manual steps wrap without restarting a finished animation.
void OModel::sAnimationData::StepAnimation(float frames) { Animation->StepAnimation(frames, false); }
void OModel::sAnimationData::ResetAnimation(float frame) { Animation->ResetAnimation(frame); }
void OModel::sAnimationData::SetIndicatorPercent(float percent) { Animation->SetIndicatorPercent(percent); }
void OModel::sAnimationData::SetEffect(const sPartEffect& effect) { Animation->SetEffect(effect); }
// Animations tick their transformations themselves rather than through TickPartTransformations.
void OModel::sAnimationData::TickTransformations(uint64_t tickCount) { Animation->TickTransformations(tickCount); }

// As for sprites, the tick applies the new transformation at tickCount straight away.
void OModel::sAnimationData::SetTransformation(const char* transformationID, uint64_t tickCount) {
    Animation->SetTransformation(transformationID);
    TickTransformations(tickCount);
}

void OModel::sAnimationData::AddTransformation(const char* transformationID, uint64_t tickCount) {
    Animation->AddTransformation(transformationID);
    TickTransformations(tickCount);
}

void OModel::sAnimationData::RemoveTransformation(const char* transformationID) {
    Animation->RemoveTransformation(transformationID);
}

void OModel::sAnimationData::SetBlitExParameters(const IImage::sBlitExParameters& parameters) {
    Animation->SetBlitExParameters(parameters);
}

void OModel::sAnimationData::ClearBlitExParameters() { Animation->ClearBlitExParameters(); }
// Unlike a sprite, an animation reports its size from the instance, not from its prototype.
float OModel::sAnimationData::GetWidth() { return Animation->GetWidth(); }
float OModel::sAnimationData::GetHeight() { return Animation->GetHeight(); }
void OModel::sAnimationData::SetImageLoaded(bool loaded) { Animation->SetImageLoaded(loaded); }

// Layout: animation state, then Active.
void OModel::sAnimationData::SaveGamePlay(OGameSaver& saver) {
    Animation->SaveGamePlay(saver);
    sModelElement::SaveGamePlay(saver);
}

void OModel::sAnimationData::LoadGamePlay(OGameSaver& saver) {
    Animation->LoadGamePlay(saver);
    sModelElement::LoadGamePlay(saver);
}

// ---- node

OModel::sNodeData::sNodeData(ONode* node) : Node(node) {}
OModel::sNodeData::~sNodeData() = default;

void OModel::sNodeData::SetPos(float x, float y) { Node->SetPos(OVector2(x, y)); }
OVector2 OModel::sNodeData::GetNodePos() { return Node->GetNodePos(); }

// Nodes save only their position, then Active.
void OModel::sNodeData::SaveGamePlay(OGameSaver& saver) {
    saver.Write(Node->GetPos());
    sModelElement::SaveGamePlay(saver);
}

// The position is read into a temporary and applied through SetPos rather than written straight
// into the node.
void OModel::sNodeData::LoadGamePlay(OGameSaver& saver) {
    OVector2 pos;
    saver.Read(pos);
    Node->SetPos(pos);
    sModelElement::LoadGamePlay(saver);
}

// ---- map

OModel::sMapData::sMapData(OMap* map) : Map(map) {}
OModel::sMapData::~sMapData() = default;

// Forwards the grid to the map, moving position from the first to the last argument to fit OMap's
// order; the results are read back with GetGridIndices.
void OModel::sMapData::CalculateGridIndices(OVector2 position, bool useCorners, int32_t columns, int32_t rows,
                                            int32_t cellWidth, int32_t cellHeight) {
    Map->CalculateGridIndices(useCorners, columns, rows, cellWidth, cellHeight, position);
}

// Returns the map's own list in place of the base's shared empty one.
const std::vector<int32_t>& OModel::sMapData::GetGridIndices() { return Map->GetGridIndices(); }

// ---- pixel map

OModel::sPixelMapData::sPixelMapData(OPixelMap* pixelMap) : PixelMap(pixelMap) {}
OModel::sPixelMapData::~sPixelMapData() = default;

void OModel::sPixelMapData::SetPos(float x, float y) { PixelMap->SetPos(OVector2(x, y)); }

// A pixel map ignores all the grid arguments and only clears its indices.
void OModel::sPixelMapData::CalculateGridIndices(OVector2, bool, int32_t, int32_t, int32_t, int32_t) {
    PixelMap->ClearGridIndices();
}

const std::vector<int32_t>& OModel::sPixelMapData::GetGridIndices() { return PixelMap->GetGridIndices(); }
// A position counts as inside when the pixel there is visible.
bool OModel::sPixelMapData::IsPosInside(const OVector2& position) { return PixelMap->IsVisiblePixel(position); }
OVector2 OModel::sPixelMapData::GetRandomPosInside() { return PixelMap->GetRandomPosInside(); }
// The prototype's Width and Height are converted to float.
float OModel::sPixelMapData::GetWidth() { return static_cast<float>(PixelMap->GetProto()->Width); }
float OModel::sPixelMapData::GetHeight() { return static_cast<float>(PixelMap->GetProto()->Height); }
void OModel::sPixelMapData::SetImageLoaded(bool loaded) { PixelMap->GetProto()->LoadImageFile(loaded); }

// Same layout as a node: position, then Active.
void OModel::sPixelMapData::SaveGamePlay(OGameSaver& saver) {
    saver.Write(PixelMap->GetPos());
    sModelElement::SaveGamePlay(saver);
}

void OModel::sPixelMapData::LoadGamePlay(OGameSaver& saver) {
    OVector2 pos;
    saver.Read(pos);
    PixelMap->SetPos(pos);
    sModelElement::LoadGamePlay(saver);
}

// ---- effect

OModel::sEffectData::sEffectData(OEffect* effect) : Effect(effect) {}
OModel::sEffectData::~sEffectData() = default;

void OModel::sEffectData::Tick(uint64_t tickCount, int32_t ticksPerSecond) {
    Effect->Tick(tickCount, static_cast<uint32_t>(ticksPerSecond));
}

// Draws only when the effect holds a valid index into the engine's effect system; with no valid
// index nothing is drawn.
void OModel::sEffectData::Render(const OVector2& offset) {
    const OIdx running = Effect->GetInternalEffectIdx();
    if (running.IsValid()) gEngine->GetEffectSystem()->Render(running, offset);
}

void OModel::sEffectData::SetPos(float x, float y) { Effect->SetPos(x, y); }
void OModel::sEffectData::SetPlaybackSpeedMultiplier(float multiplier) { Effect->SetSpeedMultiplier(multiplier); }
void OModel::sEffectData::TickTransformations(uint64_t tickCount) { Effect->TickTransformations(tickCount); }

// Same immediate tick after setting as for sprites and animations.
void OModel::sEffectData::SetTransformation(const char* transformationID, uint64_t tickCount) {
    Effect->SetTransformation(transformationID);
    TickTransformations(tickCount);
}

void OModel::sEffectData::AddTransformation(const char* transformationID, uint64_t tickCount) {
    Effect->AddTransformation(transformationID);
    TickTransformations(tickCount);
}

void OModel::sEffectData::RemoveTransformation(const char* transformationID) {
    Effect->RemoveTransformation(transformationID);
}

void OModel::sEffectData::PlayEffect() { Effect->PlayEffect(); }
void OModel::sEffectData::StopEffect() { Effect->Stop(); }
void OModel::sEffectData::RestartEffect() { Effect->Restart(); }
bool OModel::sEffectData::IsEffectFinished() { return Effect->IsFinished(); }

// Layout: effect state, then Active.
void OModel::sEffectData::SaveGamePlay(OGameSaver& saver) {
    Effect->SaveGamePlay(saver);
    sModelElement::SaveGamePlay(saver);
}

void OModel::sEffectData::LoadGamePlay(OGameSaver& saver) {
    Effect->LoadGamePlay(saver);
    sModelElement::LoadGamePlay(saver);
}

/*
 * Holds the plumbing shared by all entity kinds: creating an entity through its prototype's
 * factory, registering it in the world's collection and giving it a model in the world's scene,
 * then forwarding position, angle, layer and whole-model transformations to that model. BeginTick
 * gates each kind's Tick, and GetTickTimer and GetTickCount reach the world's logic. A kind's Init
 * calls InitWithModel first; DelayedDelete takes the entity out of its collection and deletes the
 * model, leaving the object itself for the world to delete.
 */
#include "game/entity/OEntity.h"

#include <cmath>

#include "engine/_include/IModel.h"
#include "engine/_include/IScene.h"
#include "engine/main/Logger/ILogger.h"
#include "game/entity/OEntityProto.h"
#include "game/entity/OSwarm.h"
#include "game/main/OGame.h"
#include "game/world/ILogic.h"
#include "game/world/IWorld.h"

namespace {
// The layers -9999..9999 are 19999 values, so the keys of neighbouring collections never overlap.
constexpr int32_t kLayersPerCollection = 19999;
// The part index that makes a model call apply to the whole model.
constexpr int32_t kWholeModel = -2;
}  // namespace

OEntity::OEntity(int32_t entityClass, EntityState state) : State(state), EntityID(entityClass, -1) {}

OEntity::~OEntity() { Clean(); }

OEntity::sEntityID OEntity::CreateFromDesc(const sDesc& desc, IWorld* world) {
    if (!desc.Proto) return sEntityID();
    OEntity* entity = desc.Proto->CreateEntity();
    // Hidden and ScriptID are set before Init because InitWithModel reads Hidden for the first
    // visibility.
    entity->Hidden = desc.Hidden;
    entity->ScriptID = desc.ScriptID;
    entity->Init(desc, world);
    return entity->EntityID;
}

OEntity::sEntityID OEntity::CreateWithImages(const sDesc& desc, IWorld* world) {
    const sEntityID id = CreateFromDesc(desc, world);
    // The entity is looked up again by its id; an invalid index, as for a description without a
    // prototype, leaves nothing to load.
    OEntity* entity = id.Index.IsValid() ? world->GetEntityByID(id.Class, id.Index) : nullptr;
    if (entity && entity->Proto->IsTextureGroupInPlay()) entity->SetImagesLoaded(true);
    return id;
}

void OEntity::SetImagesLoaded(bool loaded) {
    if (auto* swarm = dynamic_cast<OSwarm*>(this))
        swarm->SetMembersImagesLoaded(loaded);
    else if (Model)
        Model->SetImagesLoaded(loaded);
}

void OEntity::InitWithModel(const sDesc& desc, IWorld* world, int32_t protoModelCollectionID, int32_t protoLayer) {
    Proto = desc.Proto;
    EntityID.Index = world->AddEntityToCollection(this);
    World = world;
    // Example: a description with collection 0 or -1 and layer INVALID_LAYER takes both from the
    // prototype; collection 3 and layer 5 override them.
    ModelCollectionID = desc.ModelCollectionID > 0 ? desc.ModelCollectionID : protoModelCollectionID;
    Layer = desc.Layer != INVALID_LAYER ? desc.Layer : protoLayer;
    // A prototype whose model file could not be read has no model to give;
    // stopping here names the cause instead of failing on a null model later.
    if (Proto->ModelProtoIdx.IsNotValid())
        O_PANIC("Model '%s' of prototype '%s' cannot be loaded", Proto->Model.c_str(), Proto->Name.c_str());
    Model = World->GetScene()->CreateModel(Proto->ModelProtoIdx, ModelCollectionID);
    Model->SetLayer(Layer);
    // The model starts visible unless the entity is a ghost, without a fade.
    SetVisible(!Hidden, false, true);
    SetPos(desc.Pos.x, desc.Pos.y);
    if (!desc.TransformationID.empty())
        Model->AddTransformation(kWholeModel, desc.TransformationID.c_str(), GetTickCount());
}

void OEntity::DelayedDelete() {
    DelayedDeleted = true;
    O_ASSERT(World);
    World->RemoveEntityFromCollection(this);
    // The index -1 marks the entity as outside its collection while the object stays parked.
    EntityID.Index = -1;
    Clean();
}

bool OEntity::BeginTick(uint64_t tick) {
    // LastTick starts at UINT64_MAX, so even tick 0 passes the first time.
    if (OGame::Exists() && OGame::G()->LoadGamePlay) return false;
    if (tick == LastTick) return false;
    LastTick = tick;
    return true;
}

void OEntity::SetPos(float x, float y) {
    Pos = OVector2(x, y);
    if (Model) Model->SetPos(x, y);
}

void OEntity::SetAngle(float degrees) {
    if (!BlitExParameters) BlitExParameters = std::make_unique<IImage::sBlitExParameters>();
    BlitExParameters->Angle = NormalizeAngle(degrees);
    BlitExParameters->UsePivotPos = true;
    if (!Model) return;
    // The parts turn about the pivot given in the model's coordinates; each
    // part works out its own centre offset from it.
    BlitExParameters->PivotPos = Model->GetPivot();
    Model->SetBlitExParameters(kWholeModel, *BlitExParameters);
}

float OEntity::NormalizeAngle(float degrees) {
    // std::fmod keeps the sign: 540 gives 180, which stays; 190 gives -170; -190 gives 170; -180
    // gives 180.
    const float r = std::fmod(degrees, 360.0f);
    if (r > 180.0f) return r - 360.0f;
    if (r > -180.0f) return r;
    return r + 360.0f;
}

void OEntity::SetLayer(int32_t layer) {
    O_ASSERT(Model);
    O_ASSERT(layer >= MIN_LAYER && layer <= MAX_LAYER);
    Model->SetLayer(layer);
    Layer = layer;
}

int32_t OEntity::GetLayer() {
    O_ASSERT(ModelCollectionID > IScene::MODEL_COLLECTION_INVALID &&
             ModelCollectionID < IScene::MODEL_COLLECTION_INVALID_MAX);
    O_ASSERT(MIN_LAYER <= Layer && Layer <= MAX_LAYER);
    // Example: collection 1 at layer -9999 gives 10000, above collection 0 at layer 9999 (9999),
    // so the collection always comes first.
    return ModelCollectionID * kLayersPerCollection + Layer;
}

void OEntity::SetTransformation(const std::string& transformationID) {
    O_ASSERT(Model);
    // An empty id becomes a null id and clears the whole model's transformation.
    Model->SetTransformation(kWholeModel, IdOrNone(transformationID), GetTickCount());
}

void OEntity::AddTransformation(const std::string& transformationID) {
    O_ASSERT(Model);
    Model->AddTransformation(kWholeModel, transformationID.c_str(), GetTickCount());
}

void OEntity::RemoveTransformation(const std::string& transformationID) {
    O_ASSERT(Model);
    Model->RemoveTransformation(kWholeModel, transformationID.c_str());
    // The model is set back to the entity's position after the transformation is removed.
    Model->SetPos(Pos.x, Pos.y);
}

void OEntity::Clean() {
    BlitExParameters.reset();
    O_ASSERT(World);
    // Without a world or a model nothing is deleted; the angle record is dropped either way.
    if (World && Model) World->GetScene()->DeleteModel(Model);
}

OTickTimer* OEntity::GetTickTimer() {
    O_ASSERT(World);
    return World->GetLogic()->GetTickTimer();
}

uint64_t OEntity::GetTickCount() {
    O_ASSERT(World);
    return World->GetLogic()->TickCount;
}

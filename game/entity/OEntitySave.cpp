#include "engine/_include/IModel.h"
#include "engine/core/OGameSaver.h"
#include "game/entity/OEntity.h"

namespace {
constexpr const char* kModelNotSaved = "OEntity::LoadGamePlay - There is a Model in the Entity, but not saved.";
constexpr const char* kModelNotPresent =
    "OEntity::LoadGamePlay - There is not a Model in the Entity, but there is a Model in the SaveGame.";
}  // namespace

void OEntity::SaveGamePlay(OGameSaver& saver) {
    saver.WriteMarker();
    saver.Write(Pos);
    saver.Write(BlitExParameters != nullptr);
    if (BlitExParameters) BlitExParameters->SaveGamePlay(saver);
    saver.Write(DelayedDeleted);
    saver.Write(Hidden);
    saver.Write(Visible);
    saver.Write(LastTick);
    saver.Write(static_cast<int32_t>(State));
    saver.Write(ModelCollectionID);
    saver.Write(Layer);
    saver.Write(EntityID.Class);
    saver.Write(EntityID.Index);
    saver.Write(ScriptID);
    saver.Write(Model != nullptr);
    if (Model) Model->SaveGamePlay(saver);
}

// The model's own record restores its position and layer, so neither is
// handed to it again.
void OEntity::LoadGamePlay(OGameSaver& saver) {
    saver.ReadMarker();
    saver.Read(Pos);
    bool hasAngle = false;
    saver.Read(hasAngle);
    if (hasAngle) {
        BlitExParameters = std::make_unique<IImage::sBlitExParameters>();
        BlitExParameters->LoadGamePlay(saver);
    }
    saver.Read(DelayedDeleted);
    saver.Read(Hidden);
    saver.Read(Visible);
    saver.Read(LastTick);
    int32_t state = 0;
    saver.Read(state);
    State = static_cast<EntityState>(state);
    saver.Read(ModelCollectionID);
    saver.Read(Layer);
    saver.Read(EntityID.Class);
    saver.Read(EntityID.Index);
    saver.Read(ScriptID);
    bool hasModel = false;
    saver.Read(hasModel);
    if (Model && !hasModel) throw kModelNotSaved;
    if (!Model && hasModel) throw kModelNotPresent;
    if (Model) Model->LoadGamePlay(saver);
}

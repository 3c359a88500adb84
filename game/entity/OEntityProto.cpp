/*
 * Reference counting for an entity prototype's model resources, plus small readers for its
 * prototype keys. AddRefModel loads the model prototype on the first reference only, and Release
 * gives it back when the count drops to zero. Subclasses call ReadModel and ReadPlacement from
 * Create, and Quiet for optional keys.
 */
#include "game/entity/OEntityProto.h"

#include "engine/_include/IEngine.h"
#include "engine/_include/IModelProto.h"
#include "engine/_include/IScene.h"
#include "engine/core/xmldata/OXmlDataElement.h"
#include "engine/main/Logger/ILogger.h"
#include "game/entity/OEntity.h"
#include "game/play/OVariables.h"

OEntityProto::~OEntityProto() {
    // The destructor drops one reference itself, so a prototype destroyed with one reference left
    // still returns its model. The release is skipped when gEngine is null.
    if (ResourcesLoadedRefCount > 0) --ResourcesLoadedRefCount;
    if (ResourcesLoadedRefCount <= 0 && gEngine) gEngine->ReleaseModelProto(ModelProtoIdx);
    O_ASSERT(ResourcesLoadedRefCount == 0);
}

void OEntityProto::Release() {
    if (ResourcesLoadedRefCount > 0) --ResourcesLoadedRefCount;
    if (ResourcesLoadedRefCount <= 0) gEngine->ReleaseModelProto(ModelProtoIdx);
}

bool OEntityProto::IsTextureGroupInPlay() const {
    // A negative TextureGroup means no group, so the images load in any group. Otherwise they load
    // only when the group matches the script variables' group.
    return TextureGroup < 0 || TextureGroup == OVariables::G()->ScriptVariables.TextureGroup;
}

bool OEntityProto::AddRefModel(IModelProto*& modelProto) {
    ++ResourcesLoadedRefCount;
    O_ASSERT(ResourcesLoadedRefCount > 0);
    modelProto = nullptr;
    // The second and later references only count. The caller gets false and a null prototype, and
    // must not repeat its element look-ups.
    if (ResourcesLoadedRefCount > 1) return false;
    gEngine->LoadModelProto(ModelProtoIdx, Model.c_str(), false);
    if (ModelProtoIdx.IsValid()) modelProto = gEngine->GetModelProto(ModelProtoIdx);
    if (!modelProto) O_WARNING("Model '%s' of prototype '%s' cannot be loaded", Model.c_str(), Name.c_str());
    return true;
}

OIdx OEntityProto::ElementIdx(IModelProto* modelProto, const char* elementID) {
    return modelProto ? modelProto->GetElementIdx(elementID) : OIdx();
}

void OEntityProto::ReadModel(const OXmlDataElement& general) { Model = general.GetString("model", ""); }

void OEntityProto::ReadPlacement(const OXmlDataElement& general, int32_t& ModelCollectionID, int32_t& Layer) {
    ModelCollectionID = general.GetInt32("model_collection_id", 0);
    O_ASSERT(ModelCollectionID > IScene::MODEL_COLLECTION_INVALID &&
             ModelCollectionID < IScene::MODEL_COLLECTION_INVALID_MAX);
    Layer = general.GetInt32("layer", 0);
    O_ASSERT(MIN_LAYER <= Layer && Layer <= MAX_LAYER);
}

OXmlDataElement OEntityProto::Quiet(const OXmlDataElement& element) {
    // Works on a copy, so the caller's element keeps reporting errors.
    OXmlDataElement quiet = element;
    quiet.SetReportErrors(false);
    return quiet;
}

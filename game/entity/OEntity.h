#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/_include/IImage.h"
#include "engine/core/OIdx.h"
#include "engine/core/OVector2.h"
#include "game/entity/EntityClass.h"
#include "game/entity/EntityState.h"

class IModel;
class IWorld;
class OEntityProto;
class OGameSaver;
class OTickTimer;

// Drawing layers of entity models. INVALID_LAYER stands only in descriptions
// and prototypes: the prototype's layer applies.
inline constexpr int32_t MIN_LAYER = -9999;
inline constexpr int32_t MAX_LAYER = 9999;
inline constexpr int32_t INVALID_LAYER = -10000;
// Entities count time in game ticks of their world's logic.
inline constexpr int32_t GAME_TICK_FPS = 60;

// The base of everything placed in a world. An entity sits in one of its
// world's collections under an index, usually owns a model in the world's
// scene, and is named across subsystems by its id, never by a pointer kept
// from one tick to the next. Entities are made from descriptions by
// CreateFromDesc and deleted only between ticks (DelayedDelete parks them).
class OEntity {
public:
    struct sEntityID {
        sEntityID() = default;
        sEntityID(int32_t entityClass, OIdx index) : Class(entityClass), Index(index) {}
        bool operator==(const sEntityID& other) const { return Class == other.Class && Index == other.Index; }

        int32_t Class = ENTITY_CLASS_NONE;
        OIdx Index;
    };

    // What an entity is created from; owned by whoever asked for it.
    struct sDesc {
        OEntityProto* Proto = nullptr;
        bool Hidden = false;
        OVector2 Pos;
        int32_t ModelCollectionID = 0;  // below 1: the prototype's
        int32_t Layer = INVALID_LAYER;  // INVALID_LAYER: the prototype's
        std::string ScriptID;
        std::string TransformationID;  // added to the whole model at creation
    };

    OEntity(const OEntity&) = delete;
    OEntity& operator=(const OEntity&) = delete;

    // The virtual operations keep this order: the kinds rely on it.
    virtual ~OEntity();
    virtual void Init(const sDesc& desc, IWorld* world) = 0;
    // Out of the collection, parked in the world, the model deleted; the
    // object lives on until the world deletes its parked entities.
    virtual void DelayedDelete();
    virtual void Tick(uint64_t tick, int32_t tickFps) = 0;
    // True once per tick number, and never while a save is being loaded.
    virtual bool BeginTick(uint64_t tick);
    virtual void SetVisible(bool visible, bool fade, bool updateHidden) { Visible = visible; }
    virtual void SetPos(float x, float y);
    virtual void SetPosRelocate(float x, float y) { SetPos(x, y); }
    virtual OVector2 GetRelocateOriginalPos() { return OVector2(); }
    virtual void SetAngle(float degrees);
    virtual void SetLayer(int32_t layer);
    // The key that orders entities by model collection, then by layer.
    virtual int32_t GetLayer();
    // An empty id clears the whole model's transformation.
    virtual void SetTransformation(const std::string& transformationID);
    virtual void AddTransformation(const std::string& transformationID);
    virtual void RemoveTransformation(const std::string& transformationID);
    virtual void HandleTransformationOneModelPart(const std::string& partID, const std::string& mode,
                                                  const std::string& transformationID) {}
    virtual void MarkMaps() {}
    virtual void UnMarkMaps() {}
    virtual void OnSelectionMapChanged() {}
    virtual OVector2 GetPos() { return Pos; }
    virtual float GetAngle() { return BlitExParameters ? BlitExParameters->Angle : 0.0f; }
    virtual void OnMouseEnter() {}
    virtual void OnMouseLeave() {}
    virtual void OnMouseDown(OVector2 worldPos) {}
    virtual void OnMouseUp(OVector2 worldPos) {}
    virtual bool IsMouseOver(OVector2 worldPos) { return false; }
    virtual EntityState GetState() { return State; }
    virtual void SetState(EntityState state) { State = state; }
    virtual void StartRelocate() {}
    virtual void CancelRelocate() {}
    virtual void FinishRelocate() {}
    virtual void StartRotation() {}
    virtual void CancelRotation() {}
    virtual void FinishRotation() {}
    virtual void UpdateRotation(float x, float y) {}
    virtual void SetLightning(const std::string& transformationID) {}
    virtual void PlayAnimation(const std::string& animationID, float startFrame) {}
    virtual void PauseAnimation(const std::string& animationID) {}
    virtual void SetPlaybackSpeedMultiplier(const std::string& animationID, float multiplier) {}
    virtual void HandleEffect(const std::string& effectID, const std::string& mode) {}
    virtual void HandleVideo(const std::string& videoID, const std::string& mode) {}
    virtual void CreateHintEffect(bool circleOnArrow) {}
    virtual bool IsAlreadyClicked() { return false; }
    virtual void SetAlreadyClicked(bool clicked) {}
    // The base record; each kind writes its own fields before it.
    virtual void SaveGamePlay(OGameSaver& saver);
    // Throws a text when the stream does not hold this entity's record.
    virtual void LoadGamePlay(OGameSaver& saver);
    // Whether the entity has a model of its own; a swarm's members own theirs.
    virtual bool HasModel() const { return Model != nullptr; }
    // Whether the entity is being dragged; its relocate origin may be (0, 0).
    virtual bool IsRelocating() { return false; }

    // The invalid id when the description has no prototype.
    static sEntityID CreateFromDesc(const sDesc& desc, IWorld* world);
    // CreateFromDesc for entities that others create while the world is
    // live (drops, stars, hints): the new model loads its images unless its
    // prototype belongs to another texture group than the one in play.
    static sEntityID CreateWithImages(const sDesc& desc, IWorld* world);
    static const char* GetStateName(int32_t state) { return GetEntityStateName(state); }
    // A transformation id for the model: an empty one is none.
    static const char* IdOrNone(const std::string& transformationID) {
        return transformationID.empty() ? nullptr : transformationID.c_str();
    }
    // Into (-180, 180]: 180 stays, -180 becomes 180.
    static float NormalizeAngle(float degrees);

    // Deletes the angle record and the model.
    void Clean();
    // The pictures of the entity's model, or of a swarm's member models.
    void SetImagesLoaded(bool loaded);
    OTickTimer* GetTickTimer();
    uint64_t GetTickCount();

    OEntityProto* Proto = nullptr;  // not owned
    IWorld* World = nullptr;        // not owned
    IModel* Model = nullptr;        // owned through the world's scene
    OVector2 Pos;
    std::unique_ptr<IImage::sBlitExParameters> BlitExParameters;  // made by the first SetAngle
    bool DelayedDeleted = false;
    bool Hidden = false;  // a ghost: model inactive and not ticked, never hit
    bool Visible = true;
    uint64_t LastTick = UINT64_MAX;
    EntityState State;
    int32_t ModelCollectionID = 0;
    int32_t Layer = INVALID_LAYER;
    sEntityID EntityID;
    std::string ScriptID;

protected:
    OEntity(int32_t entityClass, EntityState state);

    // Each kind hides it with one that answers its own prototype class.
    OEntityProto* GetProto() const { return Proto; }

    // The start of Init for the kinds with a model, up to the transformation
    // of the description: into the world's collection, collection and layer,
    // the model, visibility and position.
    void InitWithModel(const sDesc& desc, IWorld* world, int32_t protoModelCollectionID, int32_t protoLayer);

    // The fading visibility of the kinds with a model. `lookElements` are
    // parts shown only in a special look (a drag, a found item); they are
    // switched off whatever the visibility.
    void SetVisibleFading(bool visible, bool fade, bool updateHidden, OIdx& fadeOutTimer,
                          const std::vector<OIdx>& lookElements);
    // A finished fade-out ends in a ghost; true when it did.
    bool EndFinishedFadeOut(OIdx& fadeOutTimer);

    // The selection part's grid cells get (or lose) this entity's selection
    // marks; `marked` tells whether they carry them.
    void MarkSelectionCells(bool& marked, OIdx selection);
    void UnMarkSelectionCells(bool& marked, OIdx selection);

    // The model-part operations that scripts run on decorations and objects;
    // each does nothing without a model. An empty transformation id sets
    // none and adds or removes nothing.
    void HandleModelPartTransformation(const std::string& partID, const std::string& mode,
                                       const std::string& transformationID);
    void PlayModelPartAnimation(const std::string& animationID, float startFrame);
    void PauseModelPartAnimation(const std::string& animationID);
    void SetModelPartPlaybackSpeedMultiplier(const std::string& animationID, float multiplier);
    // With `quietUnknownEffect` an unknown effect id says nothing and an
    // unknown mode is reported as an effect mode.
    void HandleModelPartEffect(const std::string& effectID, const std::string& mode, bool quietUnknownEffect);
    void HandleModelPartVideo(const std::string& videoID, const std::string& mode);
    // The lightning look: one of the lightning transformations on that part.
    void SetLightningOnPart(OIdx lightningIdx, const std::string& transformationID);

    // The game-play script's event named by `format` with this entity's
    // script id, after writing the event data. Fatal without a script id;
    // nothing is heard while no game-play script system runs.
    void RaiseScriptEvent(const char* format, const std::string& eventString, const std::string& eventScriptID,
                          float floatValue = 0.0f);
    // The anchor of an entity whose model has no pivot: the hint node, else
    // the middle of the base element, else of the selection element, else
    // the position.
    OVector2 GetAnchorPos(OIdx hintNodeIdx, OIdx baseIdx, OIdx selectionIdx);
    // The hint ring that fits the selection element's area; "hint_small"
    // when there is no selection element.
    const char* HintProtoForSelection(OIdx selectionIdx);
    // A hint entity of the prototype at the place, in the hint-effect state.
    void CreateHintEntity(const char* protoName, OVector2 pos);
    // The sound of a hint, heard from the place.
    static void PlayHintSound(OVector2 pos);

private:
    // The element of a model-part operation, -1 when the model has none.
    OIdx FindModelPart(const std::string& partID);
    // Runs the action on the animation part, or warns that there is none.
    void ForAnimationPart(const std::string& animationID, const std::function<void(OIdx)>& action);
};

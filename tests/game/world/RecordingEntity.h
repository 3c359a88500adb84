#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ORect.h"
#include "engine/core/StringTools.h"
#include "game/entity/OEntity.h"
#include "game/entity/OEntityProto.h"
#include "game/world/IWorld.h"

namespace testsupport {

// A prototype whose entities have no model, write every call the world, the
// views or the managers make on them into the prototype's shared log as
// "<script id> <call> <arguments>", and are hit inside the prototype's
// rectangle. Its class is an entity class of the test's choice.
class RecordingProto : public OEntityProto {
public:
    explicit RecordingProto(int32_t entityClass = ENTITY_CLASS_OBJECT, std::string name = "recording")
        : OEntityProto(std::move(name)) {
        Class = entityClass + 1;
    }

    OEntity* CreateEntity() override;
    void Create(OXmlData* data) override {}
    void AddRefResourcesLoaded() override { ++ResourcesLoadedRefCount; }
    void Release() override {
        if (ResourcesLoadedRefCount > 0) --ResourcesLoadedRefCount;
    }

    std::vector<std::string> Calls;
    ORect HitRect;  // inclusive
    EntityState StartState = ENTITY_STATE_INVALID;
    // A log that several prototypes may share, for the order across them.
    std::vector<std::string>* SharedCalls = nullptr;
};

class RecordingEntity : public OEntity {
public:
    explicit RecordingEntity(RecordingProto& proto) : OEntity(proto.Class - 1, ENTITY_STATE_INVALID), Log(proto) {}

    void Init(const sDesc& desc, IWorld* world) override {
        Proto = desc.Proto;
        EntityID.Index = world->AddEntityToCollection(this);
        World = world;
        Pos = desc.Pos;
        // Without a model: collection 1 and layer 0 unless the description says.
        ModelCollectionID = desc.ModelCollectionID > 0 ? desc.ModelCollectionID : 1;
        Layer = desc.Layer != INVALID_LAYER ? desc.Layer : 0;
        State = Log.StartState;
        Record("Init");
    }
    void DelayedDelete() override {
        Record("DelayedDelete");
        OEntity::DelayedDelete();
    }
    void Tick(uint64_t tick, int32_t tickFps) override {
        if (BeginTick(tick)) Record(String_Format("Tick %llu", static_cast<unsigned long long>(tick)));
    }
    void SetVisible(bool visible, bool fade, bool updateHidden) override {
        Record(String_Format("SetVisible %d %d %d", visible, fade, updateHidden));
        OEntity::SetVisible(visible, fade, updateHidden);
    }
    void SetTransformation(const std::string& id) override { Record("SetTransformation " + id); }
    void AddTransformation(const std::string& id) override { Record("AddTransformation " + id); }
    void RemoveTransformation(const std::string& id) override { Record("RemoveTransformation " + id); }
    void MarkMaps() override { Record("MarkMaps"); }
    void UnMarkMaps() override { Record("UnMarkMaps"); }
    void OnSelectionMapChanged() override { Record("OnSelectionMapChanged"); }
    void OnMouseEnter() override { Record("OnMouseEnter"); }
    void OnMouseLeave() override { Record("OnMouseLeave"); }
    void OnMouseDown(OVector2 p) override { Record(String_Format("OnMouseDown %g %g", p.x, p.y)); }
    void OnMouseUp(OVector2 p) override { Record(String_Format("OnMouseUp %g %g", p.x, p.y)); }
    bool IsMouseOver(OVector2 p) override {
        const ORect& r = Log.HitRect;
        return p.x >= r.TopLeft.x && p.x <= r.BottomRight.x && p.y >= r.TopLeft.y && p.y <= r.BottomRight.y;
    }
    void SetState(EntityState state) override {
        Record(String_Format("SetState %d", static_cast<int32_t>(state)));
        OEntity::SetState(state);
    }
    void SetLightning(const std::string& id) override { Record("SetLightning " + id); }
    void CreateHintEffect(bool circleOnArrow) override { Record(String_Format("CreateHintEffect %d", circleOnArrow)); }
    bool IsAlreadyClicked() override { return AlreadyClicked; }
    // It stands in for an entity with a model: the script reaches it as one.
    bool HasModel() const override { return true; }
    void SaveGamePlay(OGameSaver& saver) override {
        Record("SaveGamePlay");
        OEntity::SaveGamePlay(saver);
    }
    void LoadGamePlay(OGameSaver& saver) override {
        Record("LoadGamePlay");
        OEntity::LoadGamePlay(saver);
    }

protected:
    void Record(const std::string& call) {
        Log.Calls.push_back(ScriptID + " " + call);
        if (Log.SharedCalls) Log.SharedCalls->push_back(ScriptID + " " + call);
    }

public:
    bool AlreadyClicked = false;

private:
    RecordingProto& Log;
};

inline OEntity* RecordingProto::CreateEntity() { return new RecordingEntity(*this); }

}  // namespace testsupport

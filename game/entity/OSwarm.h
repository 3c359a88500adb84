#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/_include/IImage.h"
#include "engine/core/OIdx.h"
#include "engine/core/OVector2.h"
#include "game/entity/OEntity.h"
#include "game/entity/OSwarmProto.h"

// A flock of small flying creatures around a point of a world. The swarm has
// no model of its own: each member owns one in the scene's swarm collection.
// Members steer to their places in a ring around the swarm's position, which
// is redrawn every five ticks; a swarm that visits flowers climbs in steps on
// a timer and then returns home.
class OSwarm final : public OEntity {
public:
    struct sSwarmMember {
        OVector2 Offset;  // the place in the ring, from the swarm's position
        OVector2 Pos;
        OVector2 Vel;             // pixels per tick
        IModel* Model = nullptr;  // owned through the world's scene
    };

    // The scene collection of the members' models.
    static constexpr int32_t kMemberModelCollection = 6;
    // Most members a save may ask for.
    static constexpr uint32_t kMaxSavedMembers = 1000;

    OSwarm();
    // Deletes the member models and a running flower timer.
    ~OSwarm() override;

    void Init(const sDesc& desc, IWorld* world) override;
    void Tick(uint64_t tick, int32_t tickFps) override;
    // The members jump to their places; their velocities stay.
    void SetPos(float x, float y) override;
    // Without a model of its own a swarm takes no transformation, as it
    // takes no model-part operation: a world-wide one passes it by.
    void SetTransformation(const std::string&) override {}
    void AddTransformation(const std::string&) override {}
    void RemoveTransformation(const std::string&) override {}
    void SaveGamePlay(OGameSaver& saver) override;
    void LoadGamePlay(OGameSaver& saver) override;

    // The members' pictures follow their world's activation as entity models do.
    void SetMembersImagesLoaded(bool loaded);

    OSwarmProto* GetProto() const { return static_cast<OSwarmProto*>(Proto); }

    OVector2 HomePos;
    OIdx FlowerTimer;
    int32_t FlowerCount = 0;
    // The drawing record every member gets; only its mirror flag changes.
    // The swarm's own, not the base's rotation record.
    IImage::sBlitExParameters BlitExParameters;
    std::vector<sSwarmMember> SwarmMembers;

private:
    void CreateMembers();
    void DeleteMembers();
    void DrawRing();
    void TickFlowers(int32_t tickFps);
    void Steer(sSwarmMember& member);
    void ShowFlight(sSwarmMember& member);
};

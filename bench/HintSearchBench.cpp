// Adventure hint press cost: 40 worlds of 300 entities each, chained by
// arrows (each world leads on to the next and back to the one before), with
// work to do only in the last one: a lantern to pick up. Every press in the
// first world searches all 40 and marks the arrow onwards. The other
// entities are what a location holds: decorations, clickables, pick-ups
// not yet shown, doors waiting for items nobody holds.
//
//   hint_search_bench [presses=1000]
//
// Build it in Release and run it from the build folder:
//   ./bench/hint_search_bench
//
// Prints the ms per press (mean and slowest) and the heap allocations of the
// presses after the first; fails (exit 1) above 1 ms a press on average, on
// any allocation after the first press, when a press marks anything but the
// arrow onwards, or on a warning.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "bench/AllocationCount.h"
#include "engine/_include/CreateEngine.h"
#include "engine/core/StringTools.h"
#include "game/entity/OProtoCatalog.h"
#include "game/play/OHintManager.h"
#include "game/play/OVariables.h"
#include "game/script/OScriptSystem.h"
#include "tests/game/world/RecordingEntity.h"
#include "tests/game/world/TestWorld.h"
#include "tests/support/EngineTestSetup.h"
#include "tests/support/ModelDataFolder.h"

namespace {

constexpr int32_t kWorlds = 40;
constexpr int32_t kEntitiesPerWorld = 300;
constexpr double kBudgetMs = 1.0;

// Names as long as a real location's, past any short-string storage.
std::string WorldID(int32_t i) { return String_Format("harbour_district_%02d", i); }
std::string ArrowID(int32_t from, int32_t to) { return String_Format("arrow_from_%02d_to_%02d", from, to); }

// Counts the hint effects instead of drawing them: the press is measured,
// not the sparkle it starts.
class MarkingEntity : public testsupport::RecordingEntity {
public:
    using RecordingEntity::RecordingEntity;
    void CreateHintEffect(bool circleOnArrow) override {
        ++Marks;
        LastMarked = this;
        Circled = circleOnArrow;
    }
    static inline int64_t Marks = 0;
    static inline OEntity* LastMarked = nullptr;
    static inline bool Circled = false;
};

class MarkingProto : public testsupport::RecordingProto {
public:
    MarkingProto() : RecordingProto(ENTITY_CLASS_OBJECT, "marking") {}
    OEntity* CreateEntity() override { return new MarkingEntity(*this); }
};

struct NoOutput : IHintOutput {
    void ResetZoomAndSwipe() override {}
    void QueueMessage(const char*) override { ++Messages; }
    int64_t Messages = 0;
};

struct BenchModule : OScriptSystem::IModule {
    uint64_t GetTickCount() const override { return 0; }
    std::string GetMapID() const override { return "bench"; }
    int32_t GetActiveProfileDirNum() const override { return 0; }
};

// The state of the i-th filler entity: mostly scenery, then things that are
// no hint yet or no more.
struct sFiller {
    EntityState State;
    bool Hidden;
    const char* Item;  // registered as the item that actuates it, or null
};
constexpr sFiller kFillers[] = {
    {ENTITY_STATE_NOT_CLICKABLE, false, nullptr},   {ENTITY_STATE_NOT_CLICKABLE, false, nullptr},
    {ENTITY_STATE_NOT_CLICKABLE, false, nullptr},   {ENTITY_STATE_CLICKABLE, false, nullptr},
    {ENTITY_STATE_QUESTION, false, nullptr},        {ENTITY_STATE_PICKUP_TO_INVENTORY, true, nullptr},
    {ENTITY_STATE_ACTUATION, false, "copper_key"},  {ENTITY_STATE_ACTUATION_WITH_PICKUP_CURSOR, false, "rope"},
    {ENTITY_STATE_ABILITY, false, "storm_crystal"}, {ENTITY_STATE_MAGNIFIER_TO_HOG, true, nullptr},
};

OEntity* Add(testsupport::TestWorld& world, const std::string& scriptID, EntityState state, bool hidden) {
    std::unique_ptr<OEntity::sDesc> desc(OProtoCatalog::G()->CreateDesc("marking"));
    desc->ScriptID = scriptID;
    OEntity* entity = world.Get(OEntity::CreateFromDesc(*desc, &world));
    entity->State = state;
    entity->Hidden = hidden;
    return entity;
}

// The chain of worlds on the logic, registered with the hints as a location
// script would; the lantern in the last world.
void BuildWorlds(testsupport::TestLogic& logic, std::map<std::string, std::unique_ptr<testsupport::TestWorld>>& worlds) {
    OHintManager& hints = *OHintManager::G();
    for (int32_t w = 0; w < kWorlds; ++w) {
        const std::string id = WorldID(w);
        auto& world = worlds[id];
        world = std::make_unique<testsupport::TestWorld>(logic);
        logic.WorldsByID[id] = world.get();
        int32_t made = 0;
        for (int32_t next : {w - 1, w + 1}) {
            if (next < 0 || next >= kWorlds) continue;
            Add(*world, ArrowID(w, next), next > w ? ENTITY_STATE_RIGHT : ENTITY_STATE_BACK, false);
            hints.RegisterArrow(id, ArrowID(w, next), WorldID(next));
            ++made;
        }
        if (w == kWorlds - 1) {
            Add(*world, "harbour_brass_lantern", ENTITY_STATE_PICKUP_TO_INVENTORY, false);
            ++made;
        }
        for (int32_t i = 0; made < kEntitiesPerWorld; ++i, ++made) {
            const sFiller& filler = kFillers[static_cast<size_t>(i) % std::size(kFillers)];
            const std::string scriptID = String_Format("%s_prop_%03d", id.c_str(), i);
            Add(*world, scriptID, filler.State, filler.Hidden);
            if (filler.Item) hints.RegisterActuation(filler.Item, id, scriptID);
        }
    }
    logic.ActiveWorldID = WorldID(0);
    logic.ActiveWorld = worlds[WorldID(0)].get();
}

}  // namespace

int main(int argc, char** argv) {
    const int presses = argc > 1 ? std::atoi(argv[1]) : 1000;
    if (presses <= 0) {
        std::fprintf(stderr, "usage: hint_search_bench [presses=1000]\n");
        return 2;
    }
    int result = 0;
    {
        testsupport::EngineTestSetup setup;
        CreateEngine(testsupport::EngineTestSetup::Params());
        testsupport::ModelDataFolder data(false);
        // The press calls the location's script first, as in the game.
        data.Write("maps/bench.script",
                   String_Format("presses = 0\nfunction OnAdventureHintPressed_%s() presses = presses + 1 end\n",
                                 WorldID(0).c_str()));
        BenchModule module;
        OScriptSystem::SetModule(&module);
        OScriptSystem::New()->Create();
        OVariables::New();
        OProtoCatalog::New();
        OProtoCatalog::G()->AddProto(std::make_unique<MarkingProto>());
        NoOutput output;
        OHintManager::New()->Output = &output;
        {
            testsupport::TestLogic logic;
            std::map<std::string, std::unique_ptr<testsupport::TestWorld>> worlds;
            OHintManager::G()->Logic = &logic;
            BuildWorlds(logic, worlds);
            OHintManager& hints = *OHintManager::G();
            OEntity* onwards = worlds[WorldID(0)]->GetEntity(ArrowID(0, 1).c_str());

            hints.OnAdventureHintPressed();  // outside the count: the lists grow to their size
            bench::StartCountingAllocations();
            const bench::sAllocationCount before = bench::CountedAllocations();
            double slowestMs = 0.0;
            int32_t wrongMarks = 0;
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < presses; ++i) {
                const auto pressStart = std::chrono::steady_clock::now();
                MarkingEntity::LastMarked = nullptr;
                hints.OnAdventureHintPressed();
                const auto pressEnd = std::chrono::steady_clock::now();
                slowestMs = std::max(slowestMs, std::chrono::duration<double, std::milli>(pressEnd - pressStart).count());
                if (MarkingEntity::LastMarked != onwards || !MarkingEntity::Circled) ++wrongMarks;
            }
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            const bench::sAllocationCount after = bench::CountedAllocations();
            bench::StopCountingAllocations();

            const double msPerPress = seconds * 1000.0 / presses;
            const unsigned long long allocations = after.own - before.own;
            const size_t warnings = setup.log.Warnings().size();
            for (const std::string& w : setup.log.Warnings()) std::fprintf(stderr, "%s\n", w.c_str());
            std::printf("worlds %d x %d entities  presses %d  ms/press %.4f (budget %.1f)  slowest %.4f  "
                        "allocations %llu  wrong marks %d  warnings %zu\n",
                        kWorlds, kEntitiesPerWorld, presses, msPerPress, kBudgetMs, slowestMs, allocations,
                        wrongMarks, warnings);
            if (msPerPress > kBudgetMs || allocations != 0 || wrongMarks != 0 || warnings != 0) result = 1;
            OHintManager::G()->Logic = nullptr;
        }
        OHintManager::Delete();
        OProtoCatalog::Delete();
        OVariables::Delete();
        OScriptSystem::Delete();
        OScriptSystem::SetModule(nullptr);
    }
    return result;
}

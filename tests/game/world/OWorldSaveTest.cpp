/*
 * Tests that a game's worlds are saved to bytes and loaded back, and that a damaged save is
 * refused with thrown error text instead of ending the program. The fixture writes the save map
 * data, loads its catalogue and adds two twin prototypes whose entities create an extra entity as
 * they are made. Played builds a new game's logic in the golden state and Save writes it. Load
 * reads bytes into a continued game's logic while process exits throw, so a panic comes back as
 * "panic". With UPDATE_WORLD_SAVE_SEEDS set, the golden save and one refused seed per damage are
 * rewritten in the fuzz corpus before comparing.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "game/entity/ODumb.h"
#include "game/entity/OHiddenObject.h"
#include "game/entity/OObject.h"
#include "game/entity/OSwarm.h"
#include "tests/game/world/LogicFixture.h"
#include "tests/game/world/SaveMap.h"
#include "tests/support/Death.h"

namespace {

using ::testing::HasSubstr;
using testsupport::ProcessExit;
using testsupport::ScopedExitThrows;

// The golden save, checked byte for byte; it is also a seed of the world-save fuzz corpus.
constexpr char kGolden[] = PROJECT_SOURCE_DIR "/tests/fuzz/corpus/world_save/golden.save";

// A prototype whose entities bring a second entity (of the prototype
// `extra`) into their world as they are made.
class TwinProto : public testsupport::RecordingProto {
public:
    TwinProto(int32_t entityClass, std::string name, std::string extra)
        : RecordingProto(entityClass, std::move(name)), Extra(std::move(extra)) {}
    // Returns a TwinEntity that copies this prototype's Extra.
    OEntity* CreateEntity() override;

    // Name of the prototype whose entity each entity of this prototype adds to its world.
    std::string Extra;
};

class TwinEntity : public testsupport::RecordingEntity {
public:
    explicit TwinEntity(TwinProto& proto) : RecordingEntity(proto), Extra(proto.Extra) {}
    // After this entity's own Init, an entity of Extra is created in the same world. The damage
    // cases name these prototypes in a save, so loading one also creates an entity the save did
    // not list.
    void Init(const sDesc& desc, IWorld* world) override {
        RecordingEntity::Init(desc, world);
        // The desc is owned here and freed once the entity has been made from it.
        std::unique_ptr<OEntity::sDesc> extra(OProtoCatalog::G()->CreateDesc(Extra.c_str()));
        OEntity::CreateFromDesc(*extra, world);
    }

    std::string Extra;
};

OEntity* TwinProto::CreateEntity() { return new TwinEntity(*this); }

// Rewrites a seed of the corpus (when the seeds are being made anew).
void WriteSeed(const std::string& path, const std::string& bytes) {
    // Binary mode keeps the "\r\n" line ends exactly as the bytes hold them.
    std::ofstream(path, std::ios::binary) << bytes;
}

class OWorldSaveTest : public testsupport::LogicFixture {
protected:
    OWorldSaveTest() {
        testsupport::WriteSaveMap(data);
        testsupport::LoadSaveMapCatalogue();
        // One twin is a decoration (dumb class) that brings a leaf; the other is an object that
        // brings a box.
        OProtoCatalog::G()->AddProto(std::make_unique<TwinProto>(ENTITY_CLASS_DUMB, "twin_leaf", "leaf"));
        OProtoCatalog::G()->AddProto(std::make_unique<TwinProto>(ENTITY_CLASS_OBJECT, "twin_box", "box"));
        OSoundManager::New()->Create();
    }

    // The logic of a new game in the golden state.
    std::unique_ptr<OGameLogic> Played() {
        // false gives a new game, so the map's entities are created before the golden state is
        // set.
        auto played = testsupport::LoadSaveMapLogic(false);
        testsupport::PrepareGoldenState(*played);
        return played;
    }
    std::string Save(OGameLogic& l) {
        return SaveBytes([&](OGameSaver& s) { l.SaveGamePlay(s); });
    }
    // Loads the bytes into `into` (a continued game's logic by default): the
    // text thrown, "" for none, "panic" when the program would have ended.
    std::string Load(const std::string& bytes, std::unique_ptr<OGameLogic>* into = nullptr) {
        std::unique_ptr<OGameLogic> own;
        // With a caller's pointer, the loaded logic outlives this call; otherwise own frees it on
        // return.
        std::unique_ptr<OGameLogic>& target = into ? *into : own;
        target = testsupport::LoadSaveMapLogic(true);
        // While exits is alive, an exit of the process throws ProcessExit, which is caught below.
        ScopedExitThrows exits;
        try {
            return LoadBytes(bytes, [&](OGameSaver& s) { target->LoadGamePlay(s); });
        } catch (const ProcessExit&) {
            return "panic";
        }
    }
    static ODumb* Leaf(OGameLogic& l, const char* scriptID) {
        // Only for script IDs of world "a" that name decorations.
        return static_cast<ODumb*>(l.GetWorld("a")->GetEntity(scriptID));
    }
};

TEST_F(OWorldSaveTest, TheGoldenSaveComesBackWhole) {
    auto played = Played();
    const std::string bytes = Save(*played);
    if (std::getenv("UPDATE_WORLD_SAVE_SEEDS")) WriteSeed(kGolden, bytes);
    EXPECT_EQ(bytes, testsupport::ReadFile(kGolden));

    std::unique_ptr<OGameLogic> loaded;
    // Loading into a continued game must succeed, and saving again must give the same bytes.
    ASSERT_EQ(Load(bytes, &loaded), "");
    EXPECT_EQ(Save(*loaded), bytes);
    OWorld* a = loaded->GetWorld("a");
    // Decorations at 0 and 2 around the freed slot, which a decoration made
    // once the reuse delay has passed takes.
    EXPECT_EQ(a->DumbCollection.GetSize(), 3);
    // Slot 1 stays free after loading, and leaf2 keeps index 2 and its position.
    EXPECT_FALSE(a->DumbCollection.IsValid(1));
    EXPECT_EQ(a->GetEntity("leaf2")->EntityID.Index, 2);
    EXPECT_EQ(a->GetEntity("leaf2")->Pos, OVector2(50, 60));
    // These settings make the freed slot's reuse delay count as passed, so the new leaf takes
    // index 1 rather than a new slot 3.
    a->DumbCollection.SetCurrentStamp(100);
    a->DumbCollection.SetReuseDelay(5);
    std::unique_ptr<OEntity::sDesc> desc(OProtoCatalog::G()->CreateDesc("leaf"));
    EXPECT_EQ(OEntity::CreateFromDesc(*desc, a).Index, 1);
    // Point 1 holds one record, the box's, and it carries the block mark.
    ASSERT_EQ(a->GridPoints.size(), 2u);
    ASSERT_EQ(a->GridPoints[1].EntityIDs.size(), 1u);
    EXPECT_TRUE(a->GridPoints[1].EntityIDs[0].Block);
    EXPECT_EQ(a->GridPoints[1].EntityIDs[0].EntityID, a->GetEntity("box")->EntityID);
    // The tick count comes back too.
    EXPECT_EQ(loaded->TickCount, 7u);
}

// An empty world writes both collections as empty and a 1 x 1 grid as one
// point without marks: "0" and a marker.
TEST_F(OWorldSaveTest, AnEmptyWorldWritesEmptyCollectionsAndItsPoint) {
    auto played = Played();
    // Only world "b", empty and with a 1 x 1 grid, is written; each value ends with "\r\n".
    const std::string world = SaveBytes([&](OGameSaver& s) { played->GetWorld("b")->SaveGamePlay(s); });
    // Marker, size, flags; U = 0 and its marker, marker, V = 0 and its
    // marker; marker, P = 1, marker, then the point: 0 records and a marker.
    EXPECT_EQ(world,
              ")\r\n1\r\n1\r\n1366\r\n1024\r\n0\r\n1\r\n0\r\n1\r\n"
              "0\r\n[\r\n]\r\n0\r\n{\r\n"
              "}\r\n1\r\n(\r\n0\r\n)\r\n");
}

// One way to spoil a save, and the error the load must throw for it.
struct sDamage {
    const char* Name;
    // Changes the played logic before the save; answers how to undo what
    // its deletion cannot take.
    std::function<std::function<void()>(OGameLogic&)> Change;
    // Changes the saved bytes: the line to replace (counted from 0 in the
    // golden save) and its text.
    int32_t Line;
    // Replacement text for Line; unused when Line is -1.
    const char* LineText;
    // Text Load must return, so "" or "panic" fails the case.
    const char* Error;
};

std::string ReplaceLine(const std::string& bytes, int32_t line, const std::string& text) {
    size_t start = 0;
    for (int32_t i = 0; i < line; ++i) start = bytes.find("\r\n", start) + 2;
    const size_t end = bytes.find("\r\n", start);
    return bytes.substr(0, start) + text + bytes.substr(end);
}

// Undo for changes that deleting the played logic takes with it.
const std::function<void()> kNothing = [] {};

TEST_F(OWorldSaveTest, ADamagedSaveThrowsItsTextWithoutPanicOrLeak) {
    // Entity "box" of world "a", the target of several changes below.
    const auto box = [](OGameLogic& l) { return l.GetWorld("a")->GetEntity("box"); };
    // Line cases edit the golden save's bytes and have no Change. Change cases alter the played
    // logic before saving and pass -1, so no line is edited.
    const std::vector<sDamage> damages = {
        {"first marker", nullptr, 0, "[", "Missing marker"},
        {"world marker", nullptr, 4, "[", "Missing marker"},
        {"decoration of another kind", nullptr, 16, "box", "DumbCollection Loading error #1"},
        {"decoration record of another slot", nullptr, 22, "1", "DumbCollection Loading error #3"},
        {"decoration bringing another before a free slot", nullptr, 16, "twin_leaf",
         "DumbCollection Loading error #2"},
        {"entity bringing another after the last slot", nullptr, 96, "twin_box", "EntityCollection Loading error #1"},
        {"entity of another kind", nullptr, 96, "leaf", "EntityCollection Loading error #1"},
        {"entity record of another slot", nullptr, 104, "3", "EntityCollection Loading error #3"},
        {"unknown prototype", nullptr, 16, "nope", "OWorld Loading error: unknown prototype"},
        {"slot count", nullptr, 13, "4294967295", "OWorld Loading error: slot count"},
        {"collection 0",
         [&](OGameLogic& l) { box(l)->ModelCollectionID = 0; return kNothing; }, -1, "",
         "OEntity Loading error: model collection"},
        {"collection 11",
         [&](OGameLogic& l) { box(l)->ModelCollectionID = 11; return kNothing; }, -1, "",
         "OEntity Loading error: model collection"},
        {"layer 10000", [&](OGameLogic& l) { box(l)->Layer = 10000; return kNothing; }, -1, "",
         "OEntity Loading error: layer"},
        {"state 99", [&](OGameLogic& l) { box(l)->State = static_cast<EntityState>(99); return kNothing; }, -1, "",
         "OEntity Loading error: state"},
        {"record of another class",
         [&](OGameLogic& l) {
             OEntity* e = box(l);
             e->EntityID.Class = ENTITY_CLASS_HIDDEN_OBJECT;
             // The class is set back before the logic is deleted.
             return std::function<void()>([e] { e->EntityID.Class = ENTITY_CLASS_OBJECT; });
         },
         -1, "", "OEntity Loading error: entity id"},
        {"record of another index",
         [](OGameLogic& l) {
             OEntity* e = Leaf(l, "leaf2");
             e->EntityID.Index = 5;
             // Index 5 names no decoration; undo restores leaf2's index 2.
             return std::function<void()>([e] { e->EntityID.Index = 2; });
         },
         -1, "", "OEntity Loading error: entity id"},
        {"points not columns x rows", [](OGameLogic& l) { l.GetWorld("a")->GridColumns = 3; return kNothing; }, -1,
         "", "OWorld Loading error: grid points"},
        {"grid 0 x 5",
         [](OGameLogic& l) {
             // The size 0 x 5 is refused outright. The case before keeps the golden grid's 2
             // points, which 3 columns cannot fill in whole rows.
             l.GetWorld("a")->GridColumns = 0;
             l.GetWorld("a")->GridRows = 5;
             return kNothing;
         },
         -1, "", "OWorld Loading error: grid size"},
        {"mark of class 3",
         [](OGameLogic& l) { l.GetWorld("a")->GridPoints[1].EntityIDs[0].EntityID.Class = 3; return kNothing; }, -1,
         "", "OWorld Loading error: mark class"},
        {"more marks than slots",
         [](OGameLogic& l) { l.GetWorld("a")->GridPoints[0].EntityIDs.resize(9); return kNothing; }, -1, "",
         "OWorld Loading error: mark records"},
        {"unknown world",
         [](OGameLogic& l) {
             // World "b" is moved under a name the load does not know, and moved back before
             // deletion.
             l.Worlds["zz"] = l.Worlds["b"];
             l.Worlds.erase("b");
             return std::function<void()>([&l] {
                 l.Worlds["b"] = l.Worlds["zz"];
                 l.Worlds.erase("zz");
             });
         },
         -1, "", "OGameLogic Loading error: unknown world"},
        {"unknown active nook",
         [](OGameLogic& l) {
             l.ActiveNookID = "zz";
             // Undo clears the name, leaving no active nook.
             return std::function<void()>([&l] { l.ActiveNookID.clear(); });
         },
         -1, "", "OGameLogic Loading error: unknown world"},
        {"too many countdowns",
         [](OGameLogic& l) { Leaf(l, "leaf0")->EffectTimeTicks = {1, 2}; return kNothing; }, -1, "",
         "ODumb Loading error: rain-drop countdowns"},
        {"swarm member count", nullptr, 156, "4294967295", "OSwarm Loading error: member count"},
        {"timer naming no timer",
         [](OGameLogic& l) {
             ODumb* leaf = Leaf(l, "leaf0");
             // Index 9 names no timer; undo sets the field back to -1.
             leaf->FadeOutTimer = 9;
             return std::function<void()>([leaf] { leaf->FadeOutTimer = -1; });
         },
         -1, "", "OGameLogic Loading error: entity timer"},
        {"swarm timer naming no timer",
         [](OGameLogic& l) {
             auto* swarm = static_cast<OSwarm*>(l.GetWorld("a")->GetEntity("swarm"));
             // The swarm's own timer index is kept so it can be restored exactly.
             const OIdx timer = swarm->FlowerTimer;
             swarm->FlowerTimer = 9;
             return std::function<void()>([swarm, timer] { swarm->FlowerTimer = timer; });
         },
         -1, "", "OGameLogic Loading error: entity timer"},
        {"object timer naming no timer",
         [](OGameLogic& l) {
             auto* box = static_cast<OObject*>(l.GetWorld("a")->GetEntity("box"));
             box->FadeOutTimer = 9;
             return std::function<void()>([box] { box->FadeOutTimer = -1; });
         },
         -1, "", "OGameLogic Loading error: entity timer"},
        {"hidden object timer naming no timer",
         [](OGameLogic& l) {
             auto* gem = static_cast<OHiddenObject*>(l.GetWorld("a")->GetEntity("gem"));
             gem->ClickedTimer = 9;
             return std::function<void()>([gem] { gem->ClickedTimer = -1; });
         },
         -1, "", "OGameLogic Loading error: entity timer"},
    };
    // When set, each damaged save is also written as a refused seed.
    const char* seeds = std::getenv("UPDATE_WORLD_SAVE_SEEDS");
    for (const sDamage& damage : damages) {
        SCOPED_TRACE(damage.Name);
        // A fresh game for each case, since changes are made in place.
        auto played = Played();
        std::function<void()> undo = kNothing;
        if (damage.Change) undo = damage.Change(*played);
        std::string bytes = Save(*played);
        // The change is undone after saving and before deletion, so the logic is torn down in a
        // state it was built in.
        undo();
        played.reset();
        if (damage.Line >= 0) bytes = ReplaceLine(bytes, damage.Line, damage.LineText);
        if (seeds) {
            std::string name = damage.Name;
            // Spaces become underscores in the seed's file name, for example
            // refused_first_marker.save.
            for (char& c : name) c = c == ' ' ? '_' : c;
            WriteSeed(PROJECT_SOURCE_DIR "/tests/fuzz/corpus/world_save/refused_" + name +
                                              ".save",
                                          bytes);
        }
        // Each damaged save is loaded into its own continued game.
        EXPECT_EQ(Load(bytes), damage.Error);
    }
}

}  // namespace

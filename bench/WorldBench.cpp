// World tick cost: one world of 300 entities (200 animated decorations and
// 100 objects) from a world file, active, ticked 600 times at 60 ticks per
// second. Nothing is created or deleted in the measured ticks. Then the hit
// search of a mouse move: the 100 objects made clickable, their selections
// pixel maps of a picture (a disc), asked for the entity under 100000
// pointer positions spread over the world.
//
//   world_bench [ticks=600]
//
// Build it in Release and run it from the build folder:
//   ./bench/world_bench
//
// Prints the ms per tick and the heap allocations made by the ticks, and the
// microseconds per hit search; fails (exit 1) above 0.3 ms a tick, on any
// allocation, above 20 microseconds a search, when no search hits, or on a
// warning while loading.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/AllocationCount.h"
#include "engine/_include/CreateEngine.h"
#include "engine/core/StringTools.h"
#include "engine/core/resourcemanager/OTransformationResources.h"
#include "game/entity/OProtoCatalog.h"
#include "game/play/OVariables.h"
#include "game/world/OWorld.h"
#include "tests/game/world/TestWorld.h"
#include "tests/game/world/WorldFiles.h"
#include "tests/support/EngineTestSetup.h"
#include "tests/support/ModelDataFolder.h"

namespace {

constexpr int32_t kDecorations = 200;
constexpr int32_t kObjects = 100;
constexpr double kBudgetMs = 0.3;
constexpr double kHitBudgetMicroseconds = 20.0;
constexpr int32_t kMouseMoves = 100000;
constexpr int32_t kCrateWidth = 40, kCrateHeight = 30;

// A disc filling the crate's box: the pixel test matters near its rim.
std::vector<bool> Disc(int32_t width, int32_t height) {
    std::vector<bool> visible;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const float dx = (x + 0.5f - width / 2.0f) / (width / 2.0f), dy = (y + 0.5f - height / 2.0f) / (height / 2.0f);
            visible.push_back(dx * dx + dy * dy <= 1.0f);
        }
    return visible;
}

// Eight frames of one sheet, looping: every decoration changes its frame.
constexpr const char* kAnimatedModel =
    "<animation id=\"base\"><parameters fps=\"12\" frame_order=\"forward\" autoplay=\"1\" "
    "autoplay_random_start_frame=\"1\" loop=\"1\" frame_blend_style=\"no_blend\" frame_blend_speed=\"0\" "
    "frames_data_style=\"grid_sprite\" grid_num_frames=\"8\" grid_num_columns=\"4\" "
    "grid_gap_beetween_cells_in_pixel=\"0\"/><frames_data><sprite image=\"images/sheet.png\" x=\"0\" y=\"0\" "
    "w=\"64\" h=\"32\" offset_x=\"0\" offset_y=\"0\"/></frames_data></animation>";

void WriteData(const testsupport::ModelDataFolder& data) {
    data.Write("images/sheet.png", testsupport::ModelDataFolder::MaskPng(64, 32, std::vector<bool>(64 * 32, true)));
    data.WriteModel("flame", kAnimatedModel);
    data.Write("protos/dumb/flame.xml", testsupport::ProtoXml("ODumbProto", "flame"));
    data.Write("images/disc.png",
               testsupport::ModelDataFolder::MaskPng(kCrateWidth, kCrateHeight, Disc(kCrateWidth, kCrateHeight)));
    const std::string crate = "protos/objects/crate.xml";
    data.WriteModel("crate", String_Format("<pixel_map id=\"base\" image=\"\" w=\"%d\" h=\"%d\" offset_x=\"0\" "
                                           "offset_y=\"0\"/><pixel_map id=\"selection\" image=\"images/disc.png\"/>",
                                           kCrateWidth, kCrateHeight));
    data.Write(crate, testsupport::ProtoXml("OObjectProto", "crate"));
    data.Write("protos/protos_ce.xml", testsupport::CatalogueXml({"protos/dumb/flame.xml", crate}));
    std::vector<testsupport::sEntityLine> lines;
    for (int32_t i = 0; i < kDecorations + kObjects; ++i) {
        const float x = static_cast<float>((i * 37) % 1300);
        const float y = static_cast<float>((i * 53) % 1000);
        lines.push_back({i < kDecorations ? "flame" : "crate", x, y, "e" + std::to_string(i)});
    }
    testsupport::WriteWorld(data, "bench", lines);
}

}  // namespace

int main(int argc, char** argv) {
    const int ticks = argc > 1 ? std::atoi(argv[1]) : 600;
    if (ticks <= 0) {
        std::fprintf(stderr, "usage: world_bench [ticks=600]\n");
        return 2;
    }
    int result = 0;
    {
        testsupport::EngineTestSetup setup;
        CreateEngine(testsupport::EngineTestSetup::Params());
        testsupport::ModelDataFolder data(false);
        OVariables::New();
        OTransformationResources::New();
        OProtoCatalog::New();
        WriteData(data);
        OProtoCatalog::G()->Create();
        while (OProtoCatalog::G()->LoadOneProto()) {
        }
        {
            testsupport::TestLogic logic;
            OWorld world;
            world.Create("bench", &logic);
            world.SetActive(true);
            uint64_t tick = 0;
            world.Tick(tick++, GAME_TICK_FPS);  // outside the timing: first frames, first stamps

            bench::StartCountingAllocations();
            const bench::sAllocationCount before = bench::CountedAllocations();
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < ticks; ++i) world.Tick(tick++, GAME_TICK_FPS);
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            const bench::sAllocationCount after = bench::CountedAllocations();
            bench::StopCountingAllocations();

            const double msPerTick = seconds * 1000.0 / ticks;
            const unsigned long long allocations = after.own - before.own;
            // A warning means the data did not load as meant: the figure would mislead.
            const size_t warnings = setup.log.Warnings().size();
            for (const std::string& w : setup.log.Warnings()) std::fprintf(stderr, "%s\n", w.c_str());
            std::printf("entities %d  ticks %d  ms/tick %.4f (budget %.1f)  allocations %llu  warnings %zu\n",
                        world.DumbCollection.GetOccupied() + world.EntityCollection.GetOccupied(), ticks, msPerTick,
                        kBudgetMs, allocations, warnings);
            if (msPerTick > kBudgetMs || allocations != 0 || warnings != 0) result = 1;

            for (int32_t i = 0; i < world.EntityCollection.GetSize(); ++i)
                if (world.EntityCollection.IsValid(i)) world.EntityCollection[i]->SetState(ENTITY_STATE_ACTUATION);
            int32_t hits = 0;
            const auto hitStart = std::chrono::steady_clock::now();
            for (int32_t i = 0; i < kMouseMoves; ++i) {
                const int64_t step = i;
                const OVector2 pointer(static_cast<float>(step * 7919 % 1366), static_cast<float>(step * 104729 % 1024));
                if (world.GetSelectableEntityIDAtPos(pointer).Index.IsValid()) ++hits;
            }
            const double hitSeconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - hitStart).count();
            const double microseconds = hitSeconds * 1e6 / kMouseMoves;
            std::printf("hit searches %d  us/search %.3f (budget %.1f)  hits %d\n", kMouseMoves, microseconds,
                        kHitBudgetMicroseconds, hits);
            if (microseconds > kHitBudgetMicroseconds || hits == 0) result = 1;
        }
        OProtoCatalog::Delete();
        OTransformationResources::Delete();
        OVariables::Delete();
    }
    return result;
}

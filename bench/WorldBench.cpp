// World tick cost: one world of 300 entities (200 animated decorations and
// 100 objects) from a world file, active, ticked 600 times at 60 ticks per
// second. Nothing is created or deleted in the measured ticks.
//
//   world_bench [ticks=600]
//
// Build it in Release and run it from the build folder:
//   ./bench/world_bench
//
// Prints the ms per tick and the heap allocations made by the ticks; fails
// (exit 1) above 0.3 ms a tick, on any allocation or on a warning while loading.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/AllocationCount.h"
#include "engine/_include/CreateEngine.h"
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
    const std::string crate = testsupport::WriteBoxProto(data, "objects", "crate", "OObjectProto", 40, 30);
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
        }
        OProtoCatalog::Delete();
        OTransformationResources::Delete();
        OVariables::Delete();
    }
    return result;
}

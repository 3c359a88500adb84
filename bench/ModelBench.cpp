// Model throughput on the game window: N demo showcase models in one scene,
// all active. Each frame ticks every model (60 ticks per second), moves a
// quarter of them (so the collection is sorted again) and draws the scene
// through a viewport; swap interval 0.
//
//   model_bench [models=1000] [frames=300]
//   model_bench map [cells=100000]
//
// Run from the build folder under a virtual display:
//   xvfb-run -a -s "-screen 0 1920x1080x24" ./bench/model_bench
//
// Prints frames, seconds, frames per second, the ms per frame spent ticking
// and drawing, and the heap allocations made by draws and by ticks; any
// allocation of ours while ticking or drawing makes it exit 1.
//
// Beside it, a baseline: every picture quad of one frame (blits and batch
// quads, with picture, place, turn, zoom, opacity, colour and blend) is
// recorded and drawn again straight through a KBatch, one batch per run of
// one picture and blend; the frames take turns with the model frames.
// The map mode needs no window: it reads a model file whose map has the given
// number of occupied cells, in rows of 1,000 (target: 100,000 cells below
// 100 ms).
#include <algorithm>
#include <chrono>
#include <initializer_list>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "bench/AllocationCount.h"
#include "bench/BenchSetup.h"
#include "bench/FrameRecording.h"
#include "engine/_include/IModel.h"
#include "engine/core/OFileSystem.h"
#include "engine/core/modelparts/OMapProto.h"
#include "engine/core/resourcemanager/OMessageResources.h"
#include "engine/core/resourcemanager/OTransformationResources.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "engine/graphics/OGraphicsEngine.h"
#include "engine/main/OModelProto.h"
#include "engine/main/ORenderTarget.h"
#include "engine/main/OScene.h"
#include "engine/main/OViewPort.h"
#include "platform/KDuvo.h"
#include "platform/KWindow.h"
#include "platform/gl/KBatchGL.h"
#include "engine/video/OVideoSystem.h"
#include "platform/resource/KResource.h"
#include "tests/support/FakeEngine.h"
#include "tests/support/KitEffectSystem.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ModelDataFolder.h"

namespace {

using bench::kGameHeight;
using bench::kGameWidth;
constexpr int32_t kTicksPerSecond = 60;
constexpr int32_t kProtoIdx = 0;

uint32_t gSeed = 4711;
float Next(float range) {
    gSeed = gSeed * 1664525u + 1013904223u;
    return static_cast<float>(gSeed >> 8) / static_cast<float>(1u << 24) * range;
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The file read through the XML cache, then its map element made into a
// prototype: the two steps of loading a model's map.
int RunMapBench(int cells) {
    testsupport::LogCapture log;
    testsupport::ModelDataFolder data;
    constexpr int kRowLength = 1000;
    std::string map = "<map id=\"floor\" pivot_coord_column=\"1\" pivot_coord_row=\"1\"";
    for (int row = 0; row * kRowLength < cells; ++row) {
        const int length = std::min(kRowLength, cells - row * kRowLength);
        map += " row_" + std::string(row < 9 ? "0" : "") + std::to_string(row + 1) + "=\"" +
               std::string(static_cast<size_t>(length), '1') + std::string(static_cast<size_t>(kRowLength - length), '0') +
               "\"";
    }
    data.WriteModel("map_bench", map + "/>");

    const auto start = std::chrono::steady_clock::now();
    OXmlData* file = OXmlDataCache::G()->Load("models/map_bench.model", true, "model", true);
    if (!file) return 1;
    const double readSeconds = Seconds(start);
    OMapProto proto;
    proto.Create(file->CaptureFirstElement());
    file->Release();
    const double seconds = Seconds(start);
    OXmlDataCache::G()->Release(file);
    std::printf("map of %zu cells (%zu corners): read %.1f ms, loaded in %.1f ms in all\n", proto.Cells.size(),
                proto.Corners.size(), readSeconds * 1000.0, seconds * 1000.0);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "map") return RunMapBench(argc > 2 ? std::atoi(argv[2]) : 100000);
    const int modelCount = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int frames = argc > 2 ? std::atoi(argv[2]) : 300;
    if (modelCount <= 0 || frames <= 0) {
        std::fprintf(stderr, "usage: model_bench [models=1000] [frames=300]\n");
        return 2;
    }
    OMessageResources::New();
    KDuvo::setMakers(K_RENDERER_OPENGL, bench::MakeRecordingGraphic, bench::MakeRecordingBatch);
    sEngineParams params = bench::GameWindowParams("Model benchmark");
    params.Renderer = sEngineParams::RENDERER_OPENGL;
    OGraphicsEngine::New()->Create(params);
    KWindow* window = OGraphicsEngine::G()->Window;
    window->setMaxFrameRate(-1);  // swap interval 0, no pacing

    int result = 0;
    OVideoSystem::New()->Created = true;
    {
        testsupport::LogCapture log;
        testsupport::FakeEngine engine(false);  // real pictures of the opened renderer
        testsupport::ModelDataFolder data(false);
        testsupport::KitEffectSystem effects;  // the showcase glitters
        // The demo's own data folder.
        OFileSystem::Reset();
        OFileSystem::SetHomePath(std::string(PROJECT_SOURCE_DIR) + "/demo");
        OFileSystem::AddDataDirectory("data");
        KResource::cleanup();
        OTransformationResources::New();
        OTransformationResources::G()->Load("transformations.xml", true);
        // The showcase's texts and its video.
        OMessageResources* messages = OMessageResources::G();
        messages->LoadMessageTexts();
        messages->LoadFontProperties();
        messages->MessageImages = OXmlDataCache::G()->Load("message_images.xml", true, "messages", true);
        OModelProto proto;
        if (!proto.Load("demo_showcase")) {
            std::fprintf(stderr, "cannot load models/demo_showcase.model\n");
            return 1;
        }
        engine.modelProtos[kProtoIdx] = &proto;

        OScene scene;
        std::vector<IModel*> models;
        for (int i = 0; i < modelCount; ++i) {
            IModel* model = scene.CreateModel(kProtoIdx, 1);
            model->SetActive(-2, true);
            model->SetPos(Next(kGameWidth - 100), Next(kGameHeight - 100));
            models.push_back(model);
        }
        ORenderTarget target;
        IViewPort* view = target.CreateViewPort(0, 0, kGameWidth, kGameHeight);
        view->SetBounds(0, 0, kGameWidth, kGameHeight);

        uint64_t tick = 0;
        double tickSeconds = 0, drawSeconds = 0;
        // Ticks and draws apart, to tell which one allocates.
        bench::sAllocationCount tickAllocations, drawAllocations;
        auto counted = [](bench::sAllocationCount& sum, auto&& work) {
            const bench::sAllocationCount before = bench::CountedAllocations();
            bench::StartCountingAllocations();
            work();
            bench::StopCountingAllocations();
            const bench::sAllocationCount after = bench::CountedAllocations();
            sum.own += after.own - before.own;
            sum.driver += after.driver - before.driver;
        };
        auto runFrames = [&](int count) {
            for (int frame = 0; frame < count; ++frame) {
                auto start = std::chrono::steady_clock::now();
                counted(tickAllocations, [&] {
                    for (IModel* model : models) model->Tick(tick, kTicksPerSecond);
                });
                ++tick;
                tickSeconds += Seconds(start);
                for (size_t m = 0; m < models.size() / 4; ++m) {
                    IModel* model = models[size_t(Next(float(models.size()))) % models.size()];
                    const OVector2& at = model->GetPosition();
                    model->SetPos(at.x + Next(4) - 2, at.y + Next(4) - 2);
                }
                start = std::chrono::steady_clock::now();
                counted(drawAllocations, [&] {
                    window->setViewTransform(0, 0, 0, 1, true);
                    view->Render(&scene);
                    window->flipBackBuffer(false);
                });
                drawSeconds += Seconds(start);
            }
        };

        runFrames(1);  // outside the timing: uploads, the sort's merge space
        bench::gRecording = true;
        runFrames(1);
        bench::gRecording = false;
        KBatchGL baselineBatch;
        baselineBatch.allocateQuads(6000);  // the size the graphics engine uses
        auto baselineFrames = [&](int count) {
            for (int frame = 0; frame < count; ++frame) {
                window->setViewTransform(0, 0, 0, 1, true);
                bench::DrawRecorded(baselineBatch);
                window->flipBackBuffer(false);
            }
        };
        baselineFrames(1);
        tickSeconds = drawSeconds = 0;
        tickAllocations = drawAllocations = {};
        // The models and the baseline take turns, so that a change in the
        // machine's load falls on both.
        constexpr int kRounds = 10;
        double seconds = 0, baselineSeconds = 0;
        for (int round = 0; round < kRounds; ++round) {
            const int count = frames * (round + 1) / kRounds - frames * round / kRounds;
            auto start = std::chrono::steady_clock::now();
            runFrames(count);
            seconds += Seconds(start);
            start = std::chrono::steady_clock::now();
            baselineFrames(count);
            baselineSeconds += Seconds(start);
        }

        std::printf("models %d  frames %d  seconds %.3f  fps %.1f  ms/frame ticks %.3f  drawing %.3f\n"
                    "allocations while drawing %llu, while ticking %llu"
                    " (and %llu inside the OpenGL driver, not counted)\n",
                    modelCount, frames, seconds, frames / seconds, tickSeconds * 1000.0 / frames,
                    drawSeconds * 1000.0 / frames, static_cast<unsigned long long>(drawAllocations.own),
                    static_cast<unsigned long long>(tickAllocations.own),
                    static_cast<unsigned long long>(drawAllocations.driver + tickAllocations.driver));
        std::printf("KBatch baseline: %zu picture quads a frame, ms/frame drawing %.3f; the models' drawing"
                    " x baseline %.2f\n",
                    bench::gQuads.size(), baselineSeconds * 1000.0 / frames,
                    baselineSeconds / drawSeconds);

        target.DeleteViewPort(view);
        for (IModel*& model : models) scene.DeleteModel(model);
        if (drawAllocations.own != 0 || tickAllocations.own != 0) result = 1;
    }
    OVideoSystem::Delete();
    OGraphicsEngine::Delete();
    OMessageResources::Delete();
    KDuvo::setMakers(K_RENDERER_OPENGL, nullptr, nullptr);
    return result;
}

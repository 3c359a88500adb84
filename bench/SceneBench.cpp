// Scene throughput on the game window: models in three collections and five
// layers, drawn through a viewport that scrolls one pixel per frame. Each
// frame moves `moved` models (so their collections are sorted again),
// renders the scene and flips. Each model is a model file with one sprite
// of a 64 x 64 picture.
//
//   scene_bench [models=3000] [moved=300] [frames=600]
//
// Prints fps and ms per frame, the ms per frame of the same frames without
// drawing (sorting and walking the lists), and the heap allocations made by
// the viewport's Render.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "bench/AllocationCount.h"
#include "bench/BenchSetup.h"
#include "engine/_include/IModel.h"
#include "engine/core/resourcemanager/OMessageResources.h"
#include "engine/graphics/OGraphicsEngine.h"
#include "engine/main/OModelProto.h"
#include "engine/main/ORenderTarget.h"
#include "engine/main/OScene.h"
#include "engine/main/OViewPort.h"
#include "platform/KWindow.h"
#include "tests/support/FakeEngine.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ModelDataFolder.h"

namespace {

using bench::kGameHeight;
using bench::kGameWidth;
constexpr int kPictureSize = 64;
constexpr int kCollections = 3;
constexpr int kLayers = 5;
constexpr int32_t kProtoIdx = 0;

uint32_t gSeed = 12345;
float Next(float range) {
    gSeed = gSeed * 1664525u + 1013904223u;
    return static_cast<float>(gSeed >> 8) / static_cast<float>(1u << 24) * range;
}

// The model "bench": one sprite of a 64 x 64 picture, drawn from its top
// left corner.
void WriteModel(const testsupport::ModelDataFolder& data) {
    std::vector<bool> visible(size_t(kPictureSize) * kPictureSize, true);
    data.Write("images/bench.png", testsupport::ModelDataFolder::MaskPng(kPictureSize, kPictureSize, visible));
    data.WriteModel("bench", "<sprite image=\"images/bench.png\" x=\"0\" y=\"0\" w=\"64\" h=\"64\" "
                             "offset_x=\"0\" offset_y=\"0\"/>");
}

}  // namespace

int main(int argc, char** argv) {
    const int modelCount = argc > 1 ? std::atoi(argv[1]) : 3000;
    const int moved = argc > 2 ? std::atoi(argv[2]) : 300;
    const int frames = argc > 3 ? std::atoi(argv[3]) : 600;
    if (modelCount <= 0 || moved < 0 || moved > modelCount || frames <= 0) {
        std::fprintf(stderr, "usage: scene_bench [models=3000] [moved=300] [frames=600]\n");
        return 2;
    }
    OMessageResources::New();
    sEngineParams params = bench::GameWindowParams("Scene benchmark");
    params.Renderer = sEngineParams::RENDERER_OPENGL;
    OGraphicsEngine::New()->Create(params);
    KWindow* window = OGraphicsEngine::G()->Window;
    window->setMaxFrameRate(-1);  // swap interval 0, no pacing

    {
        testsupport::LogCapture log;
        testsupport::FakeEngine engine(false);  // real pictures of the opened renderer
        testsupport::ModelDataFolder data(false);
        WriteModel(data);
        OModelProto proto;
        if (!proto.Load("bench")) {
            std::fprintf(stderr, "cannot load the model\n");
            return 1;
        }
        engine.modelProtos[kProtoIdx] = &proto;

        const float sceneWidth = static_cast<float>(kGameWidth + frames * 2);
        OScene scene;
        std::vector<IModel*> models;
        for (int i = 0; i < modelCount; ++i) {
            IModel* model = scene.CreateModel(kProtoIdx, 1 + i % kCollections);
            model->SetActive(-2, true);
            model->SetLayer(static_cast<int32_t>(Next(kLayers)));
            model->SetPos(Next(sceneWidth - kPictureSize), Next(kGameHeight - kPictureSize));
            models.push_back(model);
        }
        ORenderTarget target;
        IViewPort* view = target.CreateViewPort(0, 0, kGameWidth, kGameHeight);
        view->SetBounds(0, 0, sceneWidth, kGameHeight);

        bench::sAllocationCount renderAllocations;
        auto runFrames = [&](int count, bool flip) {
            for (int frame = 0; frame < count; ++frame) {
                for (int m = 0; m < moved; ++m) {
                    IModel* model = models[size_t(Next(float(modelCount))) % models.size()];
                    const OVector2& at = model->GetPosition();
                    model->SetPos(at.x + Next(8) - 4, at.y + Next(8) - 4);
                }
                view->MoveOffset(OVector2(1, 0));
                if (flip) window->setViewTransform(0, 0, 0, 1, true);
                const bench::sAllocationCount before = bench::CountedAllocations();
                bench::StartCountingAllocations();
                view->Render(&scene);
                bench::StopCountingAllocations();
                const bench::sAllocationCount after = bench::CountedAllocations();
                renderAllocations.own += after.own - before.own;
                renderAllocations.driver += after.driver - before.driver;
                if (flip) window->flipBackBuffer(false);
            }
        };

        runFrames(1, true);  // outside the timing: uploads, the sort's merge space
        renderAllocations = {};
        auto start = std::chrono::steady_clock::now();
        runFrames(frames, true);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

        // Inactive elements draw nothing: what is left is sorting and walking.
        for (IModel* model : models) model->SetActive(-2, false);
        view->SetOffset(OVector2(0, 0));
        start = std::chrono::steady_clock::now();
        runFrames(frames, false);
        const double sortSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

        std::printf("models %d  moved %d  frames %d  fps %.1f  ms/frame %.3f  ms sorting %.3f"
                    "  allocations in Render %llu (and %llu inside the OpenGL driver, not counted)\n",
                    modelCount, moved, frames, frames / seconds, seconds * 1000.0 / frames,
                    sortSeconds * 1000.0 / frames, static_cast<unsigned long long>(renderAllocations.own),
                    static_cast<unsigned long long>(renderAllocations.driver));

        target.DeleteViewPort(view);
        for (IModel*& model : models) scene.DeleteModel(model);
        if (renderAllocations.own != 0) return 1;
    }
    OGraphicsEngine::Delete();
    OMessageResources::Delete();
    return 0;
}

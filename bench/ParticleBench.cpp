// Particle throughput: E emitters of about P live particles each, moving on
// circles. Headless, each frame steps and renders into a device that only
// counts quads. The two window modes (1366 x 854, swap interval 0) draw for
// real: "kit" through the engine's particle device onto its batches, and
// "sprites" each particle as one rotated region on a 6000-quad batch, as the
// sprite benchmark's batch path does. Three seconds of frames warm up first.
// "compare" runs both window modes in one window, taking turns, at 5,000,
// 10,000 and 20,000 particles, with each mode's processor time a frame (the
// drawing thread's and the whole process's), the page faults a frame (the
// process's, minor and major, from each path's 11th frame on) and the kit's
// ratio to the sprites.
//
//   particle_bench [kit|sprites] [emitters=100] [particles=100] [frames=600]
//   particle_bench compare [frames=300]
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <sys/resource.h>
#include <string>
#include <vector>

#include "_sdk/particles/ParticleKit.h"
#include "_sdk/particles/TextureLoader.h"
#include "_sdk/particles/common/CGraphics_Duvo.h"
#include "bench/CpuTime.h"
#include "platform/KDuvo.h"
#include "platform/gl/KBatchGL.h"
#include "platform/gl/KGraphicGL.h"
#include "platform/gl/KWindowGL.h"
#include "platform/image/KImage.h"
#include "platform/os/HeapReuse.h"

namespace {

using namespace ParticleKit;
using namespace ParticleKit::KitGraphics;

constexpr float kStep = 1.0f / 60;
constexpr double kWarmUpSeconds = 3;
constexpr int kGameWidth = 1366, kGameHeight = 854;
constexpr int kSpriteBatchQuads = 6000;  // the size the graphics engine uses
constexpr float kPictureSize = 16;

// A batch of the OpenGL renderer that counts its draws: every draw, at the
// end of a batch, when an add finds the arrays full or when a batch left
// waiting is drawn, passes through endBatch with quads pending.
class CountingBatch : public KBatchGL {
public:
    static inline int64_t flushes = 0;

    void endBatch() override {
        if (pendingQuadVertices() > 0) ++flushes;
        KBatchGL::endBatch();
    }
};

KBatch* MakeCountingBatch() { return new CountingBatch; }

class Buffer : public IVertexBuffer {
public:
    explicit Buffer(size_t bytes) : Data(bytes) {}
    int32_t OnDeviceLost() override { return 0; }
    int32_t OnDeviceReset() override { return 0; }
    int32_t Lock() override { return 0; }
    int32_t Unlock() override { return 0; }
    void* GetData() override { return Data.data(); }

private:
    std::vector<uint8_t> Data;
};

class Texture : public ITexture {
public:
    int32_t OnDeviceLost() override { return 0; }
    int32_t OnDeviceReset() override { return 0; }
};

// Counts quads and sums one coordinate of each, so the filling is not idle.
class CountingDevice : public IDevice {
public:
    int64_t quads = 0;
    double sum = 0;

    int32_t SetRenderState(int32_t, int32_t) override { return 0; }
    int32_t SetBlendFactors(int32_t, int32_t) override { return 0; }
    int32_t CreateVertexBuffer(IVertexBuffer** out, int32_t count, int32_t size, int32_t, int32_t) override {
        *out = new Buffer(size_t(count) * size_t(size));
        return 0;
    }
    int32_t CreateIndexBuffer(void**, int32_t, int32_t, int32_t) override { return 1; }
    int32_t CreateTexture(ITexture** out, CBitmap*, int32_t) override {
        *out = new Texture;
        return 0;
    }
    int32_t CreateBitmap(CBitmap** out, const void* data, int32_t w, int32_t h, int32_t r) override {
        *out = new CBitmap(data, w, h, r);
        return 0;
    }
    int32_t SetTransform(const float*) override { return 0; }
    int32_t SetTexture(int32_t, ITexture*) override { return 0; }
    int32_t DrawQuads(IVertexBuffer* buffer, int32_t first, int32_t count, int32_t) override {
        quads += count;
        float x;
        std::memcpy(&x, static_cast<const uint8_t*>(buffer->GetData()) + size_t(first) * 4 * 28, 4);
        sum += x;
        return 0;
    }
    int32_t GetColorOrder() override { return 0; }
};

class TextFile : public IParticleFileIO {
public:
    explicit TextFile(std::string text) : Text(std::move(text)) {}
    int32_t Read(void* buffer, int32_t size) override {
        std::memcpy(buffer, Text.data() + Position, size_t(size));
        Position += size;
        return size;
    }
    int32_t Write(const void*, int32_t) override { return 0; }
    int32_t Seek(int32_t offset, int32_t origin) override {
        Position = (origin == 2 ? int32_t(Text.size()) : origin == 1 ? Position : 0) + offset;
        return 0;
    }
    int32_t Tell() override { return Position; }
    const char* GetName() override { return "bench.ptk"; }

private:
    std::string Text;
    int32_t Position = 0;
};

// Every texture: one 16 x 16 PNG made at start.
std::vector<uint8_t> gPicture;
bool ServePicture(const char*, unsigned char** buffer, size_t* size) {
    *buffer = new unsigned char[gPicture.size()];
    std::memcpy(*buffer, gPicture.data(), gPicture.size());
    *size = gPicture.size();
    return true;
}

void MakePicture() {
    std::vector<uint32_t> pixels(16 * 16, 0x80FFFFFFu);
    KImage image;
    image.width = image.height = 16;
    image.alpha = true;
    image.pixels = pixels.data();
    uint8_t* bytes = nullptr;
    int32_t size = 0;
    if (!KImage::encodeToMemory(K_IMAGE_FORMAT_PNG, &bytes, &size, &image)) std::abort();
    image.pixels = nullptr;
    gPicture.assign(bytes, bytes + size);
    delete[] bytes;
}

// About `particles` live at a time: life 1 s on average at that many births a second.
std::string Effect(int particles) {
    const int pool = std::min(2 * particles, 16384);
    return "<particle_effect version=\"1\"><emitter name=\"bench\">"
           "<layer texture=\"p.png\" blend=\"additive\" rate=\"" + std::to_string(particles) +
           "\" max_particles=\"" + std::to_string(pool) +
           "\" life_min=\"0.5\" life_max=\"1.5\" speed_min=\"20\" speed_max=\"120\" spread=\"360\" "
           "gravity_y=\"60\" radius=\"5\">"
           "<size t=\"0\" value=\"4\"/><size t=\"1\" value=\"16\"/>"
           "<color t=\"0\" r=\"1\" g=\"0.8\" b=\"0.3\"/><color t=\"1\" r=\"0.6\" g=\"0.1\" b=\"0\"/>"
           "<alpha t=\"0\" value=\"1\"/><alpha t=\"1\" value=\"0\"/></layer></emitter></particle_effect>";
}

struct Scene {
    std::vector<std::unique_ptr<IParticleEmitter>> emitters;
    float time = 0;

    void Frame() {
        for (size_t i = 0; i < emitters.size(); ++i) {
            const float angle = time * 0.7f + float(i);
            IParticleEmitter& e = *emitters[i];
            e.Prepare(time, kStep);
            e.Move(time, kStep, 683 + 300 * std::cos(angle), 427 + 200 * std::sin(angle), 0, true);
            e.RenderAllLayers();
        }
        time += kStep;
    }
    size_t Live() const {
        size_t live = 0;
        for (const auto& e : emitters) live += e->GetParticles(0).size();
        return live;
    }
};

// The headless run: quads counted, not drawn.
int RunHeadless(int emitterCount, int particles, int frames) {
    CountingDevice device;
    IParticleLibrary* library = CreateParticleLibrary(kParticleKitVersion);
    library->AttachDevice(&device);
    TextFile io(Effect(particles));
    std::unique_ptr<IParticleFile> file(library->LoadFile(&io));
    file->CreateDeviceObjects();
    Scene scene;
    for (int i = 0; i < emitterCount; ++i) scene.emitters.emplace_back(file->CreateEmitter("bench"));

    using Clock = std::chrono::steady_clock;
    const auto warmStart = Clock::now();
    while (std::chrono::duration<double>(Clock::now() - warmStart).count() < kWarmUpSeconds) scene.Frame();

    size_t liveSum = 0;
    const auto start = Clock::now();
    for (int frame = 0; frame < frames; ++frame) {
        scene.Frame();
        liveSum += scene.Live();
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const double meanLive = double(liveSum) / frames;
    std::printf("emitters %d  live particles %.0f  frames %d  ms/frame %.3f  ns/particle %.1f  (checksum %.0f)\n",
                emitterCount, meanLive, frames, seconds * 1000 / frames, seconds * 1e9 / (meanLive * frames),
                device.sum);

    scene.emitters.clear();
    file->ReleaseDeviceObjects();
    file.reset();
    library->ReleaseDeviceObjects();
    DestroyParticleLibrary(library);
    return 0;
}

// The window modes: the kit draws through the engine's device, or the
// particles go one by one onto a sprite batch. Both step the same emitters.
struct WindowRun {
    KWindowGL window;
    KGraphicGL picture;
    std::unique_ptr<KBatchGL> batch;
    CGraphics_Duvo device;
    IParticleLibrary* library = nullptr;
    std::unique_ptr<IParticleFile> file;
    Scene scene;

    bool Open() {
        if (!window.openGameWindow(kGameWidth, kGameHeight, -1, true, "Particle benchmark", 0)) {
            std::fprintf(stderr, "cannot open a %dx%d window (no display? run under xvfb-run)\n", kGameWidth,
                         kGameHeight);
            return false;
        }
        window.setMaxFrameRate(-1);  // swap interval 0, no pacing
        std::vector<uint32_t> pixels(size_t(kPictureSize * kPictureSize), 0x80FFFFFFu);
        picture.makePictureFromArray(pixels.data(), int(kPictureSize), int(kPictureSize), true, true, false,
                                     nullptr);
        picture.setLinearFiltering(true);  // as the kit's textures are
        batch = std::make_unique<CountingBatch>();
        batch->allocateQuads(kSpriteBatchQuads);
        library = CreateParticleLibrary(kParticleKitVersion);
        library->AttachDevice(&device);
        return true;
    }
    // Emitters of about `particles` each, warmed up for three seconds.
    void Load(int emitterCount, int particles) {
        scene.emitters.clear();
        if (file) file->ReleaseDeviceObjects();
        TextFile io(Effect(particles));
        file.reset(library->LoadFile(&io));
        file->CreateDeviceObjects();
        for (int i = 0; i < emitterCount; ++i) scene.emitters.emplace_back(file->CreateEmitter("bench"));
        using Clock = std::chrono::steady_clock;
        const auto warmStart = Clock::now();
        while (std::chrono::duration<double>(Clock::now() - warmStart).count() < kWarmUpSeconds) Frame(false);
    }
    void Close() {
        scene.emitters.clear();
        if (file) file->ReleaseDeviceObjects();
        file.reset();
        library->ReleaseDeviceObjects();
        DestroyParticleLibrary(library);
    }

    void Frame(bool sprites) {
        window.setViewTransform(0, 0, 0, 1, true);
        if (!sprites) {
            scene.Frame();
        } else {
            for (size_t i = 0; i < scene.emitters.size(); ++i) {
                const float angle = scene.time * 0.7f + float(i);
                IParticleEmitter& e = *scene.emitters[i];
                e.Prepare(scene.time, kStep);
                e.Move(scene.time, kStep, 683 + 300 * std::cos(angle), 427 + 200 * std::sin(angle), 0, true);
            }
            scene.time += kStep;
            DrawSprites();
        }
        window.flipBackBuffer(false);
    }
    void DrawSprites() {
        picture.setBlendFactors(K_BLEND_SRC_ALPHA, K_BLEND_ONE);
        batch->beginBatch(&picture);
        const float half = kPictureSize / 2;
        for (const auto& e : scene.emitters)
            for (const sParticle& p : e->GetParticles(0)) {
                const float t = p.age / p.life;
                batch->addRegionTransformed(0, 0, kPictureSize, kPictureSize, p.x - half, p.y - half, 360 * t,
                                            0.25f + 0.75f * t, 1 - t, false, false, 0, 0);
            }
        batch->endBatch();
    }
};

// Page faults of the whole process so far (the renderer's threads too).
int64_t PageFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return int64_t(usage.ru_minflt) + int64_t(usage.ru_majflt);
}

// A path's first frames at a size may still bring memory in: its page
// faults count from the frame after these.
constexpr int kUnsettledFrames = 10;

// What one path's timed frames took.
struct sTimes {
    int frames = 0;
    double seconds = 0, threadSeconds = 0, processSeconds = 0, live = 0;
    int64_t flushes = 0, faults = 0;

    void Add(WindowRun& run, bool sprites, int count) {
        const int64_t flushesBefore = CountingBatch::flushes;
        int64_t faultsBefore = PageFaults();
        const double thread = bench::CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        const double process = bench::CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        const auto start = std::chrono::steady_clock::now();
        for (int frame = 0; frame < count; ++frame) {
            if (frames + frame == kUnsettledFrames) faultsBefore = PageFaults();
            run.Frame(sprites);
            live += double(run.scene.Live());
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        threadSeconds += bench::CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - thread;
        processSeconds += bench::CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process;
        flushes += CountingBatch::flushes - flushesBefore;
        if (frames + count > kUnsettledFrames) faults += PageFaults() - faultsBefore;
        frames += count;
    }
    double Fps() const { return frames / seconds; }
    double FaultsPerFrame() const {
        return frames > kUnsettledFrames ? double(faults) / (frames - kUnsettledFrames) : 0;
    }
    void Print(const char* name, double ratio) const {
        std::printf("%-7s live particles %6.0f  fps %6.1f  ms/frame %7.3f  x sprites %.2f  batch flushes/frame %.1f"
                    "  cpu ms/frame: drawing thread %7.3f, all %8.3f  page faults/frame after the first %d %.1f\n",
                    name, live / frames, Fps(), seconds * 1000 / frames, ratio, double(flushes) / frames,
                    threadSeconds * 1000 / frames, processSeconds * 1000 / frames, kUnsettledFrames,
                    FaultsPerFrame());
    }
};

// One path alone (to profile it).
int RunWindow(bool sprites, int emitterCount, int particles, int frames) {
    auto run = std::make_unique<WindowRun>();
    if (!run->Open()) return 1;
    run->Load(emitterCount, particles);
    sTimes times;
    times.Add(*run, sprites, frames);
    times.Print(sprites ? "sprites" : "kit", 0);
    run->Close();
    return 0;
}

// Both paths at 5,000, 10,000 and 20,000 particles (100 emitters), taking
// turns in rounds so that a change in the machine's load falls on both;
// then how each path's time a frame grows with the particles.
int RunCompare(int frames) {
    constexpr int kEmitters = 100, kRounds = 10;
    const int perEmitter[] = {50, 100, 200};
    auto run = std::make_unique<WindowRun>();
    if (!run->Open()) return 1;
    sTimes kit[3], sprites[3];
    for (int n = 0; n < 3; ++n) {
        run->Load(kEmitters, perEmitter[n]);
        for (int round = 0; round < kRounds; ++round) {
            const int count = frames * (round + 1) / kRounds - frames * round / kRounds;
            kit[n].Add(*run, false, count);
            sprites[n].Add(*run, true, count);
        }
        std::printf("%d emitters of %d particles, %d frames a path\n", kEmitters, perEmitter[n], frames);
        kit[n].Print("kit", kit[n].Fps() / sprites[n].Fps());
        sprites[n].Print("sprites", 1);
    }
    auto perFrame = [](const sTimes& t) { return t.seconds / t.frames; };
    auto cpuPerFrame = [](const sTimes& t) { return t.processSeconds / t.frames; };
    std::printf("20,000 over 10,000 particles: time a frame kit %.2f, sprites %.2f;"
                " processor time a frame kit %.2f, sprites %.2f\n",
                perFrame(kit[2]) / perFrame(kit[1]), perFrame(sprites[2]) / perFrame(sprites[1]),
                cpuPerFrame(kit[2]) / cpuPerFrame(kit[1]), cpuPerFrame(sprites[2]) / cpuPerFrame(sprites[1]));
    run->Close();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    os::KeepFreedHeapForReuse();  // as the game does
    std::string mode;
    int first = 1;
    if (argc > 1 && (std::strcmp(argv[1], "kit") == 0 || std::strcmp(argv[1], "sprites") == 0 ||
                     std::strcmp(argv[1], "compare") == 0)) {
        mode = argv[1];
        first = 2;
    }
    const int emitterCount = argc > first ? std::atoi(argv[first]) : 100;
    const int particles = argc > first + 1 ? std::atoi(argv[first + 1]) : 100;
    const int frames = argc > first + 2 ? std::atoi(argv[first + 2]) : 600;
    if (emitterCount <= 0 || particles <= 0 || frames <= 0) {
        std::fprintf(stderr, "usage: particle_bench [kit|sprites] [emitters=100] [particles=100] [frames=600]\n"
                             "       particle_bench compare [frames=300]\n");
        return 2;
    }
    MakePicture();
    TextureLoader::SetSource(&ServePicture);
    int result = 0;
    KDuvo::rendererKind = K_RENDERER_OPENGL;
    KDuvo::setMakers(K_RENDERER_OPENGL, nullptr, MakeCountingBatch);
    if (mode == "compare")
        result = RunCompare(argc > 2 ? std::atoi(argv[2]) : 300);
    else if (mode.empty())
        result = RunHeadless(emitterCount, particles, frames);
    else
        result = RunWindow(mode == "sprites", emitterCount, particles, frames);
    KDuvo::setMakers(K_RENDERER_OPENGL, nullptr, nullptr);
    TextureLoader::SetSource(nullptr);
    return result;
}

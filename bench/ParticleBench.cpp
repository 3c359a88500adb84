// Particle throughput, headless: E emitters of about P live particles each,
// moving on circles; per frame each steps and renders into a device that
// only counts quads. Three seconds of frames warm up first.
//
//   particle_bench [emitters=100] [particles=100] [frames=600]
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "_sdk/particles/ParticleKit.h"
#include "_sdk/particles/TextureLoader.h"
#include "platform/image/KImage.h"

namespace {

using namespace ParticleKit;
using namespace ParticleKit::KitGraphics;

constexpr float kStep = 1.0f / 60;
constexpr double kWarmUpSeconds = 3;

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

}  // namespace

int main(int argc, char** argv) {
    const int emitterCount = argc > 1 ? std::atoi(argv[1]) : 100;
    const int particles = argc > 2 ? std::atoi(argv[2]) : 100;
    const int frames = argc > 3 ? std::atoi(argv[3]) : 600;
    if (emitterCount <= 0 || particles <= 0 || frames <= 0) {
        std::fprintf(stderr, "usage: particle_bench [emitters=100] [particles=100] [frames=600]\n");
        return 2;
    }
    MakePicture();
    TextureLoader::SetSource(&ServePicture);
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
    TextureLoader::SetSource(nullptr);
    return 0;
}

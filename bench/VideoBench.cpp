// video_bench [videos=4] [frames=600]: opens the game window, generates that
// many 640 x 360, 30 fps looping videos (4 s each, a file per video so each
// has its own decoder) and plays them as video parts laid out on the screen,
// updated and drawn every frame. Prints ms per frame and, per video, the
// frames it showed (a 30 fps video shows at most one every two frames of a
// 60 Hz screen).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSetup.h"
#include "engine/_include/CreateEngine.h"
#include "engine/core/OFileSystem.h"
#include "engine/core/modelparts/OVideo.h"
#include "engine/core/modelparts/OVideoProto.h"
#include "engine/core/resourcemanager/OMessageResources.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "engine/main/OEngine.h"
#include "platform/KDuvo.h"
#include "platform/gl/KGraphicGL.h"
#include "platform/video/KVideo.h"
#include "tools/OggWriter.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 640, kHeight = 360, kFps = 30, kSeconds = 4;
constexpr int kColumns = 2;  // videos side by side, the rest in rows below

// Frames uploaded into each frame picture.
std::map<const KGraphic*, int> gUploads;

// The OpenGL picture, counting the frames the player uploads into it.
class CountingGraphic : public KGraphicGL {
public:
    bool makePictureFromArray(const uint32_t* pixels, int width, int height, bool trueColor, bool alpha, bool split,
                              const KSplice* splices) override {
        ++gUploads[this];
        return KGraphicGL::makePictureFromArray(pixels, width, height, trueColor, alpha, split, splices);
    }
};

KGraphic* MakeCountingGraphic() { return new CountingGraphic; }

// Bars moving at a speed of its own, so every frame differs.
std::string MakeVideo(int index) {
    oggwriter::VideoSpec spec;
    spec.width = kWidth;
    spec.height = kHeight;
    spec.fpsNumerator = kFps;
    spec.frames = kFps * kSeconds;
    spec.framesPerPage = kFps;
    spec.pixel = [index](int frame, int x, int y) {
        const int band = ((x + frame * (index + 2)) / 40 + y / 90) % 4;
        static const oggwriter::YCbCr kColours[4] = {{235, 128, 128}, {81, 90, 240}, {145, 54, 34}, {41, 240, 110}};
        return kColours[band];
    };
    return oggwriter::WriteOgg(&spec, nullptr);
}

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    const int videos = argc > 1 ? std::atoi(argv[1]) : 4;
    const int frames = argc > 2 ? std::atoi(argv[2]) : 600;
    if (videos <= 0 || frames <= 0) {
        std::fprintf(stderr, "usage: %s [videos=4] [frames=600]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path home = bench::MakeTempHome("video_bench");
    if (home.empty()) return 1;
    std::filesystem::create_directories(home / "videos");
    for (int i = 0; i < videos; ++i) {
        std::ofstream(home / "videos" / ("v" + std::to_string(i) + ".ogv"), std::ios::binary) << MakeVideo(i);
    }

    OFileSystem::SetHomePath(home.string());
    OXmlDataCache::New();
    OMessageResources::New();
    CreateEngine(bench::GameWindowParams("Video benchmark"));
    KDuvo::setMakers(KDuvo::rendererKind, MakeCountingGraphic, nullptr);

    std::vector<std::unique_ptr<OVideoProto>> protos;
    std::vector<std::unique_ptr<OVideo>> parts;
    for (int i = 0; i < videos; ++i) {
        OVideoProto::sVideoProtoProperties properties;
        properties.File = "videos/v" + std::to_string(i) + ".ogv";
        properties.Parameters.Loop = true;
        properties.Blit =
            OVector2(static_cast<float>(i % kColumns * kWidth), static_cast<float>(i / kColumns * kHeight));
        protos.push_back(std::make_unique<OVideoProto>());
        protos.back()->CreateFromProperties(properties);
        parts.emplace_back(protos.back()->CreateVideo());
        parts.back()->Play();
    }

    const Clock::time_point start = Clock::now();
    for (int frame = 0; frame < frames; ++frame) {
        for (auto& part : parts) {
            part->Tick(static_cast<uint64_t>(frame));
            part->Render(OVector2());
        }
        gEngine->RenderFrame();
    }
    const double totalMs = MsSince(start);

    std::printf("%d videos of %dx%d at %d fps, %d frames: %.3f ms per frame (%.1f s)\n", videos, kWidth, kHeight, kFps,
                frames, totalMs / frames, totalMs / 1000.0);
    int index = 0;
    for (KVideo* video : KVideo::list) {
        std::printf("video %d: %d frames shown (%.1f per second)\n", index++, gUploads[video->getFrameGraphic()],
                    gUploads[video->getFrameGraphic()] * 1000.0 / totalMs);
    }

    parts.clear();
    protos.clear();
    KDuvo::setMakers(KDuvo::rendererKind, nullptr, nullptr);
    OEngine::Delete();
    OMessageResources::Delete();
    OXmlDataCache::Delete();
    std::filesystem::remove_all(home);
    return 0;
}

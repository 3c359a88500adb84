// sound_bench [sources=40]: adds a generated 60 s stereo Ogg Vorbis file to
// the kit `sources` times, whole and streamed, and reports milliseconds per
// add and the bytes each mode holds per source. Runs on SDL's dummy driver.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "_sdk/soundkit/SoundKit.h"
#include "tools/OggWriter.h"

namespace {

constexpr int kRate = 44100;
constexpr int kSeconds = 60;

std::string MakeFile() {
    oggwriter::AudioSpec spec;
    spec.channels = 2;
    spec.rate = kRate;
    // 60 s at 44100 Hz gives 2,646,000 frames, multiplied in 64 bits.
    spec.frames = static_cast<int64_t>(kSeconds) * kRate;
    spec.quality = 0.3f;
    spec.sample = [](int64_t frame, int channel) {
        double t = static_cast<double>(frame) / kRate;
        return static_cast<float>(0.3 * std::sin(2.0 * 3.14159265 * (220.0 + 110.0 * channel) * t) *
                                  (0.6 + 0.4 * std::sin(t)));
    };
    return oggwriter::WriteOgg(nullptr, &spec);
}

}  // namespace

int main(int argc, char** argv) {
    int sources = argc > 1 ? std::atoi(argv[1]) : 40;
    // Overwrite flag 0 keeps any driver the caller already chose.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string bytes = MakeFile();
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "sound_bench";
    std::filesystem::create_directories(dir);
    // Each source gets its own copy of the same bytes, so every add opens a distinct path.
    for (int i = 0; i < sources; ++i) {
        std::ofstream(dir / ("s" + std::to_string(i) + ".ogg"), std::ios::binary) << bytes;
    }
    sndkit::ISoundEngine* engine = sndkit::createSoundEngine(0, 61, nullptr, sndkit::kSdkVersion);
    if (!engine) return 1;
    std::printf("file: %d s stereo Ogg Vorbis, %zu bytes; %d sources per mode\n", kSeconds, bytes.size(), sources);
    for (int mode : {sndkit::kNotStreamed, sndkit::kStreamed}) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < sources; ++i) {
            std::string path = (dir / ("s" + std::to_string(i) + ".ogg")).string();
            sndkit::ISoundSource* source = engine->addSoundSourceFromFile(path.c_str(), mode, false);
            if (!source) return 1;
            // Removing each source at once keeps only one loaded at a time; the timing covers both
            // add and remove.
            engine->removeSoundSource(source);
        }
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        // Whole: the decoded device samples; streamed: the file's bytes.
        double held = mode == sndkit::kStreamed ? static_cast<double>(bytes.size())
                                                : static_cast<double>(kSeconds) * kRate * 4;
        std::printf("%-8s %8.2f ms per add, %10.0f bytes held per source\n",
                    mode == sndkit::kStreamed ? "streamed" : "whole", ms / sources, held);
    }
    engine->drop();
    // Deletes every copied file once both modes have run.
    std::filesystem::remove_all(dir);
    return 0;
}

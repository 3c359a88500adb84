// Transformation throughput, headless: 20 generated transformations (linear
// moves, looping Bezier scales, direct-value placements, scale plus rotation)
// and one manager of 1 to 3 of them per part. Every tick each part runs what
// a drawn part runs: Tick, MergeBlitExParameters, GetBlitExParameters and
// GetModifiedDeltaPos.
//
//   transform_bench [parts=5000] [ticks=600]
//
// Prints milliseconds per tick, nanoseconds per part-tick and the number of
// heap allocations made while ticking (which should be none).
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench/BenchSetup.h"
#include "engine/core/OFileSystem.h"
#include "engine/core/OTransformationManager.h"
#include "engine/core/resourcemanager/OTransformationResources.h"
#include "engine/core/xmldata/OXmlDataCache.h"

namespace {

// Generates twenty transformation definitions as XML into a temporary data folder, loads them
// through the resource singletons, then gives each part a manager holding one to three of them,
// picked by a seeded generator. Each tick runs the four per-part calls and folds their results
// into a checksum. The replaced global operator new bumps gAllocations on every allocation. The
// counter is read around the timed ticks only, and any allocation there makes the exit code 1.
// MakeParts must run after the load, since its ids name the generated transformations.
std::atomic<uint64_t> gAllocations{0};

constexpr int kTransformations = 20;

std::string Point(float x, float y) {
    return "<p x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"/>";
}

// Transformation i of the four families, with its own timing.
std::string MakeTransformation(int i) {
    // i % 5 gives 0 to 4, so span runs from 0.5 to 1.5. For example, i = 7 gives 1.0, and the
    // curve points sit at 0, 1.0 and 2.0.
    const float span = 0.5f + 0.25f * static_cast<float>(i % 5);
    // The id "t" plus i is what MakeParts later asks for. The anchor point differs per
    // transformation: i = 7 gives 21, 14.
    std::string xml = "<t id=\"t" + std::to_string(i) + "\" transformation_anchor_point_x=\"" +
                      std::to_string(i * 3) + "\" transformation_anchor_point_y=\"" +
                      std::to_string(i * 2) + "\">";
    // With 20 transformations, i % 4 gives each family five members.
    switch (i % 4) {
    case 0:  // a linear move with a fade
        xml += "<c id=\"position_x\" interpolation_type=\"linear\">" + Point(0, 0) + Point(span, 200) +
               Point(2 * span, 50) + "</c>";
        xml += "<c id=\"opacity\" interpolation_type=\"linear\" loop=\"true\">" + Point(0, 100) +
               Point(span, 0) + Point(2 * span, 100) + "</c>";
        break;
    case 1:  // a looping Bezier pulse
        xml += "<c id=\"scale\" interpolation_type=\"bezier\" loop=\"true\">" + Point(0, 100) +
               Point(span, 120) + Point(2 * span, 100) + "</c>";
        break;
    case 2:  // placed by direct values
        xml += "<c id=\"position_x\" interpolation_type=\"linear\" direct_values=\"true\" loop=\"1\">" +
               Point(0, 100) + Point(span, 400) + Point(2 * span, 100) + "</c>";
        // This curve has only two points and no loop attribute.
        xml += "<c id=\"position_y\" interpolation_type=\"bezier\" direct_values=\"true\">" +
               Point(0, -50) + Point(span, 300) + "</c>";
        break;
    default:  // scale plus rotation
        xml += "<c id=\"scale_x\" interpolation_type=\"linear\" loop=\"true\">" + Point(0, 100) +
               Point(span, 150) + Point(2 * span, 100) + "</c>";
        xml += "<c id=\"scale_y\" interpolation_type=\"linear\" loop=\"true\">" + Point(0, 100) +
               Point(span, 80) + Point(2 * span, 100) + "</c>";
        xml += "<c id=\"rotation\" interpolation_type=\"bezier\" loop=\"true\">" + Point(0, -15) +
               Point(span, 15) + Point(2 * span, -15) + "</c>";
        break;
    }
    return xml + "</t>";
}

// A data folder with the generated file, below a fresh temporary folder.
std::filesystem::path WriteData() {
    const std::filesystem::path home = bench::MakeTempHome("transform_bench");
    // An empty path means no temporary folder could be made.
    if (home.empty()) std::abort();
    std::filesystem::create_directories(home / "data");
    // The stream closes when WriteData returns, which flushes the file before Load reads it.
    std::ofstream file(home / "data" / "transformations.xml");
    file << "<transformations>";
    for (int i = 0; i < kTransformations; ++i) file << MakeTransformation(i);
    file << "</transformations>";
    return home;
}

struct Part {
    std::unique_ptr<OTransformationManager> manager;
    OVector2 position;
    IImage::sBlitExParameters parameters;
};

std::vector<Part> MakeParts(int count) {
    std::vector<Part> parts(static_cast<size_t>(count));
    // A fixed seed gives the same parts and positions on every run, so timings compare.
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t range) {
        // This is a linear congruential step, wrapping modulo 2^32 through unsigned overflow.
        seed = seed * 1664525u + 1013904223u;
        // The low 8 bits are dropped, and the rest is reduced to 0 to range - 1.
        return (seed >> 8) % range;
    };
    for (Part& part : parts) {
        part.manager = std::make_unique<OTransformationManager>();
        // size is 1, 2 or 3.
        const uint32_t size = 1 + next(3);
        // The loop runs on the manager's own count, not on a fixed number of Add calls.
        while (part.manager->GetNumTransformations() < size) {
            std::string id = "t";
            id += std::to_string(next(kTransformations));
            part.manager->Add(id.c_str());
        }
        part.manager->SetBlitRect(64, 48, {-32, -24});
        // Positions fall in 0 to 1365 by 0 to 853.
        part.position = {static_cast<float>(next(1366)), static_cast<float>(next(854))};
        // Alpha runs from 0.5 to 0.99.
        part.parameters.Alpha = 0.5f + static_cast<float>(next(50)) / 100.0f;
    }
    return parts;
}

}  // namespace

// Every allocation made through new in the program passes here. A zero size is raised to 1 so
// malloc still returns a distinct pointer.
void* operator new(std::size_t size) {
    ++gAllocations;
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}
// Both deletes free with std::free, which matches the malloc above.
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

int main(int argc, char** argv) {
    const int partCount = argc > 1 ? std::atoi(argv[1]) : 5000;
    const int ticks = argc > 2 ? std::atoi(argv[2]) : 600;
    // atoi returns 0 for text that is not a number, so such arguments also land here.
    if (partCount <= 0 || ticks <= 0) {
        std::fprintf(stderr, "usage: transform_bench [parts=5000] [ticks=600]\n");
        return 2;
    }
    const std::filesystem::path home = WriteData();
    OFileSystem::SetHomePath(home.string());
    OFileSystem::AddDataDirectory("data");
    OXmlDataCache::New();
    OTransformationResources::New();
    OTransformationResources::G()->Load("transformations.xml", true);

    std::vector<Part> parts = MakeParts(partCount);
    const OVector2 pivot(8, 4);
    float checksum = 0;
    // The lambda captures parts and checksum by reference, so every tick updates the same ones.
    auto runTick = [&](uint64_t tick) {
        for (Part& part : parts) {
            part.manager->Tick(part.position, tick);
            part.manager->MergeBlitExParameters(part.parameters);
            const IImage::sBlitExParameters& drawn = part.manager->GetBlitExParameters();
            const OVector2 at = part.manager->GetModifiedDeltaPos(part.position, pivot);
            // Adding each result to a printed checksum keeps the calls from being dropped as
            // unused.
            checksum += drawn.Alpha + drawn.Zoom + drawn.Angle + at.x + at.y;
        }
    };
    runTick(0);  // starts every transformation, outside the timing

    // The snapshot comes after the warm-up tick, so only the timed ticks are counted.
    const uint64_t allocationsBefore = gAllocations;
    const auto start = std::chrono::steady_clock::now();
    for (int tick = 1; tick <= ticks; ++tick) runTick(static_cast<uint64_t>(tick));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const uint64_t allocations = gAllocations - allocationsBefore;

    // Worked example: 0.6 s over 600 ticks and 5000 parts gives 1.000 ms per tick and 200.0 ns per
    // part-tick.
    std::printf("parts %d  ticks %d  ms/tick %.3f  ns/part-tick %.1f  allocations while ticking %llu"
                "  (checksum %g)\n",
                partCount, ticks, seconds * 1000.0 / ticks, seconds * 1e9 / (double(ticks) * partCount),
                static_cast<unsigned long long>(allocations), static_cast<double>(checksum));

    // The managers are cleared first, while the resource singletons still exist.
    parts.clear();
    OTransformationResources::Delete();
    OXmlDataCache::Delete();
    std::filesystem::remove_all(home);
    return allocations == 0 ? 0 : 1;
}

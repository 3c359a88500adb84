#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/_sdk/particles/ParticleTestUtil.h"

// Every plain allocation of this test program goes through here, so a test
// can count those made while it watches.
namespace {
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};

void* Allocate(size_t size) {
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
}  // namespace

void* operator new(size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

using particletest::ParticleTest;
using particletest::Ptk;

// Pools and the staging array are made up front: warm emitters step and
// draw, through births, deaths and full pools, without allocating.
TEST_F(ParticleTest, WarmStepsAndRendersAllocateNothing) {
    Load(Ptk("rate=\"3000\" burst=\"100\" max_particles=\"1500\" life_min=\"0.1\" life_max=\"0.9\" speed_max=\"200\" "
             "spread=\"360\" gravity_y=\"100\"",
             "duration=\"4\"", "<size t=\"0\" value=\"4\"/><size t=\"1\" value=\"9\"/>"));
    device.record = false;
    Step(1.0f / 60, 0, 0, true, 60);
    gAllocations = 0;
    gCounting = true;
    for (int frame = 0; frame < 600; ++frame) {
        emitter->SetScale(1 + float(frame % 7) * 0.1f);
        emitter->Prepare(time, 1.0f / 60);
        emitter->Move(time, 1.0f / 60, float(frame), 300, 0, frame % 200 < 150);
        emitter->SetRenderOffset(3, 4, 0);
        emitter->RenderAllLayers();
        time += 1.0f / 60;
    }
    gCounting = false;
    EXPECT_EQ(gAllocations.load(), 0);
    EXPECT_GT(device.quadsDrawn, 600 * 100);
}

}  // namespace

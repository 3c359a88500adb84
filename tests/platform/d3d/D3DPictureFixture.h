/*
 * Runs picture tests on a null Direct3D 9 device. The constructor installs a backend factory whose
 * backends append every draw batch to one shared vector, and the destructor removes that factory.
 * Open must come first: it opens a 640 x 480 window under a fault plan with the chosen caps
 * profile, then empties the call log and the kept draws so a test sees only its own work. Drawn
 * turns the kept batches into PictureVertex values and empties them again, while Bytes and Word
 * read a texture level back.
 */
#pragma once

// A Direct3D 9 window on a null device whose draws are kept, for the
// pictures' headless tests.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "_sdk/d3d/null/NullBackend.h"
#include "platform/d3d/KGraphicD3D9.h"
#include "tests/support/D3DSeams.h"
#include "tests/support/LogCapture.h"

namespace testsupport {

// Drawn copies exactly this many bytes from the start of each drawn vertex, so these fields must
// match the first bytes of that vertex in order and size.
struct PictureVertex {
    float x, y, z;
    d3d::DWORD colour;
    float u, v;
};

// Keeps every draw the device sends.
class KeepingBackend : public d3d::NullBackend {
public:
    static std::vector<d3d::DrawBatch>& Draws() {
        // A function-local static, so every KeepingBackend and every test shares one vector; Open
        // and Drawn empty it.
        static std::vector<d3d::DrawBatch> draws;
        return draws;
    }
    static std::unique_ptr<d3d::Backend> Make() { return std::make_unique<KeepingBackend>(); }
    void draw(const d3d::DrawBatch& batch) override { Draws().push_back(batch); }
};

class D3DPictureTest : public ::testing::Test {
protected:
    D3DPictureTest() { d3d::SetBackendFactory(KeepingBackend::Make); }
    ~D3DPictureTest() override { d3d::SetBackendFactory(nullptr); }

    void Open(d3d::CapsProfile profile = d3d::CapsProfile::Full) {
        d3d::FaultPlan plan;
        plan.profile = profile;
        D3DFaults faults(plan);
        ASSERT_TRUE(Window.openGameWindow(640, 480, 32, true, "picture test", 0));
        Calls.Clear();
        KeepingBackend::Draws().clear();
    }

    // The vertices drawn since the last call, in the picture's layout.
    std::vector<PictureVertex> Drawn() {
        Window.device()->Clear(0, nullptr, d3d::CLEAR_TARGET, 0, 1, 0);
        std::vector<PictureVertex> out;
        for (const d3d::DrawBatch& batch : KeepingBackend::Draws()) {
            // Steps by the batch's own stride and stops before a partial vertex: with a 32-byte
            // stride and 96 bytes it reads at 0, 32 and 64, taking only the first
            // sizeof(PictureVertex) bytes of each.
            for (size_t at = 0; at + sizeof(PictureVertex) <= batch.vertices.size(); at += batch.stride) {
                PictureVertex v;
                std::memcpy(&v, batch.vertices.data() + at, sizeof v);
                out.push_back(v);
            }
        }
        KeepingBackend::Draws().clear();
        return out;
    }

    // Level `level` of a texture, rows `pitch` bytes apart.
    static std::vector<uint8_t> Bytes(d3d::Texture* texture, int level, int32_t* pitch = nullptr) {
        d3d::SurfaceDesc desc;
        texture->GetLevelDesc(level, &desc);
        d3d::LockedRect locked;
        EXPECT_EQ(texture->LockRect(level, &locked, nullptr, d3d::LOCK_READONLY), d3d::OK);
        const uint8_t* bits = static_cast<const uint8_t*>(locked.bits);
        // The copy spans pitch x height bytes, row padding included, so Word must index rows by
        // pitch rather than by width.
        std::vector<uint8_t> bytes(bits, bits + size_t(locked.pitch) * desc.height);
        texture->UnlockRect(level);
        if (pitch) *pitch = locked.pitch;
        return bytes;
    }
    static uint32_t Word(const std::vector<uint8_t>& bytes, int32_t pitch, int x, int y) {
        uint32_t w;
        // One 4-byte texel at y * pitch + x * 4; with a pitch of 256, texel (2, 1) starts at byte
        // 264.
        std::memcpy(&w, bytes.data() + size_t(y) * pitch + x * 4, 4);
        return w;
    }

    LogCapture Log;
    KWindowD3D9 Window;
    D3DCalls Calls;
};

}  // namespace testsupport

#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "_sdk/d3d/Backend.h"
#include "_sdk/d3d/Faults.h"
#include "_sdk/d3d/Recorder.h"
#include "_sdk/d3d/null/NullBackend.h"

namespace testsupport {

// New runtimes draw with the null backend while this lives.
class NullD3DBackend {
public:
    NullD3DBackend() { d3d::SetBackendFactory(d3d::NullBackend::Make); }
    ~NullD3DBackend() { d3d::SetBackendFactory(nullptr); }
};

// Keeps the last state the device forwarded of each kind: what the next
// draw would be made with. One device at a time.
class StateMirrorBackend : public d3d::NullBackend {
public:
    struct Mirror {
        std::array<d3d::DWORD, d3d::kRenderStateCount> renderStates{};
        std::array<std::array<d3d::DWORD, d3d::kStageStateCount>, 2> stageStates{};
        std::array<uint32_t, 2> textures{};
        d3d::Matrix world, view, projection;
        d3d::Viewport viewport;
        uint32_t program = 0;
        d3d::Material material;
    };
    static Mirror& State() {
        static Mirror mirror;
        return mirror;
    }
    static std::unique_ptr<d3d::Backend> Make() {
        State() = Mirror{};
        return std::make_unique<StateMirrorBackend>();
    }

    void setRenderState(d3d::DWORD state, d3d::DWORD value) override { State().renderStates[state] = value; }
    void setStageState(d3d::DWORD stage, d3d::DWORD type, d3d::DWORD value) override {
        State().stageStates[stage][type] = value;
    }
    void setTexture(d3d::DWORD stage, uint32_t texture) override { State().textures[stage] = texture; }
    void setTransform(d3d::DWORD type, const d3d::Matrix& matrix) override {
        (type == d3d::TS_WORLD ? State().world : type == d3d::TS_VIEW ? State().view : State().projection) = matrix;
    }
    void setViewport(const d3d::Viewport& viewport) override { State().viewport = viewport; }
    void setProgram(uint32_t program) override { State().program = program; }
    void setMaterial(const d3d::Material& material) override { State().material = material; }
};

// New runtimes get the plan given (the same for both versions, except that
// `missingVersion` is missing).
class D3DFaults {
public:
    explicit D3DFaults(const d3d::FaultPlan& plan, int missingVersion = 0) {
        Plan() = plan;
        Missing() = missingVersion;
        d3d::SetFaultHook([](int version, d3d::FaultPlan* out) {
            *out = Plan();
            out->runtimeMissing = out->runtimeMissing || version == Missing();
        });
    }
    ~D3DFaults() { d3d::SetFaultHook(nullptr); }

private:
    static d3d::FaultPlan& Plan() {
        static d3d::FaultPlan plan;
        return plan;
    }
    static int& Missing() {
        static int version = 0;
        return version;
    }
};

// Collects the device's calls while it lives.
class D3DCalls {
public:
    D3DCalls() { d3d::SetCallRecorder(&Calls); }
    ~D3DCalls() { d3d::SetCallRecorder(nullptr); }
    D3DCalls(const D3DCalls&) = delete;
    D3DCalls& operator=(const D3DCalls&) = delete;

    // The calls whose text starts with `prefix`.
    std::vector<std::string> Starting(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& call : Calls)
            if (call.rfind(prefix, 0) == 0) out.push_back(call);
        return out;
    }
    void Clear() { Calls.clear(); }

    std::vector<std::string> Calls;
};

}  // namespace testsupport

#pragma once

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

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/FakeEngine.h"
#include "tests/support/TempDir.h"

namespace testsupport {

// A home folder whose data folder "data" the resource layer reads, with the
// XML cache and the resource manager that model files and their parts load
// through, and (unless the test brings a real engine) a FakeEngine. Needs a
// log around it.
class ModelDataFolder {
public:
    explicit ModelDataFolder(bool fakeEngine = true);
    ~ModelDataFolder();
    ModelDataFolder(const ModelDataFolder&) = delete;
    ModelDataFolder& operator=(const ModelDataFolder&) = delete;

    // Writes a file below the data folder.
    void Write(const std::string& relative, const std::string& bytes) const;
    // Writes "models/<name>.model" with the body inside its "model" root.
    void WriteModel(const std::string& name, const std::string& body) const;
    // A PNG of `width` x `height` pixels, visible (white) where `visible`
    // says so, else opaque black.
    static std::string MaskPng(int32_t width, int32_t height, const std::vector<bool>& visible);

private:
    TempDir Home;
    std::unique_ptr<FakeEngine> Engine;
};

}  // namespace testsupport

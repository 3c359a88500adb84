#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// Serves the particle kit's texture files from memory for the object's
// lifetime: each added path as a PNG of the given pixels (KImage order:
// red, green, blue, alpha bytes), or, with serveAnyPath, one 4 x 4 picture
// for every path. Counts the loads per path. An inner one stands in for an
// outer one until it goes.
class FakeParticleTextures {
public:
    explicit FakeParticleTextures(bool serveAnyPath = false);
    ~FakeParticleTextures();
    FakeParticleTextures(const FakeParticleTextures&) = delete;
    FakeParticleTextures& operator=(const FakeParticleTextures&) = delete;

    void Add(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels);
    static int Loads(const std::string& path);

    struct State;

private:
    std::unique_ptr<State> Own;
    State* Previous;
};

}  // namespace testsupport

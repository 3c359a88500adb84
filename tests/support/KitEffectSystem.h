#pragma once

namespace testsupport {

// The effect system as the engine makes it (the particle device and the
// real kit's library, attached), for tests and benchmarks that run on a
// FakeEngine. Its textures are pictures of the current renderer's makers.
// Deletes the system when it goes; what uses effects must go first.
class KitEffectSystem {
public:
    KitEffectSystem();
    ~KitEffectSystem();
    KitEffectSystem(const KitEffectSystem&) = delete;
    KitEffectSystem& operator=(const KitEffectSystem&) = delete;
};

}  // namespace testsupport

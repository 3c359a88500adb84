#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ParticleKit {

// The contents of a .ptk file, checked and ready to run.
struct PtkEffect {
    // A value at a point t (0-1) of a particle's life; colour keys use all
    // three values, size and alpha keys the first.
    struct sKey {
        float t = 0;
        float value[3] = {0, 0, 0};
    };

    struct sLayer {
        std::string texture;
        int32_t textureIndex = -1;  // into the file's texture table
        int32_t blendMode = 1;      // KBlendMode
        float rate = 0;
        int32_t burst = 0;
        int32_t maxParticles = 256;
        float lifeMin = 1, lifeMax = 1;
        float speedMin = 0, speedMax = 0;
        float direction = 0, spread = 0;  // degrees
        float gravityX = 0, gravityY = 0;
        float radius = 0;
        std::vector<sKey> size, color, alpha;
        int32_t line = 0;
    };

    struct sEmitter {
        std::string name;
        float duration = 0;  // seconds per emission cycle; 0 = endless
        std::vector<sLayer> layers;
    };

    std::vector<sEmitter> emitters;
};

}  // namespace ParticleKit

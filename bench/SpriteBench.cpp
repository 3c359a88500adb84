// Sprite throughput: opens the game window and draws N alpha-blended,
// rotated copies of a picture per frame for F frames, once through picture
// blits and once through a batch, without waiting for the vertical blank.
//
//   sprite_bench [sprites=1000] [frames=300] [picture file]
//
// Without a picture file a 128 x 128 RGBA picture is generated.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/gl/KBatchGL.h"
#include "platform/KDuvo.h"
#include "platform/gl/KGraphicGL.h"
#include "platform/gl/KWindowGL.h"

namespace {

constexpr int kGameWidth = 1366, kGameHeight = 854;

struct Sprite {
    float x, y, angle, spin, opacity;
};

std::vector<Sprite> MakeSprites(int count, float width, float height) {
    std::vector<Sprite> sprites(static_cast<size_t>(count));
    uint32_t seed = 12345;
    auto next = [&seed](float range) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * range;
    };
    for (Sprite& s : sprites) {
        s.x = next(kGameWidth - width);
        s.y = next(kGameHeight - height);
        s.angle = next(360);
        s.spin = next(4) - 2;
        s.opacity = 0.5f + next(0.5f);
    }
    return sprites;
}

bool MakeDefaultPicture(KGraphicGL& picture) {
    const int size = 128;
    std::vector<uint32_t> pixels(size * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = x - 63.5f, dy = y - 63.5f;
            const float d = std::sqrt(dx * dx + dy * dy) / 64.0f;
            const uint32_t alpha = d >= 1 ? 0 : static_cast<uint32_t>((1 - d) * 255);
            pixels[y * size + x] = uint32_t(x * 2) | uint32_t(y * 2) << 8 | 0xC0u << 16 | alpha << 24;
        }
    return picture.makePictureFromArray(pixels.data(), size, size, true, true, false, nullptr);
}

template <typename DrawFrame>
void Run(const char* name, KWindowGL& window, int frames, DrawFrame drawFrame) {
    window.setClearColor(0.1f, 0.1f, 0.1f, 1);
    // One frame outside the timing: first uploads and state set-up.
    window.setViewTransform(0, 0, 0, 1, true);
    drawFrame(0);
    window.flipBackBuffer(false);
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 1; frame <= frames; ++frame) {
        window.setViewTransform(0, 0, 0, 1, true);
        drawFrame(frame);
        window.flipBackBuffer(false);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%-6s frames %d  seconds %.3f  fps %.1f  ms/frame %.3f\n", name, frames, seconds, frames / seconds,
                seconds * 1000.0 / frames);
}

}  // namespace

int main(int argc, char** argv) {
    const int sprites = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int frames = argc > 2 ? std::atoi(argv[2]) : 300;
    const char* file = argc > 3 ? argv[3] : nullptr;
    if (sprites <= 0 || frames <= 0) {
        std::fprintf(stderr, "usage: %s [sprites=1000] [frames=300] [picture file]\n", argv[0]);
        return 2;
    }

    KDuvo::rendererKind = K_RENDERER_OPENGL;
    KWindowGL window;
    if (!window.openGameWindow(kGameWidth, kGameHeight, -1, true, "Sprite benchmark", 0)) {
        std::fprintf(stderr, "cannot open a %dx%d window (no display? run under xvfb-run)\n", kGameWidth,
                     kGameHeight);
        return 1;
    }
    window.setMaxFrameRate(-1);  // swap interval 0, no pacing

    KGraphicGL picture;
    const bool loaded = file ? picture.loadPicture(file, true, true, false, 0, nullptr) : MakeDefaultPicture(picture);
    if (!loaded) {
        std::fprintf(stderr, "cannot load the picture '%s'\n", file ? file : "(generated)");
        return 1;
    }
    picture.setLinearFiltering(true);
    const float w = picture.getWidth(), h = picture.getHeight();
    const std::vector<Sprite> field = MakeSprites(sprites, w, h);
    std::printf("%d sprites of %.0fx%.0f at %dx%d, %d frames\n", sprites, w, h, kGameWidth, kGameHeight, frames);

    Run("blits", window, frames, [&](int frame) {
        for (const Sprite& s : field)
            picture.blitRegionBlendedTransformedF(0, 0, w, h, s.x, s.y, s.angle + s.spin * frame, 1, s.opacity, false,
                                                  false, 0, 0);
    });

    KBatchGL batch;
    batch.allocateQuads(6000);  // the size the graphics engine uses
    Run("batch", window, frames, [&](int frame) {
        batch.beginBatch(&picture);
        for (const Sprite& s : field)
            batch.addRegionTransformed(0, 0, w, h, s.x, s.y, s.angle + s.spin * frame, 1, s.opacity, false, false,
                                       0, 0);
        batch.endBatch();
    });
    return 0;
}

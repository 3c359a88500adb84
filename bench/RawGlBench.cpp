// The renderer's limit without the engine: a minimal SDL program with an
// OpenGL 2.1 context (no depth, stencil or alpha bits asked for) on a
// window of the game's size, drawing the same sprites from the same client
// arrays as the sprite benchmark's baseline path, one indexed draw and one
// swap per frame, swap interval 0. Run it in turn with sprite_bench (same
// sprites, frames and size) to see what the game window adds to a frame.
//
//   raw_gl_bench [sprites=1000] [frames=300] [size=128]
//
// Prints fps, ms per frame and the processor time per frame of the drawing
// thread and of the whole process.
#include <SDL2/SDL.h>
#include <GL/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "bench/CpuTime.h"
#include "bench/SpriteField.h"

int main(int argc, char** argv) {
    const int sprites = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int frames = argc > 2 ? std::atoi(argv[2]) : 300;
    const int size = argc > 3 ? std::atoi(argv[3]) : 128;
    if (sprites <= 0 || frames <= 0 || size <= 0) {
        std::fprintf(stderr, "usage: %s [sprites=1000] [frames=300] [size=128]\n", argv[0]);
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    bench::PlainWindow plainWindow;
    if (!plainWindow.Open("Raw OpenGL benchmark")) {
        std::fprintf(stderr, "cannot open an OpenGL window (no display? run under xvfb-run): %s\n", SDL_GetError());
        plainWindow.Close();
        SDL_Quit();
        return 1;
    }
    SDL_Window* window = plainWindow.window;

    const std::vector<bench::Sprite> field = bench::MakeSprites(sprites, static_cast<float>(size));
    bench::PlainSprites plain;
    plain.Prepare(bench::MakeDefaultPixels(), 128, 128, field.size());
    plain.SetState();
    const float half = static_cast<float>(size) / 2;
    plain.Frame(field, half, half, 0);  // first state set-up, outside the timing
    SDL_GL_SwapWindow(window);

    const double thread = bench::CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    const double process = bench::CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 1; frame <= frames; ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        plain.Frame(field, half, half, frame);
        SDL_GL_SwapWindow(window);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("raw gl      fps %8.1f  ms/frame %7.3f  cpu ms/frame: drawing thread %7.3f, all %8.3f\n",
                frames / seconds, 1000.0 * seconds / frames,
                1000.0 * (bench::CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - thread) / frames,
                1000.0 * (bench::CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process) / frames);
    plainWindow.Close();
    SDL_Quit();
    return 0;
}

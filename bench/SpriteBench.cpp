// Sprite throughput: opens the game window and draws N alpha-blended,
// rotated sprites per frame for F frames, without waiting for the vertical
// blank: through picture blits, through a batch, through the scene layer's
// image (its BlitEx, plain and between BeginBatching and EndBatching, over
// the graphics engine's shared batch), and through a baseline of plain
// OpenGL (no engine code) that draws the same sprites with one client-array
// draw per frame, the renderer's limit. The paths take turns in rounds; each
// prints its frame rate, its ratio to the baseline, and the processor time
// per frame of the drawing thread and of the whole process (the software
// renderer's threads included): on a busy machine the frame rates wander,
// while the processor times show whether a path does more work than the
// baseline for the same pixels.
//
//   sprite_bench [sprites=1000] [frames=300] [size=128] [picture file]
//
// The Direct3D 9 window over our device opens beside the OpenGL one; its
// picture blits and batch take their turns with the OpenGL paths, each path
// drawing in its own backend's window, and print their ratio to the OpenGL
// path of the same name besides, in frame rate and (in brackets) in the
// process's processor time, the OpenGL path's over theirs.
//
// A plain window, opened as bench/raw_gl_bench opens its own (SDL, an
// OpenGL 2.1 context, no engine code), takes its turns too, drawing the
// baseline's arrays: every path prints its ratio to it, what the game window
// costs measured in the same run, where bench/raw_gl_bench, a process of its
// own, meets whatever load the machine has at its time; in frame rate and in
// the process's processor time (the plain window's over the path's, so that
// above 1 is faster in both). Each path raises its window for its turn, as
// the windows overlap.
//
// Release, Xvfb, llvmpipe, 150 frames in 30 rounds, load average 7-31 on
// the shared 8-core machine, three runs, x plain window in frame rate and
// (in brackets) in processor time:
//   1000 x 128 px:  baseline 0.98 1.03 0.85 (0.99 0.99 1.00)
//                   batch    1.04 1.07 1.02 (1.04 1.04 1.05)
//                   blits    1.04 1.07 0.97 (1.05 1.03 1.04)
//   20000 x 16 px:  baseline 0.98 0.95 0.94 (1.00 1.00 1.00)
//                   batch    1.01 0.98 1.01 (1.02 1.00 1.00)
//                   blits    0.99 0.97 0.89 (1.01 0.99 1.00)
// (the lowest frame rates in the third run, at a load of 24-31), while
// raw_gl_bench, run between such runs, drew at 0.80-1.38x the baseline's
// frame rate: the game window adds no processor time; the frame rates
// swing with the load by some percent either way, more under a heavy one.
// At 128 px the engine's paths take some percent less processor time than
// the plain arrays (their quads are drawn flat-shaded, the arrays smooth).
//
// With SPRITE_BENCH_PATH set to a path's name only that path runs (to
// profile it alone); the ratios then print as 0.
//
// The picture is drawn zoomed to `size` pixels wide. Without a picture file a
// 128 x 128 RGBA picture is generated.
#include <SDL2/SDL.h>
#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "bench/CpuTime.h"
#include "bench/SpriteField.h"
#include "engine/graphics/OGraphicsEngine.h"
#include "engine/graphics/OImage.h"

#include "platform/KDuvo.h"
#include "platform/d3d/KBatchD3D9.h"
#include "platform/d3d/KGraphicD3D9.h"
#include "platform/d3d/KWindowD3D.h"
#include "platform/gl/KBatchGL.h"
#include "platform/gl/KGraphicGL.h"
#include "platform/gl/KWindowGL.h"
#include "platform/image/KImage.h"
#include "platform/os/HeapReuse.h"

namespace {

constexpr int kGameWidth = 1366, kGameHeight = 854;
constexpr int kRounds = 30;  // turns of the paths: short, so that the load weighs on all alike

using bench::Sprite;

// What every path shares: the window, the picture (as a picture and as its
// pixels), the zoom, the sprites, the engine's batch and the baseline's state.
struct Bench {
    KWindowGL window;
    KGraphicGL picture;
    std::vector<uint32_t> pixels;  // red, green, blue, alpha bytes
    int width = 0, height = 0;
    float zoom = 1;
    std::vector<Sprite> field;
    KBatchGL batch;
    // The scene layer's image over a picture of the same pixels; it batches
    // through the graphics engine's batch.
    std::unique_ptr<OImage> image;
    bench::PlainSprites plain;
    // The Direct3D 9 window, its picture of the same pixels and its batch;
    // made after the OpenGL ones, so destroyed before them.
    std::unique_ptr<KWindowD3D9> d3dWindow;
    std::unique_ptr<KGraphicD3D9> d3dPicture;
    std::unique_ptr<KBatchD3D9> d3dBatch;
    // Each backend's SDL window and context: a path makes its own current.
    SDL_Window* glSdlWindow = nullptr;
    SDL_GLContext glContext = nullptr;
    SDL_Window* d3dSdlWindow = nullptr;
    SDL_GLContext d3dContext = nullptr;
    // A plain program's window beside the engine's, drawing the baseline's
    // arrays with its own texture: the game window's cost in the same run.
    bench::PlainWindow plainWindow;
    bench::PlainSprites plainInPlainWindow;

    // The window a path draws in is raised for its turn: the windows overlap,
    // and a covered window's frames cost the display server less to show.
    void useOpenGL() {
        SDL_GL_MakeCurrent(glSdlWindow, glContext);
        SDL_RaiseWindow(glSdlWindow);
        KWindow::currentWindow = &window;
    }
    void useDirect3D() {
        SDL_GL_MakeCurrent(d3dSdlWindow, d3dContext);
        SDL_RaiseWindow(d3dSdlWindow);
        KWindow::currentWindow = d3dWindow.get();
    }
    void usePlainWindow() {
        SDL_GL_MakeCurrent(plainWindow.window, plainWindow.context);
        SDL_RaiseWindow(plainWindow.window);
    }

    float angleAt(const Sprite& s, int frame) const { return s.angleAt(frame); }
    // The unzoomed top-left that puts the zoomed picture's centre on the sprite's.
    float left(const Sprite& s) const { return s.centreX - static_cast<float>(width) / 2; }
    float top(const Sprite& s) const { return s.centreY - static_cast<float>(height) / 2; }
};

void MakeDefaultPixels(Bench& bench) {
    bench.width = bench.height = 128;
    bench.pixels = bench::MakeDefaultPixels();
}

bool LoadPixels(Bench& bench, const char* file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    KImage image;
    if (bytes.empty() || !KImage::decodeFromMemory(KImage::getFormatFromName(file),
                                                   reinterpret_cast<const uint8_t*>(bytes.data()),
                                                   static_cast<uint32_t>(bytes.size()), &image))
        return false;
    bench.width = image.width;
    bench.height = image.height;
    bench.pixels.assign(image.pixels, image.pixels + size_t(image.width) * image.height);
    return true;
}

// A path draws and shows frames first .. first + count - 1 and answers the
// seconds they took.
using Path = double (*)(Bench&, int first, int count);

// Processor seconds of the last timed frames: the drawing thread's and the
// process's.
double gThreadSeconds = 0, gProcessSeconds = 0;

template <typename DrawFrame, typename Flip>
double Time(int first, int count, DrawFrame drawFrame, Flip flip) {
    const double thread = bench::CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    const double process = bench::CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const auto start = std::chrono::steady_clock::now();
    for (int frame = first; frame < first + count; ++frame) {
        drawFrame(frame);
        flip();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    gThreadSeconds = bench::CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - thread;
    gProcessSeconds = bench::CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process;
    return seconds;
}

template <typename DrawFrame>
double TimeWindow(KWindow& window, int first, int count, DrawFrame drawFrame) {
    window.setClearColor(0.1f, 0.1f, 0.1f, 1);
    return Time(
        first, count,
        [&](int frame) {
            window.setViewTransform(0, 0, 0, 1, true);
            drawFrame(frame);
        },
        [&] { window.flipBackBuffer(false); });
}

template <typename DrawFrame>
double TimeEngine(Bench& bench, int first, int count, DrawFrame drawFrame) {
    bench.useOpenGL();
    return TimeWindow(bench.window, first, count, drawFrame);
}

void BlitFrame(Bench& bench, KGraphic& picture, int frame) {
    const float w = static_cast<float>(bench.width), h = static_cast<float>(bench.height);
    for (const Sprite& s : bench.field)
        picture.blitRegionBlendedTransformedF(0, 0, w, h, bench.left(s), bench.top(s), bench.angleAt(s, frame),
                                              bench.zoom, s.opacity, false, false, 0, 0);
}

void BatchFrame(Bench& bench, KBatch& batch, KGraphic& picture, int frame) {
    const float w = static_cast<float>(bench.width), h = static_cast<float>(bench.height);
    batch.beginBatch(&picture);
    for (const Sprite& s : bench.field)
        batch.addRegionTransformed(0, 0, w, h, bench.left(s), bench.top(s), bench.angleAt(s, frame), bench.zoom,
                                   s.opacity, false, false, 0, 0);
    batch.endBatch();
}

double RunBlits(Bench& bench, int first, int count) {
    return TimeEngine(bench, first, count, [&](int frame) { BlitFrame(bench, bench.picture, frame); });
}

double RunBatch(Bench& bench, int first, int count) {
    return TimeEngine(bench, first, count, [&](int frame) { BatchFrame(bench, bench.batch, bench.picture, frame); });
}

double RunD3DBlits(Bench& bench, int first, int count) {
    bench.useDirect3D();
    return TimeWindow(*bench.d3dWindow, first, count, [&](int frame) { BlitFrame(bench, *bench.d3dPicture, frame); });
}

double RunD3DBatch(Bench& bench, int first, int count) {
    bench.useDirect3D();
    return TimeWindow(*bench.d3dWindow, first, count,
                      [&](int frame) { BatchFrame(bench, *bench.d3dBatch, *bench.d3dPicture, frame); });
}

// The Direct3D 9 window beside the OpenGL one, with its picture and batch;
// the OpenGL window's context is current again afterwards.
bool PrepareDirect3D(Bench& bench) {
    KDuvo::rendererKind = K_RENDERER_DIRECT3D9;
    bench.d3dWindow = std::make_unique<KWindowD3D9>();
    const bool opened =
        bench.d3dWindow->openGameWindow(kGameWidth, kGameHeight, 32, true, "Sprite benchmark, Direct3D 9", 0);
    KDuvo::rendererKind = K_RENDERER_OPENGL;
    if (!opened) return false;
    bench.d3dWindow->setMaxFrameRate(-1);
    bench.d3dSdlWindow = SDL_GL_GetCurrentWindow();
    bench.d3dContext = SDL_GL_GetCurrentContext();
    bench.d3dPicture = std::make_unique<KGraphicD3D9>();
    bench.d3dBatch = std::make_unique<KBatchD3D9>();
    bench.d3dBatch->allocateQuads(6000);
    const bool made = bench.d3dPicture->makePictureFromArray(bench.pixels.data(), bench.width, bench.height, true,
                                                             true, false, nullptr);
    bench.d3dPicture->setLinearFiltering(true);
    bench.useOpenGL();
    return made;
}

// As a scene object draws its image: the record's angle turns clockwise.
void ImageFrame(Bench& bench, int frame) {
    const ORect source{OVector2{0, 0}, OVector2{static_cast<float>(bench.width), static_cast<float>(bench.height)}};
    IImage::sBlitExParameters parameters;
    parameters.Zoom = bench.zoom;
    for (const Sprite& s : bench.field) {
        parameters.Angle = -bench.angleAt(s, frame);
        parameters.Alpha = s.opacity;
        bench.image->BlitEx(source, OVector2{bench.left(s), bench.top(s)}, parameters);
    }
}

double RunImage(Bench& bench, int first, int count) {
    return TimeEngine(bench, first, count, [&](int frame) { ImageFrame(bench, frame); });
}

double RunImageBatch(Bench& bench, int first, int count) {
    return TimeEngine(bench, first, count, [&](int frame) {
        bench.image->BeginBatching();
        ImageFrame(bench, frame);
        bench.image->EndBatching();
    });
}

// The graphics engine's shared batch, made as the engine makes it, and an
// image whose picture holds the bench's pixels.
bool PrepareImage(Bench& bench) {
    OGraphicsEngine* engine = OGraphicsEngine::New();
    engine->Batch = KDuvo::createKBatch();
    engine->Batch->allocateQuads(6000);
    bench.image = std::make_unique<OImage>(kGameWidth, kGameHeight);
    bench.image->CreateImageForDrawing();
    return bench.image->GetKGraphic()->makePictureFromArray(bench.pixels.data(), bench.width, bench.height, true,
                                                            true, false, nullptr);
}

// The baseline's drawing in a plain program's window.
bool PreparePlainWindow(Bench& bench) {
    if (!bench.plainWindow.Open("Sprite benchmark, plain window")) return false;
    bench.plainInPlainWindow.Prepare(bench.pixels, bench.width, bench.height, bench.field.size());
    bench.plainInPlainWindow.SetState();
    bench.useOpenGL();
    return true;
}

double RunPlainWindow(Bench& bench, int first, int count) {
    bench.usePlainWindow();
    const float halfW = bench.width * bench.zoom / 2, halfH = bench.height * bench.zoom / 2;
    return Time(
        first, count, [&](int frame) { bench.plainInPlainWindow.Frame(bench.field, halfW, halfH, frame); },
        [&] { SDL_GL_SwapWindow(bench.plainWindow.window); });
}

// Plain OpenGL 1.x: one texture, client arrays filled on the CPU, one indexed
// draw per frame. The engine's state is saved around it and put back after.
double RunBaseline(Bench& bench, int first, int count) {
    bench.useOpenGL();
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // OpenGL's defaults, whatever the engine left set: a plain program keeps them.
    bench.plain.SetState();
    const float halfW = bench.width * bench.zoom / 2, halfH = bench.height * bench.zoom / 2;
    const double seconds = Time(
        first, count, [&](int frame) { bench.plain.Frame(bench.field, halfW, halfH, frame); },
        [&] { SDL_GL_SwapWindow(bench.glSdlWindow); });

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
    return seconds;
}

}  // namespace

int main(int argc, char** argv) {
    os::KeepFreedHeapForReuse();  // as the game does
    const int sprites = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int frames = argc > 2 ? std::atoi(argv[2]) : 300;
    const int size = argc > 3 ? std::atoi(argv[3]) : 128;
    const char* file = argc > 4 ? argv[4] : nullptr;
    if (sprites <= 0 || frames <= 0 || size <= 0) {
        std::fprintf(stderr, "usage: %s [sprites=1000] [frames=300] [size=128] [picture file]\n", argv[0]);
        return 2;
    }

    KDuvo::rendererKind = K_RENDERER_OPENGL;
    Bench bench;
    if (!bench.window.openGameWindow(kGameWidth, kGameHeight, -1, true, "Sprite benchmark", 0)) {
        std::fprintf(stderr, "cannot open a %dx%d window (no display? run under xvfb-run)\n", kGameWidth,
                     kGameHeight);
        return 1;
    }
    bench.window.setMaxFrameRate(-1);  // swap interval 0, no pacing
    bench.glSdlWindow = SDL_GL_GetCurrentWindow();
    bench.glContext = SDL_GL_GetCurrentContext();

    if (file != nullptr ? !LoadPixels(bench, file) : (MakeDefaultPixels(bench), false)) {
        std::fprintf(stderr, "cannot load the picture '%s'\n", file);
        return 1;
    }
    if (!bench.picture.makePictureFromArray(bench.pixels.data(), bench.width, bench.height, true, true, false,
                                            nullptr)) {
        std::fprintf(stderr, "cannot upload the picture\n");
        return 1;
    }
    bench.picture.setLinearFiltering(true);
    bench.zoom = static_cast<float>(size) / static_cast<float>(bench.width);
    bench.field = bench::MakeSprites(sprites, static_cast<float>(size));
    bench.batch.allocateQuads(6000);  // the size the graphics engine uses
    if (!PrepareImage(bench)) {
        std::fprintf(stderr, "cannot upload the image's picture\n");
        return 1;
    }
    bench.plain.Prepare(bench.pixels, bench.width, bench.height, bench.field.size());
    if (!PrepareDirect3D(bench)) {
        std::fprintf(stderr, "cannot open the Direct3D 9 window or upload its picture\n");
        return 1;
    }
    if (!PreparePlainWindow(bench)) {
        std::fprintf(stderr, "cannot open the plain window: %s\n", SDL_GetError());
        return 1;
    }
    std::printf("%d sprites of %d px (picture %dx%d) at %dx%d, %d frames\n", sprites, size, bench.width,
                bench.height, kGameWidth, kGameHeight, frames);

    struct Entry {
        const char* name;
        Path run;
        const char* openGLPath = nullptr;  // a Direct3D 9 path's counterpart
        double seconds = 0, threadSeconds = 0, processSeconds = 0;
    };
    // The baseline last: every ratio is to it.
    Entry paths[] = {{"blits", RunBlits},
                     {"batch", RunBatch},
                     {"d3d9 blits", RunD3DBlits, "blits"},
                     {"d3d9 batch", RunD3DBatch, "batch"},
                     {"image", RunImage},
                     {"image batch", RunImageBatch},
                     {"plain window", RunPlainWindow},
                     {"baseline", RunBaseline}};
    // One frame each outside the timing (first uploads and state set-up);
    // then the paths take turns, so that a change in the machine's load
    // falls on all of them alike.
    const char* only = std::getenv("SPRITE_BENCH_PATH");
    auto runs = [only](const Entry& path) { return only == nullptr || std::strcmp(only, path.name) == 0; };
    for (Entry& path : paths)
        if (runs(path)) path.run(bench, 0, 1);
    const int rounds = std::min(frames, kRounds);
    for (int round = 0; round < rounds; ++round) {
        const int first = 1 + frames * round / rounds, next = 1 + frames * (round + 1) / rounds;
        for (Entry& path : paths) {
            if (!runs(path)) continue;
            path.seconds += path.run(bench, first, next - first);
            path.threadSeconds += gThreadSeconds;
            path.processSeconds += gProcessSeconds;
        }
    }
    const Entry& last = paths[std::size(paths) - 1];
    const Entry& plainWindow = paths[std::size(paths) - 2];
    const double baseline = last.seconds > 0 ? frames / last.seconds : 0;
    const double plain = plainWindow.seconds > 0 ? frames / plainWindow.seconds : 0;
    for (const Entry& path : paths) {
        if (!runs(path)) continue;
        const double fps = frames / path.seconds;
        std::printf("%-12s fps %8.1f  ms/frame %7.3f  x baseline %.2f  x plain window %.2f"
                    "  cpu ms/frame: drawing thread %7.3f, all %8.3f (x plain window %.2f)",
                    path.name, fps, 1000.0 / fps, baseline > 0 ? fps / baseline : 0.0, plain > 0 ? fps / plain : 0.0,
                    1000.0 * path.threadSeconds / frames, 1000.0 * path.processSeconds / frames,
                    plain > 0 ? plainWindow.processSeconds / path.processSeconds : 0.0);
        for (const Entry& other : paths)
            if (path.openGLPath != nullptr && std::strcmp(other.name, path.openGLPath) == 0 && other.seconds > 0)
                std::printf("  x OpenGL %s %.2f (processor time %.2f)", other.name, other.seconds / path.seconds,
                            other.processSeconds / path.processSeconds);
        std::printf("\n");
    }
    bench.plainWindow.Close();
    bench.d3dBatch.reset();
    bench.d3dPicture.reset();
    bench.useDirect3D();
    bench.d3dWindow.reset();
    bench.useOpenGL();
    bench.image.reset();
    OGraphicsEngine::Delete();
    return 0;
}

// Text throughput, without waiting for the vertical blank.
//
// First the layered fonts alone: opens the game window, generates a
// three-layer font (shadow, outline, fill) over a generated glyph picture and,
// per frame, lays out and draws N strings of 40 characters through one scene
// image of the resource manager.
//
// Then texts as models draw them: the engine over the demo's data folder
// (run from the repository root, or give the home folder), N texts of 40
// characters per font of "fonts.xml" (the vector font, the layered font, the
// glyph table and the bitmap-font file), each text drawn through OText,
// beside a baseline that draws the same glyph quads (recorded from one frame
// of the engine: picture, source, place, zoom, opacity and colour) straight
// through a KBatch, one batch per run of one picture and blend. All fonts and
// their baselines take turns in rounds, so that a busy machine weighs on each
// alike; each prints ms per frame, its ratio to the vector font and to its
// baseline (baseline time over text time), and the processor time per frame
// of the whole process (the renderer's threads included) with its ratio to
// the vector font's, which a busy machine disturbs less than frame times.
//
//   text_bench [texts=200] [frames=300] [home=demo/]
//
// With TEXT_BENCH_FONT set (say "demo_vector,demo_image") only the fonts it
// names are timed, the first as the ratios' measure, and the generated font
// is skipped: to profile a font alone.
//
// Release, Xvfb, llvmpipe, 1366 x 854, 200 texts, on the shared 8-core
// machine under a load average of 16-33 (frame times wander with it; the
// ratios within one run hold), x vector font:
//   pages drawn apart, whole layered cells:  layered 6.16  glyph table 2.05  bitmap file 1.39
//   pages merged into one picture:           layered 5.76  glyph table 1.28  bitmap file 0.71
//   and layered cells drawn only where inked: layered 3.89-4.45  glyph table 1.23-1.46  bitmap file 0.71-0.75
//   and each layer's run of one colour drawn without the colour array:
//                                             layered 2.99-3.30  glyph table 1.25-1.35  bitmap file 0.67-0.77
// (three runs each), each font 0.87-1.69x its KBatch baseline; in processor
// time the layered font takes 2.89-2.96x the vector font. Mesa's rasteriser
// threads take over nine tenths of the processor time; per pixel they work
// about two fifths more with a colour array than with one colour per draw,
// which the vector font's runs always had and the layers now have too.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "_sdk/Pellor/Pellor_ImageFont.h"
#include "bench/CpuTime.h"
#include "bench/FrameRecording.h"
#include "engine/_include/CreateEngine.h"
#include "engine/_include/IEngine.h"
#include "engine/core/OFileSystem.h"
#include "engine/core/modelparts/OText.h"
#include "engine/core/modelparts/OTextProto.h"
#include "engine/core/resourcemanager/OMessageResources.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "engine/main/OEngine.h"
#include "engine/core/resourcemanager/OResourceManager.h"
#include "engine/graphics/OGraphicsEngine.h"
#include "engine/graphics/OImage.h"
#include "platform/KDuvo.h"
#include "platform/KGraphic.h"
#include "platform/gl/KBatchGL.h"
#include "platform/gl/KWindowGL.h"

namespace {

constexpr int kGameWidth = 1366, kGameHeight = 854;
constexpr int kCellWidth = 12, kCellHeight = 18, kColumns = 16;
constexpr int kTextLength = 40;
const std::string kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// A picture of 16 cells per row, each an opaque box with a clear border.
bool MakeGlyphPicture(KGraphic& picture) {
    const int rows = (static_cast<int>(kLetters.size()) + kColumns - 1) / kColumns;
    const int width = kColumns * kCellWidth, height = rows * kCellHeight;
    std::vector<uint32_t> pixels(static_cast<size_t>(width * height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool inside = x % kCellWidth > 0 && y % kCellHeight > 0;
            pixels[static_cast<size_t>(y * width + x)] = inside ? 0xFFFFFFFFu : 0;
        }
    return picture.makePictureFromArray(pixels.data(), width, height, true, true, false, nullptr);
}

std::string Descriptor() {
    std::string chars, rects, widths;
    for (size_t i = 0; i < kLetters.size(); ++i) {
        const int x = static_cast<int>(i) % kColumns * kCellWidth, y = static_cast<int>(i) / kColumns * kCellHeight;
        chars += " '" + kLetters.substr(i, 1) + "'";
        rects += " (" + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(kCellWidth) + " " +
                 std::to_string(kCellHeight) + ")";
        widths += " " + std::to_string(kCellWidth - 2);
    }
    return "SetDefaultPointSize 18;\n"
           "Define Letters (" + chars + ");\n"
           "CreateLayer Fill;\n"
           "LayerSetImageMap Fill Letters (" + rects + ");\n"
           "LayerSetCharWidths Fill Letters (" + widths + ");\n"
           "LayerSetCharWidths Fill (' ') (6);\n"
           "CreateLayerFrom Outline Fill;\n"
           "LayerSetBaseOrder Outline -1;\n"
           "LayerSetOffset Outline (-1 -1);\n"
           "LayerSetColorMult Outline 0xFF000000;\n"
           "CreateLayerFrom Shadow Fill;\n"
           "LayerSetBaseOrder Shadow -2;\n"
           "LayerSetOffset Shadow (2 2);\n"
           "LayerSetColorMult Shadow 0x80000000;\n";
}

std::vector<std::string> MakeTexts(int count) {
    std::vector<std::string> texts;
    uint32_t seed = 12345;
    for (int i = 0; i < count; ++i) {
        std::string text;
        for (int c = 0; c < kTextLength; ++c) {
            seed = seed * 1664525u + 1013904223u;
            const uint32_t pick = (seed >> 8) % (kLetters.size() + 6);
            text += pick < kLetters.size() ? kLetters[pick] : ' ';
        }
        texts.push_back(text);
    }
    return texts;
}

// N texts of one font id as models draw them, and the glyph quads of one
// of their frames, recorded for the baseline.
struct sFontTexts {
    const char* fontId;
    OTextProto proto;
    std::vector<std::unique_ptr<OText>> texts;
    std::vector<bench::sQuad> quads;
    double textSeconds = 0, baselineSeconds = 0;
    double textCpuSeconds = 0;  // the process's, the renderer's threads included
};

void DrawTexts(const sFontTexts& font, int frame) {
    KWindow* window = OGraphicsEngine::G()->Window;
    window->setViewTransform(0, 0, 0, 1, true);
    const OVector2 modelPos(static_cast<float>(frame % 40), 0);
    for (const auto& text : font.texts) text->Render(modelPos);
    window->flipBackBuffer(false);
}

void DrawBaseline(const sFontTexts& font, KBatch& batch) {
    KWindow* window = OGraphicsEngine::G()->Window;
    window->setViewTransform(0, 0, 0, 1, true);
    bench::DrawRecorded(batch, font.quads);
    window->flipBackBuffer(false);
}

void MakeFontTexts(sFontTexts& font, const std::vector<std::string>& lines, KBatch& baselineBatch) {
    OTextProto::sTextProtoProperties properties;
    properties.TextType = OTextProto::TEXTTYPE_NON_LOCALIZED_TEXT;
    properties.FontID = font.fontId;
    font.proto.CreateFromProperties(properties);
    const int count = static_cast<int>(lines.size());
    const int step = kGameHeight / count > 0 ? kGameHeight / count : 1;
    for (size_t i = 0; i < lines.size(); ++i) {
        font.texts.emplace_back(font.proto.CreateText());
        font.texts.back()->SetText(lines[i].c_str());
        font.texts.back()->SetPos(20, static_cast<float>(static_cast<int>(i) * step % kGameHeight));
    }
    DrawTexts(font, 0);  // glyph caches and uploads, outside the timing
    bench::gQuads.clear();
    bench::gRecording = true;
    DrawTexts(font, 0);
    bench::gRecording = false;
    font.quads.swap(bench::gQuads);
    DrawBaseline(font, baselineBatch);
}

// Every font's texts and baseline take turns in rounds, so that a machine
// busy with other work weighs on all of them alike; seconds add up per font.
void TimeFontTexts(std::vector<std::unique_ptr<sFontTexts>>& fonts, int frames, KBatch& baselineBatch) {
    double cpuSeconds = 0;
    auto timed = [&cpuSeconds](auto&& draw, int first, int count) {
        const double cpuStart = bench::CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        const auto start = std::chrono::steady_clock::now();
        for (int frame = first; frame < first + count; ++frame) draw(frame);
        cpuSeconds = bench::CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    constexpr int kRounds = 10;
    for (int round = 0; round < kRounds; ++round) {
        const int first = 1 + frames * round / kRounds, next = 1 + frames * (round + 1) / kRounds;
        for (auto& font : fonts) {
            font->textSeconds += timed([&](int frame) { DrawTexts(*font, frame); }, first, next - first);
            font->textCpuSeconds += cpuSeconds;
            font->baselineSeconds += timed([&](int) { DrawBaseline(*font, baselineBatch); }, first, next - first);
        }
    }
}

// The second phase: the engine over the demo's data, one timing per font.
int TimeTextsInModels(const char* home, int texts, int frames) {
    OFileSystem::Reset();
    OFileSystem::SetHomePath(home);
    OFileSystem::AddDataDirectory("data");
    OXmlDataCache::New();
    OResourceManager::New();
    OResourceManager::LoadGlobalResources();
    OMessageResources::G()->LoadFontProperties();
    KDuvo::setMakers(K_RENDERER_OPENGL, bench::MakeRecordingGraphic, bench::MakeRecordingBatch);
    sEngineParams params;
    // The recording makers are the OpenGL renderer's: the engine must draw
    // through that renderer, or no quad is recorded for the baselines.
    params.Renderer = sEngineParams::RENDERER_OPENGL;
    params.WindowParams.emplace_back();
    params.WindowParams.back().Width = kGameWidth;
    params.WindowParams.back().Height = kGameHeight;
    CreateEngine(params);
    int status = 0;
    if (!gEngine) {
        std::fprintf(stderr, "cannot create the engine (no display? run under xvfb-run)\n");
        status = 1;
    } else {
        OGraphicsEngine::G()->Window->setMaxFrameRate(-1);
        const std::vector<std::string> lines = MakeTexts(texts);
        std::printf("%d texts of %d characters through OText, %d frames\n", texts, kTextLength, frames);
        KBatchGL baselineBatch;
        baselineBatch.allocateQuads(6000);
        std::vector<std::unique_ptr<sFontTexts>> fonts;
        const char* only = std::getenv("TEXT_BENCH_FONT");
        for (const char* fontId : {"demo_vector", "demo_image", "demo_table", "demo_bmfont"}) {
            if (only != nullptr && std::string(only).find(fontId) == std::string::npos) continue;
            fonts.push_back(std::make_unique<sFontTexts>());
            fonts.back()->fontId = fontId;
            MakeFontTexts(*fonts.back(), lines, baselineBatch);
        }
        if (fonts.empty()) {
            std::fprintf(stderr, "TEXT_BENCH_FONT names none of the fonts\n");
            status = 2;
        } else {
            TimeFontTexts(fonts, frames, baselineBatch);
            const double vector = fonts.front()->textSeconds, vectorCpu = fonts.front()->textCpuSeconds;
            for (const auto& font : fonts) {
                const double text = font->textSeconds * 1000.0 / frames;
                const double baseline = font->baselineSeconds * 1000.0 / frames;
                std::printf("  %-12s ms/frame %8.3f  x vector font %.2f   KBatch baseline ms/frame %8.3f"
                            "  (%zu quads, x baseline %.2f)   processor ms/frame %8.3f  x vector font %.2f\n",
                            font->fontId, text, font->textSeconds / vector, baseline, font->quads.size(),
                            baseline / text, font->textCpuSeconds * 1000.0 / frames, font->textCpuSeconds / vectorCpu);
            }
        }
        fonts.clear();
    }
    KDuvo::setMakers(K_RENDERER_OPENGL, nullptr, nullptr);
    OResourceManager::Delete();
    OEngine::Delete();
    OXmlDataCache::Delete();
    OFileSystem::Reset();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    const int texts = argc > 1 ? std::atoi(argv[1]) : 200;
    const int frames = argc > 2 ? std::atoi(argv[2]) : 300;
    const char* home = argc > 3 ? argv[3] : "demo/";
    if (texts <= 0 || frames <= 0) {
        std::fprintf(stderr, "usage: %s [texts=200] [frames=300] [home=demo/]\n", argv[0]);
        return 2;
    }

    // One font's texts alone, to profile it: the generated font is skipped.
    if (std::getenv("TEXT_BENCH_FONT") != nullptr) return TimeTextsInModels(home, texts, frames);

    KDuvo::rendererKind = K_RENDERER_OPENGL;
    auto* window = new KWindowGL;
    if (!window->openGameWindow(kGameWidth, kGameHeight, -1, true, "Text benchmark", 0)) {
        std::fprintf(stderr, "cannot open a %dx%d window (no display? run under xvfb-run)\n", kGameWidth,
                     kGameHeight);
        delete window;
        return 1;
    }
    window->setMaxFrameRate(-1);  // swap interval 0, no pacing
    OGraphicsEngine* graphics = OGraphicsEngine::New();
    graphics->Window = window;
    auto* batch = new KBatchGL;
    batch->allocateQuads(6000);  // the size the graphics engine uses
    graphics->Batch = batch;

    int status = 0;
    {
        OImage image(kGameWidth, kGameHeight);
        image.CreateImageForDrawing();
        // The bench owns the picture and has no engine: it only lends it to
        // the manager's collection, where the fonts find it by index.
        OResourceManager* resources = OResourceManager::New();
        const OIdx imageIdx = resources->ImageCollection.Add(&image);
        if (!MakeGlyphPicture(*image.GetKGraphic())) {
            std::fprintf(stderr, "cannot make the glyph picture\n");
            status = 1;
        } else {
            const std::string text = Descriptor();
            auto* descriptor = new Sorvik::FontData;
            descriptor->LoadDescriptorText("text_bench.txt", text.data(), text.size());
            Sorvik::ImageFont font(descriptor);
            const std::vector<std::string> lines = MakeTexts(texts);
            const int step = kGameHeight / texts > 0 ? kGameHeight / texts : 1;
            auto drawFrame = [&](int frame) {
                window->setViewTransform(0, 0, 0, 1, true);
                for (int i = 0; i < texts; ++i) {
                    Sorvik::DrawStringWithImage(lines[static_cast<size_t>(i)], font, imageIdx, 20 + frame % 40,
                                                (i * step) % kGameHeight, 1.0f, 0.9f, 0.6f, 1.0f);
                }
                window->flipBackBuffer(false);
            };
            window->setClearColor(0.2f, 0.3f, 0.4f, 1);
            drawFrame(0);  // first uploads and state set-up, outside the timing
            const auto start = std::chrono::steady_clock::now();
            for (int frame = 1; frame <= frames; ++frame) drawFrame(frame);
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            const double glyphs = double(frames) * texts * kTextLength * font.GetActiveLayerCount();
            std::printf("%d texts of %d characters, %zu layers, %d frames\n", texts, kTextLength,
                        font.GetActiveLayerCount(), frames);
            std::printf("seconds %.3f  ms/frame %.3f  ns/glyph %.1f\n", seconds, seconds * 1000.0 / frames,
                        seconds * 1e9 / glyphs);
        }
        resources->ImageCollection.Remove(imageIdx);
        OResourceManager::Delete();
    }
    OGraphicsEngine::Delete();
    if (status != 0) return status;
    return TimeTextsInModels(home, texts, frames);
}

// Font descriptors from untrusted bytes: parse, then measure and lay out the
// font the descriptor makes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "_sdk/Pellor/Pellor_ImageFont.h"

namespace {

// Layers drawn for another point size end the program on purpose (the data
// has to match); such descriptors are only parsed.
bool WouldPanic(const Sorvik::FontData& data) {
    for (const auto& layer : data.GetLayers()) {
        if (layer->pointSize != 0 && layer->pointSize != data.GetDefaultPointSize()) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto* descriptor = new Sorvik::FontData;
    descriptor->LoadDescriptorText("fuzz.txt", reinterpret_cast<const char*>(data), size);
    if (!descriptor->IsLoaded() || WouldPanic(*descriptor)) {
        delete descriptor;
        return 0;
    }
    Sorvik::ImageFont font(descriptor);
    std::u16string text;
    for (int c = 1; c < 256; ++c) text.push_back(static_cast<char16_t>(c));
    volatile int sink = font.MeasureText(text) + font.GetLineStep() + font.GetDescentMetric();
    int width = 0;
    font.CollectGlyphDraws(nullptr, -7, 3, text, Sorvik::Color{255, 128, 0, 255}, nullptr, nullptr, &width);
    for (int bucket = 0; bucket < Sorvik::kGlyphBucketCount; ++bucket) {
        for (const Sorvik::GlyphDraw* glyph = Sorvik::FirstGlyphDraw(bucket); glyph; glyph = glyph->next) {
            sink = sink + glyph->x + glyph->sourceWidth + glyph->a;
        }
    }
    (void)sink;
    return 0;
}

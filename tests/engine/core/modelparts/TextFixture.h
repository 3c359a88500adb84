#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/modelparts/OTextProto.h"
#include "tests/engine/core/modelparts/ModelPartsFixture.h"

namespace modelparts_test {

// The model-part fixture with message resources over small data files:
// "fonts.xml" (ids below), "message_texts.xml" ("greeting" = "Hi") and
// "message_images.xml" ("title_sprite" 101 x 20, "title_anim" an animation
// of two 30 x 10 frames, "ex_anim" of extended sprites 12 x 7, "n" a node).
//
// Fonts: "vector24" and "vector24b" DejaVu Sans at 24 pixels, "vector16" at
// 16 (file "fonts/DejaVuSans.ttf"); "table" a glyph table of 'H' (advance 10,
// 15 high), 'i' (4), 'o' (8); "layered" a one-layer png font whose 'A' is the
// 8 x 12 cell at (0, 0); "lost" a missing TrueType file. "vector24" and
// "table" have the colour (255, 0, 51).
class TextFixture : public ModelPartsFixture {
protected:
    TextFixture();
    ~TextFixture() override;

    // A proto read from a "text" element with these attributes; deleted with
    // the fixture.
    OTextProto* Proto(const std::string& attributes);
    OTextProto* ProtoFrom(const OTextProto::sTextProtoProperties& properties);
    static OTextProto::sTextProtoProperties Properties(int32_t type, const char* text, const char* fontId = "",
                                                       int32_t align = 9);

private:
    struct ProtoDeleter {
        void operator()(OTextProto* proto) const { delete proto; }
    };
    std::vector<std::unique_ptr<OTextProto, ProtoDeleter>> Protos;
    int SavedEncoding;
    bool SavedExtendedGlyphs;
};

}  // namespace modelparts_test

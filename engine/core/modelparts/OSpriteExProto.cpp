/*
 * Reads a "sprite_ex" element on top of the plain sprite fields: the indicator style, the rotation
 * range, the blend type, the opacity and the transformation id, all of them optional. Each word
 * attribute is looked up in a fixed list whose positions equal the class constants, so a found
 * index is stored as the value.
 */
#include "engine/core/modelparts/OSpriteExProto.h"

#include <cstring>

#include "engine/core/modelparts/OSpriteEx.h"
#include "engine/core/xmldata/OXmlDataElement.h"
#include "engine/main/Logger/ILogger.h"

namespace {

// The order of both lists must follow the INDICATOR_ and BLEND_ constants, 0 to 3, because
// FindWord's index is returned as the value.
constexpr const char* kIndicatorWords[] = {"nothing", "horizontal", "vertical", "rotational"};
constexpr const char* kBlendWords[] = {"normal", "additive", "multiply", "overlay"};

// The index of the word in the list; -1 for an unknown one.
template <size_t N>
int32_t FindWord(const char* value, const char* const (&words)[N]) {
    // An exact, case-sensitive match; the first equal entry wins.
    for (size_t i = 0; i < N; ++i)
        if (std::strcmp(value, words[i]) == 0) return static_cast<int32_t>(i);
    return -1;
}

}  // namespace

void OSpriteExProto::Create(const OXmlDataElement& xmlDataElement, const char* imageFile) {
    // The base Create asserts the element name against AssertString, which the constructor sets to
    // "sprite_ex".
    OSpriteProto::Create(xmlDataElement, imageFile);
    // A copy with error reports off, so missing optional attributes stay silent.
    OXmlDataElement quiet = xmlDataElement;
    quiet.SetReportErrors(false);
    IndicatorStyle = LoadIndicatorStyle(quiet);
    // The two angles are read only for a rotational indicator; other styles keep 0.
    if (IndicatorStyle == INDICATOR_ROTATIONAL) {
        IndicatorDegreeAt0Percent = quiet.GetFloat("indicator_rotational_degree_at_0_percent", 0.0f);
        IndicatorDegreeAt100Percent = quiet.GetFloat("indicator_rotational_degree_at_100_percent", 0.0f);
    }
    BlendType = LoadBlendType(quiet);
    // The data gives a percent: 50 becomes 0.5, and a missing value gives 1.
    BlendOpacity = quiet.GetFloat("blend_opacity_percent", 100.0f) * 0.01f;
    TransformationID = quiet.GetString("transformation_id", "");
}

int32_t OSpriteExProto::LoadIndicatorStyle(const OXmlDataElement& xmlDataElement) const {
    const char* value = xmlDataElement.GetString("indicator_style", "");
    if (*value == '\0') return INDICATOR_NOTHING;
    const int32_t style = FindWord(value, kIndicatorWords);
    if (style >= 0) return style;
    O_WARNING("Unknown 'indicator_style' string in file: %s, SpriteEx ID: %s", xmlDataElement.GetFileName().c_str(),
              xmlDataElement.GetString("id", ""));
    return INDICATOR_NOTHING;
}

int32_t OSpriteExProto::LoadBlendType(const OXmlDataElement& xmlDataElement) const {
    const char* value = xmlDataElement.GetString("blend_type", "");
    if (*value == '\0') return BLEND_NORMAL;
    const int32_t type = FindWord(value, kBlendWords);
    if (type >= 0) return type;
    O_WARNING("Unknown 'blend_type' string in file: %s, SpriteEx ID: %s", xmlDataElement.GetFileName().c_str(),
              xmlDataElement.GetString("id", ""));
    return BLEND_NORMAL;
}

OSpriteEx* OSpriteExProto::CreateSpriteEx() { return new OSpriteEx(this); }

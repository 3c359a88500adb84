/*
 * Reads message texts and font properties from XML files through the XML cache into two maps,
 * answers lookups with fallbacks, and fills the numbered placeholders of a text with values of
 * four kinds. The text lookups return pointers into static strings that the next lookup
 * overwrites. sVariables writes its four vectors as count, marker and values in a fixed order, and
 * LoadGamePlay must read them back in that same order.
 */
#include "engine/core/resourcemanager/OMessageResources.h"

#include "engine/core/OCore.h"
#include "engine/core/OGameSaver.h"
#include "engine/core/StringTools.h"
#include "engine/core/xmldata/OXmlData.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "engine/main/Logger/ILogger.h"
#include "platform/text/KTrueText.h"

namespace {

const char kFontsFile[] = "fonts.xml";
const char kFontsRoot[] = "fonts";
const char kMessageTextsFile[] = "message_texts.xml";
const char kMessagesRoot[] = "messages";
// Put before an unknown id, so that a missing text shows on screen as the id itself.
const char kMissingTextMark[] = "***";
// Colour attributes run from 0 to 255. The default of 255 divides to 1.0, so an absent attribute
// gives full intensity.
const float kColorScale = 255.0f;

// Fills the n-th placeholder of a kind with the n-th value, first occurrence
// only; placeholders the text lacks are added to `missing`.
template <typename T, typename Format>
void FillPlaceholders(std::string& text, const char* placeholderFormat, const std::vector<T>& values,
                      Format format, std::vector<std::string>& missing) {
    // Placeholders are numbered from 1. For values {5, 7} and "@INT%d@", the loop looks for
    // "@INT1@" and then "@INT2@".
    for (size_t i = 0; i < values.size(); ++i) {
        std::string placeholder = String_Format(placeholderFormat, static_cast<int>(i + 1));
        // Only the first occurrence is replaced; a second "@INT1@" in the same text is left as it
        // is.
        size_t at = text.find(placeholder);
        if (at == std::string::npos) {
            missing.push_back(std::move(placeholder));
            continue;
        }
        text.replace(at, placeholder.size(), format(values[i]));
    }
}

template <typename T>
void SaveVector(OGameSaver& saver, const std::vector<T>& values) {
    // The loader reads the count, then the marker, then the values, so this layout must not change
    // on one side only.
    saver.Write(static_cast<uint32_t>(values.size()));
    saver.WriteMarker();
    for (const T& value : values) saver.Write(value);
}

// Appends value by value rather than sizing the vector from the count: a
// damaged count then runs into the end of the file, not into a huge block.
template <typename T>
void LoadVector(OGameSaver& saver, std::vector<T>& values) {
    // Cleared first so that values already in the vector do not survive a load.
    values.clear();
    uint32_t count = 0;
    saver.Read(count);
    saver.ReadMarker();
    for (uint32_t i = 0; i < count; ++i) {
        // Value-initialized, so a read that fills nothing leaves 0 or an empty string.
        T value{};
        saver.Read(value);
        values.push_back(std::move(value));
    }
}

}  // namespace

OMessageResources::~OMessageResources() {
    // The release is skipped when the cache singleton no longer exists.
    if (MessageImages && OXmlDataCache::Exists()) OXmlDataCache::G()->Release(MessageImages);
}

void OMessageResources::LoadMessageTexts() {
    // Cleared first so that ids removed from the file do not survive a reload.
    MessageTexts.clear();
    OXmlData* data = OXmlDataCache::G()->Load(kMessageTextsFile, true, kMessagesRoot, true);
    if (!data) return;
    // Each child of the root is one text. A missing id gives the key "", and a repeated id keeps
    // the last text read.
    for (OXmlDataElement element = data->CaptureFirstElement(); element.GetElement();
         element = element.GetNextSiblingElement())
        MessageTexts[element.GetString("id", "")] = element.GetString("t", "");
    // Gives back the capture taken by CaptureFirstElement before the cache reference is dropped.
    data->Release();
    OXmlDataCache::G()->Release(data);
}

void OMessageResources::LoadFontProperties() {
    // Unlike the texts, the map is not cleared here, so a reload only adds or replaces fonts.
    OXmlData* data = OXmlDataCache::G()->Load(kFontsFile, true, kFontsRoot, true);
    if (!data) return;
    for (OXmlDataElement element = data->CaptureFirstElement(); element.GetElement();
         element = element.GetNextSiblingElement()) {
        // A fresh default per element, so a field this element lacks does not carry over from the
        // element before.
        sFontProperties properties;
        const std::string id = element.GetString("id", "");
        properties.File = element.GetString("file", "");
        const std::string fontType = element.GetString("font_type", "");
        if (fontType == "vector") {
            properties.FontType = sFontProperties::FONTTYPE_VECTOR;
            properties.HeightInPixels = element.GetInt32("height_in_pixels", 0);
            // An out-of-range height is still stored as read; only the warning marks it.
            if (properties.HeightInPixels < KTrueText::kMinPixelSize ||
                properties.HeightInPixels > KTrueText::kMaxPixelSize)
                O_WARNING("Invalid 'height_in_pixels' value %d in xml file: %s, font ID: %s, the font will not load",
                          properties.HeightInPixels, data->GetFileName().c_str(), id.c_str());
        } else if (fontType == "image") {
            properties.FontType = sFontProperties::FONTTYPE_IMAGE;
        } else {
            // An unknown type leaves FONTTYPE_NONE in the stored properties.
            O_WARNING("Unknown 'font_type' string in xml file: %s, font ID: %s",
                      data->GetFileName().c_str(), id.c_str());
        }
        // For example, color_r="128" gives 128 / 255 ≈ 0.502.
        properties.Color = sColor(element.GetFloat("color_r", kColorScale) / kColorScale,
                                  element.GetFloat("color_g", kColorScale) / kColorScale,
                                  element.GetFloat("color_b", kColorScale) / kColorScale, 1.0f);
        properties.Color.Clamp();
        FontProperties[id] = properties;
    }
    data->Release();
    OXmlDataCache::G()->Release(data);
}

OMessageResources::sFontProperties OMessageResources::GetFontProperties(const char* id) const {
    // A null id looks up the "" key.
    auto found = FontProperties.find(id ? id : "");
    // Returns a copy; an unknown id gets white, FONTTYPE_NONE, no file and height 0.
    return found != FontProperties.end() ? found->second : sFontProperties();
}

const char* OMessageResources::GetMessageText(const char* id) const {
    static std::string missing;
    const std::string key = id ? id : "";
    auto found = MessageTexts.find(key);
    if (found != MessageTexts.end()) return found->second.c_str();
    // For the id "intro", this gives "***intro". A key found in the map, "" included, has already
    // returned above.
    missing = key.empty() ? std::string() : kMissingTextMark + key;
    return missing.c_str();
}

const char* OMessageResources::GetMessageLocalizedText(const char* id,
                                                       const sVariables& variables) const {
    static std::string result;
    const char* textId = id ? id : "";
    // Copies the text into result right away, since the pointer from GetMessageText may point into
    // its own static buffer.
    result = GetMessageText(textId);
    std::vector<std::string> missing;
    // Values go in as plain text: a '%' in a player's name or a translation
    // must never act as a format. Strings come last, so a string that looks
    // like a placeholder of another kind stays as it is.
    FillPlaceholders(result, "@FLOAT%d@", variables.FloatVariables,
                     [](float value) { return String_Format("%.2f", static_cast<double>(value)); },
                     missing);
    FillPlaceholders(result, "@INT%d@", variables.IntVariables,
                     [](int32_t value) { return String_Format("%d", value); }, missing);
    FillPlaceholders(result, "@MONEY%d@", variables.MoneyVariables,
                     [](int32_t value) { return std::string(OCore::GetFormattedCurrency(value)); },
                     missing);
    FillPlaceholders(result, "@STRING%d@", variables.StringVariables,
                     [](const std::string& value) { return value; }, missing);
    // Warnings come after all four kinds are filled, each naming the placeholder and the text id.
    for (const std::string& placeholder : missing)
        O_WARNING("Placeholder %s missing from message text: %s", placeholder.c_str(), textId);
    return result.c_str();
}

void OMessageResources::sVariables::SaveGamePlay(OGameSaver& saver) const {
    // The order int, float, money, string must match LoadGamePlay.
    SaveVector(saver, IntVariables);
    SaveVector(saver, FloatVariables);
    SaveVector(saver, MoneyVariables);
    SaveVector(saver, StringVariables);
}

void OMessageResources::sVariables::LoadGamePlay(OGameSaver& saver) {
    LoadVector(saver, IntVariables);
    LoadVector(saver, FloatVariables);
    LoadVector(saver, MoneyVariables);
    LoadVector(saver, StringVariables);
}

#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Singleton.h"
#include "engine/core/sColor.h"

class OGameSaver;
class OXmlData;

// Every text the player reads, by text id, and the properties of every font,
// by font id. Also keeps "message_images.xml" open for texts that show a
// picture in place of words.
class OMessageResources {
    O_SINGLETON(OMessageResources);

public:
    struct sFontProperties {
        static constexpr int32_t FONTTYPE_NONE = 0;
        static constexpr int32_t FONTTYPE_IMAGE = 1;
        static constexpr int32_t FONTTYPE_VECTOR = 2;

        sColor Color{1.0f, 1.0f, 1.0f, 1.0f};
        int32_t FontType = FONTTYPE_NONE;
        std::string File;  // the image-font description or the TrueType file
        int32_t HeightInPixels = 0;  // vector fonts only
    };

    // Values for the numbered placeholders of a text ("@INT1@", "@FLOAT2@",
    // "@MONEY1@", "@STRING3@").
    struct sVariables {
        std::vector<int32_t> IntVariables;
        std::vector<float> FloatVariables;
        std::vector<int32_t> MoneyVariables;
        std::vector<std::string> StringVariables;

        void SaveGamePlay(OGameSaver& saver) const;
        void LoadGamePlay(OGameSaver& saver);
    };

    struct sLocalizedMessage {
        std::string MessageID;
        sVariables Variables;
    };

    // A message for the game's message bubble: a text id and, when its
    // MessageID is not empty, a second text with placeholders.
    struct sMessage {
        std::string MainMessage;
        sLocalizedMessage LocalizedMessage;
    };

    // Empties the texts and reads "message_texts.xml".
    void LoadMessageTexts();
    // Reads "fonts.xml"; entries are added or replaced, never removed.
    void LoadFontProperties();

    // The defaults when the id is unknown.
    sFontProperties GetFontProperties(const char* id) const;
    // For an unknown id: "" when the id is empty, else "***" and the id. That
    // text lives until the next unknown lookup.
    const char* GetMessageText(const char* id) const;
    // The text with its placeholders filled; lives until the next call.
    const char* GetMessageLocalizedText(const char* id, const sVariables& variables) const;

    std::map<std::string, sFontProperties> FontProperties;
    std::map<std::string, std::string> MessageTexts;
    // Loaded by the resource manager, read by the text protos; released
    // through the XML cache with this object.
    OXmlData* MessageImages = nullptr;

private:
    OMessageResources() = default;
    ~OMessageResources();
};

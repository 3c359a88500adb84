/*
 * Helpers for the extras screens: page turning that wraps round, and pictures whose gui ids are
 * built from a format or a prefix.
 */
#include "game/menu/CEScreenParts.h"

#include <string>

#include "engine/core/StringTools.h"
#include "engine/widget/OWidget.h"

namespace cescreen {

int32_t TurnPage(int32_t number, int32_t step, int32_t count) {
    const int32_t next = number + step;
    // For example, with 24 pictures, 1 and -1 give 24, and 24 and +1 give 1.
    if (next < 1) return count;
    if (next > count) return 1;
    return next;
}

std::unique_ptr<OPicture> MakeNumberedPicture(OWidget* parent, OXmlData* guiData, const char* idFormat,
                                              int32_t number) {
    auto picture = std::make_unique<OPicture>();
    // The number goes in as unsigned to match %u, so 7 with "..._%02u" names "..._07".
    const std::string id = String_Format(idFormat, static_cast<unsigned>(number));
    picture->Create(parent, guiData, nullptr, id.c_str(), nullptr);
    return picture;
}

void sBorders::Create(OWidget* parent, OXmlData* guiData, const char* prefix) {
    const std::pair<OPicture*, const char*> sides[] = {
        {&Top, "top"}, {&Bottom, "bottom"}, {&Left, "left"}, {&Right, "right"}};
    for (const auto& [picture, side] : sides) {
        const std::string id = String_Format("%s_%s_border", prefix, side);
        picture->Create(parent, guiData, nullptr, id.c_str(), nullptr);
    }
}

}  // namespace cescreen

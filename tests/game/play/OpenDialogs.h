/*
 * Helper that lists which in-game dialogs a game manager currently holds.
 */
#pragma once

#include <string>
#include <utility>

#include "game/play/OGameManager.h"

namespace testsupport {

// The names of the open in-game dialogs.
inline std::string OpenDialogs(const OGameManager& g) {
    std::string open;
    const std::pair<const void*, const char*> members[] = {
        {g.DialogSmall, "small"},     {g.DialogIngameMenu, "menu"}, {g.DialogIngameOptions, "options"},
        {g.DialogIngameDifficulty, "difficulty"}, {g.DialogTrophy, "trophy"},
        {g.DialogStrategyGuide, "guide"}, {g.DialogBook, "book"}, {g.DialogBookCE, "bookCE"},
        {g.DialogMap, "map"}, {g.DialogFromScript, "script"}};
    for (const auto& [member, name] : members)
        if (member) open += std::string(open.empty() ? "" : " ") + name;
    return open;
}

}  // namespace testsupport

/*
 * Recognises Lua 5.1 reserved words and bare identifiers against a fixed list of 21 keywords.
 */
#include "_sdk/luakit/Names.h"

#include <algorithm>
#include <iterator>

namespace luakit {

namespace {
constexpr const char* kKeywords[] = {"and",   "break", "do",     "else", "elseif", "end",
                                     "false", "for",   "function", "if", "in",     "local",
                                     "nil",   "not",   "or",     "repeat", "return", "then",
                                     "true",  "until", "while"};
}  // namespace

// Linear, case-sensitive scan: "End" is not a keyword.
bool IsKeyword(const std::string& word) {
    return std::any_of(std::begin(kKeywords), std::end(kKeywords),
                       [&](const char* keyword) { return word == keyword; });
}

bool IsName(const std::string& word) {
    // "_x1" passes; "1x" fails on its first character, "end" as a keyword, and "" on the emptiness
    // test.
    return !word.empty() && IsNameStart(word[0]) &&
           std::all_of(word.begin(), word.end(), IsNameChar) && !IsKeyword(word);
}

}  // namespace luakit

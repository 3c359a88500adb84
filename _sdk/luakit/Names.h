#pragma once

#include <string>

// Lua 5.1's names, in the C locale: what may stand bare as a table key.
namespace luakit {

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsNameStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
inline bool IsNameChar(char c) { return IsNameStart(c) || IsDigit(c); }
bool IsKeyword(const std::string& word);
// Letters, digits and "_", not a digit first, and no keyword.
bool IsName(const std::string& word);

}  // namespace luakit

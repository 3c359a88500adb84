#pragma once

#include <cstddef>

namespace luakit {

// Stock Lua 5.1 reads "\x41" as "x41", but saved script state writes every
// byte outside printable ASCII as \xHH. Rewrites each \xHH escape of a
// short string literal, in place, as the decimal escape \ddd of the same
// length, so line numbers and columns stay. Comments, long strings and an
// escaped backslash ("\\x41") are left alone, and so is a \x without two
// hexadecimal digits. Returns the number of escapes rewritten.
size_t RewriteHexEscapes(char* text, size_t length);

}  // namespace luakit

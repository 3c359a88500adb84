#pragma once

#include <string>

// String helpers used throughout the game: formatting, path pieces and the
// conversions to wide text. Paths may use '/' or '\\'.

// printf-style formatting; the whole text however long (empty when the
// format cannot be applied).
std::string String_Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same into `out`, reusing its storage: no allocation once it has held
// a text as long.
void String_FormatTo(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The path up to and including its last separator; the last character is not
// examined, so "a/b/" gives "a/". Without a separator the path itself.
std::string String_GetPath(const std::string& path);

// The path without its last '.' and what follows; the last character is not
// examined, so "name." stays as it is.
std::string String_RemoveExtension(const std::string& path);

// The part after the last separator (the whole path without one); with
// `withoutExtension`, cut before its last '.'.
std::string String_GetFileName(const std::string& path, bool withoutExtension);

// The file name's extension without its dot; empty when the name has none.
std::string String_GetExtension(const std::string& path);

// Byte-for-byte widening, as the C locale converts: every byte becomes the
// wide character of the same value.
std::wstring String_To_WideString(const std::string& text);

// The characters of UTF-8 text: every byte that does not continue a
// sequence counts once, so malformed text still gets a count.
size_t String_Utf8Length(const std::string& text);

// Strict UTF-8 to UTF-16. Text that is not well-formed UTF-8 is a fatal
// assertion (an empty result without a logger); trailing zero characters are
// dropped.
std::u16string WideString_FromUtf8(const std::string& text);

// True for well-formed UTF-8: no stray or missing continuation byte, no
// overlong form, surrogate or value past U+10FFFF.
bool String_IsUtf8(const std::string& text);

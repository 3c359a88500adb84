#include "_sdk/luakit/HexEscapes.h"

namespace luakit {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// At '[' : the level of a long bracket ("[[" is 0, "[==[" is 2), or -1 when
// the text there opens none, as Lua's lexer decides.
long LongBracketLevel(const char* text, size_t length, size_t at) {
    size_t i = at + 1;
    while (i < length && text[i] == '=') ++i;
    if (i < length && text[i] == '[') return static_cast<long>(i - at - 1);
    return -1;
}

// Past the closing bracket of the given level, or the end of the text.
size_t SkipLongBracket(const char* text, size_t length, size_t at, long level) {
    size_t i = at + static_cast<size_t>(level) + 2;
    while (i < length) {
        if (text[i] == ']') {
            size_t j = i + 1;
            while (j < length && text[j] == '=') ++j;
            if (j < length && text[j] == ']' && static_cast<long>(j - i - 1) == level) return j + 1;
            i = j;
        } else {
            ++i;
        }
    }
    return length;
}

size_t SkipLine(const char* text, size_t length, size_t at) {
    while (at < length && text[at] != '\n' && text[at] != '\r') ++at;
    return at;
}

// From the opening quote at `at`: rewrites the string's \xHH escapes and
// returns the position after its closing quote (or where Lua would stop).
size_t RewriteShortString(char* text, size_t length, size_t at, size_t* rewritten) {
    const char quote = text[at];
    size_t i = at + 1;
    while (i < length && text[i] != quote) {
        if (text[i] == '\n' || text[i] == '\r') return i;  // unfinished string: Lua's error
        if (text[i] != '\\') {
            ++i;
            continue;
        }
        if (i + 3 < length && text[i + 1] == 'x' && HexDigit(text[i + 2]) >= 0 &&
            HexDigit(text[i + 3]) >= 0) {
            const int value = HexDigit(text[i + 2]) * 16 + HexDigit(text[i + 3]);
            // Always three digits: a digit after the escape must not join it.
            text[i + 1] = static_cast<char>('0' + value / 100);
            text[i + 2] = static_cast<char>('0' + value / 10 % 10);
            text[i + 3] = static_cast<char>('0' + value % 10);
            ++*rewritten;
            i += 4;
        } else {
            i += 2;  // any other escape, an escaped backslash or quote included
        }
    }
    return i < length ? i + 1 : length;
}

}  // namespace

size_t RewriteHexEscapes(char* text, size_t length) {
    size_t rewritten = 0;
    size_t i = 0;
    while (i < length) {
        const char c = text[i];
        if (c == '-' && i + 1 < length && text[i + 1] == '-') {
            const long level = i + 2 < length && text[i + 2] == '['
                                   ? LongBracketLevel(text, length, i + 2)
                                   : -1;
            i = level >= 0 ? SkipLongBracket(text, length, i + 2, level) : SkipLine(text, length, i);
        } else if (c == '[') {
            const long level = LongBracketLevel(text, length, i);
            i = level >= 0 ? SkipLongBracket(text, length, i, level) : i + 1;
        } else if (c == '"' || c == '\'') {
            i = RewriteShortString(text, length, i, &rewritten);
        } else {
            ++i;
        }
    }
    return rewritten;
}

}  // namespace luakit

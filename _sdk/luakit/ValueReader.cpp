/*
 * Parses the text "name = value" straight into Lua values without running it, then stores the
 * value as a global. readGlobal clears the last error, opens a StackMark and hands the text to
 * Parser, which checks for blank text and then reads the name, '=' and one value. Parser descends
 * recursively and pushes each value it accepts; tables absorb their fields as they are read, so on
 * success exactly one value remains for lua_setglobal. Any failure stops at once with Line and
 * Message set for the caller to copy.
 */
#include "_sdk/luakit/ValueReader.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <lua.hpp>

#include "_sdk/luakit/Names.h"
#include "_sdk/luakit/State.h"

namespace luakit {

namespace {
// At most this many bytes from an error position go into a message.
constexpr size_t kMaxFoundLength = 20;
// Room on the Lua stack for one table level: the table, a key and a value.
constexpr int kStackPerLevel = 4;
// A decimal escape reads up to three digits and may not exceed one byte: "\255" is taken, "\256"
// refused.
constexpr int kMaxEscapeDigits = 3;
constexpr int kMaxByte = 255;

// The NUL test is needed because strchr also finds the terminator, which would make '\0' count as
// space.
bool IsSpace(char c) { return c != '\0' && std::strchr(" \t\r\n\v\f", c) != nullptr; }
// Returns -1 for a byte that is not a hex digit, so callers test for >= 0.
int HexDigit(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A recursive descent over the text that pushes what it reads onto the Lua
// stack. Every failure records the line and what was found there and
// returns false; the caller resets the stack.
class Parser {
public:
    // Begin is kept only so IsExponentSign can look one byte back without reading before the text.
    Parser(lua_State* state, const char* text, size_t length)
        : L(state), Begin(text), Pos(text), End(text + length) {}

    // Advanced only by NewLine, so line ends inside strings, escaped ones included, are counted
    // too.
    int Line = 1;
    std::string Message;

    // True with nothing pushed for blank text.
    bool Blank() {
        SkipSpace();
        return Pos == End;
    }

    // The word must equal the name exactly: for the name "cfg", "cfgx = 1" is refused. After the
    // one value, only white space may follow.
    bool Assignment(const char* name) {
        const char* start = Pos;
        if (Word() != name) {
            Pos = start;
            return Fail(std::string("'") + name + "' expected");
        }
        SkipSpace();
        if (!Take('=')) return Fail("'=' expected");
        if (!Value(0)) return false;
        SkipSpace();
        if (Pos != End) return Fail("'<eof>' expected");
        return true;
    }

private:
    // Always false, so any step can report and give up with one return.
    bool Fail(const std::string& what) {
        Message = what + " near '" + Found() + "'";
        return false;
    }

    // The text at the current position for a message: up to the next white
    // space, shortened, other bytes than printable ASCII as \xHH.
    std::string Found() const {
        if (Pos == End) return "<eof>";
        static const char kHex[] = "0123456789abcdef";
        std::string found;
        const char* last = Pos + std::min<size_t>(kMaxFoundLength, static_cast<size_t>(End - Pos));
        for (const char* p = Pos; p < last && !IsSpace(*p); ++p) {
            const unsigned char c = static_cast<unsigned char>(*p);
            if (c >= 0x20 && c <= 0x7E) {
                found += static_cast<char>(c);
            } else {
                found += "\\x";
                found += kHex[c >> 4];
                found += kHex[c & 0xF];
            }
        }
        return found;
    }

    // Pos must be on a CR or LF. "\r\n" is consumed as one line end, but "\n\n" as two because the
    // second byte equals the first.
    void NewLine() {
        // LF, CR, CR LF and LF CR are one line end each, as Lua counts them.
        const char first = *Pos++;
        if (Pos < End && (*Pos == '\r' || *Pos == '\n') && *Pos != first) ++Pos;
        ++Line;
    }

    void SkipSpace() {
        while (Pos < End && IsSpace(*Pos)) {
            if (*Pos == '\r' || *Pos == '\n')
                NewLine();
            else
                ++Pos;
        }
    }

    bool Take(char c) {
        if (Pos == End || *Pos != c) return false;
        ++Pos;
        return true;
    }

    // Empty, with Pos unmoved, when the byte cannot start a name, as for a digit.
    std::string Word() {
        const char* first = Pos;
        if (Pos < End && IsNameStart(*Pos))
            while (Pos < End && IsNameChar(*Pos)) ++Pos;
        return std::string(first, Pos);
    }

    // The first byte picks the kind. Only a word is read before deciding, and it is put back when
    // it is inf, nan or no value.
    bool Value(int nesting) {
        SkipSpace();
        if (Pos == End) return Fail("value expected");
        const char c = *Pos;
        if (c == '{') return Table(nesting + 1);
        if (c == '"' || c == '\'') return String();
        if (c == '-' || c == '.' || IsDigit(c)) return Number(true);
        const char* start = Pos;
        const std::string word = Word();
        if (word == "true" || word == "false") {
            lua_pushboolean(L, word == "true");
            return true;
        }
        if (word == "nil") {
            lua_pushnil(L);
            return true;
        }
        Pos = start;
        if (word == "inf" || word == "nan") return Number(true);
        return Fail("value expected");
    }

    // A number with an optional minus: decimal digits with a fraction and an
    // exponent, or inf or nan, as "%.14g" prints them. A key cannot be nan.
    bool Number(bool allowNan) {
        const char* start = Pos;
        const bool negative = Take('-');
        lua_Number value = 0;
        const std::string word = Word();
        // Any word but inf, or nan where allowed, fails, and decimals are read only when no word
        // was. So "-x" is refused, and so is "-nan" as a key.
        bool read = true;
        if (word == "inf")
            value = std::numeric_limits<lua_Number>::infinity();
        else if (word == "nan" && allowNan)
            value = std::numeric_limits<lua_Number>::quiet_NaN();
        else
            read = word.empty() && Decimal(value);
        if (!read) {
            Pos = start;
            return Fail(allowNan ? "malformed number" : "key expected");
        }
        // The minus is applied last, so "-inf" gives negative infinity.
        lua_pushnumber(L, negative ? -value : value);
        return true;
    }

    // Takes the longest run of digits, dots, e, E and exponent signs. strtod must consume all of
    // it, and no name byte may follow. "1.5e+3" gives 1500, while "1..2" and "0x10" are refused.
    bool Decimal(lua_Number& value) {
        const char* first = Pos;
        while (Pos < End && (IsDigit(*Pos) || *Pos == '.' || *Pos == 'e' || *Pos == 'E' ||
                             IsExponentSign(Pos)))
            ++Pos;
        const std::string digits(first, Pos);
        if (digits.empty() || !(IsDigit(digits[0]) || digits[0] == '.')) return false;
        char* stop = nullptr;
        value = std::strtod(digits.c_str(), &stop);
        return stop == digits.c_str() + digits.size() && (Pos == End || !IsNameChar(*Pos));
    }

    bool IsExponentSign(const char* p) const {
        // The p > Begin test guards p[-1].
        return (*p == '+' || *p == '-') && p > Begin && (p[-1] == 'e' || p[-1] == 'E');
    }

    bool String() {
        // Failures point back at the opening quote. A raw CR or LF before the closing quote leaves
        // the string unfinished.
        const char* start = Pos;
        const char quote = *Pos++;
        std::string bytes;
        while (true) {
            if (Pos == End || *Pos == '\n' || *Pos == '\r') {
                Pos = start;
                return Fail("unfinished string");
            }
            const char c = *Pos++;
            if (c == quote) break;
            if (c != '\\') {
                bytes += c;
                continue;
            }
            if (!Escape(bytes)) {
                Pos = start;
                // Only DecimalEscape sets Message here; otherwise the backslash was the text's
                // last byte.
                return Fail(Message.empty() ? "unfinished string" : Message);
            }
        }
        lua_pushlstring(L, bytes.data(), bytes.size());
        return true;
    }

    // After a backslash: Lua 5.1's escapes and \xHH.
    bool Escape(std::string& bytes) {
        if (Pos == End) return false;
        const char c = *Pos;
        switch (c) {
            case 'a': bytes += '\a'; break;
            case 'b': bytes += '\b'; break;
            case 'f': bytes += '\f'; break;
            case 'n': bytes += '\n'; break;
            case 'r': bytes += '\r'; break;
            case 't': bytes += '\t'; break;
            case 'v': bytes += '\v'; break;
            // An escaped line end keeps one LF in the string. NewLine has already moved past it,
            // so the ++Pos below is skipped.
            case '\n':
            case '\r':
                bytes += '\n';
                NewLine();
                return true;
            case 'x':
                // With fewer than two hex digits, as in "\x4", the x stands for itself and the 4
                // is read as a plain byte.
                if (End - Pos >= 3 && HexDigit(Pos[1]) >= 0 && HexDigit(Pos[2]) >= 0) {
                    bytes += static_cast<char>(HexDigit(Pos[1]) * 16 + HexDigit(Pos[2]));
                    Pos += 3;
                    return true;
                }
                bytes += c;
                break;
            default:
                if (IsDigit(c)) return DecimalEscape(bytes);
                bytes += c;  // any other byte stands for itself
                break;
        }
        ++Pos;
        return true;
    }

    // Pos is on the first digit and moves over at most three, so "\0651" gives 'A' followed by
    // '1'.
    bool DecimalEscape(std::string& bytes) {
        int value = 0;
        for (int i = 0; i < kMaxEscapeDigits && Pos < End && IsDigit(*Pos); ++i)
            value = value * 10 + (*Pos++ - '0');
        if (value > kMaxByte) {
            Message = "escape sequence too large";
            return false;
        }
        bytes += static_cast<char>(value);
        return true;
    }

    // Value(0) opens the outermost table at nesting 1, so at most kMaxNesting tables may nest.
    bool Table(int nesting) {
        if (nesting > ValueReader::kMaxNesting)
            return Fail("more than " + std::to_string(ValueReader::kMaxNesting) + " nested tables");
        // Checked on each level so deep nesting cannot run the Lua stack out of room.
        if (!lua_checkstack(L, kStackPerLevel)) return Fail("not enough memory");
        ++Pos;
        lua_newtable(L);
        const int table = lua_gettop(L);
        // Counts only fields without a key, as a Lua constructor does: in {a = 1, "x"}, the "x"
        // goes to 1.
        int position = 1;
        while (true) {
            SkipSpace();
            if (Take('}')) return true;
            if (!Field(table, nesting, position)) return false;
            SkipSpace();
            // A separator may trail before '}': {1,} is taken, {1 2} refused.
            if (Take(',') || Take(';')) continue;
            if (Take('}')) return true;
            return Fail("'}' expected");
        }
    }

    // One field: [key] = value, name = value, or a value at the next position.
    bool Field(int table, int nesting, int& position) {
        if (Take('[')) {
            SkipSpace();
            if (!Key()) return false;
            SkipSpace();
            if (!Take(']')) return Fail("']' expected");
            return KeyedValue(table, nesting);
        }
        const char* start = Pos;
        // SkipSpace after the word may cross line ends, so Line is saved along with Pos for the
        // backtrack.
        const int line = Line;
        const std::string word = Word();
        SkipSpace();
        // A word is a bare key only when '=' follows and it is not a keyword. Otherwise the field
        // is reread as a value, as for true or nil.
        if (!word.empty() && Pos < End && *Pos == '=' && !IsKeyword(word)) {
            lua_pushlstring(L, word.data(), word.size());
            return KeyedValue(table, nesting);
        }
        Pos = start;
        Line = line;
        if (!Value(nesting)) return false;
        lua_rawseti(L, table, position++);
        return true;
    }

    bool Key() {
        if (Pos < End && (*Pos == '"' || *Pos == '\'')) return String();
        // The 'i' admits inf. Number(false) refuses nan, which Lua cannot use as a table key.
        if (Pos < End && (*Pos == '-' || *Pos == '.' || IsDigit(*Pos) || *Pos == 'i'))
            return Number(false);
        return Fail("key expected");
    }

    bool KeyedValue(int table, int nesting) {
        SkipSpace();
        if (!Take('=')) return Fail("'=' expected");
        if (!Value(nesting)) return false;
        // lua_rawset pops the key and value; a repeated key keeps the later value.
        lua_rawset(L, table);
        return true;
    }

    lua_State* L;
    const char* Begin;
    const char* Pos;
    const char* End;
};
}  // namespace

// A success leaves errorLine 0 and an empty message. The mark resets whatever a failed parse left
// pushed.
bool ValueReader::readGlobal(const char* name, const char* text, size_t length) {
    ErrorLine = 0;
    ErrorMessage.clear();
    lua_State* L = LuaState.raw();
    StackMark mark(LuaState);
    Parser parser(L, text, length);
    if (parser.Blank()) return true;
    if (!parser.Assignment(name)) {
        ErrorLine = parser.Line;
        ErrorMessage = parser.Message;
        return false;
    }
    // Pops the parser's one value, so the global changes only once the whole text was read.
    lua_setglobal(L, name);
    return true;
}

}  // namespace luakit

/*
 * Writes a global as Lua text that ValueReader can read back, and saves text to a file.
 * writeGlobal pushes the global and hands it to Writer. Writer asks Writable whether the value can
 * be written at all, then appends it to Text through Value. Value and Table recurse: each table
 * writes its array part, then its other keys sorted. Meanwhile Path holds the tables on the
 * current branch to catch a table inside itself. Each refused entry adds a warning naming its
 * path.
 */
#include "_sdk/luakit/ValueWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <variant>

#include <lua.hpp>

#include "_sdk/luakit/Names.h"
#include "_sdk/luakit/State.h"
#include "_sdk/luakit/ValueReader.h"

namespace luakit {

namespace {
constexpr char kLineEnd[] = "\r\n";
// Room on the Lua stack for one table level: the table, a key and a value.
constexpr int kStackPerLevel = 4;

// The Windows runtime printed at least three exponent digits ("1e+020").
std::string FormatNumber(const char* format, lua_Number value) {
    // Pads the exponent to three digits: "1e+20" becomes "1e+020", while "1e+100" stays. inf and
    // nan hold no 'e' and pass unchanged.
    char text[64];
    std::snprintf(text, sizeof(text), format, value);
    std::string result = text;
    const size_t e = result.find('e');
    if (e != std::string::npos) {
        const size_t digits = e + 2;  // past the sign, which %g always writes
        const size_t count = result.size() - digits;
        if (count < 3) result.insert(digits, 3 - count, '0');
    }
    return result;
}

// Double quotes only, so a single quote stays bare. Each escape written, named or \xHH, is one
// ValueReader takes; for example, byte 0xE9 becomes \xe9.
void AppendQuoted(std::string& out, const char* bytes, size_t length) {
    static const char kHex[] = "0123456789abcdef";
    out += '"';
    for (size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        const char* named = nullptr;
        switch (c) {
            case '\a': named = "\\a"; break;
            case '\b': named = "\\b"; break;
            case '\t': named = "\\t"; break;
            case '\n': named = "\\n"; break;
            case '\v': named = "\\v"; break;
            case '\f': named = "\\f"; break;
            case '\r': named = "\\r"; break;
            case '"': named = "\\\""; break;
            case '\\': named = "\\\\"; break;
            default: break;
        }
        if (named) {
            out += named;
        } else if (c >= 0x20 && c <= 0x7E) {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    out += '"';
}

// Numbers sort before strings; strings by their bytes.
using Key = std::variant<lua_Number, std::string>;

// Number keys get 16 digits, two more than values, as [3] or [0.1]. A string key is bare when
// IsName accepts it, else quoted as ["two words"].
std::string KeyText(const Key& key) {
    if (const lua_Number* number = std::get_if<lua_Number>(&key))
        return "[" + FormatNumber("%.16g", *number) + "]";
    const std::string& name = std::get<std::string>(key);
    if (IsName(name)) return name;
    std::string text = "[";
    AppendQuoted(text, name.data(), name.size());
    return text + "]";
}

void PushKey(lua_State* L, const Key& key) {
    if (const lua_Number* number = std::get_if<lua_Number>(&key))
        lua_pushnumber(L, *number);
    else
        lua_pushlstring(L, std::get<std::string>(key).data(), std::get<std::string>(key).size());
}

class Writer {
public:
    Writer(lua_State* state, std::vector<std::string>& warnings) : L(state), Warnings(warnings) {}

    std::string Text;

    // Whether the value at the index gets written; warns for what the reader
    // could not take back.
    bool Writable(int index, int level, const std::string& where) {
        switch (lua_type(L, index)) {
            case LUA_TBOOLEAN:
            case LUA_TNUMBER:
            case LUA_TSTRING: return true;
            case LUA_TTABLE: break;
            default: return false;
        }
        // Path is popped as each table ends, so a table shared by two places is written twice, and
        // only a true cycle is refused.
        if (std::find(Path.begin(), Path.end(), lua_topointer(L, index)) != Path.end()) {
            Warnings.push_back(where + ": a table inside itself is not written");
            return false;
        }
        // Level 0 is the global's own table, so levels 0 to 198 give the 199 tables the reader
        // allows.
        if (level >= ValueReader::kMaxNesting) {
            Warnings.push_back(where + ": a table nested more than " +
                               std::to_string(ValueReader::kMaxNesting) + " deep is not written");
            return false;
        }
        return true;
    }

    // Callers pass only values Writable accepted, so the default case is always a table.
    void Value(int index, int level, const std::string& where) {
        switch (lua_type(L, index)) {
            case LUA_TBOOLEAN: Text += lua_toboolean(L, index) ? "true" : "false"; break;
            case LUA_TNUMBER: Text += FormatNumber("%.14g", lua_tonumber(L, index)); break;
            case LUA_TSTRING: {
                size_t length = 0;
                const char* bytes = lua_tolstring(L, index, &length);
                AppendQuoted(Text, bytes, length);
                break;
            }
            default: Table(index, level, where); break;
        }
    }

private:
    void Tabs(int level) { Text.append(static_cast<size_t>(level), '\t'); }

    // The brace sits at the table's tab depth, with fields one deeper. After the array part comes
    // "," if no keys follow, else ", ", then one line per key ending in ",".
    void Table(int index, int level, const std::string& where) {
        lua_checkstack(L, kStackPerLevel);
        Path.push_back(lua_topointer(L, index));
        Text += kLineEnd;
        Tabs(level);
        Text += "{";
        Text += kLineEnd;
        const int count = ArrayPart(index, level, where);
        const std::vector<Key> keys = KeyedPart(index, count, level, where);
        if (count > 0) Text += keys.empty() ? "," : ", ";
        if (count > 0) Text += kLineEnd;
        for (const Key& key : keys) {
            PushKey(L, key);
            // Replaces the key on top with its value, which Value reads and the pop below removes.
            lua_rawget(L, index);
            Tabs(level + 1);
            Text += KeyText(key);
            Text += " = ";
            Value(lua_gettop(L), level + 1, where + KeyPath(key));
            Text += ",";
            Text += kLineEnd;
            lua_pop(L, 1);
        }
        Tabs(level);
        Text += "}";
        if (level == 0) Text += "\r\n\r\n\r\n";
        Path.pop_back();
    }

    // The elements 1..n up to the first nil, when t[1] and t[2] are set;
    // returns n (0 without an array part).
    int ArrayPart(int index, int level, const std::string& where) {
        lua_rawgeti(L, index, 1);
        lua_rawgeti(L, index, 2);
        const bool present = !lua_isnil(L, -2) && !lua_isnil(L, -1);
        lua_pop(L, 2);
        if (!present) return 0;
        int count = 0;
        for (int i = 1;; ++i) {
            lua_rawgeti(L, index, i);
            if (lua_isnil(L, -1)) {
                lua_pop(L, 1);
                return count;
            }
            if (i > 1) Text += ",\r\n";
            Tabs(level + 1);
            const std::string element = where + "[" + std::to_string(i) + "]";
            if (Writable(lua_gettop(L), level + 1, element))
                Value(lua_gettop(L), level + 1, element);
            else
                Text += "nil";
            lua_pop(L, 1);
            count = i;
        }
    }

    // The sorted keys of the entries outside the array part that get written.
    std::vector<Key> KeyedPart(int index, int count, int level, const std::string& where) {
        std::vector<Key> keys;
        lua_pushnil(L);
        // lua_next needs the key left on top once the value is popped.
        while (lua_next(L, index) != 0) {
            const int type = lua_type(L, -2);
            if (type == LUA_TNUMBER) {
                const lua_Number number = lua_tonumber(L, -2);
                // The range test runs first, so the cast only sees 1 to count. With count 2, keys
                // 1 and 2 are skipped, while 2.5 and 3 are kept.
                const bool inArray = number >= 1 && number <= count &&
                                     number == static_cast<lua_Number>(static_cast<int>(number));
                if (!inArray && Writable(lua_gettop(L), level + 1, where + KeyPath(Key(number))))
                    keys.emplace_back(number);
            } else if (type == LUA_TSTRING) {
                size_t length = 0;
                // Used only on string keys: lua_tolstring on a number key would convert it in
                // place and upset lua_next.
                const char* bytes = lua_tolstring(L, -2, &length);
                const Key key(std::string(bytes, length));
                if (Writable(lua_gettop(L), level + 1, where + KeyPath(key))) keys.push_back(key);
            } else {
                Warnings.push_back(where + ": a key of type " + lua_typename(L, type) +
                                   " is not written");
            }
            lua_pop(L, 1);
        }
        std::sort(keys.begin(), keys.end());
        return keys;
    }

    // Prefixes a bare name with a dot, so paths read like cfg.x[3].
    static std::string KeyPath(const Key& key) {
        const std::string text = KeyText(key);
        return text[0] == '[' ? text : "." + text;
    }

    lua_State* L;
    std::vector<std::string>& Warnings;
    std::vector<const void*> Path;  // the tables being written, outermost first
};
}  // namespace

// A value Writable refuses gives an empty string. x = 5 gives "x = 5\r\n\n". A table already ends
// in line ends, so it only gets the "\n".
std::string ValueWriter::writeGlobal(const char* name) {
    Warnings.clear();
    lua_State* L = LuaState.raw();
    StackMark mark(LuaState);
    lua_getglobal(L, name);
    Writer writer(L, Warnings);
    if (!writer.Writable(lua_gettop(L), 0, name)) return std::string();
    writer.Text = std::string(name) + " = ";
    writer.Value(lua_gettop(L), 0, name);
    if (!lua_istable(L, -1)) writer.Text += kLineEnd;
    writer.Text += "\n";
    return writer.Text;
}

// Writes in binary so CR LF stay as given. fclose runs even after a short write, and its result
// counts too. Only then is the file renamed; on any failure the temporary is removed.
bool ValueWriter::WriteFile(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) return false;
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    written = std::fclose(file) == 0 && written;
    written = written && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!written) std::remove(temporary.c_str());
    return written;
}

}  // namespace luakit

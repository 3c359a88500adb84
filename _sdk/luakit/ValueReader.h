#pragma once

#include <cstddef>
#include <string>

namespace luakit {

class State;

// Reads back what ValueWriter wrote, as data: the text "name = value" is
// never run. A value is a table (bare, [number] and ["string"] keys, "," or
// ";" between fields), a string in single or double quotes with Lua 5.1's
// escapes and \xHH, a number (inf and nan too, with an optional minus),
// true, false or nil. Any white space and LF or CR LF line ends are taken.
// Everything else is refused: a name other than the global's, a call, an
// operator, a binary chunk, text after the value, a key nan, and more nested
// tables than Lua 5.1 itself loads.
class ValueReader {
public:
    static constexpr int kMaxNesting = 199;

    explicit ValueReader(State& state) : LuaState(state) {}

    // Builds the whole value before it sets the global; text holding only
    // white space sets nothing. False when refused: the global is untouched
    // and errorLine/errorMessage say where and what was found.
    bool readGlobal(const char* name, const char* text, size_t length);

    int errorLine() const { return ErrorLine; }
    const std::string& errorMessage() const { return ErrorMessage; }

private:
    State& LuaState;
    int ErrorLine = 0;
    std::string ErrorMessage;
};

}  // namespace luakit

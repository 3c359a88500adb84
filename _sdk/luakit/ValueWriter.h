#pragma once

#include <string>
#include <vector>

namespace luakit {

class State;

// Writes a global as the Lua text "name = value", the form in which saved
// script state is kept: numbers "%.14g" (keys "%.16g") with the three-digit
// exponents of the Windows runtime, strings with every byte outside
// printable ASCII as a lower-case \xHH, tables laid out with tabs and CR LF,
// keys sorted (numbers, then strings by bytes). A table's array part is
// written only when t[1] and t[2] are set.
//
// What the reader cannot take back is not written, with a warning: keys
// other than numbers and strings, a table inside itself and tables nested
// deeper than ValueReader::kMaxNesting. In an array such an element (and a
// function or userdata) is written as nil so later elements keep their
// places; elsewhere a function or userdata value is left out with its key.
class ValueWriter {
public:
    explicit ValueWriter(State& state) : LuaState(state) {}

    // Empty when the global is nil, a function, userdata or a thread.
    std::string writeGlobal(const char* name);
    // What writeGlobal left out, one text per entry.
    const std::vector<std::string>& warnings() const { return Warnings; }

    // The text goes into "<path>.tmp", which is then renamed into place:
    // false when that failed, and the previous file is untouched.
    static bool WriteFile(const std::string& path, const std::string& text);

private:
    State& LuaState;
    std::vector<std::string> Warnings;
};

}  // namespace luakit

// Fuzz target: a saved script state ("_script.save") from untrusted bytes,
// read as data into a fresh Lua state. Refusing is fine; running anything,
// a crash or an allocation past the bounds is a finding.
#include <cstddef>
#include <cstdint>

#include "_sdk/luakit/State.h"
#include "_sdk/luakit/ValueReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    luakit::State state;
    luakit::ValueReader reader(state);
    reader.readGlobal("f", reinterpret_cast<const char*>(data), size);
    return 0;
}

// Fuzz target: the whole game-play save from untrusted bytes, continued by a
// module built anew for each input. The continue succeeds or falls back to
// a new game play behind the notice; a panic, a crash or an allocation past
// the bounds is a finding.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/GamePlayFuzzEnvironment.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static auto* environment = new fuzzplay::Environment();
    fuzzplay::WriteBytes(environment->SavePath(), data, size);
    environment->Continue();
    return 0;
}

// Fuzz target: "progress.save" of a profile replaced by untrusted bytes.
#include "tests/fuzz/PlayerFileFuzz.h"

PLAYER_FILE_FUZZ_TARGET("data/00/progress.save")

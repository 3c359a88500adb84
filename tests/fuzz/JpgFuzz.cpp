/*
 * Feeds each fuzz input to the shared decode check as JPEG.
 */
#include "tests/fuzz/FuzzDecode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzDecode(K_IMAGE_FORMAT_JPEG, data, size);
}

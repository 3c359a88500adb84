#pragma once

#include <cstdint>
#include <vector>

#include "tests/support/FakePlatform.h"

namespace testsupport {

// A picture stand-in that also keeps a copy of every array uploaded into it
// with makePictureFromArray, with its size.
class RecordingGraphic : public FakeGraphic {
public:
    struct Upload {
        std::vector<uint32_t> pixels;
        int width;
        int height;
    };
    std::vector<Upload> uploads;

    bool makePictureFromArray(const uint32_t* pixels, int width, int height, bool, bool, bool,
                              const KSplice*) override {
        uploads.push_back({std::vector<uint32_t>(pixels, pixels + static_cast<size_t>(width) * height), width,
                           height});
        return true;
    }
};

}  // namespace testsupport

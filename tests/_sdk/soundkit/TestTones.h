#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// A 440 Hz sine at half scale, `ms` long.
std::string MakeWavTone(int channels, int bits, int rate, int ms);
std::string MakeOggTone(int channels, int rate, int ms);
// An Ogg file whose headers are sound but whose audio packets decode to
// nothing (pages intact, packets garbage).
std::string MakeOggWithoutSamples(int ms);

// What SDL's disk driver wrote: 44.1 kHz 16-bit stereo.
class DiskOutput {
public:
    explicit DiskOutput(std::string path) : Path(std::move(path)) {}
    int64_t Frames() const;
    // Frames [from, to), interleaved left and right.
    std::vector<int16_t> Read(int64_t from, int64_t to) const;

private:
    std::string Path;
};

// Peaks and the extent of the non-silent frames of a stretch of output.
struct Levels {
    int peakLeft = 0;
    int peakRight = 0;
    int64_t first = -1;  // first and last frame with a sample != 0
    int64_t last = -1;
    int64_t SpanMs() const { return first < 0 ? 0 : (last - first + 1) * 1000 / 44100; }
};
Levels Measure(const std::vector<int16_t>& frames);

}  // namespace testsupport

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "_sdk/particles/ParticleKit.h"
#include "tests/fuzz/CorpusWalk.h"
#include "tests/support/FakeParticleTextures.h"
#include "tests/support/MemoryParticleFileIO.h"
#include "tests/support/RecordingParticleDevice.h"

namespace {

// The kit's message when it refuses the file, else empty.
std::string Refusal(const std::string& bytes) {
    testsupport::FakeParticleTextures textures(true);
    testsupport::RecordingParticleDevice device;
    ParticleKit::IParticleLibrary* library = ParticleKit::CreateParticleLibrary(ParticleKit::kParticleKitVersion);
    library->AttachDevice(&device);
    testsupport::MemoryParticleFileIO io(bytes);
    std::string message;
    try {
        std::unique_ptr<ParticleKit::IParticleFile> file(library->LoadFile(&io));
    } catch (const ParticleKit::CParticleException& e) {
        message = e.GetExceptionMessage();
    }
    library->ReleaseDeviceObjects();
    ParticleKit::DestroyParticleLibrary(library);
    return message;
}

// Every seed loads or is refused as its name says; then the seeds, cut short
// and with single bytes changed, go through the fuzz target.
TEST(PtkFuzzCorpus, SeedsAndCheapMutationsRunSafely) {
    const auto seeds = fuzzcorpus::ReadSeeds(FUZZ_CORPUS_DIR);
    ASSERT_FALSE(seeds.empty());
    const fuzzcorpus::Variations variations{16, 120, [](char byte) {
        return std::vector<char>{char(byte ^ 0x20), '0', '"', char(byte + 1)};
    }};
    for (const auto& seed : seeds) {
        SCOPED_TRACE(seed.Path.string());
        const std::string refusal = Refusal(seed.Bytes);
        EXPECT_EQ(!refusal.empty(), seed.Refused) << refusal;
        fuzzcorpus::FeedVariations(seed.Bytes, variations);
    }
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "_sdk/particles/ParticleKit.h"
#include "tests/support/FakeParticleTextures.h"
#include "tests/support/MemoryParticleFileIO.h"
#include "tests/support/RecordingParticleDevice.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void Feed(const std::string& bytes) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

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
// and with single bytes changed, go through the fuzz target under the
// sanitizers.
TEST(PtkFuzzCorpus, SeedsAndCheapMutationsRunSafely) {
    std::vector<std::filesystem::path> seeds;
    for (const auto& entry : std::filesystem::directory_iterator(FUZZ_CORPUS_DIR)) seeds.push_back(entry.path());
    std::sort(seeds.begin(), seeds.end());
    ASSERT_FALSE(seeds.empty());
    for (const auto& seed : seeds) {
        SCOPED_TRACE(seed.string());
        std::ifstream in(seed, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const bool refused = seed.filename().string().rfind("refused_", 0) == 0;
        // Files named "refused_*" must be refused, all others load.
        const std::string refusal = Refusal(bytes);
        EXPECT_EQ(!refusal.empty(), refused) << refusal;

        Feed(bytes);
        for (size_t cut = 0; cut < bytes.size(); cut += std::max<size_t>(1, bytes.size() / 16))
            Feed(bytes.substr(0, cut));
        const size_t step = std::max<size_t>(1, bytes.size() / 120);
        for (size_t at = 0; at < bytes.size(); at += step) {
            for (char value : {char(bytes[at] ^ 0x20), '0', '"', char(bytes[at] + 1)}) {
                std::string mutated = bytes;
                mutated[at] = value;
                Feed(mutated);
            }
        }
    }
}

}  // namespace

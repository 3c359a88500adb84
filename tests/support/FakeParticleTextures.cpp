/*
 * Keeps served texture bytes and per-path load counts in a State owned by each
 * FakeParticleTextures. A global pointer names the innermost live State, and Serve, installed as
 * the TextureLoader source, reads through it. Constructors push onto this chain through Previous
 * and destructors pop it. The source is uninstalled once no object is left.
 */
#include "tests/support/FakeParticleTextures.h"

#include <cstring>

#include "_sdk/particles/TextureLoader.h"
#include "platform/image/KImage.h"

namespace testsupport {

struct FakeParticleTextures::State {
    std::map<std::string, std::vector<uint8_t>> files;
    std::map<std::string, int> loads;
    bool serveAnyPath = false;
    std::vector<uint8_t> anyPicture;
};

namespace {

// The innermost live State; null while no FakeParticleTextures exists.
FakeParticleTextures::State* gState = nullptr;

std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint32_t>& pixels) {
    KImage image;
    image.width = width;
    image.height = height;
    image.alpha = true;
    // Lends the caller's pixels to the encoder only; the pointer is cleared again right after
    // encoding so the KImage does not keep it.
    image.pixels = const_cast<uint32_t*>(pixels.data());
    uint8_t* bytes = nullptr;
    int32_t size = 0;
    const bool encoded = KImage::encodeToMemory(K_IMAGE_FORMAT_PNG, &bytes, &size, &image);
    image.pixels = nullptr;
    // A failed encode yields an empty vector, which Serve still hands out as a zero-size file.
    if (!encoded) return {};
    std::vector<uint8_t> result(bytes, bytes + size);
    delete[] bytes;
    return result;
}

bool Serve(const char* path, unsigned char** buffer, size_t* size) {
    // Counts every request, including paths that are then refused.
    ++gState->loads[path];
    const auto found = gState->files.find(path);
    // The exact path wins; otherwise the shared picture when serveAnyPath is set; otherwise the
    // request is refused.
    const std::vector<uint8_t>* bytes = found != gState->files.end() ? &found->second
                                        : gState->serveAnyPath         ? &gState->anyPicture
                                                                       : nullptr;
    if (!bytes) return false;
    *buffer = new unsigned char[bytes->size()];
    std::memcpy(*buffer, bytes->data(), bytes->size());
    *size = bytes->size();
    return true;
}

}  // namespace

FakeParticleTextures::FakeParticleTextures(bool serveAnyPath) : Own(std::make_unique<State>()), Previous(gState) {
    Own->serveAnyPath = serveAnyPath;
    // A 4 x 4 picture made of 16 identical pixels, encoded once per object.
    Own->anyPicture = EncodePng(4, 4, std::vector<uint32_t>(16, 0x80FFFFFFu));
    gState = Own.get();
    ParticleKit::TextureLoader::SetSource(&Serve);
}

FakeParticleTextures::~FakeParticleTextures() {
    gState = Previous;
    // Only the outermost object uninstalls the source. An inner one's destruction leaves Serve
    // reading the outer State.
    if (!gState) ParticleKit::TextureLoader::SetSource(nullptr);
}

void FakeParticleTextures::Add(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels) {
    // Works on the innermost State, which is not necessarily this object's own. A later Add for
    // the same path replaces the earlier bytes.
    gState->files[path] = EncodePng(width, height, pixels);
}

int FakeParticleTextures::Loads(const std::string& path) {
    const auto found = gState->loads.find(path);
    // A path that was never requested answers 0.
    return found == gState->loads.end() ? 0 : found->second;
}

}  // namespace testsupport

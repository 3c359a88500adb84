/*
 * Holds the device, the one particle vertex buffer and the staging bytes, and turns an effect file
 * reader into a loaded CParticleFile. LoadFile reads the whole text through ReadWholeFile, parses
 * it and builds the file, which decodes its textures. Every failure throws a CParticleException
 * whose message begins with the file name and a line.
 */
#include "_sdk/particles/CParticleLibrary.h"

#include <algorithm>
#include <string>

#include "_sdk/particles/CParticleFile.h"
#include "_sdk/particles/PtkParser.h"

namespace ParticleKit {

namespace {

// The origins as IParticleFileIO's Seek numbers them.
constexpr int32_t kSeekSet = 0, kSeekEnd = 2;

[[noreturn]] void Fail(const char* name, int line, const std::string& what) {
    throw CParticleException(std::string(name) + ":" + std::to_string(line) + ": " + what);
}

// The whole file by one read, after measuring it by seek and tell.
std::string ReadWholeFile(IParticleFileIO& io, const char* name) {
    // The size comes from seeking to the end and telling, so the reader must support both before
    // the single read.
    if (io.Seek(0, kSeekEnd) != 0) Fail(name, 1, "cannot seek to the end of the file");
    const int32_t size = io.Tell();
    // A Tell of zero or a negative error both end here, before any allocation.
    if (size <= 0) Fail(name, 1, "the file is empty or cannot be measured");
    if (size > CParticleLibrary::kMaxFileBytes)
        Fail(name, 1, "the file has " + std::to_string(size) + " bytes, over the limit of " +
                          std::to_string(CParticleLibrary::kMaxFileBytes));
    if (io.Seek(0, kSeekSet) != 0) Fail(name, 1, "cannot seek to the start of the file");
    std::string text(static_cast<size_t>(size), '\0');
    const int32_t got = io.Read(text.data(), size);
    if (got != size) Fail(name, 1, "read " + std::to_string(got) + " of " + std::to_string(size) + " bytes");
    // The XML reader stops at a zero byte and would take the rest for absent.
    if (const size_t zero = text.find('\0'); zero != std::string::npos)
        Fail(name, 1 + static_cast<int>(std::count(text.begin(), text.begin() + zero, '\n')), "zero byte in the text");
    return text;
}

}  // namespace

CParticleLibrary::~CParticleLibrary() = default;

void CParticleLibrary::AttachDevice(KitGraphics::IDevice* device) {
    // Any earlier buffer goes first; attaching null leaves no device and no buffer.
    ReleaseDeviceObjects();
    Device = device;
    if (!Device) return;
    KitGraphics::IVertexBuffer2* buffer = nullptr;
    const int32_t result = Device->CreateVertexBuffer2(&buffer, kVertexCount, kVertexSize, 0, 0);
    // On refusal the device is dropped too, so LoadFile and drawing see none.
    if (result != 0 || !buffer) {
        Device = nullptr;
        throw CParticleException("the device refused the particle vertex buffer (" + std::to_string(result) + ")");
    }
    Buffer.reset(buffer);
    // A full buffer's worth, 2048 * 28 = 57344 bytes, zeroed.
    Staging.assign(size_t(kVertexCount) * kVertexSize, 0);
}

IParticleFile* CParticleLibrary::LoadFile(IParticleFileIO* io) {
    if (!io) throw CParticleException("?:1: no file reader");
    const char* reported = io->GetName();
    // Messages use "?" when the reader gives no name.
    const std::string name = reported ? reported : "?";
    // Refuses before reading anything when no device is attached.
    if (!Device) Fail(name.c_str(), 1, "no device attached to the particle library");
    const std::string text = ReadWholeFile(*io, name.c_str());
    // The caller owns the returned file.
    return new CParticleFile(*this, PtkParser::Parse(text.c_str(), name.c_str()), name.c_str());
}

void CParticleLibrary::ReleaseDeviceObjects() { Buffer.reset(); }

}  // namespace ParticleKit

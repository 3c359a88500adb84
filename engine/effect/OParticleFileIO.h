#pragma once

#include <cstdint>
#include <string>

#include "_sdk/particles/IParticleFileIO.h"
#include "platform/resource/KResource.h"

// The particle kit's reader of one effect file, found through the data
// folders and archives. A file that cannot be opened reads as Failed: every
// read gives nothing, every seek fails.
class OParticleFileIO : public ParticleKit::IParticleFileIO {
public:
    explicit OParticleFileIO(const char* path);
    // Closes the file.
    ~OParticleFileIO() override = default;
    OParticleFileIO(const OParticleFileIO&) = delete;
    OParticleFileIO& operator=(const OParticleFileIO&) = delete;

    // The bytes actually read, so that a truncated file is refused by the
    // kit instead of read as garbage.
    int32_t Read(void* buffer, int32_t size) override;
    int32_t Write(const void* buffer, int32_t size) override { return 0; }
    int32_t Seek(int32_t offset, int32_t origin) override;
    int32_t Tell() override;
    const char* GetName() override { return Path.c_str(); }

    bool IsFailed() const { return Failed; }

private:
    // The bytes between the position and the end; the position is kept.
    int64_t BytesLeft(int64_t position);

    bool Failed = false;
    KResource Resource;
    std::string Path;
};

#pragma once

#include <cstdint>

namespace ParticleKit {

// Where the kit reads an effect file from; the program supplies it.
class IParticleFileIO {
public:
    virtual ~IParticleFileIO() = default;

    // Bytes read into buffer (readers may answer the requested size).
    virtual int32_t Read(void* buffer, int32_t size) = 0;
    // The kit never writes; readers answer 0.
    virtual int32_t Write(const void* buffer, int32_t size) = 0;
    // origin 0 start, 1 current position, 2 end; 0 on success.
    virtual int32_t Seek(int32_t offset, int32_t origin) = 0;
    virtual int32_t Tell() = 0;
    // The file's name, for messages.
    virtual const char* GetName() = 0;
};

}  // namespace ParticleKit

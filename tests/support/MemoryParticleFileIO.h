/*
 * Serves an in-memory byte string through the particle kit's file interface. Read advances one
 * position, Seek moves it and Tell reports it, while Write stores nothing.
 */
#pragma once

#include <algorithm>
#include <cstring>
#include <string>

#include "_sdk/particles/IParticleFileIO.h"

namespace testsupport {

// An effect file held in memory. shortRead makes reads deliver that many
// bytes fewer than asked; seekFails makes every seek fail.
class MemoryParticleFileIO : public ParticleKit::IParticleFileIO {
public:
    MemoryParticleFileIO(std::string bytes, std::string name = "effects/test.ptk")
        : Bytes(std::move(bytes)), Name(std::move(name)) {}

    int shortRead = 0;
    bool seekFails = false;

    int32_t Read(void* buffer, int32_t size) override {
        const int64_t left = int64_t(Bytes.size()) - Position;
        // The count is the smaller of the bytes asked for and the bytes left, less shortRead, and
        // never below zero. With 10 bytes, position 6, 8 asked and shortRead 1, three bytes are
        // copied and the position becomes 9.
        int32_t count = static_cast<int32_t>(std::max<int64_t>(0, std::min<int64_t>({size, left}) - shortRead));
        if (count > 0) std::memcpy(buffer, Bytes.data() + Position, size_t(count));
        Position += std::max(count, 0);
        return count;
    }
    int32_t Write(const void*, int32_t) override { return 0; }
    int32_t Seek(int32_t offset, int32_t origin) override {
        if (seekFails) return 1;
        // Origin 0 counts from the start, 1 from the current position, and any other value from
        // the end.
        const int64_t base = origin == 0 ? 0 : origin == 1 ? Position : int64_t(Bytes.size());
        Position = base + offset;
        return 0;
    }
    int32_t Tell() override { return static_cast<int32_t>(Position); }
    const char* GetName() override { return Name.c_str(); }

private:
    std::string Bytes;
    std::string Name;
    int64_t Position = 0;
};

}  // namespace testsupport

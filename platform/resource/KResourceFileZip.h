#pragma once

#include <memory>

#include "platform/resource/KResourceFile.h"

// A zip entry, inflated whole when it was opened; reads are memory copies.
class KResourceFileZip : public KResourceFile {
public:
    KResourceFileZip(std::unique_ptr<unsigned char[]> data, int64_t size)
        : Data(std::move(data)), Size(size) {}

    int32_t seek(int32_t origin, int64_t offset) override;
    int32_t tell(int64_t* position) override;
    // Bytes past the end read as zeros; a read that does not find all its
    // bytes fails all the same.
    int32_t read(void* buffer, size_t size) override;

private:
    std::unique_ptr<unsigned char[]> Data;
    int64_t Size;
    int64_t Position = 0;
};

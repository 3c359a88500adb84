#pragma once

#include <memory>
#include <string>

#include "platform/resource/KResourceFile.h"

struct KTarStream;

// A tar entry read straight from its archive's file, which it shares (the
// file closes when the archive and all its files are gone). Every read is
// positioned in the archive and unscrambled by archive offset.
class KResourceFileTar : public KResourceFile {
public:
    KResourceFileTar(std::shared_ptr<KTarStream> stream, int64_t dataOffset, int64_t size,
                     std::string key)
        : Stream(std::move(stream)), DataOffset(dataOffset), Size(size), Key(std::move(key)) {}

    int32_t seek(int32_t origin, int64_t offset) override;
    int32_t tell(int64_t* position) override;
    // Reads what is left of the entry; fails when that is less than asked.
    int32_t read(void* buffer, size_t size) override;

private:
    std::shared_ptr<KTarStream> Stream;
    int64_t DataOffset;
    int64_t Size;
    int64_t Position = 0;
    std::string Key;
};

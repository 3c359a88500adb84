#pragma once

#include <cstdio>

#include "platform/resource/KResourceFile.h"

// A loose file, read through a buffered stream that the object owns.
class KResourceFileDirect : public KResourceFile {
public:
    explicit KResourceFileDirect(FILE* stream) : Stream(stream) {}
    ~KResourceFileDirect() override;

    int32_t seek(int32_t origin, int64_t offset) override;
    int32_t tell(int64_t* position) override;
    int32_t read(void* buffer, size_t size) override;

private:
    FILE* Stream;
};

#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/resource/KList.h"
#include "platform/resource/KResourceResult.h"

// One open file of the resource layer: a loose file, a zip entry or a tar
// entry. Every operation returns K_RES_OK or an error code.
class KResourceFile : public KObjectListable {
public:
    // Origin is a KResource::SeekOrigin. A position before the start is
    // refused.
    virtual int32_t seek(int32_t origin, int64_t offset) = 0;
    virtual int32_t tell(int64_t* position) = 0;
    virtual int32_t read(void* buffer, size_t size) = 0;

protected:
    // Seek within an entry of `size` bytes; positions past the end are allowed.
    static int32_t seekWithin(int64_t& position, int64_t size, int32_t origin, int64_t offset);
};

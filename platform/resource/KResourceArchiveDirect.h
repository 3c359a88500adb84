#pragma once

#include "platform/resource/KResourceArchive.h"

// Loose files on disk. Not an archive: it never mounts, and enumerates
// nothing. A path that does not exist as written is looked up ignoring
// case, with '\\' read as '/', as Windows found it.
class KResourceArchiveDirect : public KResourceArchive {
public:
    int32_t open(const char* path, int32_t flag, const char* key) override;
    bool enumerate(const char* folder, EnumerateCallback callback, void* userData) override;
    bool stat(const char* path, KResourceStat* result) override;
    KResourceFile* openFile(const char* path) override;
    bool loadFile(const char* path, unsigned char** buffer, size_t* size) override;
};

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/resource/KResourceFile.h"

// What stat reports of a file or folder.
struct KResourceStat {
    bool isDirectory = false;
    bool inArchive = false;
    int64_t modificationTime = 0;  // seconds since 1970
    int64_t size = 0;
};

// A place files are found in: a zip or tar archive, or the loose files.
// Names inside archives are compared ignoring case, with '/' separators
// exactly as the caller writes them.
class KResourceArchive : public KObjectListable {
public:
    using EnumerateCallback = bool (*)(const char* name, bool isDirectory, void* userData);

    // Mounts the file at `path`; `key` is the archive key (may be null).
    virtual int32_t open(const char* path, int32_t flag, const char* key) = 0;
    // Calls back for every entry directly inside `folder`; false when the
    // callback stopped the walk.
    virtual bool enumerate(const char* folder, EnumerateCallback callback, void* userData) = 0;
    virtual bool stat(const char* path, KResourceStat* result) = 0;
    // A new open file, or null when there is no such readable file.
    virtual KResourceFile* openFile(const char* path) = 0;
    // The whole file in a buffer allocated with new[]; the caller delete[]s it.
    virtual bool loadFile(const char* path, unsigned char** buffer, size_t* size) = 0;

protected:
    static bool sameName(const std::string& name, const char* path);
    // One entry's share of enumerate: false when the callback said stop.
    static bool enumerateEntry(const std::string& name, bool isDirectory, const char* folder,
                               EnumerateCallback callback, void* userData);
};

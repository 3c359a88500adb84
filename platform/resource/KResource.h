#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/resource/KObjectBase.h"
#include "platform/resource/KResourceResult.h"

class KResourceFile;

// Every data file is read through a KResource: a relative name is found as a
// loose file in the data folders or inside one of the mounted archives.
// One object holds at most one open file; deleting it closes the file.
class KResource : public KObjectBase {
public:
    KResource() = default;
    ~KResource() override;
    KResource(const KResource&) = delete;
    KResource& operator=(const KResource&) = delete;

    // Mounts an archive: zip first, then the tar reader, which takes any
    // readable file. 0, or K_RES_UNKNOWN_ARCHIVE when nothing mounted it.
    static int32_t addArchive(const char* path, const char* key);
    // addArchive with the process-wide archive key; true when mounted.
    static bool addPakFile(const char* path);

    // A full path opens directly; otherwise the loose file wins, then the
    // archives in registration order, then the loose file once more.
    // 0, or K_RES_OPEN_FAILED.
    int32_t open(const char* path);
    // Whether open would find a file of that name, looked up in the same
    // places and order but not read: a damaged archive entry is there, and
    // fails only when opened. Folders are not files.
    static bool exists(const char* path);
    // The whole file in a new[] buffer the caller delete[]s. Archives are
    // searched before the loose file.
    static bool loadResource(const char* path, unsigned char** buffer, size_t* size);
    // The same for callers that count in 32 bits (the buffer is still freed
    // with delete[] as unsigned char); a file of 2 GB or more is refused.
    static bool loadResource(const char* path, void** buffer, int* size);

    // Where a seek counts from.
    enum SeekOrigin : int32_t { kSeekStart = 0, kSeekCurrent = 1, kSeekEnd = 2 };

    // The open file's operations; K_RES_NOT_OPEN when no file is open.
    int32_t read(void* buffer, size_t size);
    int32_t seek(int32_t origin, int64_t offset);
    int32_t tell(int64_t* position);
    // The open file's length in bytes; leaves the read position at the start.
    int32_t getSize(int64_t* size);
    void close();
    KResourceFile* getFile() const { return File; }

    // Releases every archive, the archive makers and the loose-file reader.
    static void cleanup();

    // The archive key, a setting filled from the data set (empty by
    // default). Never written to any log.
    static void setArchiveKey(const std::string& key);
    static const std::string& getArchiveKey();

private:
    KResourceFile* File = nullptr;
};

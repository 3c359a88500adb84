#pragma once

#include <memory>
#include <string>

#include "platform/resource/KResourceArchive.h"

struct unz_file_info64_s;
struct unz64_file_pos_s;

// One central-directory entry of a zip archive, with its directory position
// so it can be reached without a walk.
struct KResourceArchiveZipEntry : KObjectListable {
    KResourceArchiveZipEntry();
    ~KResourceArchiveZipEntry() override;

    std::string name;
    bool isDirectory = false;  // the name ends with '/'
    std::unique_ptr<unz_file_info64_s> info;
    std::unique_ptr<unz64_file_pos_s> position;
};

// A zip archive read through minizip, its file opened through KResource.
// Entries are read raw and, when protected, decrypted here with the first
// 255 characters of the archive key; then inflated and checked against
// their CRC.
class KResourceArchiveZip : public KResourceArchive {
public:
    static constexpr size_t kPasswordLength = 255;

    ~KResourceArchiveZip() override;

    int32_t open(const char* path, int32_t flag, const char* key) override;
    bool enumerate(const char* folder, EnumerateCallback callback, void* userData) override;
    bool stat(const char* path, KResourceStat* result) override;
    KResourceFile* openFile(const char* path) override;
    bool loadFile(const char* path, unsigned char** buffer, size_t* size) override;

    const KList<KResourceArchiveZipEntry>& entries() const { return Entries; }

private:
    void close();
    const KResourceArchiveZipEntry* findFile(const char* path) const;
    // The entry's plain bytes, or null when it cannot be read, decrypted,
    // inflated to its full size or does not match its CRC.
    std::unique_ptr<unsigned char[]> readEntry(const KResourceArchiveZipEntry& entry);

    void* Handle = nullptr;  // the library's unzFile
    int64_t ArchiveSize = 0;
    std::string Path;
    std::string Password;
    bool HasPassword = false;
    KList<KResourceArchiveZipEntry> Entries;
};

#pragma once

#include <memory>
#include <string>

#include "platform/resource/KResourceArchive.h"

// The archive file, shared by the archive and the files it opened; closed
// when the last of them goes.
struct KTarStream {
    explicit KTarStream(int descriptor) : fd(descriptor) {}
    ~KTarStream();
    KTarStream(const KTarStream&) = delete;
    KTarStream& operator=(const KTarStream&) = delete;
    int fd;
};

// One member of a tar archive.
struct KTarEntry : KObjectListable {
    std::string name;
    int64_t dataOffset = 0;  // header offset + 512; 0 for folders
    int64_t size = 0;
    int64_t modificationTime = 0;
    bool isDirectory = false;
};

// A tar archive whose every byte is scrambled with the archive key by its
// offset in the file: stored byte = plain byte XOR key[offset % length].
// An empty key reads a plain tar file.
class KResourceArchiveTar : public KResourceArchive {
public:
    ~KResourceArchiveTar() override;

    int32_t open(const char* path, int32_t flag, const char* key) override;
    bool enumerate(const char* folder, EnumerateCallback callback, void* userData) override;
    bool stat(const char* path, KResourceStat* result) override;
    KResourceFile* openFile(const char* path) override;
    bool loadFile(const char* path, unsigned char** buffer, size_t* size) override;

    const KList<KTarEntry>& entries() const { return Entries; }

    // Reads `size` bytes at `offset` of the archive and unscrambles them;
    // returns how many were read. Reads are positioned, not seek-then-read,
    // so a video streamed on its own thread and the main thread can read
    // the same archive at once.
    static size_t readUnscrambled(const KTarStream& stream, int64_t offset, void* buffer,
                                  size_t size, const std::string& key);
    // XORs bytes that sit at `offset` of the archive with the key.
    static void scramble(unsigned char* bytes, size_t size, int64_t offset,
                         const std::string& key);

private:
    void close();
    const KTarEntry* findFile(const char* path) const;

    std::shared_ptr<KTarStream> Stream;
    std::string Key;
    int64_t FileSize = 0;
    KList<KTarEntry> Entries;
};

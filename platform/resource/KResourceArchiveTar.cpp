/*
 * Mounts a tar archive by walking its 512-byte headers once and listing regular files and folders.
 * It reads every byte through readUnscrambled, which undoes the key XOR by file offset. The
 * descriptor is held in a shared KTarStream, so files opened from the archive keep reading after
 * it closes or remounts. stat, enumerate, openFile and loadFile then work only from the listed
 * entries.
 */
#include "platform/resource/KResourceArchiveTar.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <new>

#include "platform/resource/KPlatformLog.h"
#include "platform/resource/KResourceFileTar.h"

namespace {

// Tar headers and data are laid out in blocks of this size.
constexpr int64_t kBlock = 512;
// A long name beyond this is taken for damage rather than read into memory.
constexpr int64_t kLongNameLimit = 65536;

// An octal header field, read the way strtol reads it: leading blanks, an
// optional sign, octal digits up to the first other character.
int64_t ParseOctal(const unsigned char* field, size_t width) {
    size_t i = 0;
    while (i < width && std::isspace(field[i])) ++i;
    bool negative = false;
    if (i < width && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
    int64_t value = 0;
    for (; i < width && field[i] >= '0' && field[i] <= '7'; ++i) {
        // Stops before value * 8 could overflow, so very long digit runs keep only their leading
        // part.
        if (value > (INT64_MAX >> 3)) break;
        value = value * 8 + (field[i] - '0');
    }
    return negative ? -value : value;
}

std::string FieldText(const unsigned char* field, size_t width) {
    const char* text = reinterpret_cast<const char*>(field);
    // Fields may fill their width with no terminating NUL, so the text stops at the first NUL or
    // at the width.
    return std::string(text, strnlen(text, width));
}

bool IsZeroBlock(const unsigned char* block) {
    for (int64_t i = 0; i < kBlock; ++i)
        if (block[i]) return false;
    return true;
}

}  // namespace

KResourceArchiveTar::~KResourceArchiveTar() { close(); }

void KResourceArchiveTar::close() {
    // Entries are owned by the archive and deleted here.
    for (KTarEntry* entry : Entries) {
        Entries.remove(entry);
        delete entry;
    }
    // Drops only the archive's share of the stream. Files still open keep the descriptor alive.
    Stream.reset();
    Key.clear();
    FileSize = 0;
}

void KResourceArchiveTar::scramble(unsigned char* bytes, size_t size, int64_t offset,
                                   const std::string& key) {
    if (key.empty() || offset < 0) return;
    // The key position comes from the absolute offset, so any slice can be unscrambled on its own.
    // For example, with a 4-byte key and offset 10, the first byte uses key[2].
    size_t at = static_cast<size_t>(offset % static_cast<int64_t>(key.size()));
    for (size_t i = 0; i < size; ++i) {
        bytes[i] ^= static_cast<unsigned char>(key[at]);
        if (++at == key.size()) at = 0;
    }
}

KTarStream::~KTarStream() {
    if (fd >= 0) ::close(fd);
}

size_t KResourceArchiveTar::readUnscrambled(const KTarStream& stream, int64_t offset,
                                            void* buffer, size_t size, const std::string& key) {
    if (offset < 0) return 0;
    unsigned char* bytes = static_cast<unsigned char*>(buffer);
    size_t got = 0;
    while (got < size) {
        // pread leaves the shared file position untouched.
        ssize_t n = pread(stream.fd, bytes + got, size - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR) continue;
        // End of file or an error ends the read early. The caller sees a count below size and
        // decides what that means.
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    // Only the bytes actually read are unscrambled.
    scramble(bytes, got, offset, key);
    return got;
}

int32_t KResourceArchiveTar::open(const char* path, int32_t flag, const char* key) {
    close();
    int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return K_RES_OPEN_FAILED;
    // The stream takes the descriptor before the type check, so resetting it closes the descriptor
    // on failure.
    Stream = std::make_shared<KTarStream>(fd);
    // A folder does not open as a file, as on Windows.
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        Stream.reset();
        return K_RES_OPEN_FAILED;
    }
    // The key is set before the walk because the headers themselves are scrambled.
    Key = key ? key : "";
    int64_t fileSize = info.st_size;
    FileSize = fileSize;

    int64_t offset = 0;
    bool previousZero = false;
    bool haveLongName = false;
    std::string longName;
    unsigned char header[kBlock];
    while (offset < fileSize) {
        // A header cut short by the end of the file ends the walk without an error.
        if (readUnscrambled(*Stream, offset, header, kBlock, Key) != kBlock) break;
        if (IsZeroBlock(header)) {
            // Two zero blocks in a row mark the end of the archive; a single one is skipped.
            if (previousZero) break;
            previousZero = true;
            offset += kBlock;
            continue;
        }
        previousZero = false;

        // Header fields sit at the standard ustar offsets: name 0, size 124, mtime 136, type 156,
        // magic 257, prefix 345.
        int64_t size = ParseOctal(header + 124, 12);
        // A size past the archive's end is damage too: readers size their
        // buffers from it.
        if (size < 0 || size > fileSize - offset - kBlock) {
            platformLog("Resource: archive '%s' seems to be invalid, WARNING", path);
            // Damage stops the walk, but the archive stays mounted with the entries found so far.
            break;
        }
        std::string name = FieldText(header, 100);
        // A GNU long-name record holds the next member's full name as its data.
        bool isLongNameHeader = name == "././@LongLink";
        char type = static_cast<char>(header[156]);
        if (isLongNameHeader) {
            // A long name over the limit, or one that cannot be read, is dropped, and the next
            // member falls back to its header name.
            haveLongName = false;
            if (size <= kLongNameLimit) {
                std::string bytes(static_cast<size_t>(size), '\0');
                if (readUnscrambled(*Stream, offset + kBlock, bytes.data(), bytes.size(), Key) ==
                    bytes.size()) {
                    longName = bytes.substr(0, strnlen(bytes.c_str(), bytes.size()));
                    haveLongName = true;
                }
            }
        } else if (type == '\0' || type == '0' || type == '5') {
            KTarEntry* entry = new KTarEntry;
            entry->isDirectory = type == '5';
            if (!entry->isDirectory) {
                entry->dataOffset = offset + kBlock;
                entry->size = size;
            }
            entry->modificationTime = ParseOctal(header + 136, 12);
            std::string prefix = FieldText(header + 345, 155);
            if (haveLongName)
                entry->name = longName;
            else if (std::memcmp(header + 257, "ustar", 6) == 0 && !prefix.empty())
                entry->name = prefix + "/" + name;
            else
                entry->name = name;
            Entries.append(entry);
        }
        // The data is padded up to whole blocks. For example, size 1000 moves on 512 + 1024 = 1536
        // bytes, and size 0 moves on just the header.
        offset += kBlock + (size + kBlock - 1) / kBlock * kBlock;
        // A long name applies only to the member right after its record.
        if (!isLongNameHeader) haveLongName = false;
    }

    platformLog("Resource: added archive '%s' with %d %s", path, Entries.count,
                Entries.count == 1 ? "entry" : "entries");
    // Any regular file that opens is accepted, even with no entries, which is why this maker is
    // tried last.
    return K_RES_OK;
}

bool KResourceArchiveTar::enumerate(const char* folder, EnumerateCallback callback,
                                    void* userData) {
    for (KTarEntry* entry : Entries)
        if (!enumerateEntry(entry->name, entry->isDirectory, folder, callback, userData))
            return false;
    return true;
}

bool KResourceArchiveTar::stat(const char* path, KResourceStat* result) {
    for (KTarEntry* entry : Entries) {
        // The first matching name wins, and a folder entry can match as well as a file.
        if (!sameName(entry->name, path)) continue;
        result->isDirectory = entry->isDirectory;
        result->inArchive = true;
        result->size = entry->size;
        result->modificationTime = entry->modificationTime;
        return true;
    }
    return false;
}

const KTarEntry* KResourceArchiveTar::findFile(const char* path) const {
    for (KTarEntry* entry : Entries)
        if (!entry->isDirectory && sameName(entry->name, path)) return entry;
    return nullptr;
}

KResourceFile* KResourceArchiveTar::openFile(const char* path) {
    const KTarEntry* entry = findFile(path);
    if (!entry || !Stream) return nullptr;
    // The file shares the stream and gets its own copy of the key and data range.
    return new KResourceFileTar(Stream, entry->dataOffset, entry->size, Key);
}

bool KResourceArchiveTar::loadFile(const char* path, unsigned char** buffer, size_t* size) {
    const KTarEntry* entry = findFile(path);
    // A damaged size must not make us allocate more than the archive holds.
    if (!entry || !Stream || entry->size > FileSize - entry->dataOffset) return false;
    size_t wanted = static_cast<size_t>(entry->size);
    std::unique_ptr<unsigned char[]> data(new (std::nothrow) unsigned char[wanted]);
    // A zero-size entry still gets a non-null buffer from new[0]. A short read or failed
    // allocation gives false, and the unique_ptr frees the buffer.
    if (!data || readUnscrambled(*Stream, entry->dataOffset, data.get(), wanted, Key) != wanted) return false;
    *buffer = data.release();
    *size = wanted;
    return true;
}

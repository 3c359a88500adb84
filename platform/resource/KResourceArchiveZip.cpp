/*
 * Mounts zip archives through minizip and reads the archive itself through KResource, so a zip can
 * sit in the data folder or inside another archive. open records each entry's header and directory
 * position. readEntry later jumps back to that position and reads the raw stored bytes. It then
 * decrypts them with KZipCipher when needed, inflates or copies them, and checks the CRC before
 * handing them to openFile or loadFile.
 */
#include "platform/resource/KResourceArchiveZip.h"

#include <unzip.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <ctime>
#include <new>
#include <vector>

#include "platform/resource/KPlatformLog.h"
#include "platform/resource/KResource.h"
#include "platform/resource/KResourceFileZip.h"
#include "platform/resource/KZipCipher.h"

namespace {

// General-purpose flag bits of an entry.
constexpr uLong kFlagEncrypted = 1;
constexpr uLong kFlagDataDescriptor = 8;  // sizes and CRC follow the data

// minizip reads the archive through KResource, so archives sit wherever a
// loose file can.
voidpf ZipOpen(voidpf, const void* path, int mode) {
    // The callbacks are read-only, so any mode that asks to write is refused.
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) return nullptr;
    // The returned KResource is minizip's stream handle from here on, and ZipClose deletes it.
    KResource* resource = new KResource;
    if (resource->open(static_cast<const char*>(path)) != K_RES_OK) {
        delete resource;
        return nullptr;
    }
    return resource;
}

uLong ZipRead(voidpf, voidpf stream, void* buffer, uLong size) {
    // A read is all or nothing. A failed KResource read reports 0 bytes to minizip, never a
    // partial count.
    return static_cast<KResource*>(stream)->read(buffer, size) == K_RES_OK ? size : 0;
}

// Writes are never supported, so 0 bytes is always reported.
uLong ZipWrite(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T ZipTell(voidpf, voidpf stream) {
    int64_t position = 0;
    // All ones is how minizip learns that tell failed.
    if (static_cast<KResource*>(stream)->tell(&position) != K_RES_OK) return static_cast<ZPOS64_T>(-1);
    return static_cast<ZPOS64_T>(position);
}

// minizip's origins are mapped onto KResource's, and an unknown origin fails with -1.
long ZipSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    int32_t kind;
    switch (origin) {
        case ZLIB_FILEFUNC_SEEK_SET: kind = KResource::kSeekStart; break;
        case ZLIB_FILEFUNC_SEEK_CUR: kind = KResource::kSeekCurrent; break;
        case ZLIB_FILEFUNC_SEEK_END: kind = KResource::kSeekEnd; break;
        default: return -1;
    }
    return static_cast<KResource*>(stream)->seek(kind, static_cast<int64_t>(offset)) == K_RES_OK
               ? 0
               : -1;
}

int ZipClose(voidpf, voidpf stream) {
    delete static_cast<KResource*>(stream);
    return 0;
}

int ZipError(voidpf, voidpf) { return 0; }

// Unpacks the DOS time in the low half and the DOS date in the high half. Seconds are stored
// halved and months count from 1.
int64_t DosTimeToUnix(uLong dosDate) {
    uint32_t time = dosDate & 0xffff;
    uint32_t date = (dosDate >> 16) & 0xffff;
    std::tm tm{};
    tm.tm_sec = 2 * (time & 0x1f);
    tm.tm_min = (time >> 5) & 0x3f;
    tm.tm_hour = (time >> 11) & 0x1f;
    tm.tm_mday = date & 0x1f;
    tm.tm_mon = ((date >> 5) & 0x0f) - 1;
    // The DOS year field counts from a base 80 years after tm_year's base, hence the +80.
    tm.tm_year = ((date >> 9) & 0x7f) + 80;
    // mktime is left to decide daylight saving, and it reads the fields as local time.
    tm.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&tm));
}

// Raw deflate data into exactly `outputSize` bytes; zlib counts in 32 bits,
// so input and room are handed over in slices.
bool Inflate(const unsigned char* input, uint64_t inputSize, unsigned char* output,
             uint64_t outputSize) {
    z_stream stream{};
    // Negative window bits select raw deflate with no zlib header or trailer, which is what zip
    // entries store.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return false;
    stream.next_in = const_cast<unsigned char*>(input);
    stream.next_out = output;
    uint64_t inputLeft = inputSize, outputLeft = outputSize;
    int result = Z_OK;
    for (;;) {
        // Each new slice is taken only after zlib has used up the last one, so sizes above 32 bits
        // are fed in pieces.
        if (stream.avail_in == 0 && inputLeft > 0) {
            stream.avail_in = static_cast<uInt>(std::min<uint64_t>(inputLeft, UINT_MAX));
            inputLeft -= stream.avail_in;
        }
        if (stream.avail_out == 0 && outputLeft > 0) {
            stream.avail_out = static_cast<uInt>(std::min<uint64_t>(outputLeft, UINT_MAX));
            outputLeft -= stream.avail_out;
        }
        result = inflate(&stream, Z_NO_FLUSH);
        if (result == Z_OK) continue;
        // Z_BUF_ERROR only means stalled here while another slice is waiting; otherwise it ends
        // the loop as a failure.
        if (result == Z_BUF_ERROR && ((stream.avail_in == 0 && inputLeft > 0) ||
                                      (stream.avail_out == 0 && outputLeft > 0)))
            continue;
        break;
    }
    // Success needs the stream to end exactly when the output fills. For example, data that ends
    // early leaves avail_out above 0 and fails.
    bool complete = result == Z_STREAM_END && stream.avail_out == 0 && outputLeft == 0;
    inflateEnd(&stream);
    return complete;
}

// Deflate turns one byte into at most about 1032 (a 258-byte match in two
// bits); a larger claim is damage.
constexpr uint64_t kMaxDeflateRatio = 1032;

// Whether the central directory's sizes can be true of data that starts at
// `dataAt` of an archive of `archiveSize` bytes.
bool SizesPossible(const unz_file_info64& info, uint64_t dataAt, uint64_t archiveSize) {
    // The compressed data must lie inside the archive. If the archive size is unknown (0), any
    // entry whose data starts past offset 0 is rejected.
    if (dataAt > archiveSize || info.compressed_size > archiveSize - dataAt) return false;
    uint64_t dataSize = info.compressed_size;
    // Encrypted data carries the cipher header first, and that header is not part of the payload.
    if (info.flag & kFlagEncrypted) dataSize -= std::min<uint64_t>(dataSize, KZipCipher::kHeaderSize);
    // A stored entry must be exactly as long as its data.
    if (info.compression_method == 0) return info.uncompressed_size == dataSize;
    return info.uncompressed_size / kMaxDeflateRatio <= dataSize;
}

void WarnOfDamage(const std::string& entry, const std::string& archive) {
    platformLog("Resource: checksum error in '%s' of archive '%s', WARNING", entry.c_str(), archive.c_str());
}

}  // namespace

// minizip's info and position records are held by pointer and filled in by open.
KResourceArchiveZipEntry::KResourceArchiveZipEntry()
    : info(std::make_unique<unz_file_info64>()), position(std::make_unique<unz64_file_pos>()) {}

KResourceArchiveZipEntry::~KResourceArchiveZipEntry() = default;

KResourceArchiveZip::~KResourceArchiveZip() { close(); }

void KResourceArchiveZip::close() {
    for (KResourceArchiveZipEntry* entry : Entries) {
        Entries.remove(entry);
        delete entry;
    }
    // Closing the handle also ends minizip's KResource stream through ZipClose.
    if (Handle) unzClose(Handle);
    Handle = nullptr;
    ArchiveSize = 0;
    Path.clear();
    Password.clear();
    HasPassword = false;
}

int32_t KResourceArchiveZip::open(const char* path, int32_t flag, const char* key) {
    close();
    zlib_filefunc64_def functions{};
    functions.zopen64_file = ZipOpen;
    functions.zread_file = ZipRead;
    functions.zwrite_file = ZipWrite;
    functions.ztell64_file = ZipTell;
    functions.zseek64_file = ZipSeek;
    functions.zclose_file = ZipClose;
    functions.zerror_file = ZipError;
    // The path goes to ZipOpen, so the archive is found the same way KResource::open finds any
    // file.
    Handle = unzOpen2_64(path, &functions);
    if (!Handle) return K_RES_UNKNOWN_ARCHIVE;
    Path = path;
    KResource file;
    // A second KResource measures the archive for SizesPossible. If measuring fails, the size
    // stays 0.
    if (file.open(path) != K_RES_OK || file.getSize(&ArchiveSize) != K_RES_OK)
        ArchiveSize = 0;
    HasPassword = key && *key;
    // An empty or null key means no password, and a longer key is cut to kPasswordLength.
    if (HasPassword) Password = std::string(key).substr(0, kPasswordLength);

    unz_global_info64 global{};
    unzGetGlobalInfo64(Handle, &global);
    platformLog("Resource: added archive '%s' with %d %s", path,
                static_cast<int>(global.number_entry), global.number_entry == 1 ? "entry" : "entries");

    // Walks the central directory in order, and a failure on any entry stops the walk, keeping the
    // entries read so far.
    for (int step = unzGoToFirstFile(Handle); step == UNZ_OK; step = unzGoToNextFile(Handle)) {
        KResourceArchiveZipEntry* entry = new KResourceArchiveZipEntry;
        if (unzGetCurrentFileInfo64(Handle, entry->info.get(), nullptr, 0, nullptr, 0, nullptr, 0) !=
                UNZ_OK ||
            unzGetFilePos64(Handle, entry->position.get()) != UNZ_OK) {
            delete entry;
            break;
        }
        // The whole name, however long.
        std::vector<char> name(entry->info->size_filename + 1, '\0');
        // The first call only gave the name's length, so a second call reads it into a buffer one
        // byte longer, which keeps the terminating NUL.
        unzGetCurrentFileInfo64(Handle, nullptr, name.data(), name.size(), nullptr, 0, nullptr, 0);
        entry->name.assign(name.data(), entry->info->size_filename);
        // Zip marks folders with a trailing '/'.
        entry->isDirectory = !entry->name.empty() && entry->name.back() == '/';
        Entries.append(entry);
    }
    return K_RES_OK;
}

bool KResourceArchiveZip::enumerate(const char* folder, EnumerateCallback callback,
                                    void* userData) {
    for (KResourceArchiveZipEntry* entry : Entries)
        if (!enumerateEntry(entry->name, entry->isDirectory, folder, callback, userData))
            return false;
    return true;
}

bool KResourceArchiveZip::stat(const char* path, KResourceStat* result) {
    for (KResourceArchiveZipEntry* entry : Entries) {
        // The first entry whose name matches is reported, and names are matched without regard to
        // case.
        if (!sameName(entry->name, path)) continue;
        result->isDirectory = entry->isDirectory;
        result->inArchive = true;
        result->size = static_cast<int64_t>(entry->info->uncompressed_size);
        result->modificationTime = DosTimeToUnix(entry->info->dosDate);
        return true;
    }
    return false;
}

const KResourceArchiveZipEntry* KResourceArchiveZip::findFile(const char* path) const {
    for (KResourceArchiveZipEntry* entry : Entries)
        if (!entry->isDirectory && sameName(entry->name, path)) return entry;
    return nullptr;
}

std::unique_ptr<unsigned char[]> KResourceArchiveZip::readEntry(
    const KResourceArchiveZipEntry& entry) {
    const unz_file_info64& info = *entry.info;
    bool encrypted = info.flag & kFlagEncrypted;
    // An encrypted entry cannot be read without a password, and only stored and deflated data are
    // handled.
    if (!Handle || (encrypted && !HasPassword)) return nullptr;
    if (info.compression_method != 0 && info.compression_method != Z_DEFLATED) return nullptr;

    unz64_file_pos position = *entry.position;
    int method = 0, level = 0;
    // Opening in raw mode (1) makes minizip return the bytes exactly as stored, so decryption,
    // inflation and the CRC check are all done below.
    if (unzGoToFilePos64(Handle, &position) != UNZ_OK ||
        unzOpenCurrentFile3(Handle, &method, &level, 1, nullptr) != UNZ_OK)
        return nullptr;
    // A damaged central directory must not size the buffers.
    if (!SizesPossible(info, unzGetCurrentFileZStreamPos64(Handle), static_cast<uint64_t>(ArchiveSize))) {
        unzCloseCurrentFile(Handle);
        WarnOfDamage(entry.name, Path);
        return nullptr;
    }
    uint64_t rawSize = info.compressed_size;
    std::unique_ptr<unsigned char[]> raw(new (std::nothrow) unsigned char[rawSize]);
    uint64_t got = 0;
    while (raw && got < rawSize) {
        // Reads in slices of at most 1 MiB, because unzReadCurrentFile takes an unsigned count.
        unsigned slice = static_cast<unsigned>(std::min<uint64_t>(rawSize - got, 1u << 20));
        int n = unzReadCurrentFile(Handle, raw.get() + got, slice);
        if (n <= 0) break;
        got += static_cast<uint64_t>(n);
    }
    unzCloseCurrentFile(Handle);
    // A short read or failed allocation gives no data.
    if (!raw || got != rawSize) return nullptr;

    const unsigned char* data = raw.get();
    uint64_t dataSize = rawSize;
    if (encrypted) {
        if (rawSize < KZipCipher::kHeaderSize) return nullptr;
        KZipCipher cipher(Password);
        // The whole buffer is decrypted in place, including the cipher header.
        cipher.decrypt(raw.get(), rawSize);
        // With a trailing data descriptor the check byte comes from the time.
        unsigned char check = (info.flag & kFlagDataDescriptor) ? static_cast<unsigned char>(info.dosDate >> 8)
                                              : static_cast<unsigned char>(info.crc >> 24);
        // The last header byte must match the check byte, which rejects a wrong password before
        // any inflating.
        if (raw[KZipCipher::kHeaderSize - 1] != check) return nullptr;
        data += KZipCipher::kHeaderSize;
        dataSize -= KZipCipher::kHeaderSize;
    }

    uint64_t size = info.uncompressed_size;
    // A zero-length entry still gets a one-byte buffer, so the allocation check only fails when
    // memory runs out.
    std::unique_ptr<unsigned char[]> plain(new (std::nothrow) unsigned char[size ? size : 1]);
    if (!plain) return nullptr;
    if (info.compression_method == 0) {
        // Stored data must be exactly as long as the uncompressed size.
        if (dataSize != size) return nullptr;
        std::copy(data, data + size, plain.get());
    } else if (!Inflate(data, dataSize, plain.get(), size)) {
        return nullptr;
    }

    uLong crc = crc32(0, nullptr, 0);
    // crc32 takes 32-bit lengths, so the CRC is built up slice by slice over large outputs.
    for (uint64_t done = 0; done < size;) {
        uInt slice = static_cast<uInt>(std::min<uint64_t>(size - done, UINT_MAX));
        crc = crc32(crc, plain.get() + done, slice);
        done += slice;
    }
    // A CRC mismatch is logged as damage and the data is thrown away.
    if (crc != info.crc) {
        WarnOfDamage(entry.name, Path);
        return nullptr;
    }
    return plain;
}

KResourceFile* KResourceArchiveZip::openFile(const char* path) {
    const KResourceArchiveZipEntry* entry = findFile(path);
    if (!entry) return nullptr;
    std::unique_ptr<unsigned char[]> data = readEntry(*entry);
    if (!data) return nullptr;
    // The file takes ownership of the decoded bytes, so later reads never go back to the archive.
    return new KResourceFileZip(std::move(data),
                                static_cast<int64_t>(entry->info->uncompressed_size));
}

bool KResourceArchiveZip::loadFile(const char* path, unsigned char** buffer, size_t* size) {
    const KResourceArchiveZipEntry* entry = findFile(path);
    if (!entry) return false;
    std::unique_ptr<unsigned char[]> data = readEntry(*entry);
    if (!data) return false;
    *buffer = data.release();
    *size = static_cast<size_t>(entry->info->uncompressed_size);
    return true;
}

/*
 * Writes a test zip with minizip, each entry stored uncompressed and closed raw with the CRC of
 * its intended bytes, so a damaged entry's flipped byte shows only as a checksum mismatch.
 */
#include "tests/support/StoredZip.h"

#include <zip.h>
#include <zlib.h>

#include <filesystem>

namespace testsupport {

bool WriteStoredZip(const std::string& archive, const std::vector<sZipEntry>& entries) {
    std::filesystem::create_directories(std::filesystem::path(archive).parent_path());
    zipFile zip = zipOpen64(archive.c_str(), APPEND_STATUS_CREATE);
    if (!zip) return false;
    bool written = true;
    for (const sZipEntry& entry : entries) {
        std::string stored = entry.bytes;
        // Flips bit 0x20 of the middle byte, e.g. index 2 of a 5-byte entry; an empty entry has
        // nothing to flip.
        if (entry.damaged && !stored.empty()) stored[stored.size() / 2] ^= 0x20;
        // The CRC is taken over the undamaged bytes, so a damaged entry carries a checksum its
        // stored bytes do not match.
        const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(entry.bytes.data()),
                                static_cast<uInt>(entry.bytes.size()));
        // A damaged empty entry fails the write, and once written is false the short-circuit skips
        // every later entry.
        zip_fileinfo info{};
        // Raw: the checksum is ours, not that of the bytes written.
        written = written && (!entry.damaged || !stored.empty()) &&
                  zipOpenNewFileInZip2(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, 0, 0, 1) ==
                      ZIP_OK &&
                  zipWriteInFileInZip(zip, stored.data(), static_cast<unsigned>(stored.size())) == ZIP_OK &&
                  zipCloseFileInZipRaw(zip, stored.size(), crc) == ZIP_OK;
    }
    // The archive is closed even after a failed entry, so its handle is released either way.
    return zipClose(zip, nullptr) == ZIP_OK && written;
}

}  // namespace testsupport

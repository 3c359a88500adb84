/*
 * Decides whether a failed load was caused by the key. CheckKey first tries to open the archive as
 * a zip with the key; if that works, it looks up the entry of that name, ignoring case, and blames
 * the key only when the entry carries the encrypted flag. Otherwise the archive is treated as a
 * tar: its first block is unscrambled with the key and must be all zeros or a header whose
 * checksum matches. A blamed key counts as Missing when it is empty and as Wrong otherwise.
 */
#include "tools/PakKeyCheck.h"

#include <strings.h>
#include <unzip.h>

#include <cstdint>
#include <fstream>

#include "platform/resource/KResource.h"
#include "platform/resource/KResourceArchiveTar.h"
#include "platform/resource/KResourceArchiveZip.h"

namespace pak {
namespace {

constexpr int kTarBlock = 512;
constexpr int kChecksumAt = 148, kChecksumWidth = 8;
// Bit 0 of a zip entry's flags, the same bit BuildZip sets through its flag base.
constexpr unsigned long kZipFlagEncrypted = 1;

KeyProblem Blame(const std::string& key) { return key.empty() ? KeyProblem::Missing : KeyProblem::Wrong; }

bool ZipEntryProtected(const KResourceArchiveZip& zip, const std::string& name) {
    for (const KResourceArchiveZipEntry* entry : zip.entries())
        if (strcasecmp(entry->name.c_str(), name.c_str()) == 0) return (entry->info->flag & kZipFlagEncrypted) != 0;
    // No entry of that name means the file is simply absent, which is not a key problem.
    return false;
}

// A tar header's checksum: the sum of its bytes, the checksum field counted
// as blanks.
bool TarHeaderValid(const unsigned char* block) {
    uint32_t sum = 0;
    for (int i = 0; i < kTarBlock; ++i)
        sum += (i >= kChecksumAt && i < kChecksumAt + kChecksumWidth) ? ' ' : block[i];
    // The stored value is parsed the way TarHeader writes it: leading spaces skipped, then octal
    // digits up to the first other byte; "012345", NUL, space gives 5349.
    uint32_t stored = 0;
    int i = kChecksumAt;
    while (i < kChecksumAt + kChecksumWidth && block[i] == ' ') ++i;
    bool digits = false;
    for (; i < kChecksumAt + kChecksumWidth && block[i] >= '0' && block[i] <= '7'; ++i, digits = true)
        stored = stored * 8 + (block[i] - '0');
    // At least one digit is required, so a blank field never passes.
    return digits && stored == sum;
}

// The first block read back with the key: a header, or the zeros of an
// empty archive.
bool TarReadsWithKey(const std::string& archive, const std::string& key) {
    unsigned char block[kTarBlock] = {};
    std::ifstream in(archive, std::ios::binary);
    // A file shorter than one block cannot be judged, so the key is not blamed.
    if (!in.read(reinterpret_cast<char*>(block), kTarBlock)) return true;  // too short to tell
    KResourceArchiveTar::scramble(block, kTarBlock, 0, key);
    bool zeros = true;
    for (unsigned char byte : block) zeros = zeros && byte == 0;
    return zeros || TarHeaderValid(block);
}

}  // namespace

KeyProblem CheckKey(const std::string& archive, const std::string& name, const std::string& key) {
    KResourceArchiveZip zip;
    if (zip.open(archive.c_str(), 1, key.c_str()) == K_RES_OK)
        return ZipEntryProtected(zip, name) ? Blame(key) : KeyProblem::None;
    return TarReadsWithKey(archive, key) ? KeyProblem::None : Blame(key);
}

}  // namespace pak

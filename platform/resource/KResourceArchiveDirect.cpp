/*
 * Reads loose files from disk. A path is first opened as written, and if that fails it is looked
 * up through os::FindPath. Only regular files are opened, and each becomes a stdio stream owned by
 * a KResourceFileDirect or read whole into a new[] buffer. stat always goes through os::FindPath
 * and reports folders too, which lets callers tell them apart.
 */
#include "platform/resource/KResourceArchiveDirect.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <new>

#include "platform/os/FileLookup.h"
#include "platform/resource/KResourceFileDirect.h"

namespace {

// A regular file opened "rb"; folders do not open, as on Windows. The open
// does not wait: a named pipe would block it until a writer came.
FILE* OpenIfRegular(const char* path) {
    // O_NONBLOCK keeps the open from waiting on a FIFO; the descriptor is checked with fstat
    // before any read.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat info;
    FILE* file = nullptr;
    // Clearing the status flags turns non-blocking mode back off, so reads through the FILE wait
    // normally. Once fdopen succeeds, the FILE owns the descriptor.
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && fcntl(fd, F_SETFL, 0) == 0) file = fdopen(fd, "rb");
    // Only closed here when no FILE took it over, so the descriptor never leaks and is never
    // closed twice.
    if (!file) ::close(fd);
    return file;
}

FILE* OpenRegular(const char* path) {
    if (FILE* file = OpenIfRegular(path)) return file;
    std::string found = os::FindPath(path);
    // A lookup that finds nothing, or only the same spelling that already failed, is not retried.
    if (found.empty() || found == path) return nullptr;
    return OpenIfRegular(found.c_str());
}

}  // namespace

// Returns K_RES_NOT_OPEN to mean the loose files cannot be mounted.
int32_t KResourceArchiveDirect::open(const char*, int32_t, const char*) { return K_RES_NOT_OPEN; }

bool KResourceArchiveDirect::enumerate(const char*, EnumerateCallback, void*) { return true; }

bool KResourceArchiveDirect::stat(const char* path, KResourceStat* result) {
    struct stat info;
    std::string found = os::FindPath(path);
    if (found.empty() || ::stat(found.c_str(), &info) != 0) return false;
    result->isDirectory = S_ISDIR(info.st_mode);
    result->inArchive = false;
    result->modificationTime = info.st_mtime;
    result->size = info.st_size;
    return true;
}

KResourceFile* KResourceArchiveDirect::openFile(const char* path) {
    FILE* file = OpenRegular(path);
    return file ? new KResourceFileDirect(file) : nullptr;
}

bool KResourceArchiveDirect::loadFile(const char* path, unsigned char** buffer, size_t* size) {
    FILE* file = OpenRegular(path);
    if (!file) return false;
    off_t length = -1;
    if (fseeko(file, 0, SEEK_END) == 0) length = ftello(file);
    unsigned char* data = nullptr;
    // A zero-length file still gets a one-byte buffer so the allocation check passes, and a fread
    // of 0 bytes then matches. A failed size query, allocation or short read all give false.
    bool ok = length >= 0 && fseeko(file, 0, SEEK_SET) == 0 &&
              (data = new (std::nothrow) unsigned char[length ? length : 1]) != nullptr &&
              std::fread(data, 1, static_cast<size_t>(length), file) == static_cast<size_t>(length);
    std::fclose(file);
    if (!ok) {
        delete[] data;
        return false;
    }
    *buffer = data;
    *size = static_cast<size_t>(length);
    return true;
}

#include "platform/resource/KResourceArchiveDirect.h"

#include <sys/stat.h>

#include <cstdio>
#include <new>

#include "platform/os/FileLookup.h"
#include "platform/resource/KResourceFileDirect.h"

namespace {

// A regular file opened "rb"; folders do not open, as on Windows.
FILE* OpenRegular(const char* path) {
    FILE* file = std::fopen(path, "rb");
    if (!file) {
        std::string found = os::FindPath(path);
        if (found.empty() || found == path) return nullptr;
        file = std::fopen(found.c_str(), "rb");
        if (!file) return nullptr;
    }
    struct stat info;
    if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}

}  // namespace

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

/*
 * Resolves resource names to readers and holds the process-wide lookup state. That state is the
 * mounted archives, the archive makers, the archive key and one lazily made loose-file reader.
 * FindInOrder is the single search used by open and exists: it tries the loose file, then each
 * mounted archive, then the loose file again. loadResource searches on its own, archives first. A
 * KResource owns the KResourceFile it opened, and the read, seek and tell calls forward to it.
 */
#include "platform/resource/KResource.h"

#include "engine/core/OFileSystem.h"
#include "platform/resource/KList.h"
#include "platform/resource/KResourceGlobals.h"
#include "platform/resource/KResourceArchiveDirect.h"
#include "platform/resource/KResourceArchiveManager.h"

namespace {

// Made on first use by Direct(); cleanup deletes it, and the next Direct() call makes a fresh one.
KResourceArchiveDirect* gDirect = nullptr;

KResourceArchiveDirect* Direct() {
    if (!gDirect) gDirect = new KResourceArchiveDirect;
    return gDirect;
}

// Asks `find` in the places open looks, in its order, until one answers.
template <typename Find>
auto FindInOrder(const char* path, Find find) -> decltype(find(Direct(), path)) {
    // A rooted path goes only to the loose-file reader, as written, and never to an archive.
    if (OFileSystem::HasRootName(path)) return find(Direct(), path);
    // A relative name is mapped into the data folder for the loose file, but archives get the name
    // unchanged. For example, "gfx/a.png" is tried as MakeDataPath("gfx/a.png") on disk and as
    // "gfx/a.png" inside each archive.
    auto found = find(Direct(), OFileSystem::MakeDataPath(path));
    for (KResourceArchive* archive : gResourceArchives) {
        if (found) break;
        found = find(archive, path);
    }
    if (!found) found = find(Direct(), OFileSystem::MakeDataPath(path));
    return found;
}

template <typename T>
void DeleteAll(KList<T>& list) {
    for (T* object : list) {
        list.remove(object);
        delete object;
    }
}

}  // namespace

KResource::~KResource() { close(); }

int32_t KResource::addArchive(const char* path, const char* key) {
    // The makers are registered on first use. Each prepend goes to the front, so Zip ends up first
    // and Tar, which accepts any readable file, is tried last.
    if (gResourceArchiveManagers.count == 0) {
        gResourceArchiveManagers.prepend(new KResourceArchiveManagerTar);
        gResourceArchiveManagers.prepend(new KResourceArchiveManagerZip);
    }
    for (KResourceArchiveManager* manager : gResourceArchiveManagers) {
        // Each attempt gets a fresh archive object; one that fails to open is deleted before the
        // next maker tries, and the first success is appended after the archives already mounted.
        KResourceArchive* archive = manager->createArchive();
        if (archive->open(path, 1, key) == K_RES_OK) {
            gResourceArchives.append(archive);
            return K_RES_OK;
        }
        delete archive;
    }
    return K_RES_UNKNOWN_ARCHIVE;
}

bool KResource::addPakFile(const char* path) {
    return addArchive(path, gResourceArchiveKey.c_str()) == K_RES_OK;
}

int32_t KResource::open(const char* path) {
    // Any previous file is dropped first, so a failed open leaves the object with no file, and
    // read, seek and tell then report K_RES_NOT_OPEN.
    close();
    if (!path) return K_RES_OPEN_FAILED;
    File = FindInOrder(path, [](KResourceArchive* place, const char* name) { return place->openFile(name); });
    return File ? K_RES_OK : K_RES_OPEN_FAILED;
}

bool KResource::exists(const char* path) {
    if (!path) return false;
    return FindInOrder(path, [](KResourceArchive* place, const char* name) {
        KResourceStat found;
        return place->stat(name, &found) && !found.isDirectory;
    });
}

bool KResource::loadResource(const char* path, unsigned char** buffer, size_t* size) {
    *buffer = nullptr;
    *size = 0;
    if (!path) return false;
    // Outputs are cleared first, so a false result always leaves a null buffer and zero size.
    if (OFileSystem::HasRootName(path)) return Direct()->loadFile(path, buffer, size);
    for (KResourceArchive* archive : gResourceArchives)
        if (archive->loadFile(path, buffer, size)) return true;
    return Direct()->loadFile(OFileSystem::MakeDataPath(path), buffer, size);
}

bool KResource::loadResource(const char* path, void** buffer, int* size) {
    unsigned char* bytes = nullptr;
    size_t length = 0;
    *buffer = nullptr;
    *size = 0;
    if (!loadResource(path, &bytes, &length)) return false;
    // Anything above INT32_MAX cannot be reported in an int, so the buffer is freed and the load
    // is refused rather than truncated.
    if (length > static_cast<size_t>(INT32_MAX)) {
        delete[] bytes;
        return false;
    }
    *buffer = bytes;
    *size = static_cast<int>(length);
    return true;
}

int32_t KResource::read(void* buffer, size_t size) {
    return File ? File->read(buffer, size) : K_RES_NOT_OPEN;
}

int32_t KResource::seek(int32_t origin, int64_t offset) {
    return File ? File->seek(origin, offset) : K_RES_NOT_OPEN;
}

int32_t KResource::tell(int64_t* position) {
    return File ? File->tell(position) : K_RES_NOT_OPEN;
}

int32_t KResource::getSize(int64_t* size) {
    // Measures by seeking to the end and reading the position. Any failing step stops the chain,
    // so the read position may be left at the end rather than the start.
    int32_t result = seek(kSeekEnd, 0);
    if (result == K_RES_OK) result = tell(size);
    if (result == K_RES_OK) result = seek(kSeekStart, 0);
    return result;
}

void KResource::close() {
    delete File;
    File = nullptr;
}

void KResource::cleanup() {
    DeleteAll(gResourceArchives);
    DeleteAll(gResourceArchiveManagers);
    delete gDirect;
    gDirect = nullptr;
}

void KResource::setArchiveKey(const std::string& key) { gResourceArchiveKey = key; }

const std::string& KResource::getArchiveKey() { return gResourceArchiveKey; }

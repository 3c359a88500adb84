/*
 * Holds the name rules shared by the archive kinds: exact name comparison ignoring case, and the
 * filter that decides whether an entry sits directly inside a folder for enumerate.
 */
#include "platform/resource/KResourceArchive.h"

#include <strings.h>

#include <cstring>

bool KResourceArchive::sameName(const std::string& name, const char* path) {
    // Comparing lengths first rules out a prefix match before the case-blind compare.
    return name.size() == std::strlen(path) && strcasecmp(name.c_str(), path) == 0;
}

bool KResourceArchive::enumerateEntry(const std::string& name, bool isDirectory,
                                      const char* folder, EnumerateCallback callback,
                                      void* userData) {
    size_t folderLength = std::strlen(folder);
    if (name.size() < folderLength || strncasecmp(name.c_str(), folder, folderLength) != 0)
        return true;
    // Skips the separator after the folder. With folder "", every top-level name starts at 0.
    size_t start = name.find_first_not_of('/', folderLength);
    // The folder's own entry names nothing inside it.
    if (start == std::string::npos) return true;
    std::string rest = name.substr(start);
    size_t slash = rest.find('/');
    // Only a name with no further '/', or with one at the very end, is reported. With folder
    // "gfx", "gfx/ui/" is reported as "ui/", but "gfx/ui/a.png" is skipped.
    if (slash != std::string::npos && slash + 1 != rest.size()) return true;
    return callback(rest.c_str(), isDirectory, userData);
}

/*
 * Resolves a path written with backslashes or in the wrong letter case to the name it has on disk.
 * FindPath first tries the path as given, then with '\\' turned into '/'. Only if both fail does
 * it walk the path one component at a time. For each component missing as written, MatchInFolder
 * scans the folder built so far with readdir and compares names through EqualIgnoringCase.
 * PathExists is FindPath reduced to a yes or no.
 */
#include "platform/os/FileLookup.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>

namespace os {
namespace {

bool Exists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

bool EqualIgnoringCase(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    // Both strings must end together: "abc" against "ABCD" stops at i == 3 with b[3] == 'D' and is
    // false.
    return i == a.size() && b[i] == 0;
}

// The entry of `folder` whose name equals `name` ignoring case; when several
// do, the smallest name wins so the answer does not depend on folder order.
bool MatchInFolder(const std::string& folder, const std::string& name, std::string* match) {
    // An empty folder means a relative path at its first component, so the working directory is
    // read.
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return false;
    bool found = false;
    while (dirent* entry = ::readdir(dir)) {
        if (!EqualIgnoringCase(name, entry->d_name)) continue;
        if (!found || *match > entry->d_name) *match = entry->d_name;
        found = true;
    }
    ::closedir(dir);
    return found;
}

}  // namespace

std::string FindPath(const std::string& path) {
    if (path.empty()) return {};
    if (Exists(path)) return path;

    std::string normal = path;
    std::replace(normal.begin(), normal.end(), '\\', '/');
    if (normal != path && Exists(normal)) return normal;

    // Walk component by component; the exact name wins over a case match.
    std::string result = normal[0] == '/' ? "/" : "";
    size_t start = 0;
    while (start <= normal.size()) {
        size_t end = normal.find('/', start);
        if (end == std::string::npos) end = normal.size();
        std::string part = normal.substr(start, end - start);
        start = end + 1;
        if (part.empty()) continue;
        std::string candidate = result + part;
        // "." and ".." are kept as written. Any other missing component is replaced by its
        // case-insensitive match, and the lookup gives up at the first component with none.
        if (part != "." && part != ".." && !Exists(candidate)) {
            std::string match;
            if (!MatchInFolder(result, part, &match)) return {};
            candidate = result + match;
        }
        result = candidate;
        if (end < normal.size()) result += '/';
    }
    // Checked once more because "." and ".." components were taken without a check.
    return Exists(result) ? result : std::string();
}

bool PathExists(const std::string& path) { return !FindPath(path).empty(); }

}  // namespace os

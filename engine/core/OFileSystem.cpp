/*
 * Resolves relative names against the home folder, the data folders and a per-user folder, and
 * wraps the single-path filesystem calls plus the file checks and set-aside renames that
 * OFileCommit relies on. The current path and the user folder are computed on first use and cached
 * in the globals below until Reset. Each path-making call writes into its own Result buffer and
 * returns a pointer into it. SetHomePath must run before the other path calls, because it fills
 * gHomePath and data folder entry 0.
 */
#include "engine/core/OFileSystem.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/core/OCore.h"
#include "engine/core/OFileCommit.h"
#include "engine/main/Logger/ILogger.h"
#include "platform/os/FileLookup.h"
#include "platform/os/Folders.h"

namespace fs = std::filesystem;

// DataDirectories is defined with the other core globals (CoreGlobals.cpp).

namespace {

// Always ends in '/' once SetHomePath has run, so names are appended directly.
std::string gHomePath;
std::string gCurrentPath;
bool gCurrentPathKnown = false;
std::string gUserFolder;
bool gUserFolderBuilt = false;
OFileSystem::ArchiveAdder gArchiveAdder = nullptr;

// Each path-making operation hands out a pointer into its own result, which
// the next call overwrites. The storage stays where it is, so a pointer kept
// too long reads a newer path rather than freed memory.
class Result {
public:
    const char* Set(const std::string& path) {
        // Reserving once lets any path under 4096 characters reuse the same buffer, so an older
        // pointer still reads valid text.
        if (Text.capacity() < 4096) Text.reserve(4096);
        Text.assign(path);
        return Text.c_str();
    }

private:
    std::string Text;
};

Result gHomeResult;
Result gDataResult;
Result gUserResult;
Result gAppDataResult;

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

const std::string& OFileSystem::GetCurrentPath() {
    if (!gCurrentPathKnown) {
        // The throwing overload: a current folder that cannot be read throws instead of being
        // cached empty.
        gCurrentPath = fs::current_path().string();
        gCurrentPathKnown = true;
    }
    return gCurrentPath;
}

void OFileSystem::SetHomePath(const std::string& currentPath) {
    // Clearing first means a second call drops every folder added by AddDataDirectory.
    DataDirectories.clear();
    DataDirectories.push_back(currentPath);
    gHomePath = currentPath + "/";
}

const std::string& OFileSystem::GetHomePath() { return gHomePath; }

const char* OFileSystem::MakeHomePath(const char* relativePath, bool warnIfMissing) {
    std::string path = gHomePath + relativePath;
    // An empty answer means nothing was found, and the unresolved path is returned after the
    // optional warning.
    std::string found = os::FindPath(path);
    if (!found.empty()) return gHomeResult.Set(found);
    if (warnIfMissing) O_WARNING("File: %s is missing.", relativePath);
    return gHomeResult.Set(path);
}

void OFileSystem::AddDataDirectory(const char* name) { DataDirectories.push_back(gHomePath + name); }

const char* OFileSystem::MakeDataPath(const char* relativePath) {
    O_ASSERT(DataDirectories.size() > 0);
    // Counting down with i-- > 0 reaches entry 0 without size_t wrap-around. With entries [home,
    // home/hd], home/hd is searched first.
    for (size_t i = DataDirectories.size(); i-- > 0;) {
        std::string found = os::FindPath(DataDirectories[i] + "/" + relativePath);
        if (!found.empty()) return gDataResult.Set(found);
    }
    return relativePath;
}

const char* OFileSystem::MakeUserPath(const char* relativePath) {
    // Built once; a later change to OCore::Language does not move the folder until Reset.
    if (!gUserFolderBuilt) {
        gUserFolderBuilt = true;
        gUserFolder = GetAppDataPath();
        gUserFolder += "/Corvandel/Emberhollow 2 - Wistmere CE/";
        gUserFolder += "QHO";
        gUserFolder += "/";
        // Language "en_US" gives ".../en/"; a shorter Language contributes whatever characters it
        // has.
        gUserFolder += OCore::Language.substr(0, 2);
        gUserFolder += "/";
        // A folder that cannot be made must not end the program: the paths
        // below it simply fail to open, and the game runs without a log.
        std::error_code error;
        fs::create_directories(gUserFolder, error);
    }
    return gUserResult.Set(gUserFolder + relativePath);
}

void OFileSystem::AddPakFiles() {
    if (DataDirectories.size() <= 1) return;
    // The size check above keeps i from starting at 0. With [home, home/a, home/b] this tries
    // home/b.pak, then home/a.pak, and stops before entry 0.
    for (size_t i = DataDirectories.size() - 1; i >= 1; --i) {
        std::string name = DataDirectories[i] + ".pak";
        if (gArchiveAdder && gArchiveAdder(name.c_str())) O_LOG(0, "Add .pak file: %s", name.c_str());
    }
}

void OFileSystem::SetArchiveAdder(ArchiveAdder adder) { gArchiveAdder = adder; }

bool OFileSystem::FileExists(const char* path) { return fs::exists(path); }

void OFileSystem::CreateDirectories(const char* path) { fs::create_directories(path); }

void OFileSystem::RemoveFile(const char* path) { fs::remove(path); }

void OFileSystem::RemoveAll(const char* path) { fs::remove_all(path); }

bool OFileSystem::WriteFileAtomically(const char* path, const std::string& bytes) {
    OFileCommit commit;
    // A single file commits with a rename alone and no record.
    return commit.WriteFile(path, bytes) && commit.Commit();
}

OFileSystem::eFileState OFileSystem::CheckFile(const char* path, uintmax_t maxSize) {
    std::error_code error;
    // Stat errors are reported as FILE_MISSING; a failed size query is reported as FILE_TOO_LARGE.
    const fs::file_status status = fs::status(path, error);
    if (!fs::exists(status)) return FILE_MISSING;
    if (!fs::is_regular_file(status)) return FILE_NOT_REGULAR;
    const uintmax_t size = fs::file_size(path, error);
    return !error && size <= maxSize ? FILE_USABLE : FILE_TOO_LARGE;
}

std::string OFileSystem::SetAside(const char* path) {
    std::error_code error;
    // symlink_status makes a link, even a dangling one, count as present, so the link itself is
    // renamed rather than its target.
    if (!fs::exists(fs::symlink_status(path, error))) return std::string();
    std::string target = std::string(path) + ".bad";
    for (int i = 1; fs::exists(fs::symlink_status(target, error)); ++i)
        target = std::string(path) + ".bad." + std::to_string(i);
    fs::rename(path, target, error);
    // A failed rename leaves the path where it was and returns empty.
    return error ? std::string() : target;
}

std::string OFileSystem::KeepAside(const char* path, const char* reason) {
    std::error_code error;
    // Checked here as well so that nothing present means no warning.
    if (!fs::exists(fs::symlink_status(path, error))) return std::string();
    const std::string kept = SetAside(path);
    O_WARNING("%s: %s, kept as: %s", reason, path, kept.empty() ? "(nothing, it could not be moved)" : kept.c_str());
    return kept;
}

bool OFileSystem::HasRootName(const char* path) {
    if (!path || !path[0]) return false;
    if (std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':') return true;
    // "\\\\server" passes; a bare "//" or "\\\\" does not, though "//" still passes the root check
    // below.
    if (IsSeparator(path[0]) && IsSeparator(path[1]) && path[2] != 0 && !IsSeparator(path[2])) return true;
    return path[0] == '/';
}

const char* OFileSystem::GetAppDataPath() {
    std::string folder = os::GetAppDataFolder();
    if (folder.empty()) folder = os::GetExecutableFolder() + "/";
    std::replace(folder.begin(), folder.end(), '\\', '/');
    return gAppDataResult.Set(folder);
}

void OFileSystem::Reset() {
    DataDirectories.clear();
    gHomePath.clear();
    gCurrentPath.clear();
    gCurrentPathKnown = false;
    gUserFolder.clear();
    gUserFolderBuilt = false;
    gArchiveAdder = nullptr;
}

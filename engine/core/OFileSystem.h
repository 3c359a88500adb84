#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Turns the game's relative names into real paths in three places: the home
// folder (the current folder at start), the data folders (read-only content,
// searched from the most specific to the most general) and the user folder
// (per-user writable data). Loose names may use '\\' and any letter case.
class OFileSystem {
public:
    // Data folders in registration order; entry 0 is the home folder itself
    // (without a trailing '/'), every further entry is home path + name.
    static std::vector<std::string> DataDirectories;

    // The process's current folder, asked once and cached.
    static const std::string& GetCurrentPath();

    // Start-up: the home path becomes `currentPath` + "/" and `currentPath`
    // the only data folder (entry 0).
    static void SetHomePath(const std::string& currentPath);
    static const std::string& GetHomePath();

    // Home path + relative path (resolved like any loose file when it exists
    // in another letter case). With `warnIfMissing`, a missing result warns
    // "File: %s is missing."; the path is returned anyway.
    static const char* MakeHomePath(const char* relativePath, bool warnIfMissing);

    // Appends home path + name to DataDirectories.
    static void AddDataDirectory(const char* name);

    // The first existing entry + "/" + relative path, from the last data
    // folder down to entry 0; the caller's own pointer when none exists.
    static const char* MakeDataPath(const char* relativePath);

    // User folder + relative path; the user folder is built and created on
    // first use.
    static const char* MakeUserPath(const char* relativePath);

    // Registers "<data folder>.pak" beside every data folder but the home
    // folder, the last folder's first, through the archive adder.
    static void AddPakFiles();
    // The resource layer's archive registration: true when the archive was
    // added. Without one, AddPakFiles registers nothing.
    using ArchiveAdder = bool (*)(const char* archivePath);
    static void SetArchiveAdder(ArchiveAdder adder);

    // Single-path operations; errors are thrown as std::filesystem_error.
    static bool FileExists(const char* path);
    static void CreateDirectories(const char* path);
    static void RemoveFile(const char* path);
    static void RemoveAll(const char* path);
    // Writes the bytes to path + ".tmp", flushes them to disk and renames
    // that over the path, so a write that fails or is cut off leaves the
    // previous file as it was. False when nothing was written.
    static bool WriteFileAtomically(const char* path, const std::string& bytes);

    // What is at the path of a file the game reads back (the player's
    // files): nothing, a regular file of at most `maxSize` bytes, or
    // something the game must not open (a folder, a pipe, a device, a file
    // too large).
    enum eFileState { FILE_MISSING, FILE_USABLE, FILE_NOT_REGULAR, FILE_TOO_LARGE };
    static eFileState CheckFile(const char* path, uintmax_t maxSize);
    // Renames whatever is at the path to the first free name of path +
    // ".bad", ".bad.1", ...: the new path, or empty when nothing was moved.
    static std::string SetAside(const char* path);
    // SetAside with the warning "<reason>: <path>, kept as: <new path>";
    // nothing when nothing is there.
    static std::string KeepAside(const char* path, const char* reason);

    // True for a full path, opened as it is: a drive letter and a colon, a
    // network name (two separators and a server name), or a path from the
    // root '/'.
    static bool HasRootName(const char* path);

    // The user's application-data folder with '/' separators and no trailing
    // '/'; when the system has none, the executable's folder + "/".
    static const char* GetAppDataPath();

    // Forgets every cached folder and registration (tests).
    static void Reset();
};

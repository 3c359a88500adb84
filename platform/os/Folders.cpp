/*
 * Finds the user's data folder from XDG_DATA_HOME or HOME, creating it when missing, and the
 * running executable's folder through the /proc/self/exe link; each gives an empty string on
 * failure.
 */
#include "platform/os/Folders.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace os {

std::string GetAppDataFolder() {
    std::string folder;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/') {
        folder = dataHome;
    } else {
        // A relative XDG_DATA_HOME is invalid and ignored, as the XDG rules say.
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/') return {};
        folder = std::string(home) + "/.local/share";
    }
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // Failures of create_directories land in `error`; is_directory decides, so a folder that
    // already exists passes.
    if (!std::filesystem::is_directory(folder, error)) return {};
    return folder;
}

std::string GetExecutableFolder() {
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    return exe.parent_path().string();
}

}  // namespace os

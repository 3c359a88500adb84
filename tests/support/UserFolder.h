#pragma once

#include <optional>
#include <string>

#include "tests/support/TempDir.h"

namespace testsupport {

// Sets (or with null, unsets) an environment variable while it lives.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* Name;
    std::optional<std::string> Old;
};

// The application-data folder moved into a temporary folder while the object
// lives, so the game's user folder (profiles, saves, log) never touches the
// real home. Build it before the first use of the user folder.
class ScopedUserFolder {
public:
    ScopedUserFolder();
    const std::filesystem::path& Path() const { return Dir.Path(); }

private:
    TempDir Dir;
    ScopedEnv DataHome;
};

}  // namespace testsupport

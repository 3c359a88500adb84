#pragma once

// The player files' fuzz targets: a first start writes "alice"'s files below
// a temporary user folder, one of them is replaced by the input, and a
// second start must end in a usable profile. A start that ends otherwise
// aborts, which the fuzzer reports.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/OFileSystem.h"
#include "game/main/OProfile.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ProfileData.h"
#include "tests/support/TempDir.h"

namespace playerfuzz {

// The profiles' data, a log and the files of a first start.
class Environment {
public:
    // Whether the second start warned.
    bool Run(const char* file, const uint8_t* data, size_t size) {
        const std::string user = OFileSystem::MakeUserPath("");
        for (const auto& entry : std::filesystem::directory_iterator(user)) std::filesystem::remove_all(entry);
        // The first start's files are made once and copied for every input.
        if (!std::filesystem::exists(FirstStart.Path() / "profile.xml")) {
            Start();
            std::filesystem::copy(user, FirstStart.Path(), std::filesystem::copy_options::recursive);
        } else {
            std::filesystem::copy(FirstStart.Path(), user, std::filesystem::copy_options::recursive);
        }
        testsupport::WriteFile(user + file, std::string(reinterpret_cast<const char*>(data), size));
        const auto before = static_cast<std::streamoff>(std::filesystem::file_size(Log.FilePath()));
        OProfile* profile = Start();
        const auto count = static_cast<int32_t>(profile->Profiles.size());
        if (count == 0 || profile->ActiveProfile < 0 || profile->ActiveProfile >= count) std::abort();
        if (profile->GetProgressData()->GetSelectedMapID().empty()) std::abort();
        return WarnedSince(before);
    }

    static Environment& Get() {
        static Environment environment;
        return environment;
    }

private:
    // Whether the log holds a warning after byte `offset`.
    bool WarnedSince(std::streamoff offset) const {
        std::ifstream log(Log.FilePath(), std::ios::binary);
        log.seekg(offset);
        for (std::string line; std::getline(log, line);)
            if (line.rfind("# WARNING #", 0) == 0) return true;
        return false;
    }
    static OProfile* Start() {
        OProfile::Delete();
        OProfile* profile = OProfile::New();
        profile->Create();
        return profile;
    }

    testsupport::LogCapture Log;
    testsupport::ProfileData Data;
    testsupport::TempDir FirstStart;
};

}  // namespace playerfuzz

#define PLAYER_FILE_FUZZ_TARGET(file)                                          \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { \
        playerfuzz::Environment::Get().Run(file, data, size);                  \
        return 0;                                                              \
    }

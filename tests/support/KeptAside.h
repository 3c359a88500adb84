#pragma once

#include <filesystem>
#include <regex>
#include <string>

namespace testsupport {

// A relative path with every ".bad" (or ".bad.N") after a file's or
// folder's name taken out: the path the entry had before it was set aside.
inline std::string WithoutBadNames(const std::string& relative) {
    static const std::regex kBad(R"(\.bad(\.[0-9]+)?(?=/|$))");
    return std::regex_replace(relative, kBad, "");
}

// Whether `relative`, a path below `folder`, was set aside: some entry below
// the folder had that path before.
inline bool KeptAside(const std::filesystem::path& folder, const std::string& relative) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().lexically_relative(folder).string();
        if (name.find(".bad") != std::string::npos && WithoutBadNames(name) == relative) return true;
    }
    return false;
}

}  // namespace testsupport

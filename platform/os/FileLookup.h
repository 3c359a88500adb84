#pragma once

#include <string>

// Loose-file lookup for names written the Windows way. The data name their
// files with '\\' or '/' and in any letter case, since Windows ignored case;
// here the exact path is tried first, then each component is matched against
// its folder ignoring (ASCII) case.
namespace os {

// The path of the existing file or folder that `path` names, as it is on
// disk; empty when there is none. '\\' counts as '/'.
std::string FindPath(const std::string& path);

// True when FindPath finds something.
bool PathExists(const std::string& path);

}  // namespace os

#pragma once

#include <string>

// The folders the system gives the program.
namespace os {

// The user's application-data folder: $XDG_DATA_HOME when it is an absolute
// path, else $HOME/.local/share; created when missing. Empty when neither is
// known or the folder cannot be created. No trailing '/'.
std::string GetAppDataFolder();

// The folder of the running executable (from /proc/self/exe), without a
// trailing '/'; empty when the system does not say.
std::string GetExecutableFolder();

}  // namespace os

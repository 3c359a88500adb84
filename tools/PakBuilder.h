#pragma once

#include <string>

// Builds the game's .pak archives from a folder: every regular file below it,
// named by its path relative to the folder with '/' separators.
namespace pak {

// A zip archive, deflated; with a key, every entry is protected with the
// key's first 255 characters as password.
bool BuildZip(const std::string& folder, const std::string& archive, const std::string& key,
              std::string* error);

// A tar archive (long names through "././@LongLink" headers) whose every
// byte is XORed with the key by its offset in the file; plain without key.
bool BuildTar(const std::string& folder, const std::string& archive, const std::string& key,
              std::string* error);

}  // namespace pak

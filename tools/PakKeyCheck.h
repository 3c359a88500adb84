#pragma once

#include <string>

// Tells whether the key is why a file could not be read from a .pak archive.
namespace pak {

enum class KeyProblem {
    None,     // the key fits (or none is needed): the file is not there
    Missing,  // the archive is protected and no key was given
    Wrong,    // the key given does not open the archive
};

// For a name the resource layer failed to load from `archive` with `key`:
// a zip archive whose entry of that name is protected, or a tar archive
// whose first header does not read back with the key.
KeyProblem CheckKey(const std::string& archive, const std::string& name, const std::string& key);

}  // namespace pak

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/image/KImage.h"

// Picture files written by the engine's own encoders, and files whose load
// writes log lines, for the decode-ahead queue and the resource manager.
namespace testpictures {

// A picture file of width x height whose pixels are all `pixel`.
std::string Encoded(KImageFormat format, int width, int height, uint32_t pixel);

// A file (below the data folder, or in a damaged entry of the archive
// "data.pak" beside it), its bytes and the lines a load from it writes to
// the log.
struct sLoggedPicture {
    std::string file;
    std::string bytes;
    std::vector<std::string> lines;
    bool inDamagedEntry = false;
};

// Three damaged pictures (PNG and JPEG), one that decodes with a warning and
// one whose read from the archive of the home folder `home` warns.
std::vector<sLoggedPicture> LoggedPictures(const std::string& home);
// Writes the pictures into the home folder and mounts its archive.
void WriteLoggedPictures(const std::string& home, const std::vector<sLoggedPicture>& pictures);

}  // namespace testpictures

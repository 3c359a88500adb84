#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/os/Window.h"

// Reads the Windows cursor files of the data: still cursors (".cur", an icon
// directory of type 2 whose pictures are PNG or device-independent bitmaps)
// and animated ones (".ani", a RIFF "ACON" file of such cursors). Only the
// picture nearest 32 x 32 of each cursor is kept. Cursor files are plain
// files, never read from archives. Every size, count and offset is checked
// against the file: a damaged file is refused, whatever it holds.
class KCursorFile {
public:
    enum Result { LOADED, MISSING, DAMAGED };

    // The picture size that a directory's choice aims at.
    static constexpr int kWantedSize = 32;
    // Pictures of 1 to this many pixels a side are read.
    static constexpr int kMaxSize = 256;
    // At most this many pictures and steps in an animated cursor.
    static constexpr uint32_t kMaxFrames = 256;

    // An animated cursor when the name ends in ".ani" (any case), else a
    // still one. On failure out is untouched.
    static Result load(const char* path, os::CursorAnimation* out);
    // A ".cur" file in memory: one picture and one step.
    static bool decodeCur(const uint8_t* data, size_t size, os::CursorAnimation* out);
    // An ".ani" file in memory.
    static bool decodeAni(const uint8_t* data, size_t size, os::CursorAnimation* out);
};

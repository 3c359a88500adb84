#pragma once

#include <cstdint>

// Result codes of the resource files and archives.
enum KResourceResult : int32_t {
    K_RES_OK = 0,
    K_RES_NOT_OPEN = 1000,         // no file is open; loose files are not an archive
    K_RES_IO_ERROR = 1002,         // read, seek or tell failed or came up short
    K_RES_OPEN_FAILED = 1003,      // the file could not be opened
    K_RES_UNKNOWN_ARCHIVE = 1004,  // no archive kind could mount the file
};

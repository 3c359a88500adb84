#include "engine/graphics/OImageFont.h"

bool OImageFont::Load(const char* fileName) {
    FileName = fileName ? fileName : "";
    return false;
}

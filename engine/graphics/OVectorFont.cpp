#include "engine/graphics/OVectorFont.h"

bool OVectorFont::Load(const char* fileName) {
    FileName = fileName ? fileName : "";
    return false;
}

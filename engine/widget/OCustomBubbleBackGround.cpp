/*
 * Chooses the middle piece width from remaining: 200 at 200 or more, 100 at 100 or more, else 50.
 */
#include "engine/widget/OCustomBubbleBackGround.h"

#include <string>

#include "engine/core/StringTools.h"

void OCustomBubbleBackGround::CreateMiddlePiece(int32_t remaining, OPicture*& piece, const char* rowName) {
    const int32_t width = remaining >= 200 ? 200 : remaining >= 100 ? 100 : 50;
    piece = MakePicture(String_Format("%s_middle_%d", rowName, width).c_str());
}

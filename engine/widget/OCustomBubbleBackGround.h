#pragma once

#include "engine/widget/OBubbleBackGround.h"

// A bubble background whose middle pieces are only 200, 100 or 50 wide.
class OCustomBubbleBackGround : public OBubbleBackGround {
public:
    void CreateMiddlePiece(int32_t remaining, OPicture*& piece, const char* rowName) override;
};

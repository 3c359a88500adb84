#pragma once

#include <cstdint>

#include "platform/resource/KObjectBase.h"

// A fragment program that a window can bind for its drawing. The window
// needs only its program id and a way to pass one constant.
class KPixelShader : public KObjectBase {
public:
    int32_t program = -1;  // -1: no program

    virtual void setConstant(int index, const float value[4]) = 0;
};

#pragma once

#include <cstdint>

#include "platform/resource/KObjectListable.h"

// A fragment program that a window can bind for its drawing. The window
// needs only its program id and a way to pass one constant. Each backend
// keeps its shaders in a class list, to remake them after a device reset.
class KPixelShader : public KObjectListable {
public:
    int32_t program = -1;  // -1: no program

    virtual void setConstant(int index, const float value[4]) = 0;
};

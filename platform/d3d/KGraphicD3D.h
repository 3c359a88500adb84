#pragma once

#include "platform/d3d/KGraphicD3DT.h"

using KGraphicD3D = KGraphicD3DT<KD3D8Traits>;

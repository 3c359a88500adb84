#pragma once

#include "platform/d3d/KGraphicD3DT.h"

using KGraphicD3D9 = KGraphicD3DT<KD3D9Traits>;

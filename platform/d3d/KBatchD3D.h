#pragma once

#include "platform/d3d/KBatchD3DT.h"

using KBatchD3D = KBatchD3DT<KD3D8Traits>;

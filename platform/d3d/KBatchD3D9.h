#pragma once

#include "platform/d3d/KBatchD3DT.h"

using KBatchD3D9 = KBatchD3DT<KD3D9Traits>;

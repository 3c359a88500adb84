#include "engine/effect/OEffectSystem.h"

OIdx& OEffectSystem::LoadInternalEffectProto(OIdx& idx, const char* name, bool reuse) {
    idx = -1;
    return idx;
}

OIdx& OEffectSystem::StartInternalEffect(OIdx& idx, OIdx protoIdx, OVector2 position, float fastForwardSec) {
    idx = -1;
    return idx;
}

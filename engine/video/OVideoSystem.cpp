#include "engine/video/OVideoSystem.h"

OIdx& OVideoSystem::LoadInternalVideoProto(OIdx& idx, const char* file,
                                           const OInternalVideoProto::sVideoParameters& parameters, bool reuse) {
    idx = -1;
    return idx;
}

OIdx& OVideoSystem::StartInternalVideo(OIdx& idx, OIdx protoIdx) {
    idx = -1;
    return idx;
}

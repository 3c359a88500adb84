#include "engine/main/OModelProto.h"

bool OModelProto::Load(const char* name) {
    Name = name ? name : "";
    // No model file is read yet.
    return false;
}

void OModelProto::Create(const char* uniqueName, const OXmlDataElement& element) {
    Name = uniqueName ? uniqueName : "";
}

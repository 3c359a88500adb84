#pragma once

#include <string>
#include <vector>

#include "engine/_include/IModelProto.h"

namespace testsupport {

// A prototype that makes FakeModels named "m0", "m1" ... in order of
// creation; they all log their draws into `renders`.
class FakeModelProto final : public IModelProto {
public:
    FakeModelProto() = default;
    ~FakeModelProto() = default;
    FakeModelProto(const FakeModelProto&) = delete;
    FakeModelProto& operator=(const FakeModelProto&) = delete;

    OIdx GetElementIdx(const char*) override { return -1; }
    IModel* CreateModel(IScene* scene, int32_t modelCollectionID, int32_t index) override;

    std::vector<std::string> renders;
    int created = 0;
};

}  // namespace testsupport

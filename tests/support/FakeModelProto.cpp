/*
 * Creates FakeModels named from the post-incremented created counter, all logging into this
 * prototype's renders.
 */
#include "tests/support/FakeModelProto.h"

#include <string>

#include "tests/support/FakeModel.h"

namespace testsupport {

IModel* FakeModelProto::CreateModel(IScene* scene, int32_t modelCollectionID, int32_t index) {
    return new FakeModel(scene, modelCollectionID, index, "m" + std::to_string(created++), &renders);
}

}  // namespace testsupport

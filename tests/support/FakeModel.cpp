/*
 * Implements the logging fake model. Each instance raises a shared live count for its lifetime.
 * Position and layer changes are stored, then reported to the owning scene under the model's
 * collection ID.
 */
#include "tests/support/FakeModel.h"

#include <cstdio>
#include <utility>

#include "engine/_include/IScene.h"

namespace testsupport {

int FakeModel::liveCount = 0;

FakeModel::FakeModel(IScene* scene, int32_t modelCollectionID, int32_t index, std::string name,
                     std::vector<std::string>* renders)
    : IModel(modelCollectionID, index), scene(scene), name(std::move(name)), renders(renders) {
    ++liveCount;
}

FakeModel::~FakeModel() { --liveCount; }

void FakeModel::SetPos(float x, float y) {
    Position = OVector2(x, y);
    scene->OnModelRenderParametersChanged(ModelCollectionID);
}

void FakeModel::SetLayer(int32_t layer) {
    Layer = layer;
    scene->OnModelRenderParametersChanged(ModelCollectionID);
}

void FakeModel::Render(OVector2 offset) {
    if (!renders) return;
    char position[64];
    // The logged position is the stored one plus the offset. With Position (10, 20) and offset (5,
    // 0), model "m0" logs "m0 15 20".
    std::snprintf(position, sizeof(position), " %g %g", Position.x + offset.x, Position.y + offset.y);
    renders->push_back(name + position);
}

}  // namespace testsupport

#pragma once

#include <string>
#include <vector>

#include "engine/_include/IModel.h"

class IScene;

namespace testsupport {

// A model that draws nothing: moving it or changing its layer tells its scene
// as a real model does, and every Render appends "name x y" (the draw
// position, %g) to the log it was given.
class FakeModel : public IModel {
public:
    FakeModel(IScene* scene, int32_t modelCollectionID, int32_t index, std::string name,
              std::vector<std::string>* renders);
    ~FakeModel() override;

    void SetPos(float x, float y) override;
    void SetLayer(int32_t layer) override;
    void Render(OVector2 offset) override;

    IScene* scene;
    std::string name;
    std::vector<std::string>* renders;
    static int liveCount;  // fakes alive right now
};

}  // namespace testsupport

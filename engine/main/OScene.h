#pragma once

#include "engine/_include/IScene.h"

// The models one view draws.
class OScene : public IScene {
public:
    OScene() = default;
    ~OScene() override = default;
    OScene(const OScene&) = delete;
    OScene& operator=(const OScene&) = delete;
};

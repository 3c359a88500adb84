#pragma once

#include "platform/gl/KGLState.h"
#include "tests/support/FakePlatform.h"

// A picture that only plays the render-target part: it enters and leaves
// the draw cache's target stack and counts how often it was ended.
class FakeTargetGraphic : public testsupport::FakeGraphic {
public:
    static inline bool targetsWork = true;
    int ends = 0;
    bool leavesStack = true;  // false: a faulty target that stays on the stack

    bool createRenderTarget(int width, int height, int reserved, bool alpha, bool depth) override {
        return targetsWork;
    }
    void beginRenderToTarget() override {
        for (int i = 3; i > 0; --i) KGLState::targetStack[i] = KGLState::targetStack[i - 1];
        KGLState::targetStack[0] = this;
    }
    void endRenderToTarget() override {
        ++ends;
        if (!leavesStack || KGLState::targetStack[0] != this) return;
        for (int i = 0; i < 3; ++i) KGLState::targetStack[i] = KGLState::targetStack[i + 1];
        KGLState::targetStack[3] = nullptr;
    }
};

/*
 * Makes FakeWindows for the graphics engine while the factory lives, recording each requested kind
 * and giving each window the factory's answers.
 */
#include "tests/support/FakeWindowFactory.h"

#include "engine/graphics/OGraphicsEngine.h"

namespace testsupport {

FakeWindowFactory* FakeWindowFactory::Current = nullptr;

FakeWindowFactory::FakeWindowFactory() {
    Current = this;
    OGraphicsEngine::SetWindowFactory(Make);
}

FakeWindowFactory::~FakeWindowFactory() {
    OGraphicsEngine::SetWindowFactory(nullptr);
    Current = nullptr;
}

KWindow* FakeWindowFactory::Make(int32_t kind) {
    FakeWindowFactory& factory = *Current;
    // Counted before a null answer too, so opens[i] belongs to the i-th request: opens {false}
    // makes the first window fail.
    const size_t made = factory.kinds.size();
    factory.kinds.push_back(kind);
    if (factory.makesNone) return nullptr;
    auto* window = new FakeWindow;
    window->opens = made < factory.opens.size() ? factory.opens[made] : true;
    window->fits = factory.fits;
    factory.last = window;
    return window;
}

}  // namespace testsupport

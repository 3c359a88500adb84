/*
 * Lets the engine run on fakes instead of a display. The constructor can fill the two message
 * texts of the full-screen warning, and it registers fake picture and batch makers for each of the
 * three renderer kinds. The destructor deletes the engines and texts, removes the makers, and
 * restores the renderer kind and the cursor. Params builds engine parameters with one window of
 * the given size.
 */
#include "tests/support/EngineTestSetup.h"

#include "engine/core/resourcemanager/OMessageResources.h"
#include "engine/graphics/OGraphicsEngine.h"
#include "engine/main/OEngine.h"
#include "platform/KDuvo.h"
#include "platform/KWindow.h"
#include "platform/os/Window.h"

namespace testsupport {

namespace {
// The same three kinds get their makers set and cleared, so whichever renderer the code under test
// picks gets the fakes.
constexpr int32_t kKinds[] = {K_RENDERER_DIRECT3D8, K_RENDERER_OPENGL, K_RENDERER_DIRECT3D9};

KGraphic* MakeGraphic() { return new FakeGraphic; }
KBatch* MakeBatch() { return new FakeBatch; }
}  // namespace

EngineTestSetup::EngineTestSetup(bool withMessageTexts) {
    if (withMessageTexts) {
        OMessageResources* texts = OMessageResources::New();
        texts->MessageTexts["messagebox_title_warning"] = kWarningCaption;
        texts->MessageTexts["messagebox_force_fullscreen"] = kWarningText;
    }
    for (int32_t kind : kKinds) KDuvo::setMakers(kind, MakeGraphic, MakeBatch);
}

EngineTestSetup::~EngineTestSetup() {
    OEngine::Delete();
    OGraphicsEngine::Delete();
    OMessageResources::Delete();
    for (int32_t kind : kKinds) KDuvo::setMakers(kind, nullptr, nullptr);
    KDuvo::rendererKind = K_RENDERER_OPENGL;
    KWindow::cursorHidden = false;
    os::ShowSystemCursor();
}

sEngineParams EngineTestSetup::Params(int32_t renderer, int32_t width, int32_t height) {
    sEngineParams params;
    params.Renderer = renderer;
    // Only the width and height are set; every other field keeps its sEngineParams default.
    params.WindowParams.emplace_back();
    params.WindowParams.back().Width = width;
    params.WindowParams.back().Height = height;
    return params;
}

}  // namespace testsupport

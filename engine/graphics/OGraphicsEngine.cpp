/*
 * Builds the game's one platform window and the shared quad batch. Create sets KDuvo::rendererKind
 * first, makes a window through the replaceable factory (or, while none is set, the default maker,
 * which picks by kind), switches to full screen with a warning when a window of that size does not
 * fit, and opens it. A failed Direct3D 9 open is retried once as Direct3D 8; any other failed open
 * panics. It then installs the event callback, allocates the batch and sets the title. The
 * destructor tears these down in a fixed order, with the window last.
 */
#include "engine/graphics/OGraphicsEngine.h"

#include <cstdlib>
#include <string>

#include "engine/core/OCore.h"
#include "engine/core/StringTools.h"
#include "engine/core/resourcemanager/OMessageResources.h"
#include "engine/graphics/DuvoEventCallBack.h"
#include "platform/KBatch.h"
#include "platform/KDuvo.h"
#include "platform/KWindow.h"
#include "platform/d3d/KWindowD3D.h"
#include "platform/gl/KWindowGL.h"
#include "platform/os/Window.h"
#include "platform/resource/KResource.h"
#include "platform/text/KTrueText.h"

namespace {
// Quad capacity reserved once for the shared batch in Create.
constexpr int32_t kSharedBatchQuads = 6000;

// Kind 3 opens the Direct3D 9 window and kind 0 the Direct3D 8 one, both over
// our device; kind 1 opens the OpenGL window.
KWindow* MakeDefaultWindow(int32_t kind) {
    if (kind == K_RENDERER_DIRECT3D9) return new KWindowD3D9;
    if (kind == K_RENDERER_DIRECT3D8) return new KWindowD3D;
    // Any other kind, K_RENDERER_OPENGL included, gets the OpenGL window.
    return new KWindowGL;
}

// Set by SetWindowFactory; while it is null, MakeWindow falls back to MakeDefaultWindow.
OGraphicsEngine::WindowFactory gWindowFactory = nullptr;

KWindow* MakeWindow(int32_t kind) { return gWindowFactory ? gWindowFactory(kind) : MakeDefaultWindow(kind); }
}  // namespace

void OGraphicsEngine::SetWindowFactory(WindowFactory factory) { gWindowFactory = factory; }

OGraphicsEngine::~OGraphicsEngine() {
    // The batch is deleted first, while the window it was made under still exists.
    delete Batch;
    Batch = nullptr;
    KTrueText::releaseFontLibrary();
    KResource::cleanup();
    // Last: deleting the window closes it.
    DeleteWindow();
}

void OGraphicsEngine::DeleteWindow() {
    delete Window;
    // Nulled so a later DeleteWindow, such as the destructor's after a retry in Create, deletes
    // nothing twice.
    Window = nullptr;
}

void OGraphicsEngine::ShowFullscreenForcedWarning() {
    const OMessageResources* texts = OMessageResources::G();
    // Both texts are copied: an unknown id's text lives only until the next lookup.
    std::string caption = texts->GetMessageText("messagebox_title_warning");
    std::string text = texts->GetMessageText("messagebox_force_fullscreen");
    OCore::ShowMessageBox(caption.c_str(), text.c_str());
}

bool OGraphicsEngine::OpenWindow(const sEngineParams::sWindowParams& window, bool windowed) {
    // OpenWindow needs a window already made by MakeWindow.
    O_ASSERT_NAMED(Window != nullptr, "DuvoGraphicsEngine", __FILE__, __LINE__, "OGraphicsEngine::Create");
    Window->setAspectCorrection(window.AspectCorrection);
    return Window->openGameWindow(window.Width, window.Height, window.Depth, windowed, window.Title.c_str(), 0);
}

void OGraphicsEngine::Create(sEngineParams params) {
    const sEngineParams::sWindowParams window = params.GetMainWindowParams();
    KWindow::cursorHidden = true;
    os::HideSystemCursor();

    // The kind is set before the window exists: every picture and batch
    // factory reads it.
    if (params.Renderer == sEngineParams::RENDERER_OPENGL) {
        KDuvo::rendererKind = K_RENDERER_OPENGL;
        Window = MakeWindow(K_RENDERER_OPENGL);
        O_LOG(0, "OGraphicsEngine is in openGL mode");
    } else if (params.Renderer == sEngineParams::RENDERER_DIRECTX8) {
        KDuvo::rendererKind = K_RENDERER_DIRECT3D8;
        Window = MakeWindow(K_RENDERER_DIRECT3D8);
        O_LOG(0, "OGraphicsEngine is in directX8 mode");
    } else {
        KDuvo::rendererKind = K_RENDERER_DIRECT3D9;
        Window = MakeWindow(K_RENDERER_DIRECT3D9);
        O_LOG(0, "OGraphicsEngine is in directX9 mode");
    }

    // A local copy, so forcing full screen leaves the window record unchanged.
    bool fullscreen = window.Fullscreen;
    O_ASSERT_NAMED(Window != nullptr, "DuvoGraphicsEngine", __FILE__, __LINE__, "OGraphicsEngine::Create");
    // The parameters stay windowed: the window returns to windowed mode by
    // itself once the desktop is large enough.
    if (!fullscreen && !Window->canFitWindow(window.Width, window.Height)) {
        ShowFullscreenForcedWarning();
        FullscreenForced = true;
        fullscreen = true;
    }

    // Example: with Renderer DIRECTX9 and a failed open, the window is deleted, the kind becomes
    // Direct3D 8 before the new window is made, and a second open is tried. With OpenGL or
    // DirectX8, a failed open panics at once.
    if (!OpenWindow(window, !fullscreen)) {
        if (params.Renderer != sEngineParams::RENDERER_DIRECTX9) {
            O_PANIC("Graphics engine initialization failed. The engine needs proper graphics card drivers!");
        } else {
            O_LOG_CONTEXT(0, "OGraphicsEngine directX9 mode create failed, try to re-create in directX8 mode");
            DeleteWindow();
            KDuvo::rendererKind = K_RENDERER_DIRECT3D8;
            Window = MakeWindow(K_RENDERER_DIRECT3D8);
            if (!OpenWindow(window, !fullscreen))
                O_PANIC(
                    "Graphics engine initialization failed. The engine needs at least DirectX8 and proper "
                    "graphics card drivers!");
        }
    }

    Window->setEventCallback(DuvoEventCallBack);
    Window->reserved12(0);

    Batch = KDuvo::createKBatch();
    O_ASSERT_NAMED(Batch != nullptr, "DuvoBatch", __FILE__, __LINE__, "OGraphicsEngine::Create");
    Batch->allocateQuads(kSharedBatchQuads);

    SetWindowTitle(window.Title.c_str());
}

void OGraphicsEngine::SetWindowTitle(const char* title) {
    if (!Window) return;
    // A null title is treated as empty, and the UTF-8 text is widened to UTF-16 for the OS call.
    std::u16string wide = WideString_FromUtf8(title ? title : "");
    os::SetWindowTitle(Window->getHwnd(), wide.c_str());
}

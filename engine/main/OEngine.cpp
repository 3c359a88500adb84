/*
 * Implements the engine singleton. Init builds one root message window and one render target per
 * window record, in record order, so slot 0 serves the main window and slot 1 the second. It then
 * creates the sound system, the graphics engine that opens the window, the effect system and the
 * video system. Model prototypes are shared through a reference-counted collection that
 * LoadModelProto and CreateModelProto fill and ReleaseModelProto empties, and scenes stay in their
 * own collection until DeleteScene. Window queries and toggles go through the graphics engine's
 * KWindow, so they need Init to have run; the destructor removes the systems before the
 * collections.
 */
#include "engine/main/OEngine.h"

#include <strings.h>

#include <string>

#include "_sdk/particles/ParticleKit.h"
#include "_sdk/particles/common/CGraphics_Duvo.h"
#include "engine/core/xmldata/OXmlDataElement.h"
#include "engine/core/resourcemanager/OMessageResources.h"
#include "engine/effect/OEffectSystem.h"
#include "engine/graphics/OGraphicsEngine.h"
#include "engine/graphics/OImage.h"
#include "engine/graphics/OImageFont.h"
#include "engine/graphics/OImagePixelData.h"
#include "engine/graphics/OVectorFont.h"
#include "engine/main/OModelProto.h"
#include "engine/main/ORenderTarget.h"
#include "engine/main/OScene.h"
#include "engine/sound/OSoundSystem.h"
#include "engine/video/OVideoSystem.h"
#include "engine/widget/OMessageWindow.h"
#include "platform/KWindow.h"
#include "platform/input/KWindowInput.h"
#include "platform/os/Window.h"

namespace {
// Slot indices into the message-window and render-target collections, which Init fills in
// window-record order.
constexpr int32_t kMainWindow = 0;
constexpr int32_t kSecondWindow = 1;
// The particle kit interface this program is built for: 1.1.10.
constexpr int32_t kParticleKitSdkVersion = 0x1010A;

// The graphics engine's window; the window calls below rely on Init having created the graphics
// engine.
KWindow* GameWindow() { return OGraphicsEngine::G()->Window; }

// Deletes every object of the collection in index order and empties it.
template <typename T>
void DeleteAll(OCollection<T*>& collection) {
    // Walks the whole slot range by index and skips freed slots. Each slot is nulled before Remove
    // so that no deleted pointer stays in it, and the final Clear leaves the collection empty for
    // reuse.
    for (int32_t i = 0; i < collection.GetSize(); ++i) {
        if (!collection.IsValid(i)) continue;
        delete collection[i];
        collection[i] = nullptr;
        collection.Remove(i);
    }
    collection.Clear();
}

// Handed to the sound system as its text lookup by message id.
const char* MessageText(const char* id) { return OMessageResources::G()->GetMessageText(id); }

// After the graphics engine, so that the device's batches are of the
// window's kind.
void CreateEffectSystem() {
    // The device is shared: the effect system and the particle library get the same pointer. The
    // library is created for the interface version above before the device is attached to it.
    OEffectSystem* effects = OEffectSystem::New();
    auto* device = new ParticleKit::CGraphics_Duvo;
    effects->SetDevice(device);
    ParticleKit::IParticleLibrary* library = ParticleKit::CreateParticleLibrary(kParticleKitSdkVersion);
    effects->SetLibrary(library);
    library->AttachDevice(device);
}

// Null for any slot IsValid rejects, such as the second window when only one window record was
// given.
template <typename T>
T* Slot(OCollection<T*>& collection, int32_t index) {
    return collection.IsValid(index) ? collection[index] : nullptr;
}
}  // namespace

// The media systems go first, then the graphics engine that owns the window, then the objects the
// collections own. The assertion checks that callers released every model prototype before
// shutdown.
OEngine::~OEngine() {
    OVideoSystem::Delete();
    OSoundSystem::Delete();
    OEffectSystem::Delete();
    OGraphicsEngine::Delete();
    DeleteAll(MessageWindowCollection);
    DeleteAll(RenderTargetCollection);
    DeleteAll(SceneCollection);
    O_ASSERT(ModelProtoCollection.GetOccupied() == 0);
    // Code that runs after the engine must see that it is gone.
    if (gEngine == this) gEngine = nullptr;
}

// Keeps its own copy of the parameters, because SetFullscreen and SetAspectCorrection later write
// Fullscreen and AspectCorrection back into it.
void OEngine::Init(sEngineParams params) {
    EngineParams = params;
    for (const sEngineParams::sWindowParams& record : EngineParams.WindowParams) {
        auto* messageWindow = new OMessageWindow;
        // Each root message window names itself as its own message window.
        messageWindow->SetMessageWindow(messageWindow);
        messageWindow->Width = record.Width;
        messageWindow->Height = record.Height;
        messageWindow->SetVisible(true);
        messageWindow->SetEnabled(true);
        MessageWindowCollection.Add(messageWindow);

        // The render target points at the window created just before it, so the two collections
        // stay paired slot by slot.
        auto* target = new ORenderTarget;
        target->MessageWindow = messageWindow;
        target->Width = record.Width;
        target->Height = record.Height;
        RenderTargetCollection.Add(target);
    }
    // Without a sound device the game goes on silent.
    OSoundSystem::New()->Create(MessageText);
    // Gets the stored copy of the parameters, from which the window is opened.
    OGraphicsEngine::New()->Create(EngineParams);
    CreateEffectSystem();
    OVideoSystem::New()->Created = true;
}

// Returns the main window's answer to the event, or true when there is no main window.
bool OEngine::OnWindowEvent(const sEngineEvent& event) {
    if (event.Type == ENGINE_EVENT_WINDOW_ACTIVATED) CheckWindowedMode();
    OMessageWindow* window = Slot(MessageWindowCollection, kMainWindow);
    return window ? window->ProcessEvent(event) : true;
}

// A configured full screen needs nothing. Otherwise, when the configured size fits, a forced full
// screen goes back to a window. When it does not fit, the first call sets FullscreenForced, warns
// and goes full screen; later calls return at the check above, so the warning shows once per
// forcing.
void OEngine::CheckWindowedMode() {
    if (EngineParams.GetMainWindowParams().Fullscreen) return;
    OGraphicsEngine* graphics = OGraphicsEngine::G();
    if (IsWindowedModePossible()) {
        if (graphics->FullscreenForced) {
            graphics->FullscreenForced = false;
            graphics->Window->toggleFullScreen(false);
        }
        return;
    }
    if (graphics->FullscreenForced) return;
    // The main record stays windowed, so windowed mode comes back by itself
    // when the desktop grows.
    graphics->FullscreenForced = true;
    OGraphicsEngine::ShowFullscreenForcedWarning();
    graphics->Window->toggleFullScreen(true);
}

// The pacer waits only when the window reports no vertical sync.
void OEngine::WaitForNextFrame() { FramePacer.WaitForFrame(GameWindow()->hasVerticalSync()); }

void OEngine::WarmUpDrawing() {
    // Can be called before Init or after shutdown: with no graphics engine or no window it does
    // nothing.
    if (!OGraphicsEngine::Exists()) return;
    if (KWindow* window = GameWindow()) window->warmUpDrawing();
}

void OEngine::RenderFrame() {
    // For each render target in turn: reset the window's view transform, measure the time since
    // that target's last update, update its message window with that time, then flip the back
    // buffer.
    for (int32_t i = 0; i < RenderTargetCollection.GetSize(); ++i) {
        if (!RenderTargetCollection.IsValid(i)) continue;
        ORenderTarget* target = RenderTargetCollection[i];
        GameWindow()->setViewTransform(0.0f, 0.0f, 0.0f, 1.0f, true);
        const float frameMs = target->UpdateTimeCalculator.Update();
        target->MessageWindow->Update(frameMs);
        GameWindow()->flipBackBuffer(true);
    }
}

void OEngine::Quit() {
    // The cursor is shown before quitting, so a cursor the game hid does not stay hidden.
    SetCursorVisible(true);
    GameWindow()->requestQuit();
}

bool OEngine::IsQuitRequested() { return GameWindow()->getQuitFlag(); }

// Images are created at the main window record's size.
IImage* OEngine::CreateImage() {
    const sEngineParams::sWindowParams& main = EngineParams.GetMainWindowParams();
    return new OImage(main.Width, main.Height);
}

// The Delete methods set the caller's pointer to null after deleting, so a second call deletes
// null, which does nothing.
void OEngine::DeleteImage(IImage*& image) {
    delete image;
    image = nullptr;
}

IImagePixelData* OEngine::CreateImagePixelData() { return new OImagePixelData; }

void OEngine::DeleteImagePixelData(IImagePixelData*& pixelData) {
    delete pixelData;
    pixelData = nullptr;
}

IVectorFont* OEngine::CreateVectorFont(int32_t sizeInPixels) { return new OVectorFont(sizeInPixels); }

void OEngine::DeleteVectorFont(IVectorFont*& font) {
    delete font;
    font = nullptr;
}

IImageFont* OEngine::CreateImageFont() { return new OImageFont; }

void OEngine::DeleteImageFont(IImageFont*& font) {
    delete font;
    font = nullptr;
}

IEffectSystem* OEngine::GetEffectSystem() { return OEffectSystem::G(); }

ISoundSystem* OEngine::GetSoundSystem() { return OSoundSystem::G(); }

IVideoSystem* OEngine::GetVideoSystem() { return OVideoSystem::G(); }

OMessageWindow* OEngine::GetMainMessageWindow() { return Slot(MessageWindowCollection, kMainWindow); }

OMessageWindow* OEngine::GetSecondMessageWindow() { return Slot(MessageWindowCollection, kSecondWindow); }

IRenderTarget* OEngine::GetMainRenderTarget() { return Slot(RenderTargetCollection, kMainWindow); }

IRenderTarget* OEngine::GetSecondRenderTarget() { return Slot(RenderTargetCollection, kSecondWindow); }

// The collection owns the scene: callers hand it back through DeleteScene, and the destructor
// deletes any that are left.
IScene* OEngine::CreateScene() {
    auto* scene = new OScene;
    SceneCollection.Add(scene);
    return scene;
}

// Finds the scene by pointer. On success the caller's pointer becomes null; a pointer that is not
// in the collection goes to O_PANIC.
void OEngine::DeleteScene(IScene*& scene) {
    for (int32_t i = 0; i < SceneCollection.GetSize(); ++i) {
        if (!SceneCollection.IsValid(i) || SceneCollection[i] != scene) continue;
        delete SceneCollection[i];
        SceneCollection[i] = nullptr;
        SceneCollection.Remove(i);
        scene = nullptr;
        return;
    }
    O_PANIC("Invalid IScene pointer");
}

OIdx OEngine::ReuseModelProto(const char* name) {
    for (int32_t i = 0; i < ModelProtoCollection.GetSize(); ++i) {
        if (!ModelProtoCollection.IsValid(i)) continue;
        OModelProto* proto = ModelProtoCollection[i];
        if (strcasecmp(proto->GetName().c_str(), name) != 0) continue;
        proto->AddRef();
        return i;
    }
    return -1;
}

// Each holder owns one reference: AddModelProto adds the new holder's reference, ReuseModelProto
// adds one for each extra holder, and ReleaseModelProto deletes the prototype when its count drops
// to zero.
OIdx OEngine::AddModelProto(OModelProto* proto) {
    const int32_t index = ModelProtoCollection.Add(proto);
    proto->AddRef();
    return index;
}

// With reuse, a prototype already loaded under the same name, ignoring case, is shared instead of
// loaded again. A failed load leaves idx at -1 and stores nothing.
void OEngine::LoadModelProto(OIdx& idx, const char* name, bool reuse) {
    if (reuse) {
        idx = ReuseModelProto(name);
        if (idx.IsValid()) return;
    }
    O_LOG_CONTEXT(3, "Loading ModelProto: %s", name);
    auto* proto = new OModelProto;
    if (!proto->Load(name)) {
        delete proto;
        idx = -1;
        return;
    }
    idx = AddModelProto(proto);
}

void OEngine::CreateModelProto(OIdx& idx, const OXmlDataElement& element, const char* uniqueName, bool reuse) {
    if (reuse) {
        idx = ReuseModelProto(uniqueName);
        if (idx.IsValid()) return;
    }
    // A copy with error reporting off reads the optional id only for the log line, so a missing id
    // reports no error; the prototype itself is built from the original element.
    OXmlDataElement quiet = element;
    quiet.SetReportErrors(false);
    const std::string id = quiet.GetString("id", "");
    O_LOG_CONTEXT(3, "Creating ModelProto from XmlDataElement, id: %s, UniqueName: %s", id.c_str(), uniqueName);
    auto* proto = new OModelProto;
    proto->Create(uniqueName, element);
    idx = AddModelProto(proto);
}

// An index that is already not valid is left as it is, and a stale index only warns. Otherwise one
// reference is dropped, the last one deletes the prototype and frees its slot, and idx ends at -1.
void OEngine::ReleaseModelProto(OIdx& idx) {
    if (idx.IsNotValid()) return;
    if (!ModelProtoCollection.IsValid(idx)) {
        O_WARNING("Invalid ModelProtoCollection idx: %d", static_cast<int32_t>(idx));
        idx = -1;
        return;
    }
    OModelProto* proto = ModelProtoCollection[idx];
    if (proto->Release() == 0) {
        delete proto;
        ModelProtoCollection[idx] = nullptr;
        ModelProtoCollection.Remove(idx);
    }
    idx = -1;
}

IModelProto* OEngine::GetModelProto(OIdx idx) { return Slot(ModelProtoCollection, idx); }

// The low 16 bits of each coordinate are read as a signed value, so 65535 becomes -1.0.
OVector2 OEngine::GetMousePos() {
    return OVector2(static_cast<float>(static_cast<int16_t>(KWindowInput::getMouseX())),
                    static_cast<float>(static_cast<int16_t>(KWindowInput::getMouseY())));
}

// Asks whether a window of the configured main size fits the desktop; the current full-screen
// state plays no part.
bool OEngine::IsWindowedModePossible() {
    const sEngineParams::sWindowParams& main = EngineParams.GetMainWindowParams();
    return GameWindow()->canFitWindow(main.Width, main.Height);
}

// Records the choice in the stored parameters and toggles the window; CheckWindowedMode may then
// force full screen anyway when a window cannot fit.
void OEngine::SetFullscreen(bool fullscreen) {
    EngineParams.GetMainWindowParams().Fullscreen = fullscreen;
    GameWindow()->toggleFullScreen(fullscreen);
    CheckWindowedMode();
}

// Drops to a window, applies the correction, then always ends in full screen through
// SetFullscreen, which also records Fullscreen as true.
void OEngine::SetAspectCorrection(bool correct) {
    EngineParams.GetMainWindowParams().AspectCorrection = correct;
    GameWindow()->toggleFullScreen(false);
    GameWindow()->setAspectCorrection(correct);
    SetFullscreen(true);
}

// Sets the window's shared hidden flag and the system cursor together.
void OEngine::SetCursorVisible(bool visible) {
    KWindow::cursorHidden = !visible;
    if (visible)
        os::ShowSystemCursor();
    else
        os::HideSystemCursor();
}

void OEngine::SetWindowTitle(const char* title) { OGraphicsEngine::G()->SetWindowTitle(title); }

// Desktop width over desktop height; for example 1920 / 1080 gives about 1.78.
float OEngine::GetScreenAspectRatio() {
    return static_cast<float>(GameWindow()->getDesktopWidth()) / static_cast<float>(GameWindow()->getDesktopHeight());
}

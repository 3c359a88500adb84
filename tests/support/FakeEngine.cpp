/*
 * Implements the test engine that stands in for gEngine. Construction saves the previous gEngine
 * and installs itself. When fakeGraphics is set, it also registers makers for FakeGraphic and
 * FakeBatch for three renderer kinds. Destruction clears those makers and then restores the saved
 * engine. Images are counted through imagesAlive. The effect, sound and video getters hand back
 * their singleton only while the test has created it, and null otherwise.
 */
#include "tests/support/FakeEngine.h"

#include "engine/effect/OEffectSystem.h"
#include "engine/graphics/OImage.h"
#include "engine/graphics/OImagePixelData.h"
#include "engine/main/OScene.h"
#include "engine/sound/OSoundSystem.h"
#include "engine/video/OVideoSystem.h"
#include "platform/KDuvo.h"
#include "tests/support/FakePlatform.h"

namespace testsupport {

namespace {
// The renderer kinds whose makers are replaced at construction and set back to null at
// destruction, all three together.
constexpr int32_t kKinds[] = {K_RENDERER_DIRECT3D8, K_RENDERER_OPENGL, K_RENDERER_DIRECT3D9};

KGraphic* MakeGraphic() { return new FakeGraphic; }
KBatch* MakeBatch() { return new FakeBatch; }
}  // namespace

FakeEngine::FakeEngine(bool fakeGraphics) : Previous(gEngine), FakeGraphics(fakeGraphics) {
    gEngine = this;
    if (FakeGraphics)
        for (int32_t kind : kKinds) KDuvo::setMakers(kind, MakeGraphic, MakeBatch);
}

FakeEngine::~FakeEngine() {
    if (FakeGraphics)
        for (int32_t kind : kKinds) KDuvo::setMakers(kind, nullptr, nullptr);
    // Restored after the makers are cleared, so destroying a nested FakeEngine hands gEngine back
    // to the engine that was current before it.
    gEngine = Previous;
}

IImage* FakeEngine::CreateImage() {
    ++imagesAlive;
    return new OImage(kWidth, kHeight);
}

void FakeEngine::DeleteImage(IImage*& image) {
    // Only a non-null image lowers the count, so deleting a null pointer leaves imagesAlive
    // unchanged.
    if (image) --imagesAlive;
    delete image;
    // Nulls the caller's pointer, so a second DeleteImage on the same variable neither deletes
    // again nor changes the count.
    image = nullptr;
}

IImagePixelData* FakeEngine::CreateImagePixelData() { return new OImagePixelData; }

void FakeEngine::DeleteImagePixelData(IImagePixelData*& pixelData) {
    delete pixelData;
    pixelData = nullptr;
}

IEffectSystem* FakeEngine::GetEffectSystem() { return OEffectSystem::Exists() ? OEffectSystem::G() : nullptr; }

ISoundSystem* FakeEngine::GetSoundSystem() { return OSoundSystem::Exists() ? OSoundSystem::G() : nullptr; }

IVideoSystem* FakeEngine::GetVideoSystem() { return OVideoSystem::Exists() ? OVideoSystem::G() : nullptr; }

sEngineParams FakeEngine::GetEngineParams() {
    sEngineParams params;
    // Exactly one window, sized kWidth x kHeight (1366 x 854).
    params.WindowParams.emplace_back();
    params.WindowParams.back().Width = kWidth;
    params.WindowParams.back().Height = kHeight;
    return params;
}

IScene* FakeEngine::CreateScene() { return new OScene; }

void FakeEngine::DeleteScene(IScene*& scene) {
    delete scene;
    scene = nullptr;
}

IModelProto* FakeEngine::GetModelProto(OIdx idx) {
    auto found = modelProtos.find(idx);
    // An index the test did not put into modelProtos answers null.
    return found == modelProtos.end() ? nullptr : found->second;
}

}  // namespace testsupport

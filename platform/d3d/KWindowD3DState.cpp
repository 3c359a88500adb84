// The drawing states of the Direct3D window: defaults, the 2D view over the
// game area and its clip region, the simple 3D states and pixel shaders.
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/d3d/KPixelShaderD3D.h"
#include "platform/d3d/KWindowD3D.h"

namespace {

constexpr float kPi = 3.1415927f;

// Copies the 16 floats unchanged, so KMatrix and the device matrix must share one element layout.
d3d::Matrix ToDevice(const KMatrix& m) {
    d3d::Matrix out;
    std::memcpy(out.m, m.m, sizeof out.m);
    return out;
}

KMatrix FromArray(const float values[16]) {
    KMatrix out;
    std::memcpy(out.m, values, sizeof out.m);
    return out;
}

// Ambient and specular are white; only the diffuse colour varies between callers.
d3d::Material WhiteMaterial(d3d::ColorValue diffuse) {
    d3d::Material material;
    material.diffuse = diffuse;
    material.ambient = material.specular = d3d::ColorValue{1, 1, 1, 1};
    return material;
}

}  // namespace

template <typename Traits>
void KWindowD3DT<Traits>::setDefaultRenderStates() {
    Device* d = DeviceObject;
    d->SetRenderState(d3d::RS_ALPHABLENDENABLE, 0);
    d->SetRenderState(d3d::RS_DITHERENABLE, 0);
    d->SetRenderState(d3d::RS_SPECULARENABLE, 0);
    d->SetRenderState(d3d::RS_LIGHTING, 0);
    d->SetRenderState(d3d::RS_COLORVERTEX, 1);
    d->SetRenderState(d3d::RS_ZENABLE, 0);
    d->SetRenderState(d3d::RS_ZWRITEENABLE, 0);
    d->SetRenderState(d3d::RS_CULLMODE, d3d::CULL_NONE);
    d->SetTextureStageState(0, d3d::TSS_ALPHAOP, d3d::TOP_MODULATE);
    d->SetTextureStageState(0, d3d::TSS_ALPHAARG1, d3d::TA_TEXTURE);
    d->SetTextureStageState(0, d3d::TSS_ALPHAARG2, d3d::TA_CURRENT);
    d->SetTextureStageState(0, d3d::TSS_TEXCOORDINDEX, 0);
    d->SetTextureStageState(1, d3d::TSS_COLOROP, d3d::TOP_DISABLE);
    d->SetTextureStageState(1, d3d::TSS_ALPHAOP, d3d::TOP_DISABLE);
    d->SetTextureStageState(1, d3d::TSS_TEXCOORDINDEX, 1);
    Traits::bindShader(d, {});
    if constexpr (Traits::kVersion == 8) DesktopRefreshRate = getRefreshRate();
}

// The factor that moves the game origin to the corner of a render target;
// the identity for the window itself.
template <typename Traits>
KMatrix KWindowD3DT<Traits>::viewOffset() const {
    // Integer halves as in the layout; e.g. a 800x600 game drawing into a 256x256 target gives the
    // translation (400-128, 128-300) = (272, -172).
    return KMatrix::translation(static_cast<float>(Layout.gameWidth / 2 - ViewWidth / 2),
                                static_cast<float>(ViewHeight / 2 - Layout.gameHeight / 2), 0);
}

template <typename Traits>
void KWindowD3DT<Traits>::applyView(const KMatrix& projection, const KMatrix& view) {
    const d3d::Matrix p = ToDevice(projection), v = ToDevice(view);
    DeviceObject->SetTransform(d3d::TS_PROJECTION, &p);
    DeviceObject->SetTransform(d3d::TS_VIEW, &v);
}

template <typename Traits>
void KWindowD3DT<Traits>::setViewTransform(float dx, float dy, float angle, float zoom, bool clear) {
    if (DeviceObject == nullptr) return;
    if (ClipActive) setClipRegion(false, 0, 0, 0, 0);
    BaseView = KMatrix::multiply(
        KMatrix::multiply(KMatrix::multiply(KMatrix::translation(static_cast<float>(-(Layout.gameWidth / 2)),
                                                                 static_cast<float>(Layout.gameHeight / 2), 0),
                                            KMatrix::rotationZ(angle * kPi / 180)),
                          KMatrix::scaling(zoom, zoom, 1)),
        KMatrix::translation(dx, dy, 0));
    applyView(KMatrix::orthographic(static_cast<float>(ViewWidth), static_cast<float>(ViewHeight), 0, 1),
              KMatrix::multiply(BaseView, viewOffset()));
    const d3d::Matrix identity;
    DeviceObject->SetTransform(d3d::TS_WORLD, &identity);
    // Clears the colour target only, using ClearColor.
    if (clear) DeviceObject->Clear(0, nullptr, d3d::CLEAR_TARGET, ClearColor, 1.0f, 0);
}

template <typename Traits>
void KWindowD3DT<Traits>::setWorldMatrix(const float m[16]) {
    if (DeviceObject == nullptr || m == nullptr) return;
    BaseView = KMatrix::multiply(FromArray(m), KMatrix::translation(static_cast<float>(-(Layout.gameWidth / 2)),
                                                                     static_cast<float>(Layout.gameHeight / 2), 0));
    KMatrix view = BaseView;
    // With a clip active, the view also gets the shift that lines the content up with the smaller
    // clip viewport, built from the saved Clip corners.
    if (ClipActive)
        view = KMatrix::multiply(view, KMatrix::translation((static_cast<float>(ViewWidth) - Clip[2]) / 2 - Clip[0] / 2,
                                                            Clip[1] / 2 - (static_cast<float>(ViewHeight) - Clip[3]) / 2,
                                                            0));
    const d3d::Matrix v = ToDevice(KMatrix::multiply(view, viewOffset()));
    DeviceObject->SetTransform(d3d::TS_VIEW, &v);
}

template <typename Traits>
void KWindowD3DT<Traits>::setClipRegion(bool enable, float x1, float y1, float x2, float y2) {
    if (DeviceObject == nullptr || DeviceLost) return;
    if (!enable) {
        if (ClipActive) {
            if (InScene) DeviceObject->EndScene();
            if (RenderTargetActive) {
                // The whole target, as its begin sets it: the window's size
                // would be refused by a smaller target.
                const d3d::Viewport whole{0, 0, static_cast<d3d::DWORD>(ViewWidth),
                                          static_cast<d3d::DWORD>(ViewHeight), 0, 1};
                DeviceObject->SetViewport(&whole);
            } else {
                setGameViewport();
            }
            if (InScene) DeviceObject->BeginScene();
            applyView(KMatrix::orthographic(static_cast<float>(ViewWidth), static_cast<float>(ViewHeight), 0, 1),
                      KMatrix::multiply(BaseView, viewOffset()));
        }
        ClipActive = false;
        return;
    }
    const auto vw = static_cast<float>(ViewWidth), vh = static_cast<float>(ViewHeight);
    // Clamping keeps the viewport inside the view; e.g. x2 = 900 on an 800-wide view becomes 800,
    // and x1 = -5 becomes 0.
    x1 = std::fmin(std::fmax(x1, 0.0f), vw);
    x2 = std::fmin(std::fmax(x2, 0.0f), vw);
    y1 = std::fmin(std::fmax(y1, 0.0f), vh);
    y2 = std::fmin(std::fmax(y2, 0.0f), vh);
    const auto ix1 = static_cast<int>(x1), iy1 = static_cast<int>(y1);
    const auto ix2 = static_cast<int>(x2), iy2 = static_cast<int>(y2);
    int X1 = ix1, Y1 = iy1, X2 = ix2, Y2 = iy2;
    if (!RenderTargetActive) {
        // Integer arithmetic that multiplies before dividing; e.g. actual width 1024, view width
        // 800, offset 0 and ix1 = 100 gives 102400 / 800 = 128.
        X1 = Layout.actualWidth * ix1 / ViewWidth + Layout.offsetX;
        Y1 = Layout.offsetY + Layout.actualHeight * iy1 / ViewHeight;
        X2 = ix2 * Layout.actualWidth / ViewWidth + Layout.offsetX;
        Y2 = Layout.offsetY + iy2 * Layout.actualHeight / ViewHeight;
    }
    // The viewport is changed outside a scene, and the scene is reopened afterwards only if one
    // was running.
    if (InScene) DeviceObject->EndScene();
    const d3d::Viewport viewport{static_cast<d3d::DWORD>(X1), static_cast<d3d::DWORD>(Y1),
                                 static_cast<d3d::DWORD>(X2 - X1), static_cast<d3d::DWORD>(Y2 - Y1), 0, 1};
    DeviceObject->SetViewport(&viewport);
    if (InScene) DeviceObject->BeginScene();
    // The clamped floats are kept for setWorldMatrix, which rebuilds the clip shift from them.
    Clip[0] = x1;
    Clip[1] = y1;
    Clip[2] = x2;
    Clip[3] = y2;
    const float w = x2 - x1, h = y2 - y1;
    // Shifts BaseView so the clip's top-left corner lands at the corner of a w-by-h orthographic
    // view.
    const KMatrix view = KMatrix::multiply(
        KMatrix::multiply(BaseView, KMatrix::translation(-x1, y1, 0)),
        KMatrix::translation(static_cast<float>(Layout.gameWidth / 2) - w / 2,
                             h / 2 - static_cast<float>(Layout.gameHeight / 2), 0));
    applyView(KMatrix::orthographic(w, h, 0, 1), view);
    ClipActive = true;
}

template <typename Traits>
void KWindowD3DT<Traits>::begin3D(bool clearDepth, bool depthWrite, int cullMode) {
    if (DeviceObject == nullptr) return;
    DeviceObject->SetRenderState(d3d::RS_ZENABLE, 1);
    DeviceObject->SetRenderState(d3d::RS_ZWRITEENABLE, depthWrite ? 1 : 0);
    DeviceObject->SetRenderState(d3d::RS_CULLMODE,
                                 cullMode == 1 ? d3d::CULL_CW : cullMode == 2 ? d3d::CULL_CCW : d3d::CULL_NONE);
    if (clearDepth) DeviceObject->Clear(0, nullptr, d3d::CLEAR_ZBUFFER, 0, 1.0f, 0);
}

template <typename Traits>
void KWindowD3DT<Traits>::set3DMatrix(int kind, const float m[16]) {
    if (DeviceObject == nullptr || m == nullptr) return;
    if (kind == 0) {
        // The half-pixel shift goes in front of the caller's projection.
        const d3d::Matrix p = ToDevice(KMatrix::multiply(KMatrix::translation(-0.5f, 0.5f, 0), FromArray(m)));
        DeviceObject->SetTransform(d3d::TS_PROJECTION, &p);
    } else if (kind == 1 || kind == 2) {
        const d3d::Matrix matrix = ToDevice(FromArray(m));
        DeviceObject->SetTransform(kind == 1 ? d3d::TS_VIEW : d3d::TS_WORLD, &matrix);
    }
}

template <typename Traits>
void KWindowD3DT<Traits>::setAmbientLight(float r, float g, float b, float a) {
    if (DeviceObject == nullptr) return;
    DeviceObject->SetRenderState(d3d::RS_LIGHTING, 1);
    DeviceObject->SetRenderState(d3d::RS_AMBIENT, d3d::ColorArgb(r, g, b, a));
    const d3d::Material material = WhiteMaterial(d3d::ColorValue{1, 1, 1, 1});
    DeviceObject->SetMaterial(&material);
}

template <typename Traits>
void KWindowD3DT<Traits>::setLight(int index, const KLight* light) {
    // A negative index names no light either.
    if (DeviceObject == nullptr || index < 0 || index > 7) return;
    // Slots 0 to 7 are accepted; a null light disables its slot.
    const auto slot = static_cast<d3d::DWORD>(index);
    if (light == nullptr) {
        DeviceObject->LightEnable(slot, false);
        return;
    }
    d3d::Light l;
    // Every kind other than directional is sent as a point light.
    l.type = light->kind == K_LIGHT_DIRECTIONAL ? d3d::LIGHT_DIRECTIONAL : d3d::LIGHT_POINT;
    l.diffuse = d3d::ColorValue{light->diffuseR, light->diffuseG, light->diffuseB, light->diffuseA};
    l.specular = d3d::ColorValue{1, 1, 1, 1};
    l.position = d3d::Vector3{light->positionX, light->positionY, light->positionZ};
    // The direction is sent negated.
    l.direction = d3d::Vector3{-light->directionX, -light->directionY, -light->directionZ};
    // The square root of the largest float is the greatest range the Direct3D runtimes accept for
    // a light.
    l.range = std::sqrt(std::numeric_limits<float>::max());
    l.falloff = 1;
    l.attenuation0 = light->constantAttenuation;
    l.attenuation1 = light->linearAttenuation;
    l.attenuation2 = light->quadraticAttenuation;
    DeviceObject->SetLight(slot, &l);
    DeviceObject->LightEnable(slot, true);
    DeviceObject->SetRenderState(d3d::RS_LIGHTING, 1);
}

template <typename Traits>
void KWindowD3DT<Traits>::setMaterialColor(float r, float g, float b, float a) {
    if (DeviceObject == nullptr) return;
    const d3d::Material material = WhiteMaterial(d3d::ColorValue{r, g, b, a});
    DeviceObject->SetMaterial(&material);
}

template <typename Traits>
void KWindowD3DT<Traits>::end3D() {
    if (DeviceObject == nullptr) return;
    DeviceObject->SetRenderState(d3d::RS_ZENABLE, 0);
    DeviceObject->SetRenderState(d3d::RS_ZWRITEENABLE, 0);
    DeviceObject->SetRenderState(d3d::RS_CULLMODE, d3d::CULL_NONE);
    DeviceObject->SetRenderState(d3d::RS_LIGHTING, 0);
    DeviceObject->SetRenderState(d3d::RS_AMBIENT, 0);
    const d3d::Material material = WhiteMaterial(d3d::ColorValue{1, 1, 1, 1});
    DeviceObject->SetMaterial(&material);
}

template <typename Traits>
void KWindowD3DT<Traits>::bindPixelShader(KPixelShader* shader) {
    BoundPixelShader = shader;
    if (deviceWindow == nullptr || deviceWindow->DeviceObject == nullptr) return;
    if (shader == nullptr) {
        Traits::bindShader(deviceWindow->DeviceObject, {});
        return;
    }
    auto* own = dynamic_cast<KPixelShaderD3DT<Traits>*>(shader);
    // Released and not made again: nothing is sent, drawing goes on with
    // what was bound before.
    if (own != nullptr && own->deviceShader) Traits::bindShader(deviceWindow->DeviceObject, own->deviceShader);
}

template <typename Traits>
void KWindowD3DT<Traits>::setPixelShaderConstant(int index, const float value[4]) {
    if (deviceWindow != nullptr && deviceWindow->DeviceObject != nullptr && value != nullptr)
        Traits::setShaderConstant(deviceWindow->DeviceObject, index, value);
}

// Instantiated for both runtimes, as in the window opening code.
template class KWindowD3DT<KD3D9Traits>;
template class KWindowD3DT<KD3D8Traits>;

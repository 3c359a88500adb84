// The Direct3D window's simple operations and the frame's end.
#include "platform/d3d/KWindowD3D.h"

#include <cstring>

#include "engine/core/StringTools.h"
#include "platform/os/Window.h"
#include "platform/resource/KMiscTools.h"
#include "platform/resource/KPlatformLog.h"

template <typename Traits>
KWindowD3DT<Traits>::KWindowD3DT() = default;

template <typename Traits>
KWindowD3DT<Traits>::~KWindowD3DT() {
    // The hooks are cleared before cleanup, so nothing cleanup triggers can reach them.
    messageHook = nullptr;
    eventCallback = nullptr;
    cleanup();
    // The shared current-window pointer is cleared only when it still names this window.
    if (KWindow::currentWindow == this) KWindow::currentWindow = nullptr;
}

template <typename Traits>
void KWindowD3DT<Traits>::setMinimumRequirements(int textureSize, int videoMemoryBytes, int flags) {
    MinimumTextureSize = textureSize;
    MinimumVideoMemory = static_cast<uint32_t>(videoMemoryBytes);
    RequirementFlags = static_cast<uint32_t>(flags);
}

template <typename Traits>
int KWindowD3DT<Traits>::getDesktopWidth() {
    os::DisplayMode mode;
    // Zero when the desktop mode cannot be read; getDesktopHeight does the same.
    return os::GetDesktopDisplayMode(&mode) ? mode.width : 0;
}

template <typename Traits>
int KWindowD3DT<Traits>::getDesktopHeight() {
    os::DisplayMode mode;
    return os::GetDesktopDisplayMode(&mode) ? mode.height : 0;
}

template <typename Traits>
int KWindowD3DT<Traits>::getRefreshRate() {
    // Full screen reports the rate the mode was set with; windowed reads the desktop, falling back
    // to that rate if the read fails.
    if (fullScreen) return RefreshRate;
    os::DisplayMode mode;
    return os::GetDesktopDisplayMode(&mode) ? mode.refreshRate : RefreshRate;
}

// Titles are UTF-8: decoded, not widened byte by byte, and cut at 255
// units without splitting a pair.
template <typename Traits>
std::u16string KWindowD3DT<Traits>::wideTitle(const char* title) {
    std::u16string wide = WideString_FromUtf8(title != nullptr ? title : "");
    // For example, a 300-unit title is cut to 255 units; if unit 255 is a high surrogate, the next
    // line drops it and 254 remain.
    if (wide.size() > kTitleUnits) wide.resize(kTitleUnits);
    if (!wide.empty() && wide.back() >= 0xD800 && wide.back() <= 0xDBFF) wide.pop_back();
    return wide;
}

template <typename Traits>
void KWindowD3DT<Traits>::setWindowTitle(const char* title) {
    if (Window.Exists()) os::SetWindowTitle(Window.Handle(), wideTitle(title).c_str());
}

template <typename Traits>
bool KWindowD3DT<Traits>::isForeground() {
    return os::IsForegroundWindow(Window.Handle());
}

template <typename Traits>
int KWindowD3DT<Traits>::getAvailableTextureMemoryKb() {
    // Rounded up to whole kilobytes: 1025 free bytes give (1025 + 1023) / 1024 = 2.
    return DeviceObject != nullptr ? static_cast<int>((DeviceObject->GetAvailableTextureMem() + 1023u) / 1024u) : 0;
}

template <typename Traits>
void KWindowD3DT<Traits>::getAdapterName(char* buffer, int length) {
    // Nothing fits a buffer of no characters, not even the terminator.
    if (buffer == nullptr || length <= 0) return;
    // strncpy does not terminate a name that fills the buffer. With length 4 and a longer name,
    // four characters are copied and index 3 is then set to 0, leaving three characters.
    std::strncpy(buffer, AdapterName, static_cast<size_t>(length));
    buffer[length - 1] = 0;
}

template <typename Traits>
bool KWindowD3DT<Traits>::getMaxTextureSize(int* width, int* height) {
    if (width) *width = MaxTextureWidth;
    if (height) *height = MaxTextureHeight;
    // Returns true in every case; a null pointer only skips that output.
    return true;
}

template <typename Traits>
bool KWindowD3DT<Traits>::isSoftwareCursorVisible() {
    return !systemCursorShown && os::IsForegroundWindow(Window.Handle());
}

template <typename Traits>
void KWindowD3DT<Traits>::pumpMessages() {
    if (Window.Exists()) os::PumpMessages(Window.Handle());
}

template <typename Traits>
void KWindowD3DT<Traits>::setGameViewport() {
    // The game area inside the back buffer, at the layout's offsets, with depth from 0 to 1.
    const d3d::Viewport viewport{static_cast<d3d::DWORD>(Layout.offsetX), static_cast<d3d::DWORD>(Layout.offsetY),
                                 static_cast<d3d::DWORD>(Layout.actualWidth),
                                 static_cast<d3d::DWORD>(Layout.actualHeight), 0, 1};
    DeviceObject->SetViewport(&viewport);
}

template <typename Traits>
void KWindowD3DT<Traits>::disable32BitTextures() {
    // Indices into kFormats and the support flags: R5G6B5 and the three 32-bit formats.
    constexpr int kR5G6B5 = 1, kR8G8B8 = 4, kX8R8G8B8 = 5, kA8R8G8B8 = 6;
    if (TextureFormats[kR8G8B8] || TextureFormats[kX8R8G8B8] || TextureFormats[kA8R8G8B8])
        log("game has disabled support for 32bpp textures");
    // R5G6B5 is cleared as a texture format too, but it stays allowed as a render-target format on
    // the next line.
    for (int i : {kR5G6B5, kR8G8B8, kX8R8G8B8, kA8R8G8B8}) TextureFormats[i] = false;
    for (int i : {kR8G8B8, kX8R8G8B8, kA8R8G8B8}) TargetFormats[i] = false;
}

// Both versions are instantiated here, so the member definitions need not be in the header.
template class KWindowD3DT<KD3D9Traits>;
template class KWindowD3DT<KD3D8Traits>;

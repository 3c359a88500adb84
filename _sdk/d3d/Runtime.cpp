/*
 * Opens a runtime per version and answers the adapter queries a game makes before creating a
 * device. OpenRuntime takes the version's fault plan once and copies it into the Runtime with a
 * new backend, so later hook changes do not reach a runtime that is already open. Format checks
 * and caps combine the plan's profile with what the backend can do. CreateDevice first runs the
 * shared validation in checkCreation, then builds a DeviceCore from the backend and plan, attaches
 * it to the window and wraps it in a Device9 or Device8.
 */
#include "_sdk/d3d/Runtime.h"

#include <cstdio>

#include "_sdk/d3d/Adapter.h"
#include "_sdk/d3d/Device8.h"
#include "_sdk/d3d/Device9.h"
#include "_sdk/d3d/DeviceCore.h"
#include "_sdk/d3d/Recorder.h"

namespace d3d {

namespace {

// Fixed identifiers reported by GetAdapterIdentifier whatever the backend is.
constexpr DWORD kVendorId = 0x1AF4;
constexpr DWORD kDeviceId = 0x0D3D;
constexpr uint32_t kDisplayRefreshRate = 60;

// The formats a back buffer may have: one 32-bit and two 16-bit.
bool IsBackBufferFormat(DWORD format) {
    return format == FMT_X8R8G8B8 || format == FMT_R5G6B5 || format == FMT_X1R5G5B5;
}

}  // namespace

Runtime* OpenRuntime(int version) {
    if (version != 9 && version != 8) return nullptr;
    // The plan is read before anything is built, so a hook can make the runtime look missing.
    const FaultPlan plan = PlanFor(version);
    if (plan.runtimeMissing) return nullptr;
    return new Runtime(version, plan, MakeBackend());
}

Runtime::Runtime(int version, const FaultPlan& plan, std::shared_ptr<Backend> backend)
    : Version(version), Plan(plan), Drawing(std::move(backend)) {}

uint32_t Runtime::Release() {
    // There is no count: one Release frees the runtime at once.
    delete this;
    return 0;
}

HRESULT Runtime::GetAdapterDisplayMode(uint32_t adapter, DisplayMode* mode) {
    if (adapter != 0 || mode == nullptr) return ERR_INVALIDCALL;
    // The desktop format follows the caps profile, as DesktopFormat maps it.
    mode->format = DesktopFormat(Plan.profile);
    mode->refreshRate = kDisplayRefreshRate;
    return OK;
}

HRESULT Runtime::GetAdapterIdentifier(uint32_t adapter, DWORD, AdapterIdentifier* identifier) {
    if (adapter != 0 || identifier == nullptr) return ERR_INVALIDCALL;
    *identifier = AdapterIdentifier{};
    // A plan description overrides the backend's name. snprintf truncates both strings to their
    // fields, and the struct was zeroed first.
    const std::string name = Plan.adapterDescription ? Plan.adapterDescription : Drawing->adapterName();
    std::snprintf(identifier->description, sizeof identifier->description, "%s", name.c_str());
    std::snprintf(identifier->driver, sizeof identifier->driver, "d3d%d over OpenGL", Version);
    identifier->vendorId = kVendorId;
    identifier->deviceId = kDeviceId;
    return OK;
}

HRESULT Runtime::CheckDeviceFormat(uint32_t adapter, DWORD deviceType, DWORD adapterFormat, DWORD usage,
                                   DWORD resourceType, DWORD format) {
    // Recorded before validation, so every query appears even when refused.
    RecordCall("CheckDeviceFormat(%u, %u, %u, %u)", adapterFormat, usage, resourceType, format);
    if (adapter != 0 || deviceType != DEVTYPE_HAL) return ERR_INVALIDCALL;
    // The adapter format and the asked format must both fit the profile.
    if (!ProfileAllowsFormat(Plan.profile, adapterFormat) || !ProfileAllowsFormat(Plan.profile, format))
        return ERR_NOTAVAILABLE;
    // Depth usage is decided by DepthBits alone, before the resource type is looked at.
    if (usage & USAGE_DEPTHSTENCIL) return DepthBits(format) != 0 ? OK : ERR_NOTAVAILABLE;
    if (resourceType == RTYPE_SURFACE)
        return IsBackBufferFormat(format) && !Plan.displayFormatsRefused ? OK : ERR_NOTAVAILABLE;
    // Anything left must be a texture of a format with a known pixel size.
    if (resourceType != RTYPE_TEXTURE || BytesPerPixel(format) == 0) return ERR_NOTAVAILABLE;
    // Few adapters offer three-byte textures; one profile does.
    if (format == FMT_R8G8B8 && Plan.profile != CapsProfile::Packed24) return ERR_NOTAVAILABLE;
    // Render-target textures also need the backend to be able to render to that format.
    if ((usage & USAGE_RENDERTARGET) && !Drawing->canRenderTo(format)) return ERR_NOTAVAILABLE;
    return OK;
}

HRESULT Runtime::CheckDepthStencilMatch(uint32_t adapter, DWORD deviceType, DWORD, DWORD, DWORD depthFormat) {
    RecordCall("CheckDepthStencilMatch(%u)", depthFormat);
    if (adapter != 0 || deviceType != DEVTYPE_HAL) return ERR_INVALIDCALL;
    return ProfileAllowsFormat(Plan.profile, depthFormat) && DepthBits(depthFormat) != 0 ? OK : ERR_NOTAVAILABLE;
}

HRESULT Runtime::GetDeviceCaps(uint32_t adapter, DWORD deviceType, Caps* caps) {
    if (adapter != 0 || deviceType != DEVTYPE_HAL || caps == nullptr) return ERR_INVALIDCALL;
    *caps = CapsFor(Plan.profile, Drawing->maxTextureSize());
    return OK;
}

HRESULT Runtime::checkCreation(uint32_t adapter, DWORD deviceType, void* window, DWORD behaviorFlags,
                               const PresentParameters* parameters) {
    // Recorded with the flags before any check, so refused attempts are listed too.
    RecordCall("CreateDevice(0x%X)", behaviorFlags);
    if (adapter != 0 || deviceType != DEVTYPE_HAL || parameters == nullptr || window == nullptr)
        return ERR_INVALIDCALL;
    // Only hardware vertex processing is refused, so a retry with software processing passes this
    // check.
    if (Plan.hardwareRefused && (behaviorFlags & CREATE_HARDWARE_VERTEXPROCESSING)) return ERR_NOTAVAILABLE;
    if (!ProfileAllowsFormat(Plan.profile, parameters->backBufferFormat) ||
        !IsBackBufferFormat(parameters->backBufferFormat))
        return ERR_NOTAVAILABLE;
    return OK;
}

template <typename DeviceType>
HRESULT Runtime::createDevice(uint32_t adapter, DWORD deviceType, void* window, DWORD behaviorFlags,
                              PresentParameters* parameters, DeviceType** device) {
    if (device == nullptr) return ERR_INVALIDCALL;
    *device = nullptr;
    const HRESULT checked = checkCreation(adapter, deviceType, window, behaviorFlags, parameters);
    if (checked != OK) return checked;
    auto core = std::make_unique<DeviceCore>(Drawing, Plan, behaviorFlags);
    // When attach fails, the unique_ptr frees the core.
    if (!core->attach(window, *parameters)) return ERR_NOTAVAILABLE;
    *device = new DeviceType(std::move(core));
    return OK;
}

HRESULT Runtime::CreateDevice(uint32_t adapter, DWORD deviceType, void* window, DWORD behaviorFlags,
                              PresentParameters* parameters, Device9** device) {
    return createDevice(adapter, deviceType, window, behaviorFlags, parameters, device);
}

HRESULT Runtime::CreateDevice(uint32_t adapter, DWORD deviceType, void* window, DWORD behaviorFlags,
                              PresentParameters* parameters, Device8** device) {
    return createDevice(adapter, deviceType, window, behaviorFlags, parameters, device);
}

}  // namespace d3d

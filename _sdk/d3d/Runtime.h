#pragma once

#include <cstdint>
#include <memory>

#include "_sdk/d3d/Backend.h"
#include "_sdk/d3d/D3DTypes.h"
#include "_sdk/d3d/Faults.h"

namespace d3d {

class Device9;
class Device8;

// The runtime object of one version: what the adapter offers and the
// device it creates. There is one adapter (0) of one type (HAL).
class Runtime {
public:
    Runtime(int version, const FaultPlan& plan, std::shared_ptr<Backend> backend);
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    uint32_t Release();
    int version() const { return Version; }

    HRESULT GetAdapterDisplayMode(uint32_t adapter, DisplayMode* mode);
    HRESULT GetAdapterIdentifier(uint32_t adapter, DWORD flags, AdapterIdentifier* identifier);
    HRESULT CheckDeviceFormat(uint32_t adapter, DWORD deviceType, DWORD adapterFormat, DWORD usage,
                              DWORD resourceType, DWORD format);
    HRESULT CheckDepthStencilMatch(uint32_t adapter, DWORD deviceType, DWORD adapterFormat, DWORD targetFormat,
                                   DWORD depthFormat);
    HRESULT GetDeviceCaps(uint32_t adapter, DWORD deviceType, Caps* caps);
    HRESULT CreateDevice(uint32_t adapter, DWORD deviceType, void* window, DWORD behaviorFlags,
                         PresentParameters* parameters, Device9** device);
    HRESULT CreateDevice(uint32_t adapter, DWORD deviceType, void* window, DWORD behaviorFlags,
                         PresentParameters* parameters, Device8** device);

private:
    ~Runtime() = default;
    HRESULT checkCreation(uint32_t adapter, DWORD deviceType, void* window, DWORD behaviorFlags,
                          const PresentParameters* parameters);
    template <typename DeviceType>
    HRESULT createDevice(uint32_t adapter, DWORD deviceType, void* window, DWORD behaviorFlags,
                         PresentParameters* parameters, DeviceType** device);

    int Version;
    FaultPlan Plan;
    std::shared_ptr<Backend> Drawing;
};

// Stands for loading the version's library and calling its create function:
// null when the runtime is missing (or the version unknown).
Runtime* OpenRuntime(int version);

}  // namespace d3d

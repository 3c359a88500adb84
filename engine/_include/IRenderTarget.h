#pragma once

#include <cstdint>

class IViewPort;

// One engine window as the layers above see it: the viewports drawn into it.
class IRenderTarget {
public:
    virtual IViewPort* CreateViewPort(float x, float y, int32_t width, int32_t height) = 0;
    // Deletes a viewport of this target and nulls the caller's pointer; a
    // pointer the target does not hold ends the program.
    virtual void DeleteViewPort(IViewPort*& viewPort) = 0;
    virtual ~IRenderTarget() = default;
};

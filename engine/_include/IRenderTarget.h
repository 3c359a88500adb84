#pragma once

// One engine window as the layers above see it: the viewports drawn into it.
class IRenderTarget {
public:
    virtual ~IRenderTarget() = default;
};

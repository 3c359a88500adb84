#pragma once

#include <cstdint>
#include <string>

#include "engine/core/ORefObject.h"
#include "engine/core/OVector2.h"

class IImagePixelData;
class OPixelMap;
class OXmlDataElement;

// The shared part of a pixel map: a mask image whose non-black pixels form
// an area. Without a decoded mask the area is the whole "w" x "h" rectangle.
class OPixelMapProto : public ORefObject {
public:
    OPixelMapProto() = default;
    ~OPixelMapProto() override;

    // Reads a "pixel_map" element and decodes the mask unless the resource
    // manager builds descriptions without images.
    void Create(const OXmlDataElement& element);
    // Decodes the mask (load) or frees it; the size stays that of the last mask.
    void LoadImageFile(bool load);
    // x and y must lie inside the mask.
    bool IsVisiblePixel(int32_t x, int32_t y);
    OPixelMap* CreatePixelMap();

    IImagePixelData* PixelData = nullptr;
    std::string ImageFile;
    int32_t Width = 0;
    int32_t Height = 0;
    // The area's top left corner relative to the instance position.
    OVector2 Offset;
};

/*
 * Loads the mask image behind a pixel-map prototype through the engine and answers per-pixel
 * visibility. Create reads the element, then LoadImageFile decodes the mask unless the resource
 * manager uses dummy images. A decoded mask replaces the w and h attributes with its real size.
 * The destructor hands any pixel data back to the engine.
 */
#include "engine/core/modelparts/OPixelMapProto.h"

#include "engine/_include/IEngine.h"
#include "engine/_include/IImagePixelData.h"
#include "engine/core/modelparts/OPixelMap.h"
#include "engine/core/resourcemanager/OResourceManager.h"
#include "engine/core/xmldata/OXmlDataElement.h"
#include "engine/main/Logger/ILogger.h"

namespace {

// The engine makes and frees the masks; without it there is nothing to do.
bool EngineExists(int line) {
    // The caller passes its own line, so the assertion points at the call site.
    O_ASSERT_NAMED(gEngine != nullptr, "gEngine", __FILE__, line, "OPixelMapProto::LoadImageFile");
    return gEngine != nullptr;
}

}  // namespace

OPixelMapProto::~OPixelMapProto() {
    O_ASSERT_NAMED(gEngine != nullptr, "gEngine", __FILE__, __LINE__, "OPixelMapProto::~OPixelMapProto");
    if (gEngine) gEngine->DeleteImagePixelData(PixelData);
}

void OPixelMapProto::Create(const OXmlDataElement& element) {
    OXmlDataElement optional = element;
    optional.SetReportErrors(false);
    O_LOG_CONTEXT(3, "Loading PixelMap, ID: %s, File: %s", optional.GetString("id", ""),
                  element.GetFileName().c_str());
    ImageFile = element.GetString("image", "");
    Width = optional.GetInt32("w", 0);
    Height = optional.GetInt32("h", 0);
    Offset = optional.GetVector2("offset", 0.0f, 0.0f);
    LoadImageFile(!OResourceManager::G()->UseDummyImages);
}

void OPixelMapProto::LoadImageFile(bool load) {
    if (!load) {
        if (EngineExists(__LINE__)) gEngine->DeleteImagePixelData(PixelData);
        return;
    }
    // Decodes only once: an existing mask or an empty file name skips creation, and the load is
    // counted before the data is made.
    if (PixelData == nullptr && !ImageFile.empty()) {
        if (!EngineExists(__LINE__)) return;
        OResourceManager::CountLoad(ImageFile.c_str());
        PixelData = gEngine->CreateImagePixelData();
        // A mask that fails to load is handed straight back to the engine.
        if (PixelData && !PixelData->Load(ImageFile.c_str())) gEngine->DeleteImagePixelData(PixelData);
    }
    if (PixelData) {
        Width = PixelData->GetWidth();
        Height = PixelData->GetHeight();
    }
}

bool OPixelMapProto::IsVisiblePixel(int32_t x, int32_t y) {
    const bool inside = x >= 0 && x < Width && y >= 0 && y < Height;
    O_ASSERT_NAMED(inside, "x>=0 && x<Width && y>=0 && y<Height", __FILE__, __LINE__,
                   "OPixelMapProto::IsVisiblePixel");
    // Out-of-range coordinates assert and still return false rather than reading outside the mask.
    if (!inside) return false;
    return PixelData ? PixelData->IsVisiblePixel(x, y) : true;
}

OPixelMap* OPixelMapProto::CreatePixelMap() { return new OPixelMap(this); }

/*
 * Describes one region of an image held by the resource manager, filled from an XML element or
 * from a properties record. Both paths end in LoadImageFile, which takes a reference that the
 * destructor gives back. Sprites made by CreateSprite draw through DrawBlit and DrawBlitEx, which
 * do nothing while the index is invalid. CalculateGridRect cuts the region into equal cells for
 * grid drawing.
 */
#include "engine/core/modelparts/OSpriteProto.h"

#include "engine/core/modelparts/OSprite.h"
#include "engine/core/resourcemanager/OResourceManager.h"
#include "engine/core/xmldata/OXmlDataElement.h"
#include "engine/main/Logger/ILogger.h"

OSpriteProto::~OSpriteProto() {
    if (ImageIdx.IsValid()) OResourceManager::G()->ReleaseImage(ImageIdx);
}

void OSpriteProto::CreateFromProperties(const sSpriteProtoProperties& properties) {
    Properties = properties;
    // The manager's UseDummyImages flag picks the dummy picture in place of FileName.
    LoadImageFile(OResourceManager::G()->UseDummyImages);
}

void OSpriteProto::Create(const OXmlDataElement& xmlDataElement, const char* imageFile) {
    // Only "id" and "blit" are read from this silent copy; x, y, w, h and offset still report when
    // missing.
    OXmlDataElement quiet = xmlDataElement;
    quiet.SetReportErrors(false);
    O_LOG(3, "Loading Sprite, ID: %s, File: %s", quiet.GetString("id", ""), xmlDataElement.GetFileName().c_str());
    O_ASSERT(xmlDataElement.GetElementName() == AssertString);

    Properties.FileName = imageFile ? imageFile : xmlDataElement.GetString("image", "");
    LoadImageFile(OResourceManager::G()->UseDummyImages);

    ORect& rect = Properties.Rect;
    rect.TopLeft.x = xmlDataElement.GetFloat("x", 0.0f);
    rect.TopLeft.y = xmlDataElement.GetFloat("y", 0.0f);
    // The data write sizes as whole numbers that never go below 0.
    const auto width = static_cast<uint32_t>(xmlDataElement.GetInt32("w", 0));
    const auto height = static_cast<uint32_t>(xmlDataElement.GetInt32("h", 0));
    // The right and bottom edges are the origin plus the size: x 10 with w 32 gives 42.
    rect.BottomRight.x = rect.TopLeft.x + static_cast<float>(width);
    rect.BottomRight.y = rect.TopLeft.y + static_cast<float>(height);

    Properties.Offset = xmlDataElement.GetVector2("offset", 0.0f, 0.0f);
    Properties.Blit = quiet.GetVector2("blit", 0.0f, 0.0f);
}

void OSpriteProto::LoadImageFile(bool useDummy) {
    OResourceManager* manager = OResourceManager::G();
    const OIdx newImageIdx = useDummy ? manager->GetDummyImageIdx() : manager->GetImageIdx(Properties.FileName.c_str());
    // Both the real and the dummy lookup must give a valid index before the reference is added.
    O_ASSERT(newImageIdx.IsValid());
    manager->AddRefImage(newImageIdx);
    if (ImageIdx.IsValid()) manager->ReleaseImage(ImageIdx);
    ImageIdx = newImageIdx;
    O_ASSERT(ImageIdx.IsValid());
}

ORect OSpriteProto::CalculateGridRect(int32_t numFrames, int32_t numColumns, const sGridCoord& coord, int32_t columnGap,
                                      int32_t rowGap) const {
    const ORect& rect = Properties.Rect;
    // Rows round up: 10 frames in 4 columns give 2 full rows plus 1 partial, so 3.
    const int32_t rows = numFrames / numColumns + (numFrames % numColumns > 0 ? 1 : 0);
    // The gaps come out before dividing, and the cell size is truncated to whole pixels: a 130 by
    // 100 region, 4 columns and 3 rows with gaps of 2 gives cells of 31 by 32.
    const auto cellHeight = static_cast<int32_t>(
        (rect.BottomRight.y - rect.TopLeft.y - static_cast<float>((rows - 1) * rowGap)) / static_cast<float>(rows));
    const auto cellWidth =
        static_cast<int32_t>((rect.BottomRight.x - rect.TopLeft.x - static_cast<float>((numColumns - 1) * columnGap)) /
                             static_cast<float>(numColumns));
    O_ASSERT(coord.Column > 0 && coord.Row > 0);
    // Each earlier cell adds its size and one gap: in that example, with the region at 0,0, column
    // 2 and row 3 start at 33,68 and end at 64,100.
    const float left = static_cast<float>(cellWidth * (coord.Column - 1)) + rect.TopLeft.x +
                       static_cast<float>((coord.Column - 1) * columnGap);
    const float top = static_cast<float>(cellHeight * (coord.Row - 1)) + rect.TopLeft.y +
                      static_cast<float>((coord.Row - 1) * rowGap);
    return ORect(left, top, left + static_cast<float>(cellWidth), top + static_cast<float>(cellHeight));
}

OSprite* OSpriteProto::CreateSprite() { return new OSprite(this); }

IImage* OSpriteProto::GetImage() const {
    // Null while no image index is held; the draw calls below test for it.
    return ImageIdx.IsValid() ? OResourceManager::G()->GetImage(ImageIdx) : nullptr;
}

void OSpriteProto::DrawBlit(const ORect& source, const OVector2& destination) {
    if (IImage* image = GetImage()) image->Blit(source, destination);
}

void OSpriteProto::DrawBlitEx(const ORect& source, const OVector2& destination,
                              const IImage::sBlitExParameters& parameters) {
    if (IImage* image = GetImage()) image->BlitEx(source, destination, parameters);
}

void OSpriteProto::SetBlendFactors(int32_t source, int32_t destination) {
    if (IImage* image = GetImage()) image->SetBlendFactors(source, destination);
}

#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/OVector2.h"
#include "engine/widget/OWidget.h"
#include "engine/widget/OWidgetPart.h"

class OXmlData;

// Shows one sprite, sprite-ex, animation or video of a layout file. Display only:
// it disables itself, so the pointer passes through it to what lies behind.
// Its rectangle is the visible area of the part.
class OPicture : public OWidget {
public:
    struct sPicturePart : OWidgetPart {
        sPicturePart() : OWidgetPart("sPicturePart") {}
    };

    OPicture() = default;
    ~OPicture() override;

    void Render() override;
    void Tick(uint64_t tick, int32_t ticksPerSecond) override;
    using OWidget::Create;
    // guiData null: xmlFileName is opened for the description.
    // modifiedImageFile, when given, replaces the image of a sprite or
    // sprite-ex description; an animation or video takes none.
    virtual void Create(OWidget* parent, OXmlData* guiData, const char* xmlFileName, const char* id,
                        const char* modifiedImageFile);
    virtual void CreateModelPart(const char* xmlFileName, const char* id, const char* modifiedImageFile);

    // 0 to 100 on a sprite-ex or an animation.
    void SetIndicatorPercent(float percent);
    // Restarts the video of the part from its beginning, with a freshly
    // loaded file.
    void PlayVideo();
    OVector2 GetOffsetPos();

    OXmlData* GuiData = nullptr;
    OWidgetPart::sProtos PictureProtos;
    std::unique_ptr<sPicturePart> PicturePart;

private:
    void AssertItem() const;
    // Where the visible area of the part begins, and its size.
    OVector2 GetPartTopLeft();
    OVector2 GetPartSize();
};

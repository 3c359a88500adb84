#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/OVector2.h"
#include "engine/widget/OWidget.h"
#include "engine/widget/OWidgetPart.h"
#include "engine/widget/sRect.h"

class OPixelMap;
class OPixelMapProto;
class OXmlData;
class OXmlDataElement;

// The clickable widget: one list of parts per state (normal, over, pressed,
// disabled) from a "button" description, a rectangle or the visible pixels
// of a pixel map as hit area, the mouse captured while pressed. A press or
// release raises the generic id first and the id of the mouse button only
// when nobody took the generic one.
class OButton : public OWidget {
public:
    static constexpr int32_t TYPE_NONE = 0;
    static constexpr int32_t TYPE_RECT = 1;
    static constexpr int32_t TYPE_UNHANDLED = 2;  // no layout makes it
    static constexpr int32_t TYPE_MASK = 3;

    static constexpr int32_t STATE_INVALID = 0;
    static constexpr int32_t STATE_NORMAL = 1;
    static constexpr int32_t STATE_OVER = 2;
    static constexpr int32_t STATE_PRESSED = 3;
    static constexpr int32_t STATE_DISABLED = 4;

    struct sButtonPart : OWidgetPart {
        sButtonPart() : OWidgetPart("sButtonPart") {}
    };
    using PartList = std::vector<std::unique_ptr<sButtonPart>>;

    struct sParameters {
        OVector2 BlitPos;  // the anchor
        int32_t Type = TYPE_NONE;
        sRect Rect;
        int32_t Align = ALIGN_LEFT | ALIGN_TOP;
        std::unique_ptr<OPixelMapProto> MaskPixelMapProto;
        std::unique_ptr<OPixelMap> MaskPixelMap;  // made from the proto, goes first

        sParameters();
        ~sParameters();
    };

    OButton() = default;
    ~OButton() override;

    void Render() override;
    void Tick(uint64_t tick, int32_t ticksPerSecond) override;
    void OnMouseMove(float x, float y) override;
    bool OnMouseDown(int32_t button, float x, float y) override;
    bool OnMouseUp(int32_t button, float x, float y) override;
    void OnMouseOver() override;
    void OnMouseOut() override;
    bool OnMouseDoubleClick(int32_t button, float x, float y) override;
    bool IsMouseTarget(int32_t x, int32_t y) override;
    void SetVisible(bool visible) override;
    void SetEnabled(bool enabled) override;
    using OWidget::Create;
    // guiData null: xmlFileName is opened for the description.
    virtual void Create(OWidget* parent, OXmlData* guiData, const char* xmlFileName, const char* id);
    virtual void CreateModelPart(const char* xmlFileName, const char* id);

    static int32_t GetPartState(const OXmlDataElement& element);
    void SetChecked(bool checked);
    bool IsChecked() const { return Checked; }
    void SetText(const char* text);
    // Every animation restarts from its first frame; nothing while checked.
    void ResetAnimations();
    // The list the button draws now.
    const PartList& GetShownParts() const;

    OXmlData* GuiData = nullptr;
    sParameters Parameters;
    bool MouseInside = false;
    bool HeldDown = false;
    bool Checked = false;
    bool DoubleClickEvents = false;
    std::vector<std::unique_ptr<OWidgetPart::sProtos>> PartProtos;
    PartList NormalParts;
    PartList OverParts;
    PartList PressedParts;
    PartList DisabledParts;

protected:
    void ReleaseCapture();

private:
    // ids: the generic id, then those of the left, middle and right button.
    bool Press(int32_t button, float x, float y, const int32_t (&ids)[4]);
    // (x, y) in the button's own coordinates; keeps MouseInside without a
    // usable type.
    bool IsInside(float x, float y);
    bool IsInsideMask(float windowX, float windowY);
    // id: the button's, for the message when its mask is missing.
    void ReadParameters(const OXmlDataElement& parameters, const char* id);
    void AddPart(const OXmlDataElement& partElement);
    void ReleaseParts();
};

#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/modelparts/OTextProto.h"

class OMessageWindow;
class OTextWidget;
class OWidget;
class OXmlData;

// Breaks a text into rows narrower than a box and shows each row as a text
// widget, the rows aligned as one block. Not a widget itself: the row
// widgets are children of the parent given to CreateTextWidgets, and the
// box owns and deletes them.
class OTextWidgetBox {
public:
    OTextWidgetBox() = default;
    ~OTextWidgetBox();
    OTextWidgetBox(const OTextWidgetBox&) = delete;
    OTextWidgetBox& operator=(const OTextWidgetBox&) = delete;

    // From a "text_box" description; a given messageId replaces the
    // description's "message_id". Returns the number of rows.
    int32_t CalculateNumRows(OXmlData* guiData, const char* id, const char* messageId);
    // Wraps the text of the properties into rows narrower than boxWidth and
    // appends them to Rows; returns the number of rows.
    int32_t CalculateNumRows(const OTextProto::sTextProtoProperties& properties, uint32_t boxWidth);
    // Computes the rows unless they are already there, then makes the widgets.
    void Create(OWidget* parent, OXmlData* guiData, const char* id, const char* messageId);
    void CreateTextWidgets(OWidget* parent);

    // Places the block by the rows' alignment: (x, y) is the first row's
    // anchor, the block's centre or its last row's anchor.
    void SetPos(int32_t x, int32_t y);
    // Of the widest row; 0 without rows.
    int32_t GetWidth();
    void SetVisible(bool visible);
    void FadeIn();
    void FadeOut(int32_t param);

    std::vector<OTextProto::sTextProtoProperties> Rows;
    std::vector<OTextWidget*> RowWidgets;  // owned, in row order
    int32_t RowHeight = 0;
    int32_t Align = 0;

private:
    // How far the whole block moves up from the rows' own places.
    float BlockLift() const;
    // The window of the row widgets; null without any.
    OMessageWindow* RowsWindow() const;
};

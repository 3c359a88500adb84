#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/modelparts/OText.h"
#include "engine/core/modelparts/OTextProto.h"
#include "engine/widget/OWidget.h"

class OXmlData;

// A one-line text entry with a blinking caret, where the player types a
// profile name. Its one description is "new_profile_menu_input_field". It
// takes ASCII letters and digits while the text is no wider than
// MaxTextWidth, moves the caret with the arrow keys, erases with backspace
// and delete, and raises WIDGET_EVENT_INPUT_TEXT_CHANGED (with the new
// length) and WIDGET_EVENT_INPUT_ENTER. Keys and characters reach it only
// while it holds the key focus; characters never travel past it.
class OInputField : public OWidget {
public:
    struct sCaretBlink {
        uint64_t BlinkStartTick = 0;  // 0: the next tick starts a period
        bool CaretVisible = true;
    };

    static constexpr const char* kDescriptionId = "new_profile_menu_input_field";

    OInputField() = default;
    ~OInputField() override;

    void Render() override;
    void Tick(uint64_t tick, int32_t ticksPerSecond) override;
    // key is an engine key index.
    bool OnKeyDown(int32_t key) override;
    bool OnChar(char c) override;
    bool OnFocusedEvent12() override { return true; }
    bool OnFocusedEvent13() override { return true; }
    virtual void CreateModelPart(const char* xmlFileName, const char* id);

    using OWidget::Create;
    void Create(OWidget* parent, OXmlData* guiData);
    // The owner's text: neither filtered nor measured against the limit, and
    // no event is raised. The caret stays unless the text got shorter.
    void SetText(const char* text);
    const char* GetText() const;

    OXmlData* GuiData = nullptr;
    OTextProto TextProto;
    std::unique_ptr<OText> Text;  // what was typed
    OTextProto CaretProto;
    std::unique_ptr<OText> Caret;  // "_"
    sCaretBlink CaretBlink;
    OTextProto TextToCaretProto;
    std::unique_ptr<OText> TextToCaret;  // the text before the caret; its width places the caret
    int32_t CaretIndex = 0;              // in bytes
    int32_t MaxTextWidth = 0;            // pixels

private:
    void CreateInternal();
    int32_t TextLength() const;
    // TextToCaret follows CaretIndex.
    void UpdateTextToCaret();
    // Erases the byte at `index` and reports the new length.
    bool Erase(int32_t index);
};

#pragma once

#include <cstdint>

#include "engine/core/modelparts/OTextProto.h"
#include "engine/widget/OWidget.h"

class OGameSaver;

// What the script's fixed and custom bubbles share: a quick fade in whatever
// is asked, the closed event raised once a fade-out with parameter 1 has
// ended, and the saved fade state with the close-on-click switch. The game
// manager deletes a bubble while handling its closed event.
class OBubbleWidget : public OWidget {
public:
    static constexpr float kFadeSeconds = 0.1667f;
    // Centred both ways on the point the text box is put at.
    static constexpr int32_t kTextAlign = ALIGN_HCENTER | ALIGN_VCENTER;

    // Nothing of the bubble is touched after its closed event is raised.
    bool OnEvent(OWidget* sender, int32_t id, int32_t param) override;
    void FadeIn(float seconds) override;
    void SaveGamePlay(OGameSaver& saver) override;
    void LoadGamePlay(OGameSaver& saver) override;

    // The localized text of a message id in a font, centred.
    static OTextProto::sTextProtoProperties BubbleText(const char* textID, const char* fontID);

    bool CloseOnClick = false;

protected:
    explicit OBubbleWidget(int32_t closedEvent) : ClosedEvent(closedEvent) {}

private:
    int32_t ClosedEvent;
};

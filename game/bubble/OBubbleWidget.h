#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/modelparts/OTextProto.h"
#include "engine/widget/OWidget.h"

class OGameSaver;

// What the script's fixed and custom bubbles share: a quick fade in whatever
// is asked, the closed event raised once a fade-out with parameter 1 has
// ended, and the saved fade state with the close-on-click switch. The game
// manager deletes a bubble while handling its closed event.
//
// A bubble that a click is closing is saved as it stood before the click:
// its closed event has not been raised, so the scripts still wait on it, and
// a save restored closing would raise that event on its own right after the
// load. Continued, the bubble stands and the player closes it again. A close
// that a script asked for is saved as it is: the script knows of it.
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
    // A press on a bubble that closes on click fades it out.
    void CloseOnPress();

private:
    int32_t ClosedEvent;
    // The fade state before a click began to close the bubble, while that
    // close runs; none when the bubble is not closing from a click.
    std::optional<sFadeData> StandingFade;
};

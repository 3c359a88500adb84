#pragma once

#include <cstdint>
#include <initializer_list>

#include "engine/widget/OWidget.h"

class OButton;

// What the main menu's screens share: each spans the menu view with its
// overhang, builds its widgets from the menu's layout, and leaves by posting
// an event up to the view, which may delete the screen while handling it.
class OMenuScreen : public OWidget {
public:
    // A button and the event its release posts; Check keeps it pressed.
    struct sWay {
        OButton* Button;
        int32_t Event;
        bool Check = false;
    };

protected:
    // Spans the parent and its overhang.
    void OpenScreen(OWidget* parent);
    // Posts the event of the way whose button is the sender; false when
    // none is. The screen may be gone afterwards.
    bool FollowWay(OWidget* sender, std::initializer_list<sWay> ways);
    // Nothing of the screen is touched afterwards: the view may delete it.
    void Post(int32_t id) { SendEvent(this, id, 0); }
};

#pragma once

#include <cstdint>
#include <string>

#include "engine/widget/OFadeWidget.h"

// Base of the in-game dialogs' stand-ins until the dialogs are built: a dark
// veil over the whole parent that takes the mouse for itself while it is the
// only modal widget, and answers a click with the dialog's first event.
class ODialogStandIn : public OFadeWidget {
public:
    static constexpr float kVeilAlpha = 0.6f;

    // Gives the modal state back when it holds it.
    ~ODialogStandIn() override;
    // The answer may delete the dialog: nothing of it is touched afterwards.
    bool OnMouseDown(int32_t button, float x, float y) override;

    std::string Name;
    int32_t AnswerEvent = 0;
    int32_t AnswerParam = 0;

protected:
    void CreateVeil(OWidget* parent, const char* name, int32_t answerEvent, int32_t answerParam);
};

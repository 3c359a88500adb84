#pragma once

#include <cstdint>

#include "engine/core/OIdx.h"
#include "engine/widget/OWidget.h"

class OXmlData;

// What every in-game dialog shares: a fixed rectangle of the logical screen,
// the screen behind it darkened with the dialog's fade, a layout read for its
// children, a fade in with "dialogbox_in" and a fade out with "dialogbox_out"
// that carries the answer to the end of the fade. The owner deletes the
// dialog when its closing event reaches it.
class ODialogFrame : public OWidget {
public:
    static constexpr float kFadeSeconds = 0.1667f;
    static constexpr float kDarkening = 0.85f;
    static constexpr float kScreenWidth = 1366.0f;
    static constexpr float kScreenHeight = 854.0f;
    static constexpr const char* kOpenSound = "dialogbox_in";
    static constexpr const char* kCloseSound = "dialogbox_out";

    struct sFrame {
        const char* ModalId;
        float X;
        float Y;
        int32_t Width;
        int32_t Height;
        const char* LayoutFile;
    };

    // Gives the modal state back and releases the drawing image.
    ~ODialogFrame() override;
    // The darkening, before the children are drawn.
    void Render() override;
    // The answer comes back as the fade-out parameter when the fade ends; a
    // second call during the fade replaces it.
    void FadeOut(int32_t answer) override;

    // The answer stored by the last FadeOut.
    int32_t GetAnswer() const { return FadeData.FadeOutParam; }

    // The opening and closing of any dialog widget, with their sounds at its
    // centre; the closing fade keeps the time of the opening one.
    static void FadeInWithSound(OWidget* dialog);
    static void FadeOutWithSound(OWidget* dialog, int32_t answer);

    OIdx ImageIdx = -1;

protected:
    // The drawing image, the widget under parent, modal, in its rectangle;
    // returns the layout, which the caller gives back with CloseLayout.
    OXmlData* OpenFrame(OWidget* parent, const sFrame& frame);
    static void CloseLayout(OXmlData*& layout);
    // The widgets keep nothing of the layout once made: it is given back.
    template <typename... Widgets>
    static void ForgetLayout(Widgets&... widgets) {
        ((widgets.GuiData = nullptr), ...);
    }
    void FadeInWithSound() { FadeInWithSound(this); }
};

#pragma once

#include <cstdint>
#include <memory>

#include "engine/widget/OPicture.h"
#include "engine/widget/OTextWidget.h"
#include "game/gui/GameButtons.h"
#include "game/menu/OMenuScreen.h"
#include "game/menu/CEScreenParts.h"

class OXmlData;

// What the concept-art and the wallpaper viewers share: a title over a line,
// arrows either side of the selection text that page round through the
// numbered pictures of the gui document, a back button to the extras, and
// the shown picture in its frame. The number lives outside the viewer, so
// that it opens again on the picture it was left on.
class OCEPictureViewer : public OMenuScreen {
public:
    struct sPictures {
        const char* Prefix;  // of every gui id: "<prefix>_line", "<prefix>_picture_%02u", ...
        int32_t Count;
        int32_t* Number;  // 1..Count
    };

    explicit OCEPictureViewer(const sPictures& pictures) : Pictures(pictures) {}
    ~OCEPictureViewer() override;
    // The arrows and back.
    bool OnEvent(OWidget* sender, int32_t id, int32_t param) override;
    // The picture of the current number in place of the one shown.
    void ShowPicture();

    OXmlData* GuiData = nullptr;
    OTextWidget Title;
    OPicture Line;
    OTextWidget Selection;
    OMenuButton LeftButton;
    OMenuButton RightButton;
    OMenuButton BackButton;
    cescreen::sBorders Borders;
    std::unique_ptr<OPicture> Picture;

protected:
    // The screen, its title, line, selection and arrows; a viewer adds its
    // own buttons before FinishViewer.
    void OpenViewer(OWidget* parent, OXmlData* guiData, const char* titleID);
    // Back, the frame, the picture and the key focus.
    void FinishViewer();

private:
    void CreateButton(OMenuButton& button, const char* suffix);

    sPictures Pictures;
};

/*
 * Builds the shared viewer's parts from gui ids made from the prefix in Pictures. It does this in
 * two steps so a subclass can add its buttons in between. The arrows move the outside number round
 * 1..Count and rebuild the shown picture, and back goes to the extras through FollowWay.
 */
#include "game/menu/OCEPictureViewer.h"

#include <string>

#include "engine/core/StringTools.h"
#include "engine/widget/WidgetEvent.h"
#include "game/gui/GameEvent.h"

OCEPictureViewer::~OCEPictureViewer() = default;

void OCEPictureViewer::OpenViewer(OWidget* parent, OXmlData* guiData, const char* titleID) {
    // GuiData is set first because CreateButton and ShowPicture read it rather than a parameter.
    GuiData = guiData;
    OpenScreen(parent);
    Title.Create(this, guiData, titleID);
    Line.Create(this, guiData, nullptr, String_Format("%s_line", Pictures.Prefix).c_str(), nullptr);
    Selection.Create(this, guiData, String_Format("%s_selection", Pictures.Prefix).c_str());
    CreateButton(LeftButton, "selection_left_button");
    CreateButton(RightButton, "selection_right_button");
}

void OCEPictureViewer::FinishViewer() {
    CreateButton(BackButton, "back_button");
    Borders.Create(this, GuiData, Pictures.Prefix);
    ShowPicture();
    SetKeyFocus();
}

void OCEPictureViewer::CreateButton(OMenuButton& button, const char* suffix) {
    button.Create(this, GuiData, nullptr, String_Format("%s_%s", Pictures.Prefix, suffix).c_str());
}

void OCEPictureViewer::ShowPicture() {
    // The old picture is destroyed before its replacement is created under the same parent.
    Picture.reset();
    const std::string format = std::string(Pictures.Prefix) + "_picture_%02u";
    // For example, prefix "concept_art_menu" and number 5 give "concept_art_menu_picture_05".
    Picture = cescreen::MakeNumberedPicture(this, GuiData, format.c_str(), *Pictures.Number);
}

bool OCEPictureViewer::OnEvent(OWidget* sender, int32_t id, int32_t param) {
    if (id != WIDGET_EVENT_BUTTON_UP) return false;
    if (sender == &LeftButton || sender == &RightButton) {
        *Pictures.Number = cescreen::TurnPage(*Pictures.Number, sender == &LeftButton ? -1 : 1, Pictures.Count);
        ShowPicture();
        return true;
    }
    return FollowWay(sender, {{&BackButton, GAME_EVENT_MENU_EXTRAS}});
}

/*
 * Keeps up to three slippers in fixed slots and fills them from GuiData. The top of slot n is 60 +
 * 120 × n, so the slots sit at 60, 180 and 300. A story title is resolved here with its number put
 * in and shown as plain text. A trophy title is passed on as a message ID to be localized.
 */
#include "game/hud/OSlipperWidgetsPanel.h"

#include <string>

#include "engine/core/StringTools.h"
#include "engine/core/resourcemanager/OMessageResources.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "game/main/OGame.h"
#include "game/play/PlayAssert.h"

namespace {

// The first slot's top edge, and the distance between slots.
constexpr float kFirstSlotY = 60.0f;
constexpr float kSlotStep = 120.0f;
// The title is centred in the space right of the picture.
constexpr int32_t kTitleAlign = 18;
constexpr float kTitleX = 217.0f;
constexpr float kStoryTitleY = 56.0f;
constexpr float kTrophyTitleY = 69.0f;

// Builds a title centred in the space to the right of the picture at height y.
OTextProto::sTextProtoProperties Title(int32_t type, const std::string& text, const char* fontID, float y) {
    OTextProto::sTextProtoProperties title;
    title.TextType = type;
    title.Text = text;
    // A message ID is given only for localized text; plain text is shown as it is.
    if (type == OTextProto::TEXTTYPE_LOCALIZED_TEXT) title.MessageID = text;
    title.FontID = fontID;
    title.Align = kTitleAlign;
    title.Blit = OVector2(kTitleX, y);
    return title;
}

}  // namespace

OSlipperWidgetsPanel::~OSlipperWidgetsPanel() {
    // The slippers go first: they were made from the layout.
    for (auto& slipper : SlipperWidgets) slipper.reset();
    // Released only after the slippers are gone, and only while the cache still exists.
    if (GuiData && OXmlDataCache::Exists()) OXmlDataCache::G()->Release(GuiData);
}

OSlipperWidget* OSlipperWidgetsPanel::CreateSlipperWidget(OWidget* parent) {
    // A null parent makes no slipper, and the story and trophy calls then do nothing.
    if (!parent) return nullptr;
    int32_t slot = 0;
    while (slot < kSlots && SlipperWidgets[slot]) ++slot;
    if (slot == kSlots) {
        slot = 0;
        // When all slots are full, the slipper in slot 0 is deleted at once, even in the middle of
        // its slide.
        SlipperWidgets[slot].reset();
    }
    O_PLAY_ASSERT(!SlipperWidgets[slot], "!SlipperWidgets[firstFreeSlot]");
    auto slipper = std::make_unique<OSlipperWidget>();
    slipper->OWidget::Create(parent);
    // Starts out of view at kHiddenX; slot 2, for example, has its top at 60 + 240 = 300.
    slipper->SetPosSize(OSlipperWidget::kHiddenX, kFirstSlotY + kSlotStep * static_cast<float>(slot),
                        OSlipperWidget::kWidth, OSlipperWidget::kHeight);
    SlipperWidgets[slot] = std::move(slipper);
    return SlipperWidgets[slot].get();
}

void OSlipperWidgetsPanel::Fill(OSlipperWidget& slipper, int32_t kind, const char* buttonID,
                                const char* pictureID, const OTextProto::sTextProtoProperties& title) {
    slipper.Kind = kind;
    // GuiData must be set before any notice is asked for, because the button and picture come from
    // it.
    slipper.Button.Create(&slipper, GuiData, kGuiFile, buttonID);
    slipper.Picture.Create(&slipper, GuiData, kGuiFile, pictureID, nullptr);
    slipper.CreateText(title);
}

void OSlipperWidgetsPanel::CreateStorySlipperWidget(const char* pictureID, OWidget* parent, int32_t story,
                                                    int32_t value) {
    OSlipperWidget* slipper = CreateSlipperWidget(parent);
    if (!slipper) return;
    const bool extra = OGame::Exists() && OGame::G()->ExtraChapter;
    // Story 7 gives book_story_07_title, or book_story_ce_07_title in the extra chapter.
    const std::string id =
        String_Format(extra ? "book_story_ce_%02u_title" : "book_story_%02u_title", static_cast<unsigned>(story));
    OMessageResources::sVariables variables;
    // The value is the only number put into the message.
    variables.IntVariables.push_back(value);
    const std::string text = OMessageResources::G()->GetMessageLocalizedText(id.c_str(), variables);
    Fill(*slipper, OSlipperWidget::KIND_STORY, "slipper_story_button", pictureID,
         Title(OTextProto::TEXTTYPE_NON_LOCALIZED_TEXT, text, "slipper_story_title", kStoryTitleY));
}

void OSlipperWidgetsPanel::CreateTrophySlipperWidget(const char* trophyName, OWidget* parent) {
    OSlipperWidget* slipper = CreateSlipperWidget(parent);
    if (!slipper) return;
    // The trophy name supplies both the message ID, e.g. trophy_x_title for "x", and the picture's
    // ID.
    const std::string id = std::string("trophy_") + trophyName + "_title";
    Fill(*slipper, OSlipperWidget::KIND_ACHIEVEMENT, "slipper_achievements_button", trophyName,
         Title(OTextProto::TEXTTYPE_LOCALIZED_TEXT, id, "achievements_title", kTrophyTitleY));
}

void OSlipperWidgetsPanel::DeleteFinishedSlipperWidgets() {
    // Deletes only finished slippers, which frees their slots for CreateSlipperWidget.
    for (auto& slipper : SlipperWidgets)
        if (slipper && slipper->Finished) slipper.reset();
}

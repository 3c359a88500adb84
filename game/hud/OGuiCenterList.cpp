/*
 * Drives the centre bar's hidden-object list from the HOG manager. Each tick in HOG mode,
 * TickHOGList reads and clears the manager's Changed flag. On a change it rebuilds every slot's
 * entry, the counter and the final item, then plays the fade and effect for the found slot and the
 * new slot the manager reported. Each slot has a black and a red entry, and after a rebuild at
 * most one of them is visible; ShownEntry picks that one. ShowFinalItem serves the HOG, reverse
 * and spirit scenes alike, each with its own sub-panel, picture and pair of texts.
 */
#include <memory>
#include <string>
#include <utility>

#include "engine/core/StringTools.h"
#include "engine/core/modelparts/OTextProto.h"
#include "game/hud/OGuiCenter.h"
#include "game/main/OSettings.h"
#include "game/play/OGameManager.h"
#include "game/play/PlayAssert.h"
#include "game/play/hog/OHOGManager.h"
#include "game/play/hog/OReverseHOManager.h"
#include "game/play/hog/OSpiritHOManager.h"

// The hidden-object list: eight entries mirroring the manager's slots, the
// fades of names found and names shown anew, the counter, and the final
// item of the list and of the two other kinds of scene.

namespace {

// A found name fades out slowly enough to be read; a new one fades in.
constexpr float kFoundFadeSeconds = 0.8f;
constexpr float kNewFadeSeconds = 0.6f;

// One line of the final item: a message-ID format into which the scene's id is put through %s, its
// font, and its height on the sub-panel.
struct sFinalText {
    const char* Format;
    const char* FontID;
    float Y;
};
// Both lines centred on the bar's middle.
constexpr float kFinalTextX = 503.0f;
constexpr int32_t kFinalTextAlign = 18;
constexpr sFinalText kFinalTexts[2] = {{"last_item_%s_01", "hog_item_black", 31.0f},
                                       {"last_item_%s_02", "final_item", 81.0f}};

// Fully shown, no fade running or asked for.
void ResetFade(OWidget& entry) {
    // Clears the requests and the finished flags as well as the alpha, so a slot that ended faded
    // out starts its next name from a plain shown state.
    OWidget::sFadeData& fade = entry.FadeData;
    fade.FadeInRequested = false;
    fade.FadeOutRequested = false;
    fade.FadeTime = 0.1667f;
    fade.FadeOutParam = 0;
    fade.FadeState = OWidget::FADE_STATE_NONE;
    fade.Alpha = 1.0f;
    fade.FadeInFinished = false;
    fade.FadeOutFinished = false;
    fade.IgnoreParentAlpha = false;
}

// The final item's two lines of the scene `id` on its sub-panel, or none.
void ShowFinalItem(OWidget& panel, OPicture& picture, std::array<std::unique_ptr<OTextWidget>, 2>& texts,
                   bool due, const std::string& id) {
    // The old lines are destroyed on every call, so texts never pile up; when not due, both stay
    // empty and the picture is hidden.
    for (auto& text : texts) text.reset();
    picture.SetVisible(due);
    if (!due) return;
    for (size_t line = 0; line < texts.size(); ++line) {
        OTextProto::sTextProtoProperties properties;
        properties.TextType = OTextProto::TEXTTYPE_LOCALIZED_TEXT;
        // The formatted ID serves both as the text and as the message to look up.
        properties.Text = properties.MessageID = String_Format(kFinalTexts[line].Format, id.c_str());
        properties.FontID = kFinalTexts[line].FontID;
        properties.Align = kFinalTextAlign;
        properties.Blit = OVector2(kFinalTextX, kFinalTexts[line].Y);
        // Each call makes new widgets parented to the given panel.
        texts[line] = std::make_unique<OTextWidget>();
        texts[line]->Create(&panel, properties);
    }
}

// Bounds a slot by the number of names the settings let appear; ShownEntry checks this before it
// indexes the entry arrays.
void CheckSlot(int32_t itemIdx) {
    O_PLAY_ASSERT(itemIdx >= 0 && itemIdx < OSettings::GetNumAppearedItemNamesOnHiddenObjectScreens(),
                  "itemIdx >= 0 && itemIdx < OSettings::G()->GetNumAppearedItemNamesOnHiddenObjectScreens()");
}

}  // namespace

// With onlyResting set, entries in the middle of a fade keep it; otherwise every entry of both
// colours is reset.
void OGuiCenter::ResetHOGFades(bool onlyResting) {
    for (HOGEntries* entries : {&HOGBlackEntries, &HOGRedEntries})
        for (OHOGItemButton& entry : *entries)
            if (!onlyResting || entry.FadeData.FadeState == FADE_STATE_NONE) ResetFade(entry);
}

OHOGItemButton& OGuiCenter::ShownEntry(int32_t slot) {
    CheckSlot(slot);
    // An empty slot has both entries hidden, so it yields the black one.
    return HOGRedEntries[slot].IsVisible() ? HOGRedEntries[slot] : HOGBlackEntries[slot];
}

void OGuiCenter::TickHOGList() {
    if (LastGameMode != OGameManager::GAME_MODE_HOG || !OHOGManager::Exists()) return;
    OHOGManager* hog = OHOGManager::G();
    // Reading and clearing in one step means the list is rebuilt once per change, not every tick;
    // the found and new slots below are read only after such a change.
    if (!std::exchange(hog->Changed, false)) return;
    // The buttons are rebuilt before ShownEntry runs, so it sees the entry that matches the slot's
    // current name.
    UpdateHOGItemButtons();
    UpdateHOGFinalItem();
    // The manager's slot is put back to -1 as it is read, so each find plays once; -1 means
    // nothing was found.
    if (const int32_t found = std::exchange(hog->ClickedItemSlot, -1); found >= 0) {
        OHOGItemButton& entry = ShownEntry(found);
        // The slower fade time is set before FadeOut starts so that it applies to this fade.
        entry.FadeData.FadeTime = kFoundFadeSeconds;
        entry.FadeOut(0);
        (&entry == &HOGRedEntries[found] ? HOGRedFoundEffects : HOGBlackFoundEffects)[found].PlayEffect();
    }
    // Same pattern as the found slot: read once, reset to -1, then fade in the entry and play the
    // effect of its colour.
    if (const int32_t appeared = std::exchange(hog->NewItemSlot, -1); appeared >= 0) {
        OHOGItemButton& entry = ShownEntry(appeared);
        entry.FadeIn(kNewFadeSeconds);
        (&entry == &HOGRedEntries[appeared] ? HOGRedNewEffects : HOGBlackNewEffects)[appeared].PlayEffect();
    }
}

void OGuiCenter::UpdateHOGItemButtons() {
    OHOGManager* hog = OHOGManager::G();
    // Both colours are hidden first, so a name that changes colour leaves no stale entry showing.
    for (int32_t slot = 0; slot < kHOGEntries; ++slot) {
        HOGBlackEntries[slot].SetVisible(false);
        HOGRedEntries[slot].SetVisible(false);
        const std::string name = hog->GetItemName(slot);
        if (name.empty()) {
            // Whatever faded here, the next name starts fully shown.
            ResetFade(HOGBlackEntries[slot]);
            ResetFade(HOGRedEntries[slot]);
            continue;
        }
        // The name's colour picks which entry of the slot shows it.
        OHOGItemButton& entry = hog->IsRedItem(name) ? HOGRedEntries[slot] : HOGBlackEntries[slot];
        entry.SetVisible(true);
        entry.SetText(name.c_str());
    }
}

void OGuiCenter::UpdateHOGFinalItem() {
    OHOGManager* hog = OHOGManager::G();
    const int32_t remaining = hog->GetNumRemainingItemNames();
    HOGItemNumber.SetText(String_Format("%d", remaining).c_str());
    // The counter shows while names remain; with 3 left it reads "3", and at 0 it is hidden.
    HOGItemNumber.SetVisible(remaining > 0);
    // Without a scene there is no final item to name.
    const OHOGManager::sHOGData* data = hog->GetHOGData();
    // The final item is due only when scene data exists and no names remain; with 1 left it stays
    // hidden.
    ShowFinalItem(HOGList, HOGFinalItem, HOGFinalItemTexts, data && remaining == 0,
                  data ? data->FinalItemScriptID : std::string());
}

void OGuiCenter::UpdateReverseHOFinalItem() {
    const OReverseHOManager::sInventoryData* data = OReverseHOManager::G()->GetInventoryData();
    // Without inventory data the final item is left exactly as it was.
    if (!data) return;
    // Due once the inventory holds no items.
    ShowFinalItem(ReverseBar, ReverseFinalItem, ReverseFinalItemTexts, data->Items.empty(), data->GuiName);
}

void OGuiCenter::UpdateSpiritHOFinalItem() {
    const OSpiritHOManager::sInventoryData* data = OSpiritHOManager::G()->GetInventoryData();
    if (!data) return;
    // Due when the inventory counts no remaining items.
    ShowFinalItem(SpiritBar, SpiritFinalItem, SpiritFinalItemTexts, data->GetNumRemainingItems() == 0,
                  data->GuiName);
}

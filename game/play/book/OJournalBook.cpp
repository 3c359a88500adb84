/*
 * Keeps a journal book's items and medal flags. AddItem looks up the item's gui id, starts its
 * flight into the book button and stores the item. A gui id containing "medal" then unlocks that
 * medal, completes it once all three colours are held, and shows a story slipper. Loading reads
 * three flags for each medal this book has, so a stream loads only into a book with the same medal
 * count.
 */
#include "game/play/book/OJournalBook.h"

#include <cctype>

#include "engine/core/OGameSaver.h"
#include "engine/core/OGameSaverBlock.h"
#include "engine/core/xmldata/OXmlData.h"
#include "engine/main/Logger/ILogger.h"
#include "game/hud/OSlipperWidgetsPanel.h"
#include "game/main/OProfile.h"
#include "game/play/OGameManager.h"
#include "game/view/OGameView.h"

namespace {

constexpr char kTrophy[] = "dragon_collector";
constexpr char kMedal[] = "medal";
constexpr char kBookButton[] = "book_button";
// The medal's number stands this far before the word "medal".
constexpr size_t kMedalNumberOffset = 3;
constexpr int32_t kPiecesPerMedal = 3;
// Every item flies into the book button; its corner lies half the button up
// and left of the curve.
const sItemBarLook kLook = {1, OVector2(1121.0f, 911.0f), 0.0f, OVector2(50.5f, 48.5f), "object_to_book"};

OWidget* ActiveView() {
    return OGameManager::Exists() ? OGameManager::G()->GetActiveView() : nullptr;
}

}  // namespace

// The base bar gets an item of this class's own kind, and every medal starts locked, incomplete
// and seen.
OJournalBook::OJournalBook(int32_t medalCount)
    : OItemBar(kLook, std::make_unique<sItem>()),
      MedalLocked(static_cast<size_t>(medalCount), true),
      MedalComplete(static_cast<size_t>(medalCount), false),
      MedalUnseen(static_cast<size_t>(medalCount), false) {}

void OJournalBook::AddItem(const std::string& name, OVector2 from) {
    auto item = std::make_unique<sItem>();
    item->Name = name;
    item->Visible = true;
    item->GuiID = LookUpGuiID(name);
    SetItemFlightPath(*item, 0, from);
    // The id is copied before the item moves into Items. The item is stored before UpdateMedal
    // runs, so the piece just added counts among the colours found.
    const std::string guiID = item->GuiID;
    Items.push_back(std::move(item));
    if (guiID.find(kMedal) != std::string::npos) UpdateMedal(guiID);
    Changed = true;
}

std::string OJournalBook::LookUpGuiID(const std::string& name) const {
    if (!GuiData) return "";
    OXmlDataElement element = GuiData->CaptureFirstElementByAttribute(name.c_str());
    // Items that are no medal piece and not the book itself may go without.
    element.SetReportErrors(false);
    // A missing element or "gui_id" gives an empty id, which holds no "medal" and so updates no
    // medal.
    std::string guiID = element.GetElement() ? element.GetString("gui_id", "") : "";
    // The capture took a reference, found or not.
    GuiData->Release();
    return guiID;
}

int32_t OJournalBook::MedalNumber(const std::string& guiID) const {
    const size_t at = guiID.find(kMedal);
    if (at == std::string::npos || at < kMedalNumberOffset) return 0;
    int32_t number = 0;
    // Reads at most two digits and stops at the first non-digit. In "s01_medal_gold" the word
    // starts at 4, so indices 1 and 2 give 1; "s1_medal" starts at a letter and gives 0.
    for (size_t i = at - kMedalNumberOffset; i < at - kMedalNumberOffset + 2; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(guiID[i]))) break;
        number = number * 10 + (guiID[i] - '0');
    }
    // With the extra chapter's 2 medals, "s03_medal" yields 0.
    return number >= 1 && number <= GetMedalCount() ? number : 0;
}

void OJournalBook::UpdateMedal(const std::string& guiID) {
    // The trophy gets the id before the number is checked, so even a piece naming no medal of this
    // book counts there.
    OProfile::G()->TrophiesData.AddUniqueString(kTrophy, guiID.c_str());
    const int32_t number = MedalNumber(guiID);
    if (number == 0) {
        O_WARNING("Journal item '%s' names no medal of this book", guiID.c_str());
        return;
    }
    const size_t index = static_cast<size_t>(number - 1);
    MedalLocked[index] = false;
    const size_t last = guiID.rfind('_');
    if (last == std::string::npos) return;
    // For "s01_medal_gold" the base is "s01_medal". Each colour counts once however often it was
    // added.
    const std::string base = guiID.substr(0, last);
    int32_t pieces = 0;
    for (const char* colour : {"_green", "_silver", "_gold"})
        if (HasItem(base + colour)) ++pieces;
    if (pieces == kPiecesPerMedal) {
        MedalComplete[index] = true;
        MedalUnseen[index] = true;
        // The dialog will open on the page of the medal just completed.
        PageIdx = number - 1;
    }
    OSlipperWidgetsPanel::G()->CreateStorySlipperWidget(guiID.c_str(), ActiveView(), number, pieces);
}

bool OJournalBook::HasItem(const std::string& guiID) const {
    for (size_t i = 0; i < Items.size(); ++i)
        if (GetBookItem(i).GuiID == guiID) return true;
    return false;
}

bool OJournalBook::IsBookButtonFlying() const {
    for (size_t i = 0; i < Items.size(); ++i)
        if (GetBookItem(i).GuiID == kBookButton) return Items[i]->T < 1.0f;
    return false;
}

void OJournalBook::CreateItemButton(OWidget* parent, std::unique_ptr<OButton>& button) {
    OItemBar::CreateItemButton(parent, 0, button);
}

void OJournalBook::SaveItem(OGameSaver& saver, const OItemBar::sItem& item) const {
    saver.Write(item.Name);
    // The cast relies on AddItem and NewItem both creating this class's sItem.
    saver.Write(static_cast<const sItem&>(item).GuiID);
    saver.Write(item.Visible);
    SaveFlight(saver, item);
}

void OJournalBook::LoadItem(OGameSaver& saver, OItemBar::sItem& item) const {
    saver.Read(item.Name);
    saver.Read(static_cast<sItem&>(item).GuiID);
    saver.Read(item.Visible);
    LoadFlight(saver, item);
}

void OJournalBook::SaveGamePlay(OGameSaver& saver) const {
    saver.WriteMarker();
    SaveBlock(saver, Items, [&](const auto& item) { SaveItem(saver, *item); });
    // A loaded book is therefore always marked changed.
    saver.Write(true);
    for (size_t i = 0; i < MedalLocked.size(); ++i) {
        saver.Write(static_cast<bool>(MedalLocked[i]));
        saver.Write(static_cast<bool>(MedalComplete[i]));
        saver.Write(static_cast<bool>(MedalUnseen[i]));
    }
}

void OJournalBook::LoadGamePlay(OGameSaver& saver) {
    saver.ReadMarker();
    Items.clear();
    LoadBlock(saver, [&] {
        std::unique_ptr<OItemBar::sItem> item = NewItem();
        LoadItem(saver, *item);
        Items.push_back(std::move(item));
    });
    saver.Read(Changed);
    for (size_t i = 0; i < MedalLocked.size(); ++i) {
        bool locked = false, complete = false, unseen = false;
        saver.Read(locked);
        saver.Read(complete);
        saver.Read(unseen);
        MedalLocked[i] = locked;
        MedalComplete[i] = complete;
        MedalUnseen[i] = unseen;
    }
    // After a load the dialog always opens on the first page.
    PageIdx = 0;
}

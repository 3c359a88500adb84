#include "game/play/book/OJournalBook.h"

#include <cctype>

#include "engine/core/OGameSaver.h"
#include "engine/core/OGameSaverBlock.h"
#include "engine/core/xmldata/OXmlData.h"
#include "engine/core/xmldata/OXmlDataCache.h"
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
constexpr char kBadProgress[] = "OBookManager::LoadGamePlay - Invalid flight progress";

void SaveItem(OGameSaver& saver, const OJournalBook::sItem& item) {
    saver.Write(item.Name);
    saver.Write(item.GuiID);
    saver.Write(item.Visible);
    SaveFlight(saver, item);
}

void LoadItem(OGameSaver& saver, OJournalBook::sItem& item) {
    saver.Read(item.Name);
    saver.Read(item.GuiID);
    saver.Read(item.Visible);
    LoadFlight(saver, item, kBadProgress);
}

OWidget* ActiveView() {
    return OGameManager::Exists() ? OGameManager::G()->GetActiveView() : nullptr;
}

}  // namespace

OJournalBook::OJournalBook(int32_t medalCount)
    : MedalLocked(static_cast<size_t>(medalCount), true),
      MedalComplete(static_cast<size_t>(medalCount), false),
      MedalUnseen(static_cast<size_t>(medalCount), false) {}

OJournalBook::~OJournalBook() {
    if (GuiData) OXmlDataCache::G()->Release(GuiData);
}

void OJournalBook::AddItem(const std::string& name, OVector2 from) {
    auto item = std::make_unique<sItem>();
    item->Name = name;
    item->Visible = true;
    item->GuiID = LookUpGuiID(name);
    SetFlightPath(*item, from, OVector2(kEndX, kEndY));
    const std::string guiID = item->GuiID;
    Items.push_back(std::move(item));
    if (guiID.find(kMedal) != std::string::npos) UpdateMedal(guiID);
    Changed = true;
}

std::string OJournalBook::LookUpGuiID(const std::string& name) const {
    if (!GuiData) return "";
    const OXmlDataElement element = GuiData->CaptureFirstElementByAttribute(name.c_str());
    std::string guiID = element.GetElement() ? element.GetString("gui_id", "") : "";
    // The capture took a reference, found or not.
    GuiData->Release();
    return guiID;
}

int32_t OJournalBook::MedalNumber(const std::string& guiID) const {
    const size_t at = guiID.find(kMedal);
    if (at == std::string::npos || at < kMedalNumberOffset) return 0;
    int32_t number = 0;
    for (size_t i = at - kMedalNumberOffset; i < at - kMedalNumberOffset + 2; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(guiID[i]))) break;
        number = number * 10 + (guiID[i] - '0');
    }
    return number >= 1 && number <= GetMedalCount() ? number : 0;
}

void OJournalBook::UpdateMedal(const std::string& guiID) {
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
    const std::string base = guiID.substr(0, last);
    int32_t pieces = 0;
    for (const char* colour : {"_green", "_silver", "_gold"})
        if (HasItem(base + colour)) ++pieces;
    if (pieces == kPiecesPerMedal) {
        MedalComplete[index] = true;
        MedalUnseen[index] = true;
        PageIdx = number - 1;
    }
    OSlipperWidgetsPanel::G()->CreateStorySlipperWidget(guiID.c_str(), ActiveView(), number, pieces);
}

bool OJournalBook::HasItem(const std::string& guiID) const {
    for (const auto& item : Items)
        if (item->GuiID == guiID) return true;
    return false;
}

bool OJournalBook::IsBookButtonFlying() const {
    for (const auto& item : Items)
        if (item->GuiID == kBookButton) return item->T < 1.0f;
    return false;
}

void OJournalBook::Tick() {}

void OJournalBook::SaveGamePlay(OGameSaver& saver) const {
    saver.WriteMarker();
    SaveBlock(saver, Items, [&](const auto& item) { SaveItem(saver, *item); });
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
        auto item = std::make_unique<sItem>();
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
    PageIdx = 0;
}

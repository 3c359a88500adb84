/*
 * Holds the trophy list from the trophy file and each trophy's progress: an integer counter, a
 * list of distinct texts and an achieved flag. The counting calls mark a trophy achieved once its
 * count reaches target_value. When the game manager and the widget panel exist, a trophy widget is
 * then shown. SaveGamePlay writes the entries by name, and LoadGamePlay reads them back by name
 * into the current list.
 */
#include "game/main/OProfileTrophiesData.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "engine/core/OGameSaver.h"
#include "engine/core/xmldata/OXmlData.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "engine/main/Logger/ILogger.h"
#include "game/hud/OSlipperWidgetsPanel.h"
#include "game/play/OGameManager.h"
#include "game/view/OGameView.h"

namespace {

const char kTabElement[] = "tab";
const char kTextPrefix[] = "trophy_";
const char kTextSuffix[] = "_text";

// The trophies whose explanation counts distinct texts rather than the
// integer counter.
bool CountsStrings(const std::string& name) {
    for (const char* known : {"dragon_collector", "keen_lookout", "master_logician"})
        if (name == known) return true;
    return false;
}

// The trophies whose explanation shows the integer counter.
bool CountsValue(const std::string& name) {
    for (const char* known :
         {"smart_adventurer", "gatherer", "never_boring", "musician_ace", "cartographer_guru"})
        if (name == known) return true;
    return false;
}

// One saved entry after its name line.
void ReadEntry(OGameSaver& saver, OProfileTrophiesData::sTrophy& trophy) {
    // Mirrors SaveGamePlay after the name: the value, the string count, a marker, the strings and
    // the achieved flag.
    saver.Read(trophy.Value);
    uint32_t count = 0;
    saver.Read(count);
    saver.ReadMarker();
    // One by one: a damaged count runs into the end of the file instead of
    // reserving room for it.
    trophy.Strings.clear();
    for (uint32_t i = 0; i < count; ++i) {
        std::string text;
        saver.Read(text);
        trophy.Strings.push_back(std::move(text));
    }
    saver.Read(trophy.Achieved);
}

}  // namespace

void OProfileTrophiesData::Create() {
    OXmlData* data = OXmlDataCache::G()->Load(kFileName, true, kRoot, true);
    if (!data) {
        O_PANIC("Unable to load trophies data from file: %s", kFileName);
        return;
    }
    Trophies.clear();
    const OXmlDataElement root = data->CaptureRootElement();
    for (OXmlDataElement tab = root.GetFirstChildElement(); tab.GetElement(); tab = tab.GetNextSiblingElement()) {
        // Children of the root other than "tab" are skipped; every child of a tab is taken as an
        // item.
        if (std::strcmp(tab.GetElementName(), kTabElement) != 0) continue;
        for (OXmlDataElement itemXmlDataElement = tab.GetFirstChildElement(); itemXmlDataElement.GetElement();
             itemXmlDataElement = itemXmlDataElement.GetNextSiblingElement()) {
            O_ASSERT(itemXmlDataElement.GetElementName() == std::string("item"));
            sTrophy trophy;
            trophy.name_id = itemXmlDataElement.GetString("name_id", "");
            // target_value is read through a copy with error reports off, so an item without it
            // gets 0 silently. A target of 0 is reached by the first count that leaves the value
            // at 0 or more.
            OXmlDataElement quiet = itemXmlDataElement;
            quiet.SetReportErrors(false);
            trophy.target_value = quiet.GetInt32("target_value", 0);
            // A later item with the same name_id replaces an earlier one.
            Trophies[trophy.name_id] = trophy;
        }
    }
    data->Release();
    OXmlDataCache::G()->Release(data);
}

void OProfileTrophiesData::Reset() {
    // The list and the targets stay; only the progress is cleared.
    for (auto& entry : Trophies) {
        sTrophy& trophy = entry.second;
        trophy.Value = 0;
        trophy.Strings.clear();
        trophy.Achieved = false;
    }
}

OProfileTrophiesData::sTrophy* OProfileTrophiesData::Find(const char* name) {
    // A null name is looked up as the empty string. An unknown name fails the assertion in debug
    // builds and otherwise gives null, on which every caller in this file does nothing.
    auto TrophiesIterator = Trophies.find(name ? name : "");
    O_ASSERT(Trophies.end() != TrophiesIterator);
    return TrophiesIterator == Trophies.end() ? nullptr : &TrophiesIterator->second;
}

void OProfileTrophiesData::SetAchieved(const char* name) {
    sTrophy* trophy = Find(name);
    // An achieved trophy is left alone, so its widget is shown only once.
    if (!trophy || trophy->Achieved) return;
    // Saved with the next progress save.
    trophy->Achieved = true;
    if (OGameManager::Exists() && OSlipperWidgetsPanel::Exists())
        OSlipperWidgetsPanel::G()->CreateTrophySlipperWidget(name, OGameManager::G()->GetActiveView());
}

bool OProfileTrophiesData::GetAchieved(const char* name) {
    sTrophy* trophy = Find(name);
    return trophy && trophy->Achieved;
}

void OProfileTrophiesData::AddIntValue(const char* name, int32_t n) {
    sTrophy* trophy = Find(name);
    if (!trophy || trophy->Achieved) return;
    // Saturated: a counter that overflowed would never reach its target.
    const int64_t sum = int64_t{trophy->Value} + n;
    trophy->Value = static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
    if (trophy->Value >= trophy->target_value) SetAchieved(name);
}

void OProfileTrophiesData::AddUniqueString(const char* name, const char* text) {
    sTrophy* trophy = Find(name);
    if (!trophy || trophy->Achieved) return;
    // A null text counts as the empty string. A text already in the list, found by a linear
    // search, changes nothing.
    const std::string added = text ? text : "";
    if (std::find(trophy->Strings.begin(), trophy->Strings.end(), added) != trophy->Strings.end()) return;
    trophy->Strings.push_back(added);
    if (static_cast<int64_t>(trophy->Strings.size()) >= trophy->target_value) SetAchieved(name);
}

const OMessageResources::sLocalizedMessage& OProfileTrophiesData::GetExplanationText(const char* name) {
    // The result is a member that is cleared and refilled on each call, so a reference held by a
    // caller changes with the next call. An unknown trophy leaves it empty.
    ExplanationText = {};
    const sTrophy* trophy = Find(name);
    if (!trophy) return ExplanationText;
    ExplanationText.MessageID = kTextPrefix + trophy->name_id + kTextSuffix;
    std::vector<int32_t>& numbers = ExplanationText.Variables.IntVariables;
    // Example: "gatherer" with target 50 and Value 12 gives the id "trophy_gatherer_text" and the
    // numbers 50, 12, 50. A name in neither list gets the id and no numbers.
    if (CountsStrings(trophy->name_id))
        numbers = {trophy->target_value, static_cast<int32_t>(trophy->Strings.size()), trophy->target_value};
    else if (CountsValue(trophy->name_id))
        numbers = {trophy->target_value, trophy->Value, trophy->target_value};
    return ExplanationText;
}

void OProfileTrophiesData::SaveGamePlay(OGameSaver& saver) const {
    // Each entry is its name followed by what ReadEntry reads, and the list ends with a marker in
    // place of a name.
    saver.WriteMarker();
    for (const auto& entry : Trophies) {
        const sTrophy& trophy = entry.second;
        saver.Write(trophy.name_id);
        saver.Write(trophy.Value);
        saver.Write(static_cast<uint32_t>(trophy.Strings.size()));
        saver.WriteMarker();
        for (const std::string& text : trophy.Strings) saver.Write(text);
        saver.Write(trophy.Achieved);
    }
    saver.WriteMarker();
}

void OProfileTrophiesData::LoadGamePlay(OGameSaver& saver) {
    // Reset comes first, so a trophy missing from the file starts at zero instead of keeping
    // earlier progress.
    Reset();
    saver.ReadMarker();
    std::string name;
    // The loop stops when ReadMarkerOrLine returns true; otherwise `name` holds the next entry's
    // name.
    while (!saver.ReadMarkerOrLine(name)) {
        auto it = Trophies.find(name);
        // A trophy the list no longer has is read past.
        sTrophy unknown;
        // An unknown entry is read into `unknown` and dropped, which keeps the stream at the next
        // name.
        ReadEntry(saver, it == Trophies.end() ? unknown : it->second);
    }
}

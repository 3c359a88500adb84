/*
 * Builds the trophy dialog from an XML file named after DataName. Each "tab" element becomes a
 * page of cells, one per "item". A cell shows the icon, which is the achieved variant when the
 * profile holds the trophy, then the title, then either the explanation or a hidden text. The
 * current tab is the progress data's TrophyTab: Create clamps it and the arrow buttons step it.
 * Clicks count only between the end of the fade in and the start of the fade out, and script
 * events are raised on open and close when a script system exists.
 */
#include "game/dialog/ODialogTrophy.h"

#include <cstring>

#include "engine/core/StringTools.h"
#include "engine/core/resourcemanager/OMessageResources.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "engine/main/Logger/ILogger.h"
#include "engine/widget/WidgetEvent.h"
#include "game/gui/GameEvent.h"
#include "game/main/OProfile.h"
#include "game/script/OScriptSystem.h"
#include "game/script/ScriptEventNames.h"

namespace {

constexpr const char* kAchievedSuffix = "_achieved";
constexpr const char* kHiddenText = "trophy_hidden";
constexpr const char* kTextFont = "achievements_text";
constexpr int32_t kTextAlign = ALIGN_LEFT | ALIGN_TOP;
constexpr float kTextX = 100.0f;
constexpr float kTextY = 56.0f;
constexpr uint32_t kTextWidth = 259;

// Asserts that the element has the expected name; text is the message reported when it fails.
void AssertName(const OXmlDataElement& element, const char* name, const char* text) {
    O_ASSERT_NAMED(std::strcmp(element.GetElementName(), name) == 0, text, __FILE__, __LINE__,
                   "ODialogTrophy::LoadAllItemsData");
}

}  // namespace

void ODialogTrophy::LoadAllItemsData() {
    const std::string fileName = String_Format("%s.xml", DataName.c_str());
    // The root element's name is DataName as well.
    OXmlData* data = OXmlDataCache::G()->Load(fileName.c_str(), true, DataName.c_str(), true);
    if (!data) {
        O_PANIC("Unable to load data from file: %s", fileName.c_str());
        return;
    }
    // Every top-level element is taken as a tab in file order, and any other name trips the
    // assertion.
    for (OXmlDataElement tab = data->CaptureFirstElement(); tab.GetElement(); tab = tab.GetNextSiblingElement()) {
        AssertName(tab, "tab", "tabXmlDataElement.GetElementName() == std::string(\"tab\")");
        Tabs.emplace_back();
        LoadOneTabItemsData(Tabs.back(), tab);
    }
    data->Release();  // the capture's
    // Drops the load's own reference; the records already hold copies of the strings they need.
    OXmlDataCache::G()->Release(data);
}

void ODialogTrophy::LoadOneTabItemsData(sTabData& tab, const OXmlDataElement& tabElement) {
    for (OXmlDataElement item = tabElement.GetFirstChildElement(); item.GetElement();
         item = item.GetNextSiblingElement()) {
        AssertName(item, "item", "itemXmlDataElement.GetElementName() == std::string(\"item\")");
        auto record = std::make_unique<sItemData>();
        record->name_id = item.GetString("name_id", "");
        // The copy reports no errors, so a missing "hidden" quietly reads as false, while a
        // missing name_id on the original is still reported.
        OXmlDataElement optional = item;
        optional.SetReportErrors(false);
        record->hidden = optional.GetBool("hidden", false);
        tab.Items.push_back(std::move(record));
    }
}

// A reference into the active progress data, so the arrows change the stored tab directly.
int32_t& ODialogTrophy::CurrentTab() { return OProfile::G()->GetProgressData()->TrophyTab; }

void ODialogTrophy::Create(OWidget* parent) {
    LoadAllItemsData();
    OXmlData* layout = OpenFrame(parent, kFrame);
    BackgroundP1.Create(this, layout, nullptr, "achievements_background_p1", nullptr);
    BackgroundP2.Create(this, layout, nullptr, "achievements_background_p2", nullptr);
    for (sTabData& tab : Tabs) CreateTab(tab, layout);
    CloseButton.Create(this, layout, nullptr, "achievements_close_button");
    LeftButton.Create(this, layout, nullptr, "achievements_left_button");
    RightButton.Create(this, layout, nullptr, "achievements_right_button");
    ForgetLayout(BackgroundP1, BackgroundP2, CloseButton, LeftButton, RightButton);
    CloseLayout(layout);
    // A stored tab outside the tabs would show none, and the arrows would
    // lead further away.
    int32_t& current = CurrentTab();
    const auto count = static_cast<int32_t>(Tabs.size());
    // With 3 tabs, a stored 5 becomes 2 and -1 becomes 0, each with a warning; with no tabs the
    // value becomes 0 without a warning.
    if (current < 0 || current >= count) {
        if (count > 0) O_WARNING("TrophyTab %d out of range", current);
        current = current < 0 || count == 0 ? 0 : count - 1;
    }
    RefreshTabs();
    FadeInWithSound();
}

void ODialogTrophy::CreateTab(sTabData& tab, OXmlData* layout) {
    // Every tab is built up front as its own container, and switching tabs only changes which
    // container is visible.
    tab.Container = std::make_unique<OWidget>();
    tab.Container->Create(this);
    tab.Container->SetPosSize(kTabX, kTabY, kTabWidth, kTabHeight);
    tab.Container->SetEnabled(true);
    for (size_t j = 0; j < tab.Items.size(); ++j)
        CreateItem(*tab.Items[j], tab.Container.get(), static_cast<int32_t>(j), layout);
}

void ODialogTrophy::CreateItem(sItemData& item, OWidget* container, int32_t index, OXmlData* layout) {
    item.Cell.Create(container);
    // Cells fill rows of kColumns from left to right: index kColumns + 1 opens the second row, one
    // cell in.
    item.Cell.SetPosSize(static_cast<float>(index % kColumns * kCellWidth),
                         static_cast<float>(index / kColumns * kCellHeight), kCellWidth, kCellHeight);
    item.Cell.SetEnabled(true);
    OProfileTrophiesData& trophies = OProfile::G()->TrophiesData;
    const char* name = item.name_id.c_str();
    const bool achieved = trophies.GetAchieved(name);
    // An achieved trophy uses its name_id followed by "_achieved" as the icon's layout element,
    // and an unachieved one uses the bare name_id.
    const std::string icon = String_Format("%s%s", name, achieved ? kAchievedSuffix : "");
    item.Icon.Create(&item.Cell, layout, nullptr, icon.c_str(), nullptr);
    ForgetLayout(item.Icon);
    const std::string title = String_Format("trophy_%s_title", name);
    item.Title.Create(&item.Cell, layout, "achievements_title", title.c_str());

    OMessageResources* messages = OMessageResources::G();
    OTextProto::sTextProtoProperties text;
    // A hidden trophy shows only the generic hidden text until it is achieved.
    if (item.hidden && !achieved) {
        text.Text = messages->GetMessageText(kHiddenText);
    } else {
        const OMessageResources::sLocalizedMessage& explanation = trophies.GetExplanationText(name);
        text.Text = messages->GetMessageLocalizedText(explanation.MessageID.c_str(), explanation.Variables);
    }
    // The text is already resolved here, so it is marked as non-localized to prevent a second
    // lookup.
    text.TextType = OTextProto::TEXTTYPE_NON_LOCALIZED_TEXT;
    text.FontID = kTextFont;
    text.Align = kTextAlign;
    text.Blit = OVector2(kTextX, kTextY);
    text.Offset = OVector2(0.0f, 0.0f);
    // Rows wrap within 259 units of width and start at 100, 56 inside the cell.
    item.Explanation.CalculateNumRows(text, kTextWidth);
    item.Explanation.CreateTextWidgets(&item.Cell);
}

void ODialogTrophy::RefreshTabs() {
    const int32_t current = CurrentTab();
    // Only the current tab's container is visible.
    for (size_t i = 0; i < Tabs.size(); ++i) Tabs[i].Container->SetVisible(static_cast<int32_t>(i) == current);
    // Left is hidden on the first tab, and right on the last, so every step stays in range.
    LeftButton.SetVisible(current != 0);
    // Without tabs there is nothing to the right either.
    RightButton.SetVisible(current + 1 < static_cast<int32_t>(Tabs.size()));
}

void ODialogTrophy::FadeOut(int32_t answer) {
    // Set before the fade starts, so button presses during the fade out are swallowed.
    Closing = true;
    ODialogFrame::FadeOut(answer);
}

void ODialogTrophy::CallScript(const char* event) {
    // Only game play has this script system; the main menu's page calls none.
    if (OScriptSystem::Exists()) OScriptSystem::G()->CallEventFunction(event);
}

bool ODialogTrophy::OnEvent(OWidget* sender, int32_t id, int32_t) {
    switch (id) {
        case WIDGET_EVENT_FADE_IN_FINISHED:
            // Clicks count from this point on.
            Ready = true;
            CallScript(script_event::kOnDialogTrophyOpened);
            return true;
        case WIDGET_EVENT_FADE_OUT_FINISHED:
            if (GetAnswer() != ANSWER_CLOSE) return false;
            SendEvent(this, GAME_EVENT_TROPHIES_CLOSED, 0);
            return true;
        case WIDGET_EVENT_BUTTON_UP:
            // Clicks that come too early or too late return true, so they are consumed and not
            // passed on.
            if (!Ready || Closing) return true;
            return OnButtonUp(sender);
        default:
            return false;
    }
}

bool ODialogTrophy::OnButtonUp(OWidget* sender) {
    if (sender == &CloseButton) {
        FadeOut(ANSWER_CLOSE);
        // The closed script event is raised as the fade starts; GAME_EVENT_TROPHIES_CLOSED follows
        // only when the fade ends.
        CallScript(script_event::kOnDialogTrophyClosed);
        return true;
    }
    if (sender == &LeftButton || sender == &RightButton) {
        // Each arrow is visible only when a neighbouring tab exists, so this step never leaves the
        // range of tabs.
        CurrentTab() += sender == &LeftButton ? -1 : 1;
        RefreshTabs();
        return true;
    }
    return false;
}

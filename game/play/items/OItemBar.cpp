/*
 * Moves the items of a HUD bar along cubic Bézier flights and keeps their widgets and saved form.
 * SetItemFlightPath sets a curve and T = 0. When the HUD rebuilds, CreateItemButton's first slot
 * has PrepareSplineWidgets make a hidden flying button and trail for each item in flight; each
 * Tick then shows them and steps T up to 1, then calls OnItemArrived. By default a slot button
 * stays hidden while its item flies. Save and load use one record order per item, and subclasses
 * change the record, the first shown index and the arrival through the virtual hooks.
 */
#include "game/play/items/OItemBar.h"

#include <cmath>

#include "engine/core/OGameSaver.h"
#include "engine/core/OGameSaverBlock.h"
#include "engine/core/OSpline.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "engine/widget/OButton.h"
#include "engine/widget/OEffectWidget.h"
#include "engine/widget/OGuiDescription.h"
#include "game/play/PlayAssert.h"

namespace {

// Every flight covers this much straight distance per second of ticks.
constexpr float kFlightSpeed = 500.0f;
// So T advances 500 / distance / 42 per tick: a flight 1000 long moves T by about 0.0119 a tick
// and lands after about 84 ticks.
constexpr float kFlightTicksPerSecond = 42.0f;
// The curve's control points lie this share of the height above and below.
constexpr float kControlShare = 0.6f;
// Where a fresh flying copy waits before its first step.
constexpr float kParked = -1000.0f;

constexpr const char* kBadProgress = "Corrupt save: item bar progress outside 0..1";

float Distance(const OVector2& a, const OVector2& b) { return std::hypot(b.x - a.x, b.y - a.y); }

}  // namespace

OItemBar::sItem::sItem() = default;

OItemBar::sItem::~sItem() = default;

void OItemBar::sItem::DeleteSplineWidgets() {
    SplineButton.reset();
    SplineEffect.reset();
}

OItemBar::OItemBar(const sItemBarLook& look, std::unique_ptr<sItem> emptyMouseItem)
    : Look(look), MouseItem(std::move(emptyMouseItem)) {}

OItemBar::~OItemBar() {
    // The widgets leave their parent before the layout they were made from.
    Items.clear();
    MouseItem.reset();
    ReleaseGui();
}

void OItemBar::LoadGui(const char* fileName) {
    ReleaseGui();
    GuiData = OXmlDataCache::G()->Load(fileName, true, OGuiDescription::kRootName, true);
}

void OItemBar::ReleaseGui() {
    if (GuiData) OXmlDataCache::G()->Release(GuiData);
    GuiData = nullptr;
}

OVector2 OItemBar::GetSlotEnd(int32_t slot) const {
    // Slot 2 of the inventory look ends at x = 438.5 + 2 × 98 = 634.5, at the same y as slot 0.
    return OVector2(Look.FirstSlotEnd.x + Look.SlotStep * static_cast<float>(slot), Look.FirstSlotEnd.y);
}

void OItemBar::SetItemFlightPath(sItem& item, int32_t slot, const OVector2& from) const {
    item.Start = OVector2(from.x, from.y + kStartDrop);
    item.End = GetSlotEnd(slot);
    // From (500, 300) into the inventory's slot 0, Start is (500, 416) and End is (438.5, 911.5),
    // so e = trunc(−495.5 × 0.6) = −297. That puts Control1 at (500, 713), below the start, and
    // Control2 at (438.5, 614.5), above the slot.
    const float e = std::trunc((item.Start.y - item.End.y) * kControlShare);
    item.Control1 = OVector2(item.Start.x, item.Start.y - e);
    item.Control2 = OVector2(item.End.x, item.End.y + e);
    // T = 0 is what makes PrepareSplineWidgets and Tick treat the item as flying.
    item.T = 0.0f;
}

void OItemBar::Tick() {
    for (const std::unique_ptr<sItem>& item : Items) {
        // An item whose flying widgets the HUD has not made yet waits at its current T.
        if (item->T >= 1.0f || !item->SplineButton) continue;
        item->SplineButton->SetVisible(true);
        if (item->SplineEffect) item->SplineEffect->SetVisible(true);
        MoveAlongFlight(*item);
        if (item->T >= 1.0f) OnItemArrived(*item);
    }
}

void OItemBar::MoveAlongFlight(sItem& item) const {
    const float distance = Distance(item.Start, item.End);
    // A path of no length is flown at once rather than divided by.
    item.T = distance > 0.0f ? std::min(item.T + kFlightSpeed / distance / kFlightTicksPerSecond, 1.0f) : 1.0f;
    item.Pos = OSpline::GetPointOnCubicBezierCurve(item.Start, item.End, item.Control1, item.Control2, item.T);
    // Pos is in screen space, but the widgets are placed on the panel: at the inventory's slot 0
    // end (438.5, 911.5), the button's corner is at (258.5 − 41.5, 57.5 − 43.5) = (217, 14).
    const OVector2 onPanel(item.Pos.x - kPanelX, item.Pos.y - kPanelY);
    item.SplineButton->SetPos(onPanel.x - Look.ButtonHalfSize.x, onPanel.y - Look.ButtonHalfSize.y);
    if (item.SplineEffect) item.SplineEffect->SetPos(onPanel.x, onPanel.y);
}

OItemBar::sItem* OItemBar::FindItem(const std::string& name) const {
    for (const std::unique_ptr<sItem>& item : Items)
        if (item->Name == name) return item.get();
    return nullptr;
}

OItemBar::sItem& OItemBar::GetItem(int32_t visibleIdx) const {
    O_PLAY_ASSERT(Items.size() > 0, "Items.size() > 0");
    // Visible index 0 is the item at GetFirstVisibleIdx, so with an offset of 3, visible index 2
    // is Items[5].
    const int32_t itemIdx = visibleIdx + GetFirstVisibleIdx();
    O_PLAY_ASSERT(itemIdx >= 0 && itemIdx < static_cast<int32_t>(Items.size()),
                  "itemIdx >= 0 && itemIdx < (int32)Items.size()");
    return *Items[static_cast<size_t>(itemIdx)];
}

void OItemBar::CreateItemButton(OWidget* parent, int32_t visibleIdx, std::unique_ptr<OButton>& button) {
    // This runs once per rebuild, on the first slot, and covers every item of the bar, shown or
    // not.
    if (visibleIdx == 0) PrepareSplineWidgets(parent);
    const sItem& item = GetItem(visibleIdx);
    // A button the caller made for the slot and has not built yet (the
    // HUD's item button) is built in place; anything else is replaced.
    if (!button || button->GetParent()) button = std::make_unique<OButton>();
    button->Create(parent, GuiData, nullptr, item.Name.c_str());
    ShowSlotButton(item, *button);
}

void OItemBar::PrepareSplineWidgets(OWidget* parent) {
    for (const std::unique_ptr<sItem>& item : Items) {
        if (item->T >= 1.0f && item->SplineButton) {
            O_PLAY_ASSERT(item->SplineEffect != nullptr, "Items[i]->SplineEffect");
            item->SplineButton->SetVisible(false);
            // For an item at rest, the flying copy is hidden and its trail stopped, but both are
            // kept until DeleteSplineWidgets.
            item->SplineEffect->StopEffect();
        } else if (item->T < 1.0f && !item->SplineButton) {
            O_PLAY_ASSERT(item->SplineEffect == nullptr, "!Items[i]->SplineEffect");
            item->SplineEffect = std::make_unique<OEffectWidget>();
            item->SplineEffect->Create(parent, GuiData, Look.EffectID);
            item->SplineEffect->SetEnabled(false);
            item->SplineEffect->SetVisible(false);
            // The trail is parked off screen and hidden until Tick shows it and moves it onto the
            // curve.
            item->SplineEffect->SetPos(kParked, kParked);
            item->SplineEffect->PlayEffect();
            item->SplineButton = std::make_unique<OButton>();
            item->SplineButton->Create(parent, GuiData, nullptr, item->Name.c_str());
            item->SplineButton->SetEnabled(false);
            item->SplineButton->SetVisible(false);
        }
    }
}

void OItemBar::ShowSlotButton(const sItem& item, OButton& button) const {
    button.SetVisible(item.Visible && item.T >= 1.0f);
}

void OItemBar::PickUpItemToMouse(int32_t visibleIdx) {
    sItem& item = GetItem(visibleIdx);
    MouseItem->Name = item.Name;
    MouseItem->Visible = true;
    MouseItemChanged = true;
    // The item keeps its place in Items, hidden, while its name is on the cursor.
    item.Visible = false;
    Changed = true;
}

void OItemBar::ReturnMouseItem(const OVector2& from) {
    for (size_t i = 0; i < Items.size(); ++i) {
        sItem& item = *Items[i];
        if (item.Name != MouseItem->Name) continue;
        item.Visible = true;
        // The slot is counted from the first shown item, so the flight aims at where the item
        // shows now.
        SetItemFlightPath(item, static_cast<int32_t>(i) - GetFirstVisibleIdx(), from);
        // The old widgets go, so the next rebuild makes fresh ones for the new flight.
        item.DeleteSplineWidgets();
        break;
    }
    // This is an empty record of the bar's own kind, and its empty name makes HoldsItem false.
    MouseItem = NewItem();
    MouseItemChanged = true;
    Changed = true;
}

const std::string& OItemBar::GetMouseItemName() const {
    O_PLAY_ASSERT(MouseItem->IsValid(), "MouseItem.IsValid()");
    return MouseItem->Name;
}

void OItemBar::CreateMouseItemButton(OWidget* view, std::unique_ptr<OButton>& button) const {
    if (!MouseItem->IsValid()) return;
    button = std::make_unique<OButton>();
    button->Create(view, GuiData, nullptr, MouseItem->Name.c_str());
    button->SetEnabled(false);
}

void OItemBar::SaveItems(OGameSaver& saver) const {
    saver.WriteMarker();
    SaveItemBlock(saver);
}

void OItemBar::LoadItems(OGameSaver& saver) {
    saver.ReadMarker();
    LoadItemBlock(saver);
}

void OItemBar::SaveItemBlock(OGameSaver& saver) const {
    SaveBlock(saver, Items, [&](const std::unique_ptr<sItem>& item) { SaveItem(saver, *item); });
    SaveItem(saver, *MouseItem);
}

void OItemBar::LoadItemBlock(OGameSaver& saver) {
    Items.clear();
    LoadBlock(saver, [&] {
        // Each record comes from NewItem, so it is of the subclass's item kind before LoadItem
        // fills it.
        std::unique_ptr<sItem> item = NewItem();
        LoadItem(saver, *item);
        Items.push_back(std::move(item));
    });
    MouseItem = NewItem();
    LoadItem(saver, *MouseItem);
}

void OItemBar::SaveItem(OGameSaver& saver, const sItem& item) const {
    saver.Write(item.Name);
    saver.Write(item.Visible);
    SaveFlight(saver, item);
}

void OItemBar::LoadItem(OGameSaver& saver, sItem& item) const {
    saver.Read(item.Name);
    saver.Read(item.Visible);
    LoadFlight(saver, item);
}

void OItemBar::SaveFlight(OGameSaver& saver, const sItem& item) {
    saver.Write(item.Start);
    saver.Write(item.End);
    saver.Write(item.Control1);
    saver.Write(item.Control2);
    saver.Write(item.T);
    saver.Write(item.Pos);
}

void OItemBar::LoadFlight(OGameSaver& saver, sItem& item) {
    saver.Read(item.Start);
    saver.Read(item.End);
    saver.Read(item.Control1);
    saver.Read(item.Control2);
    saver.Read(item.T);
    saver.Read(item.Pos);
    // The next tick would hand it to the curve, which dies on it.
    if (!(item.T >= 0.0f && item.T <= 1.0f)) throw kBadProgress;
}

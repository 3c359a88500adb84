/*
 * Fills a hidden-object bar from its scene's layout, and saves and restores it. Create loads
 * "gui/<name>.gui" and makes one item through the subclass's MakeItem for each element from the
 * first "button" on. It releases the layout again when that layout gives no item. LoadGamePlay
 * reads the fields in the order SaveGamePlay writes them, then reloads the layout by the saved
 * name and checks that every item, the held one included, names one of its buttons.
 */
#include "game/play/hog/OHOItemBar.h"

#include <set>

#include "engine/core/OGameSaver.h"
#include "engine/core/StringTools.h"
#include "engine/core/xmldata/OXmlData.h"
#include "engine/core/xmldata/OXmlDataElement.h"
#include "engine/main/Logger/ILogger.h"

namespace {

constexpr const char* kButton = "button";
constexpr const char* kBadLayoutName = "Corrupt save: hidden-object layout name";
constexpr const char* kNoButton = "Corrupt save: hidden-object bar item without its button";

// The layout's elements from its first "button" on; the null element when
// the layout has none.
OXmlDataElement FirstItemElement(OXmlData* layout) {
    OXmlDataElement element = layout->CaptureRootElement().GetFirstChildElement();
    layout->Release();
    while (element.GetElement() && std::string(element.GetElementName()) != kButton)
        element = element.GetNextSiblingElement();
    return element;
}

// A save names its layout by a plain file name below "gui/".
bool IsPlainName(const std::string& name) {
    // Rejects an empty name and any name containing '/', '\\', ':' or "..", so "gui/%s.gui" cannot
    // point outside "gui/": "scene_2" passes, while "../x" and "a/b" do not.
    return !name.empty() && name.find_first_of("/\\:") == std::string::npos && name.find("..") == std::string::npos;
}

}  // namespace

void OHOItemBar::Create(const std::string& layoutName) {
    GuiName = layoutName;
    Finished = false;
    Items.clear();
    LoadLayout();
    if (GuiData)
        for (OXmlDataElement e = FirstItemElement(GuiData); e.GetElement(); e = e.GetNextSiblingElement())
            Items.push_back(MakeItem(e));
    if (Items.empty()) {
        O_WARNING("Hidden-object layout '%s' is missing or empty", GuiName.c_str());
        // Its buttons could never be made: nothing is added to it either.
        ReleaseGui();
    }
    Changed = true;
}

void OHOItemBar::LoadLayout() { LoadGui(String_Format("gui/%s.gui", GuiName.c_str()).c_str()); }

void OHOItemBar::SaveGamePlay(OGameSaver& saver) const {
    saver.WriteMarker();
    saver.Write(GuiName);
    saver.Write(Finished);
    SaveItemBlock(saver);
    // Loading sets Changed, so that the HUD rebuilds the bar.
    saver.Write(true);
    saver.Write(MouseItemChanged);
    SaveTail(saver);
}

void OHOItemBar::LoadGamePlay(OGameSaver& saver) {
    saver.ReadMarker();
    saver.Read(GuiName);
    // The name is checked here, before LoadLayout uses it at the end of the load.
    if (!IsPlainName(GuiName)) throw kBadLayoutName;
    saver.Read(Finished);
    LoadItemBlock(saver);
    saver.Read(Changed);
    saver.Read(MouseItemChanged);
    LoadTail(saver);
    // The layout is loaded only after the items, because CheckItemsAreButtons compares the items
    // with it; with no layout loaded (GuiData null), every item and any held item fails that
    // check.
    LoadLayout();
    CheckItemsAreButtons();
}

void OHOItemBar::CheckItemsAreButtons() const {
    std::set<std::string> buttons;
    if (GuiData)
        for (OXmlDataElement e = FirstItemElement(GuiData); e.GetElement(); e = e.GetNextSiblingElement())
            if (std::string(e.GetElementName()) == kButton) buttons.insert(e.GetId());
    for (const std::unique_ptr<sItem>& item : Items)
        if (!buttons.contains(item->Name)) throw kNoButton;
    if (MouseItem->IsValid() && !buttons.contains(MouseItem->Name)) throw kNoButton;
}

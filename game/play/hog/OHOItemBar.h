#pragma once

#include <memory>
#include <string>

#include "game/play/items/OItemBar.h"

class OGameSaver;
class OXmlDataElement;

// What the reverse and the spirit hidden-object bars share: a bar filled
// from its scene's own layout "gui/<name>.gui", where the first "button"
// element and every element after it give one item each, and a saved form
// that names the layout and brings the items back from the save.
class OHOItemBar : public OItemBar {
public:
    using OItemBar::OItemBar;

    // The layout's items, each visible and at rest. A missing or empty
    // layout leaves an empty bar that builds no buttons, with a warning.
    void Create(const std::string& layoutName);
    // The items need their layout: none is added to a bar without one.
    bool HasLayout() const { return GuiData != nullptr; }

    // marker; layout name; finished; the items; the cursor item; true (loads
    // Changed); MouseItemChanged; then what the bar adds.
    void SaveGamePlay(OGameSaver& saver) const;
    // Throws at a layout name that is not a plain name, or an item that
    // names no "button" of the layout (the HUD would die making it).
    void LoadGamePlay(OGameSaver& saver);

    std::string GuiName;  // the layout's name, also the suffix of the scene's events
    bool Finished = false;

protected:
    // The item an element of the layout gives.
    virtual std::unique_ptr<sItem> MakeItem(const OXmlDataElement& element) const = 0;
    virtual void SaveTail(OGameSaver& saver) const {}
    virtual void LoadTail(OGameSaver& saver) {}

private:
    void LoadLayout();
    void CheckItemsAreButtons() const;
};

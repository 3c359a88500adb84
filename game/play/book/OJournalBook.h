#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/OVector2.h"
#include "game/play/items/OItemBar.h"

class ILogic;
class OButton;
class OGameSaver;
class OWidget;

// A journal book of the centre HUD: the items it was given, each flying into
// the book button, and the medals they complete. An item whose gui id holds
// "medal" is a medal piece; the digits three characters before that word
// number the medal, the text after its last "_" is the piece's colour
// (green, silver, gold). The first piece unlocks the medal's story page, the
// third distinct colour completes it, and every piece shows a story slipper.
// The main story's book and the extra chapter's are both this class with
// their own number of medals.
class OJournalBook : public OItemBar {
public:
    struct sItem : OItemBar::sItem {
        std::string GuiID;  // the element's "gui_id": what the medals test
    };

    // The layout file both books read.
    static constexpr const char* kGuiFile = "gui/book_items.gui";

    explicit OJournalBook(int32_t medalCount);

    // The item flies from the screen point into the book button; a medal
    // piece counts for the trophy and updates its medal.
    void AddItem(const std::string& name, OVector2 from);
    // Some item has that gui id.
    bool HasItem(const std::string& guiID) const;
    // The book itself ("book_button") is still on its way.
    bool IsBookButtonFlying() const;
    // The HUD rebuilds the book button: it shows the first item added.
    void CreateItemButton(OWidget* parent, std::unique_ptr<OButton>& button);
    // The item at that place in the book, with its gui id.
    const sItem& GetBookItem(size_t index) const { return static_cast<const sItem&>(*Items.at(index)); }

    void SaveGamePlay(OGameSaver& saver) const;
    // Throws "Missing marker" when the sections do not line up, and a text
    // of its own for a flight progress outside 0..1.
    void LoadGamePlay(OGameSaver& saver);

    int32_t GetMedalCount() const { return static_cast<int32_t>(MedalLocked.size()); }

    ILogic* Logic = nullptr;
    // Medal n (1..count) at index n - 1.
    std::vector<bool> MedalLocked;
    std::vector<bool> MedalComplete;
    std::vector<bool> MedalUnseen;
    // The 0-based page the book dialog opens.
    int32_t PageIdx = 0;

protected:
    std::unique_ptr<OItemBar::sItem> NewItem() const override { return std::make_unique<sItem>(); }
    // The name, the gui id, the visibility, then the flight.
    void SaveItem(OGameSaver& saver, const OItemBar::sItem& item) const override;
    void LoadItem(OGameSaver& saver, OItemBar::sItem& item) const override;

private:
    std::string LookUpGuiID(const std::string& name) const;
    void UpdateMedal(const std::string& guiID);
    // The medal the gui id names, 0 when it names none of this book.
    int32_t MedalNumber(const std::string& guiID) const;
};

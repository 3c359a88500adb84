#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/xmldata/OXmlDataElement.h"
#include "engine/widget/OPicture.h"
#include "engine/widget/OTextWidgetBox.h"
#include "game/dialog/ODialogFrame.h"
#include "game/gui/GameButtons.h"

// The achievements page: the trophies of "trophy.xml" on tabs, three columns
// of cells per tab, each with its icon (the achieved form once achieved), its
// title and its explanation with the progress numbers; a hidden trophy shows
// a placeholder text until it is achieved. The arrows switch the tab, which
// the active progress data remembers (saved with it, not by the dialog).
// The close button sends GAME_EVENT_TROPHIES_CLOSED once faded out.
class ODialogTrophy : public ODialogFrame {
public:
    static constexpr sFrame kFrame{"ODialogTrophy", 0.0f, 0.0f, 1366, 854, "gui/dialog_trophy.gui"};
    static constexpr float kTabX = 106.0f;
    static constexpr float kTabY = 97.0f;
    static constexpr int32_t kTabWidth = 1176;
    static constexpr int32_t kTabHeight = 664;
    static constexpr int32_t kColumns = 3;
    static constexpr int32_t kCellWidth = 392;
    static constexpr int32_t kCellHeight = 166;
    static constexpr int32_t ANSWER_CLOSE = 1;

    struct sItemData {
        std::string name_id;
        bool hidden = false;
        // Declared parent first: the cell goes after what it holds.
        OWidget Cell;
        OPicture Icon;
        OTextWidgetBox Title;
        OTextWidgetBox Explanation;
    };
    struct sTabData {
        std::unique_ptr<OWidget> Container;  // outlives its trophies
        std::vector<std::unique_ptr<sItemData>> Items;
    };

    ~ODialogTrophy() override = default;
    void Create(OWidget* parent) override;
    // Closing deletes the dialog while the event is sent, and so may a leave
    // that its opened or closed script event starts: nothing of it is
    // touched after.
    bool OnEvent(OWidget* sender, int32_t id, int32_t param) override;
    void FadeOut(int32_t answer) override;

    void LoadAllItemsData();
    void LoadOneTabItemsData(sTabData& tab, const OXmlDataElement& tabElement);

    std::string DataName = "trophy";
    OPicture BackgroundP1;
    OPicture BackgroundP2;
    OWoodenButton CloseButton;
    OWoodenButton LeftButton;
    OWoodenButton RightButton;
    std::vector<sTabData> Tabs;
    bool Ready = false;
    bool Closing = false;

private:
    // The stored tab brought into the tabs (0 without any).
    int32_t& CurrentTab();
    void CreateTab(sTabData& tab, OXmlData* layout);
    void CreateItem(sItemData& item, OWidget* container, int32_t index, OXmlData* layout);
    void RefreshTabs();
    bool OnButtonUp(OWidget* sender);
    static void CallScript(const char* event);
};

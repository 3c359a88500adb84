#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/OIdx.h"
#include "engine/widget/OButton.h"
#include "engine/widget/OEffectWidget.h"
#include "engine/widget/OPicture.h"
#include "game/dialog/ODialogFrame.h"
#include "game/gui/GameButtons.h"

class OXmlData;
class OXmlDataElement;

// The map of game play: the game's locations on one or more tabs, which were
// visited, which still hold something to do, which are locked and where the
// player is. A visited location that may be travelled to has a select
// button; it shows a large travel button, which closes the map and switches
// the active world. The map opens 18 GUI ticks after it is made; clicks count
// only between the end of its fade in and the start of its fade out.
class ODialogMap : public ODialogFrame {
public:
    static constexpr float kX = 0.0f;
    static constexpr float kY = 0.0f;
    static constexpr int32_t kWidth = 1366;
    static constexpr int32_t kHeight = 854;
    static constexpr int32_t kOpenDelayTicks = 18;
    static constexpr float kNookCloseSeconds = 0.1f;
    static constexpr int32_t ANSWER_CLOSE = 1;
    static constexpr const char* kCloseMapSound = "close_map";
    static constexpr const char* kTrophy = "cartographer_guru";

    // One location; each widget exists only while its rule held on Create.
    struct sItemData {
        std::string WorldID;
        OPicture Objectives;
        OPicture Visited;
        OPicture VisitedBorder;
        OPicture Locked;
        OPicture YouAreHere;
        OWoodenButton SelectButton;
    };
    // One page. The members are declared so that they are destroyed children
    // first: the locations, the pictures, the tab button, then the container.
    struct sTabData {
        OButton Container;
        OTabButton TabButton;  // only with two tabs or more
        OPicture BackgroundP1;
        OPicture BackgroundP2;
        std::vector<std::unique_ptr<sItemData>> Items;
    };

    ~ODialogMap() override;
    void Create(OWidget* parent) override;
    using OWidget::Create;
    void Tick(uint64_t tick, int32_t tickRate) override;
    // The end of the closing fade deletes the map inside its send, and each
    // script event the map raises (opened, tab, travel, closed) may end game
    // play, whose leave deletes it at once: nothing of it is touched after.
    bool OnEvent(OWidget* sender, int32_t id, int32_t param) override;
    // From here on clicks are ignored.
    void FadeOut(int32_t answer) override;

    void LoadAllItemsData();
    void LoadOneTabItemsData(sTabData& tab, const OXmlDataElement& tabElement);

    // "map_ce" in the extra chapter, else "map".
    static std::string MapName();
    // Whether the widget was made (a rule held).
    static bool IsMade(OWidget& widget) { return widget.GetMessageWindow() != nullptr; }

    OXmlData* GuiData = nullptr;
    std::string Name;
    std::vector<std::unique_ptr<sTabData>> Tabs;
    std::unique_ptr<OMapFastTravelButton> FastTravelButton;
    std::unique_ptr<OEffectWidget> FastTravelHint;
    std::string TargetWorldID;
    OPicture Legend;
    OWoodenButton CloseButton;
    bool Ready = false;
    bool Closing = false;
    OIdx OpenTimerIdx = -1;

private:
    // "<map name>_tab_<two-digit number>_<part>".
    std::string TabID(uint32_t number, const char* part) const;
    void CreateTab(sTabData& tab, uint32_t number);
    void CreateLocation(sTabData& tab, sItemData& item);
    // Brings MapYouAreHereTab into the tabs.
    void ClampYouAreHereTab();
    void RefreshTabs();
    void ClearSelection();
    void Select(const std::string& worldID);
    void Close();
    void Travel();
    bool OnButtonUp(OWidget* sender);
    sTabData* CurrentTab();
};

// The hidden-object list of the HUD's centre: the entries' fades, the
// counter and the final items of the three kinds of scene. The entries'
// names and their found and new fades play in the demo's attic
// (DemoHudTest).
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>

#include "game/play/hog/OHOGManager.h"
#include "game/play/hog/OReverseHOManager.h"
#include "game/play/hog/OSpiritHOManager.h"
#include "tests/game/hud/HudFixture.h"
#include "tests/support/Death.h"

namespace {

using M = OGameManager::GAME_MODE;

class HudList : public hudtest::HudTest {
protected:
    HudList() : centre(panels->GuiCenter) {
        auto data = std::make_unique<OHOGManager::sHOGData>();
        data->RedItemName1 = "attic_candle";
        data->RedItemName2 = "attic_letter";
        data->FinalItemScriptID = "attic_coin";
        list = data.get();
        OHOGManager::G()->HOGDatas["a"] = std::move(data);
        OHOGManager::G()->CurrentHOGWorldID = "a";
        SetMode(M::GAME_MODE_HOG);
        Step(80);
    }

    void Show(const std::map<int32_t, std::string>& names) {
        list->AppearedItemNames = names;
        OHOGManager::G()->Changed = true;
        Step();
    }
    // "<message> <font> <x>,<y>;" per final-item line.
    static std::string FinalTexts(const std::array<std::unique_ptr<OTextWidget>, 2>& texts) {
        std::string lines;
        for (const auto& text : texts) {
            if (!text) continue;
            const auto& properties = text->TextProto.TextProtoProperties;
            const OVector2 anchor = text->GetPos();
            lines += properties.MessageID + " " + properties.FontID + " " + std::to_string(int(anchor.x)) + "," +
                     std::to_string(int(anchor.y)) + ";";
        }
        return lines;
    }

    OGuiCenter& centre;
    OHOGManager::sHOGData* list = nullptr;
};

// Entering a list scene again shows the entries that rest at full alpha;
// one still fading keeps its fade.
TEST_F(HudList, EnteringTheListResetsTheEntriesThatAreNotFading) {
    SetMode(M::GAME_MODE_ADVENTURE);
    Step();
    centre.HOGBlackEntries[0].FadeData.Alpha = 0.0f;
    centre.HOGBlackEntries[1].FadeData.Alpha = 0.4f;
    centre.HOGBlackEntries[1].FadeData.FadeState = OWidget::FADE_STATE_IN;
    SetMode(M::GAME_MODE_HOG);
    Step();
    EXPECT_EQ(centre.HOGBlackEntries[0].FadeData.Alpha, 1.0f);
    EXPECT_EQ(centre.HOGBlackEntries[1].FadeData.Alpha, 0.4f);
    EXPECT_EQ(centre.HOGBlackEntries[1].FadeData.FadeState, OWidget::FADE_STATE_IN);
}

TEST_F(HudList, AFoundSlotOutsideTheListEndsTheProgram) {
    OHOGManager::G()->ClickedItemSlot = 8;
    OHOGManager::G()->Changed = true;
    testsupport::ScopedExitThrows exits;
    EXPECT_THROW(Step(), testsupport::ProcessExit);
    EXPECT_NE(setup.log.Text().find("itemIdx >= 0 && itemIdx < "
                                    "OSettings::G()->GetNumAppearedItemNamesOnHiddenObjectScreens()"),
              std::string::npos);
}

// The counter shows the names still to find; once none is left it goes and
// the final item shows with its two lines.
TEST_F(HudList, TheLastNameFoundShowsTheFinalItem) {
    list->NotAppearedItemNames = {"attic_book", "attic_hat", "attic_dice"};
    Show({});
    EXPECT_TRUE(centre.HOGItemNumber.IsVisible());
    EXPECT_EQ(centre.HOGItemNumber.Text->Text, "3");
    EXPECT_FALSE(centre.HOGFinalItem.IsVisible());
    EXPECT_EQ(FinalTexts(centre.HOGFinalItemTexts), "");
    list->NotAppearedItemNames.clear();
    Show({});
    EXPECT_FALSE(centre.HOGItemNumber.IsVisible());
    EXPECT_TRUE(centre.HOGFinalItem.IsVisible());
    EXPECT_EQ(FinalTexts(centre.HOGFinalItemTexts),
              "last_item_attic_coin_01 hog_item_black 503,31;last_item_attic_coin_02 final_item 503,81;");
    EXPECT_EQ(centre.HOGFinalItemTexts[0]->GetParent(), &centre.HOGList);
}

// The reverse bar's final item shows once the bar is empty, the spirit
// bar's once nothing is left to deliver; both name the scene's layout.
TEST_F(HudList, TheSceneBarsShowTheirFinalItemWhenDone) {
    OReverseHOManager* reverse = OReverseHOManager::G();
    reverse->Start("a", "shelf_items");
    Step();
    EXPECT_FALSE(centre.ReverseFinalItem.IsVisible());
    EXPECT_EQ(FinalTexts(centre.ReverseFinalItemTexts), "");
    reverse->GetInventoryData()->Items.clear();
    reverse->Changed = true;
    Step();
    EXPECT_TRUE(centre.ReverseFinalItem.IsVisible());
    EXPECT_EQ(FinalTexts(centre.ReverseFinalItemTexts),
              "last_item_shelf_items_01 hog_item_black 503,31;last_item_shelf_items_02 final_item 503,81;");

    OSpiritHOManager* spirit = OSpiritHOManager::G();
    spirit->Start("a", "garden_items");
    Step();
    EXPECT_FALSE(centre.SpiritFinalItem.IsVisible());
    for (size_t i = 0; i < spirit->GetInventoryData()->Items.size(); ++i)
        spirit->GetInventoryData()->Item(i).Remaining = false;
    spirit->Changed = true;
    Step();
    EXPECT_TRUE(centre.SpiritFinalItem.IsVisible());
    EXPECT_EQ(FinalTexts(centre.SpiritFinalItemTexts),
              "last_item_garden_items_01 hog_item_black 503,31;last_item_garden_items_02 final_item 503,81;");
    EXPECT_EQ(centre.SpiritFinalItemTexts[1]->GetParent(), &centre.SpiritBar);
}

}  // namespace

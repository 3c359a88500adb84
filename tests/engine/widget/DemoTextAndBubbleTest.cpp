// The demo layout's texts, text box and bubble pieces, made from the demo's
// own data folder.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/OFileSystem.h"
#include "engine/core/resourcemanager/OMessageResources.h"
#include "engine/core/resourcemanager/OResourceManager.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "engine/widget/OBubbleBackGround.h"
#include "engine/widget/OCustomBubbleBackGround.h"
#include "engine/widget/OPicture.h"
#include "engine/widget/OTextWidget.h"
#include "engine/widget/OTextWidgetBox.h"
#include "tests/engine/widget/WidgetLayoutFixture.h"

namespace {

class DemoTextAndBubbleTest : public widget_test::WidgetLayoutFixture {
protected:
    DemoTextAndBubbleTest() {
        OFileSystem::Reset();
        OFileSystem::SetHomePath(std::string(PROJECT_SOURCE_DIR) + "/demo/");
        OFileSystem::AddDataDirectory("data");
        OResourceManager::LoadGlobalResources();
        OMessageResources::G()->LoadFontProperties();
        DemoGui = OXmlDataCache::G()->Load("gui/widgets.gui", true, "gui", true);
    }
    ~DemoTextAndBubbleTest() override {
        if (DemoGui) OXmlDataCache::G()->Release(DemoGui);
    }

    std::vector<std::string> Warnings() const { return Log.Warnings(); }
    OBubbleBackGround::sParameters Bubble(int32_t boxWidth) const {
        OBubbleBackGround::sParameters parameters;
        parameters.Parent = Panel;
        parameters.GuiData = DemoGui;
        parameters.BoxWidth = boxWidth;
        parameters.MiddleRowCount = 2;
        parameters.WithClick = true;
        return parameters;
    }
    static std::vector<int32_t> Widths(const OBubbleBackGround::sRow& row) {
        std::vector<int32_t> widths;
        for (OPicture* piece : row.Pieces) widths.push_back(piece->GetWidth());
        return widths;
    }

    OXmlData* DemoGui = nullptr;
};

TEST_F(DemoTextAndBubbleTest, TheTextAndTheTextBoxShowTheDemoMessages) {
    ASSERT_NE(DemoGui, nullptr);
    auto* text = Window.Adopt(new OTextWidget());
    text->Create(Panel, DemoGui, "demo_text");
    EXPECT_EQ(text->Text->Text, "Welcome to Wistmere");
    EXPECT_EQ(text->GetPos(), OVector2(40.0f, 300.0f));
    EXPECT_GT(text->GetWidth(), 100);
    EXPECT_GT(text->GetHeight(), 10);

    OTextWidgetBox box;
    box.Create(Panel, DemoGui, "demo_text_box", nullptr);
    // The wrap and the forced break both show.
    ASSERT_GE(box.Rows.size(), 3u);
    EXPECT_EQ(box.Rows.back().Text, "A hash breaks the row.");
    EXPECT_LT(box.GetWidth(), 300);
    EXPECT_EQ(box.RowWidgets.front()->GetPos(), OVector2(40.0f, 340.0f));
    EXPECT_EQ(Warnings(), std::vector<std::string>{});
}

TEST_F(DemoTextAndBubbleTest, TheBubblePiecesAreAsWideAsTheirNames) {
    ASSERT_NE(DemoGui, nullptr);
    struct sCase {
        int32_t boxWidth;
        std::vector<int32_t> pieces;
    };
    const sCase kCases[] = {
        {1306, {653, 653}},
        {700, {653, 20, 20, 10}},
        {385, {200, 100, 50, 20, 10, 10}},
    };
    for (const sCase& c : kCases) {
        OBubbleBackGround bubble;
        bubble.Create(Bubble(c.boxWidth));
        int32_t run = 0;
        for (int32_t width : c.pieces) run += width;
        EXPECT_EQ(Widths(bubble.TopRow), c.pieces) << c.boxWidth;
        EXPECT_EQ(Widths(*bubble.MiddleRows.back()), c.pieces) << c.boxWidth;
        EXPECT_EQ(Widths(bubble.BottomRow), c.pieces) << c.boxWidth;
        EXPECT_EQ(bubble.TotalWidth, 16 + run + 16);
        EXPECT_EQ(bubble.TotalHeight, 4 * 16);
        ASSERT_NE(bubble.ClickPicture, nullptr);
    }
    OCustomBubbleBackGround custom;
    auto parameters = Bubble(0);
    parameters.UseTextWidth = true;
    parameters.TextWidth = 130;
    custom.Create(parameters);
    EXPECT_EQ(Widths(custom.TopRow), (std::vector<int32_t>{100, 50}));
    EXPECT_EQ(Warnings(), std::vector<std::string>{});
}

}  // namespace

// The more-info screen under a recording view.
#include <gtest/gtest.h>

#include "engine/widget/OTextWidget.h"
#include "game/menu/OMoreInfoMenu.h"
#include "tests/game/menu/MenuScreenFixture.h"

namespace {

using menutest::Log;

class MoreInfoMenu : public menutest::MenuScreenTest {};

TEST_F(MoreInfoMenu, TheInfoButtonsAreTakenAndDoNothingAndBackLeadsToTheOptions) {
    OMoreInfoMenu* info = Open<OMoreInfoMenu>();
    // Each info button is offered to the screen directly and then released through the fixture.
    // The empty log afterwards shows that neither route reached the view.
    for (OMenuButton& button : info->InfoButtons) {
        EXPECT_TRUE(info->OnEvent(&button, WIDGET_EVENT_BUTTON_UP, 0));
        Release(button);
    }
    EXPECT_EQ(Heard(), Log{});
    ASSERT_FALSE(info->Copyright.RowWidgets.empty());
    EXPECT_EQ(info->Copyright.RowWidgets[0]->GetParent(), info);
    Release(info->BackButton);
    EXPECT_EQ(Heard(), Log{"103 0"});
}

}  // namespace

/*
 * Builds the rate prompt from a layout of its own and runs its page show on the GUI tick timer.
 * Create loads the phone or tablet layout through the cache and makes a picture and a dot for each
 * page. ForgetLayout clears every widget's pointer into the layout before it is released. Tick
 * swaps the timer for a new one at each turn. OnEvent either leaves through FollowWay or, for a
 * dot, deletes the timer and shows that dot's page.
 */
#include "game/menu/ORateNowMenu.h"

#include <string>

#include "engine/_include/IEngine.h"
#include "engine/core/OTickTimer.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "engine/widget/WidgetEvent.h"
#include "game/gui/GameEvent.h"

namespace {

const char kRatingText[] = "rate_now_menu_5_star_rating_text";

// Ids count from 1: page 0 with the suffix "_button" gives "rate_now_menu_picture1_button".
std::string PageId(int32_t page, const char* suffix) {
    return "rate_now_menu_picture" + std::to_string(page + 1) + suffix;
}

}  // namespace

ORateNowMenu::~ORateNowMenu() {
    // The timer belongs to the shared gGuiTickTimer, so it must be deleted there when the screen
    // goes.
    if (PageTimer.IsValid()) gGuiTickTimer.DeleteTimer(PageTimer);
}

void ORateNowMenu::Create(OWidget* parent) {
    OpenScreen(parent);
    const char* layoutFile = gEngine->IsAlternateLayout() ? kPhoneLayout : kTabletLayout;
    OXmlData* layout = OXmlDataCache::G()->Load(layoutFile, true, "gui", true);
    Background.Create(this, layout, nullptr, "rate_now_menu_background", nullptr);
    for (int32_t page = 0; page < kPageCount; ++page) {
        sPage& made = Pages[page];
        made.Picture = std::make_unique<OPicture>();
        made.Picture->Create(this, layout, nullptr, PageId(page, "").c_str(), nullptr);
        made.Dot = std::make_unique<OMenuButton>();
        made.Dot->Create(this, layout, nullptr, PageId(page, "_button").c_str());
    }
    // Page 0 and its dot are set before the timer starts, so the first turn goes to page 1.
    ShowPage(0);
    RatingText.Create(this, layout, kRatingText, kRatingText);
    RateNowButton.Create(this, layout, nullptr, "rate_now_menu_rate_now_button");
    ExitButton.Create(this, layout, nullptr, "rate_now_menu_exit_button");
    GameLogo.Create(this, layout, nullptr, "rate_now_menu_gamelogo", nullptr);
    ForgetLayout();
    // Release is skipped when the cache gave no layout.
    if (layout) OXmlDataCache::G()->Release(layout);
    PageTimer = gGuiTickTimer.AddTimer(0, kFirstPageTicks);
    SetKeyFocus();
}

// The layout goes back to the cache: the widgets must not point into it.
void ORateNowMenu::ForgetLayout() {
    Background.GuiData = RateNowButton.GuiData = ExitButton.GuiData = GameLogo.GuiData = nullptr;
    for (sPage& page : Pages) page.Picture->GuiData = page.Dot->GuiData = nullptr;
}

void ORateNowMenu::ShowPage(int32_t page) {
    for (int32_t i = 0; i < kPageCount; ++i) {
        Pages[i].Picture->SetVisible(i == page);
        Pages[i].Dot->SetChecked(i == page);
        Pages[i].Dot->ResetAnimations();
    }
}

void ORateNowMenu::Tick(uint64_t tick, int32_t ticksPerSecond) {
    // No page turns while the screen fades out or while it has no valid timer.
    if (FadeData.FadeOutParam != 0 || PageTimer.IsNotValid()) return;
    if (!gGuiTickTimer.IsTimerFinished(PageTimer)) return;
    gGuiTickTimer.DeleteTimer(PageTimer);
    // Each turn makes a new timer; every turn after the first waits kPageTicks.
    PageTimer = gGuiTickTimer.AddTimer(0, kPageTicks);
    // Wraps around: after page 5, (5 + 1) % 6 gives page 0.
    CurrentPage = (CurrentPage + 1) % kPageCount;
    ShowPage(CurrentPage);
}

int32_t ORateNowMenu::PageOfDot(const OWidget* sender) const {
    for (int32_t page = 0; page < kPageCount; ++page)
        if (sender == Pages[page].Dot.get()) return page;
    return -1;
}

bool ORateNowMenu::OnEvent(OWidget* sender, int32_t id, int32_t param) {
    if (id != WIDGET_EVENT_BUTTON_UP) return false;
    if (sender == &RateNowButton) RateNowButton.SetVisible(false);
    if (FollowWay(sender, {{&RateNowButton, GAME_EVENT_MENU_MAIN}, {&ExitButton, GAME_EVENT_MENU_MAIN}})) return true;
    const int32_t page = PageOfDot(sender);
    // Any sender that is not a dot is left to the caller.
    if (page < 0) return false;
    // A chosen page stays: the show stops for good.
    if (PageTimer.IsValid()) gGuiTickTimer.DeleteTimer(PageTimer);
    ShowPage(page);
    // A dot's click is still reported as unhandled, as for any other widget.
    return false;
}

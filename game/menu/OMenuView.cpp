/*
 * Runs the main menu's view. Create sets up the viewport, loads the layout every screen is built
 * from, then the logos, version text and first screen, and fades from black while the music
 * starts. In the intro world a GUI timer holds back the first screen, and Tick shows it with a
 * fade-in when the timer ends. The screens are members, all deleted together on destruction.
 * Render draws the logic's current world through the viewport. Update updates the fade widget
 * itself after the children.
 */
#include "game/menu/OMenuView.h"

#include <cstring>
#include <string>

#include "engine/_include/IRenderTarget.h"
#include "engine/_include/IViewPort.h"
#include "engine/core/OTickTimer.h"
#include "engine/core/StringTools.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "engine/graphics/EngineEvent.h"
#include "engine/main/Logger/ILogger.h"
#include "engine/widget/OFadeWidget.h"
#include "engine/widget/OGuiDescription.h"
#include "engine/widget/OMessageWindow.h"
#include "engine/widget/OPicture.h"
#include "game/dialog/ODialogStrategyGuide.h"
#include "game/dialog/ODialogTrophy.h"
#include "game/gui/GameEvent.h"
#include "game/gui/OGameWindow.h"
#include "game/gui/OMouseManager.h"
#include "game/gui/OWindowManager.h"
#include "game/gui/PictureList.h"
#include "game/main/OGame.h"
#include "game/main/OProfile.h"
#include "game/main/OSettings.h"
#include "game/main/OSoundManager.h"
#include "game/menu/MenuScreens.h"
#include "game/world/ILogic.h"
#include "game/world/IWorld.h"
#include "game/world/OSimpleWorld.h"

using menuscreens::Delete;
using menuscreens::DeleteAll;

namespace {
// An active world id that contains this text marks the intro, which delays the first screen and
// the mouse.
constexpr char kIntroWorldMark[] = "menu_intro";
constexpr char kVersion[] = "v1.00";
constexpr char kCheatsNotice[] = " # cheats.xml loaded. Before distr. delete this file! #";
constexpr char kVersionFont[] = "developer_info";
constexpr float kVersionX = 4.0f;
constexpr float kVersionY = 926.0f;
constexpr int32_t kAlignLeftTop = 9;
constexpr char kDamagedProfilesText[] = "dialog_menu_corrupt_profile";

}  // namespace

OMenuView::~OMenuView() {
    // The intro timer lives in the global gGuiTickTimer, so it is deleted here while still valid.
    if (IntroTimer.IsValid()) gGuiTickTimer.DeleteTimer(IntroTimer);
    for (OPicture* logo : Logos) delete logo;
    Logos.clear();
    DeleteAll(MainMenu, MainMenuExit, DifficultyMenu, PlayContinueMenu, PlayContinueMenuRestart, ProfileMenu,
                  ProfileMenuNew, ProfileMenuDelete, OptionsMenu, CreditsMenu, CEExtrasMenu, CEWallpapersMenu,
                  CEWallpapersSetMenu, CEConceptArtMenu, CEMusicMenu, CEAvailableMenu, DialogSmall, MoreInfoMenu,
                  RateNowMenu, DialogStrategyGuide, DialogTrophy, FadeWidget);
    // GuiData is released only when it loaded.
    if (GuiData) OXmlDataCache::G()->Release(GuiData);
    if (RenderTarget && ViewPort) RenderTarget->DeleteViewPort(ViewPort);
}

void OMenuView::Create(ILogic* logic, OWidget* parent, IRenderTarget* renderTarget) {
    Logic = logic;
    OWidget::Create(parent);
    SetPosSize(0.0f, 0.0f, parent->GetWidth(), parent->GetHeight());
    RenderTarget = renderTarget;
    // The viewport is made from the parent's size before CreateViewPort enlarges the view itself.
    CreateViewPort();
    // The first screen and the damaged-profiles notice both build from GuiData, so the layout must
    // load before them.
    LoadGuiData();
    CreateLogos();
    CreateVersionText();
    CreateFirstScreen();
    // Outside the intro the mouse shows at once; in the intro, EndIntro shows it.
    if (!std::strstr(Logic->GetActiveWorldID(), kIntroWorldMark)) ShowDefaultMouse();
    CreateFadeWidget();
    // The view opens under a black overlay, which then fades out over kOpeningFadeSeconds.
    FadeWidget->StartFadeOut(kOpeningFadeSeconds);
    StartMusic();
}

// The viewport keeps the window's size while the view grows upwards by the
// overhang; the offset shows the world from that row down.
void OMenuView::CreateViewPort() {
    ViewPort = RenderTarget->CreateViewPort(0.0f, 0.0f, GetWidth(), GetHeight());
    // For example, a 768-high window with an overhang of 40 gives a view that starts at -40 and is
    // 808 high, so its bottom stays at 768. The added height is cut to whole pixels.
    SetPosSize(0.0f, -kTopOverhang, GetWidth(), static_cast<int32_t>(GetHeight() + kTopOverhang));
    ViewPort->SetBounds(0.0f, 0.0f, OSimpleWorld::kWidth, OSimpleWorld::kHeight);
    ViewPort->SetOffset(OVector2(0.0f, kTopOverhang));
}

// Every screen builds from this layout: without it the first one would fail
// somewhere inside the toolkit, far from the cause.
void OMenuView::LoadGuiData() {
    GuiData = OXmlDataCache::G()->Load(kGuiFile, true, OGuiDescription::kRootName, true);
    if (!GuiData) O_PANIC("Unable to load the menu layout from file: %s", kGuiFile);
}

void OMenuView::CreateLogos() { Logos = CreatePictureList(this, kLogosFile, "logos", false); }

void OMenuView::CreateVersionText() {
    std::string text = String_Format("%s", kVersion);
    // The cheats notice is appended only when the settings exist and report that cheats were
    // loaded.
    if (OSettings::Exists() && OSettings::G()->GetCheatsLoaded()) text += kCheatsNotice;
    OTextProto::sTextProtoProperties properties;
    properties.Text = text;
    properties.TextType = OTextProto::TEXTTYPE_NON_LOCALIZED_TEXT;
    properties.FontID = kVersionFont;
    properties.Blit = OVector2(kVersionX, kVersionY);
    properties.Align = kAlignLeftTop;
    VersionText.Create(this, properties);
    O_LOG(0, "Version: %s", text.c_str());
}

void OMenuView::CreateFirstScreen() {
    // In the intro the version text stays hidden and a timer of kIntroTicks stands in for the
    // first screen. EndIntro later does the rest, including the damaged-profiles notice.
    if (std::strstr(Logic->GetActiveWorldID(), kIntroWorldMark)) {
        VersionText.SetVisible(false);
        IntroTimer = gGuiTickTimer.AddTimer(0, kIntroTicks);
        return;
    }
    // A finished story shows the extras-available screen once. Clearing the flag sends the next
    // opening to the usual first screen.
    if (OGame::Exists() && OGame::G()->StoryFinished) {
        OGame::G()->StoryFinished = false;
        CEAvailableMenu = new OCEAvailableMenu();
        CEAvailableMenu->Create(this, GuiData);
    } else {
        SendFirstScreenEvent();
    }
    ShowDamagedProfilesNotice();
}

void OMenuView::SendFirstScreenEvent() {
    // A newly made default profile leads to the new-profile screen, and any other profile to the
    // main menu.
    const bool firstStart = OProfile::G()->NewDefaultProfile;
    SendEvent(this, firstStart ? GAME_EVENT_MENU_NEW_PROFILE : GAME_EVENT_MENU_MAIN, 0);
}

void OMenuView::ShowDamagedProfilesNotice() {
    OProfile* profiles = OProfile::G();
    // The flag is cleared so the notice shows once. The OK dialog then answers with the
    // close-small-dialog event.
    if (!profiles->ProfilesDropped) return;
    profiles->ProfilesDropped = false;
    O_ASSERT_NAMED(!DialogSmall, "!DialogSmall", __FILE__, __LINE__, "OMenuView::ShowDamagedProfilesNotice");
    DialogSmall = new OMenuDialogSmall();
    DialogSmall->Create(this, GuiData, kDamagedProfilesText, GAME_EVENT_MENU_CLOSE_SMALL_DIALOG,
                        OMenuDialogSmall::KIND_OK);
}

void OMenuView::Tick(uint64_t tick, int32_t ticksPerSecond) {
    // Tick only watches for the end of the intro timer.
    if (IntroTimer.IsValid() && gGuiTickTimer.IsTimerFinished(IntroTimer)) EndIntro();
}

void OMenuView::EndIntro() {
    VersionText.SetVisible(true);
    VersionText.FadeIn(kIntroFadeSeconds);
    gGuiTickTimer.DeleteTimer(IntroTimer);
    ShowDefaultMouse();
    // The event must build the first screen before the send returns, because the asserts below
    // expect it and it is faded in at once.
    SendFirstScreenEvent();
    if (OProfile::G()->NewDefaultProfile) {
        O_ASSERT_NAMED(ProfileMenuNew, "ProfileMenuNew", __FILE__, __LINE__, "OMenuView::Tick");
        ProfileMenuNew->FadeIn(kIntroFadeSeconds);
    } else {
        O_ASSERT_NAMED(MainMenu, "MainMenu", __FILE__, __LINE__, "OMenuView::Tick");
        MainMenu->FadeIn(kIntroFadeSeconds);
    }
    // The notice follows the first screen here as well, as it does in CreateFirstScreen.
    ShowDamagedProfilesNotice();
}

void OMenuView::ShowDefaultMouse() {
    OMouseManager* mice = OWindowManager::G()->GetPrimaryGameWindow()->MouseManager;
    mice->SetVisible(mice->GetDefaultMouse(), true);
}

// The theme always starts from its beginning; the ambience continues when
// it plays already.
void OMenuView::StartMusic() {
    if (!OSoundManager::Exists()) return;
    OSoundManager* sounds = OSoundManager::G();
    if (sounds->IsMusicPlaying(kMusic)) sounds->StopMusic(kMusic, false);
    sounds->PlayMusic(kMusic, false);
    if (!sounds->IsAmbientPlaying(kAmbient)) sounds->PlayAmbient(kAmbient, true);
}

void OMenuView::CreateFadeWidget() {
    O_ASSERT_NAMED(!FadeWidget, "!FadeWidget", __FILE__, __LINE__, "OMenuView::CreateFadeWidget");
    const OVector2 pos = GetPos();
    FadeWidget = new OFadeWidget();
    // The black overlay covers exactly the view's rectangle, which after CreateViewPort includes
    // the overhang above the window.
    FadeWidget->Create(this, sRect{pos.x, pos.y, pos.x + GetWidth(), pos.y + GetHeight()},
                       sColor{0.0f, 0.0f, 0.0f, 1.0f});
    // The overlay is not updated with the parent; Update updates it after the children, and only
    // while the view still exists.
    FadeWidget->UpdateWithParent = false;
}

void OMenuView::Render() {
    // Nothing is drawn before the viewport exists, or when there is no current world.
    if (!RenderTarget || !ViewPort) return;
    if (IWorld* world = Logic->GetCurrentWorld()) ViewPort->Render(world->GetScene());
}

bool OMenuView::Update(float frameMs) {
    // The reference shows whether a child's event deleted the view during the update; if so, the
    // fade widget is not touched. The method always returns true.
    OWidgetRef self(this);
    OWidget::Update(frameMs);
    if (self && FadeWidget) FadeWidget->Update(frameMs);
    return true;
}

// A developer's way to see the extras: the story counts as finished or not.
bool OMenuView::OnKeyDown(int32_t key) {
    // The method returns true for every key, whether or not it toggles anything.
    if (key != ENGINE_KEY_F11 && key != ENGINE_KEY_E) return true;
    if (!OSettings::Exists() || !OSettings::G()->GetKeyboardShortcutsEnabled()) return true;
    OMessageWindow* window = GetMessageWindow();
    // The toggle needs shortcuts enabled and no modal widget, such as the small dialog, open.
    if (window && window->ModalWidget) return true;
    OProfile* profile = OProfile::G();
    // The toggled flag is saved to the active profile's progress at once.
    profile->StoryProgress.StoryFinished = !profile->StoryProgress.StoryFinished;
    profile->SaveProgress(profile->GetActiveProfileDirNum());
    return true;
}

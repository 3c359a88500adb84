#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/OIdx.h"
#include "engine/widget/OTextWidget.h"
#include "engine/widget/OWidget.h"

class ILogic;
class IRenderTarget;
class IViewPort;
class OFadeWidget;
class OPicture;
class OXmlData;
class OMainMenu;
class OMainMenuExit;
class ODifficultyMenu;
class OPlayContinueMenu;
class OPlayContinueMenuRestart;
class OProfileMenu;
class OProfileMenuNew;
class OProfileMenuDelete;
class OOptionsMenu;
class OCreditsMenu;
class OCEExtrasMenu;
class OCEWallpapersMenu;
class OCEWallpapersSetMenu;
class OCEConceptArtMenu;
class OCEMusicMenu;
class OCEAvailableMenu;
class OMenuDialogSmall;
class OMoreInfoMenu;
class ORateNowMenu;
class ODialogStrategyGuide;
class ODialogTrophy;

// The main menu's root widget: it draws the menu world through its viewport
// as the backdrop of everything above it, shows the logos and the version
// line, and runs the menu's flow. Each screen posts an event when a button
// is pressed; the view deletes the screens that must go and creates the next
// one. Events it does not take go on to the game window, which switches the
// game state. Its black overlay fades the menu in at the start and out
// before the game leaves the menu.
class OMenuView : public OWidget {
public:
    static constexpr float kOpeningFadeSeconds = 0.3333f;
    static constexpr float kLeavingFadeSeconds = 0.8333f;
    static constexpr float kContinueFadeSeconds = 0.3333f;
    // The music and ambience fade this fast when the menu quits.
    static constexpr float kQuitSoundFadeSeconds = 1.5f;
    // The view reaches this far above the window: the world's top rows are
    // kept out of sight as in game play.
    static constexpr float kTopOverhang = 85.0f;
    // GUI ticks of the intro's wait before the first screen comes.
    static constexpr int32_t kIntroTicks = 698;
    static constexpr float kIntroFadeSeconds = 1.0f;
    // What the overlay does once it is black.
    static constexpr int32_t FADE_TO_QUIT = 1;
    static constexpr int32_t FADE_TO_NEW_GAME = 3;
    static constexpr int32_t FADE_TO_CONTINUE = 4;
    static constexpr const char* kGuiFile = "gui/mainmenu.gui";
    static constexpr const char* kLogosFile = "mainmenu_logos.xml";
    static constexpr const char* kMusic = "music_menu";
    static constexpr const char* kAmbient = "ambient_menu";

    OMenuView() = default;
    // Screens and dialogs in the order of the members, then the overlay.
    ~OMenuView() override;

    // The current world's scene.
    void Render() override;
    // The view and its children, then the fade over all of them.
    bool Update(float frameMs) override;
    // The intro's wait.
    void Tick(uint64_t tick, int32_t ticksPerSecond) override;
    // The menu's flow: see OMenuViewFlow.cpp.
    bool OnEvent(OWidget* sender, int32_t id, int32_t param) override;
    // Keys stop here; with the developer shortcuts F11 and E toggle the
    // story's end.
    bool OnKeyDown(int32_t key) override;

    using OWidget::Create;
    // Spans the parent and the overhang, with the viewport on the render
    // target, the layout, logos, version line, the first screen, the default
    // mouse (not for an intro), the opening fade and the music.
    void Create(ILogic* logic, OWidget* parent, IRenderTarget* renderTarget);
    // The black overlay over the whole view, updated by the view itself.
    void CreateFadeWidget();

    OXmlData* GuiData = nullptr;
    ILogic* Logic = nullptr;
    IRenderTarget* RenderTarget = nullptr;
    IViewPort* ViewPort = nullptr;
    std::vector<OPicture*> Logos;  // owned
    OTextWidget VersionText;
    OMainMenu* MainMenu = nullptr;
    OMainMenuExit* MainMenuExit = nullptr;
    ODifficultyMenu* DifficultyMenu = nullptr;
    OPlayContinueMenu* PlayContinueMenu = nullptr;
    OPlayContinueMenuRestart* PlayContinueMenuRestart = nullptr;
    OProfileMenu* ProfileMenu = nullptr;
    OProfileMenuNew* ProfileMenuNew = nullptr;
    OProfileMenuDelete* ProfileMenuDelete = nullptr;
    OOptionsMenu* OptionsMenu = nullptr;
    OCreditsMenu* CreditsMenu = nullptr;
    OCEExtrasMenu* CEExtrasMenu = nullptr;
    OCEWallpapersMenu* CEWallpapersMenu = nullptr;
    OCEWallpapersSetMenu* CEWallpapersSetMenu = nullptr;
    OCEConceptArtMenu* CEConceptArtMenu = nullptr;
    OCEMusicMenu* CEMusicMenu = nullptr;
    OCEAvailableMenu* CEAvailableMenu = nullptr;
    OMenuDialogSmall* DialogSmall = nullptr;
    OMoreInfoMenu* MoreInfoMenu = nullptr;
    ORateNowMenu* RateNowMenu = nullptr;
    ODialogStrategyGuide* DialogStrategyGuide = nullptr;
    ODialogTrophy* DialogTrophy = nullptr;
    OFadeWidget* FadeWidget = nullptr;
    OIdx IntroTimer = -1;

private:
    void CreateViewPort();
    void LoadGuiData();
    void CreateLogos();
    void CreateVersionText();
    void CreateFirstScreen();
    // The profile screen on a first start, else the main menu.
    void SendFirstScreenEvent();
    // The notice over the first screen when the profile list was damaged.
    void ShowDamagedProfilesNotice();
    void EndIntro();
    void ShowDefaultMouse();
    static void StartMusic();

    // The flow's pieces (OMenuViewFlow.cpp).
    bool OnFadedIn(int32_t param);
    // Not taken while an overlay is there already.
    bool StartLeavingFade(int32_t param, float seconds);
    bool ResetProgressAndPlay();
    void ShowMainMenu();
    void ShowPlay();
    void ShowExtras();
    void OpenStrategyGuide(bool open);
    void OpenTrophies();
    void PlaceDialog(OWidget* dialog);
    // Fails when the member is not there; it is deleted.
    template <typename T>
    void CloseDialog(T*& member, const char* assertText);
    template <typename T, typename... Args>
    void CreateScreen(T*& member, Args... args);
    void CreateDifficultyMenu(bool newGame);
};

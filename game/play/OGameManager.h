#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/OVector2.h"
#include "engine/core/Singleton.h"
#include "engine/core/resourcemanager/OMessageResources.h"
#include "game/entity/OEntity.h"
#include "game/main/OModule.h"
#include "game/script/OScriptSystem.h"
#include "game/world/OGameLogic.h"

class OCustomBubble;
class OFadeWidget;
class OFixedBubble;
class OGameSaver;
class OGameView;
class OWidget;
class ODialogBook;
class ODialogBookCE;
class ODialogFromScript;
class ODialogIngameDifficulty;
class ODialogIngameMenu;
class ODialogIngameOptions;
class ODialogMap;
class ODialogSmall;
class ODialogStrategyGuide;
class ODialogTrophy;

// The module that runs game play: it owns the logic with the map's worlds,
// the game-play managers, a view per game window, the in-game dialogs, the
// fade overlay and the map's script system. It ticks all of them in a fixed
// order, answers the game events that bubble up from its views, and
// switches worlds behind a fade.
class OGameManager final : public OModule, public OScriptSystem::IModule {
    O_SINGLETON(OGameManager);

public:
    enum GAME_MODE : int32_t {
        GAME_MODE_ADVENTURE = 1,
        GAME_MODE_HOG = 2,
        GAME_MODE_REVERSE_HO = 3,
        GAME_MODE_SPIRIT_HO = 4,
        GAME_MODE_MINIGAME = 5,
        GAME_MODE_MONOLOGUE = 6,
        GAME_MODE_CUTSCENE = 7,
    };
    enum FADE_MODE : int32_t {
        FADE_MODE_SAVE_AND_LEAVE = 0,
        // The script's plain exit: it leaves without a save, as mode 3 does.
        FADE_MODE_EXIT_FROM_SCRIPT = 2,
        FADE_MODE_LEAVE_GAME_FINISHED = 3,
        FADE_MODE_WORLD_SWITCH = 4,
    };
    static constexpr float kOpeningFadeSeconds = 0.3333f;
    static constexpr float kSwitchFadeSeconds = 0.1667f;
    static constexpr float kLeaveFadeSeconds = 0.3333f;

    struct sPendingWorld {
        std::string WorldID;  // empty: no switch waits
        int32_t GameMode = 0;
    };
    // Messages for the message bubble, oldest first.
    struct sMessages {
        std::vector<OMessageResources::sMessage> Messages;

        void SaveGamePlay(OGameSaver& saver) const;
        // Replaces the queue; a record without a main text is refused.
        void LoadGamePlay(OGameSaver& saver);
    };
    struct sFixedBubbleParameters {
        bool IsValid = false;
        std::string TextID;  // also the %s of "OnBubbleClosed_%s"
        std::string StyleID;
        bool AtTop = true;
        bool CloseOnClick = false;

        void SaveGamePlay(OGameSaver& saver) const;
        void LoadGamePlay(OGameSaver& saver);
    };
    // Deleting it deletes its bubble.
    struct sCustomBubbleParameters {
        sCustomBubbleParameters() = default;
        sCustomBubbleParameters(const sCustomBubbleParameters&) = delete;
        sCustomBubbleParameters& operator=(const sCustomBubbleParameters&) = delete;
        ~sCustomBubbleParameters();

        // The record, then the bubble's fade state.
        void SaveGamePlay(OGameSaver& saver) const;
        // A new bubble over the parent at the read place, with its fade state.
        void LoadGamePlay(OGameSaver& saver, OWidget* parent);

        OCustomBubble* Bubble = nullptr;
        std::string BubbleID;
        std::string TextID;  // the font of the text, which the bubble id names
        OVector2 Pos;  // whole pixels
        int32_t Width = 0;
        int32_t Align = 0;
        bool CloseOnClick = false;
        bool Subtitle = false;
    };
    // Deleting it deletes its widget.
    struct sWidgetFromScriptParameters {
        sWidgetFromScriptParameters() = default;
        sWidgetFromScriptParameters(const sWidgetFromScriptParameters&) = delete;
        sWidgetFromScriptParameters& operator=(const sWidgetFromScriptParameters&) = delete;
        ~sWidgetFromScriptParameters();

        // The widget itself is made again from its layout on loading.
        void SaveGamePlay(OGameSaver& saver) const;
        void LoadGamePlay(OGameSaver& saver);

        OWidget* Widget = nullptr;
        std::string WidgetID;
        std::string GuiFile;
        OVector2 Pos;  // whole pixels
        int32_t Align = 0;
    };
    // Kept in the save; nothing in game play changes it.
    struct sMusicData {
        int32_t GeneralMusicIndex = 0;
        int32_t Reserved = 0;
    };

    // The game variables and the logic, which opens the worlds file.
    bool Create() override;
    OGameLogic* GetLogic() { return GameLogic; }
    // After the worlds are loaded: the managers, the script system, the
    // routers, the views, the opening fade and the first world's start.
    // False when continuing from the save failed.
    bool CreateAfterGameLogicCreation();
    // The primary game window lost the focus: the in-game menu, paused.
    void OnGameWindowDeactivated();
    // Program shut-down during game play: held items back, then the save.
    void OnClose();

    void Tick(uint64_t tick, int32_t tickFps) override;
    bool OnEvent(OGameWindow* window, OWidget* sender, int32_t id, int32_t param) override;
    // The logic pauses with the module.
    void SetPauseDescendant(bool pause) override;
    uint64_t GetTickCount() const override { return OModule::GetTickCount(); }
    // The selected map of the active progress.
    std::string GetMapID() const override;
    int32_t GetActiveProfileDirNum() const override;

    bool IsActiveDialog();
    // False, with a warning, while another modal dialog is open; false,
    // quietly, once game play is leaving.
    bool CanOpenDialogBook();
    // The journal of the running chapter; nothing while a modal dialog is open.
    void CreateDialogBook();
    void HandleKeyboardShortcut(int32_t key);

    void SetActiveWorld(const char* id);
    void SetActiveHOGWorld(const char* id, int32_t count, const char* red1, const char* red2, const char* finalItem);
    void SetActiveSpiritHOWorld(const char* id, const char* layoutName);
    void SetActiveReverseHOWorld(const char* id, const char* layoutName);
    void SetActiveMinigameWorld(const char* id);
    void SetActiveCutsceneWorld(const char* id);
    void FadeOutAndExitGameplay(int32_t fadeMode);
    // The script's two leaves: its plain exit and the story's end.
    void ExitFromScript();
    void ExitFromScriptGameFinished();
    // True once a leave is asked for or under way: no switch starts, no
    // dialog opens, and a sequence of the engine stops at its next step.
    bool LeaveAsked() const { return LeavingGameplay || AskedLeaveMode >= 0; }

    OGameView* GetActiveView();
    // Where the active view, or its close-up while that shows the world,
    // shows a point of the world: the item bars' flights start there.
    OVector2 GetScreenPos(IWorld* world, const OVector2& worldPos);
    void SetActiveNook(const char* id);
    void ResetZoomAndSwipe();
    void MoveCameraToShowWorldPos(float x, float y);

    // Leaving game play stops the music scripts started: general tracks
    // 01 to 03 (04 plays on) and the excitement track, each with a fade.
    void StopGeneralMusic();
    void StopExcitementMusic();
    // Marks the autosave due about 29 s of game time after the last save;
    // only a completed world switch writes it.
    void CheckAutoSave(uint64_t tick, int32_t tickFps);
    // Every successful save: the next autosave counts from the last check.
    void OnSaveWritten();

    // Messages, bubbles, the script dialog and widgets from script.
    OMessageResources::sMessage PopLastMessage();
    // Every press closes the message bubble and forgets queued messages.
    void OnMouseDown(const OVector2& pos, int32_t button);
    void AddToHistory(const char* textID);
    // The dialog of a location script over the active view: "Ok" has one
    // button, "YesNo" two; any other type warns and has one. A script
    // dialog still open is replaced; over any other open dialog nothing
    // opens, nor once game play is leaving.
    void CreateDialogFromScript(const char* textID, const char* typeID);
    void CreateFixedBubbleFromScript(const char* styleID, const char* textID, bool atTop, bool closeOnClick);
    void CreateFixedBubbleFromScriptInternal(const char* textID, const char* styleID, bool atTop, bool closeOnClick);
    void CreateCustomBubbleFromScript(const char* bubbleID, const char* textID, int32_t x, int32_t y, int32_t width,
                                      int32_t align, bool closeOnClick, bool subtitle);
    void DeleteCustomBubbleFromScript(const char* bubbleID);
    void DeleteAllCustomBubblesFromScript();
    void CreateWidgetFromScript(const char* guiFile, const char* scriptID, const char* widgetID, int32_t x, int32_t y,
                                int32_t align);
    // A widget of the save: throws when its record cannot be placed.
    void RestoreWidgetFromSave(const std::string& scriptID, const sWidgetFromScriptParameters& record);
    void DeleteWidgetFromScript(const char* scriptID);
    void DeleteAllWidgetsFromScript();

    // The save file of the active profile and the selected map.
    std::string GetSavePath() const;
    // Writes it; an error is logged and switches the autosave off.
    void SaveGamePlayRoot();
    // False for a missing file and for one that cannot be used; the latter
    // is logged and leaves the notice flags of the game set.
    bool LoadGamePlayRoot();
    void SaveIfPossible();
    // The script's save: posted, so it happens after the current update.
    void SaveAndContinueGameplay();
    // The module's sections of the save, in order.
    void SaveGamePlay(OGameSaver& saver) override;
    void LoadGamePlay(OGameSaver& saver) override;

    OGameLogic* GameLogic = nullptr;
    std::vector<OGameView*> GameViewsPrimaryWindow;
    std::vector<OGameView*> GameViewsSecondWindow;
    bool Created = false;
    ODialogTrophy* DialogTrophy = nullptr;
    ODialogStrategyGuide* DialogStrategyGuide = nullptr;
    ODialogBook* DialogBook = nullptr;
    ODialogBookCE* DialogBookCE = nullptr;
    ODialogMap* DialogMap = nullptr;
    OFadeWidget* FadeWidget = nullptr;
    ODialogSmall* DialogSmall = nullptr;
    ODialogIngameMenu* DialogIngameMenu = nullptr;
    ODialogIngameOptions* DialogIngameOptions = nullptr;
    ODialogIngameDifficulty* DialogIngameDifficulty = nullptr;
    sMessages MessageQueue;
    bool MessageBubbleCloseRequested = false;
    ODialogFromScript* DialogFromScript = nullptr;
    sFixedBubbleParameters FixedBubbleFromScriptDataToSave;
    sFixedBubbleParameters NextFixedBubble;
    OFixedBubble* FixedBubbleFromScript = nullptr;
    std::vector<std::string> MessageHistory;
    std::vector<std::unique_ptr<sCustomBubbleParameters>> CustomBubbles;
    std::map<std::string, std::unique_ptr<sWidgetFromScriptParameters>> WidgetsFromScript;
    sMusicData Music;
    bool AutoSaveEnabled = true;
    bool AutoSaveDue = false;
    uint64_t LastSaveTick = 0;
    uint64_t LastAutoSaveCheckTick = 0;
    int32_t GameMode = GAME_MODE_ADVENTURE;
    sPendingWorld PendingWorld;
    // How a leave meets the engine's own sequences. A script event raised in
    // the middle of one (a world switch's request with a scene's start, its
    // completion, a close-up's opening, the making of game play with its
    // load, its opening and its first world's start) may ask for a leave.
    // That leave is kept in `AskedLeaveMode` and starts where the outermost
    // sequence ends, so nothing of the sequence runs over it or touches what
    // it closes; from the request on the sequence stops at its next step:
    // no switch, fade, dialog or pause starts and no further event of its
    // own is raised (only the view still follows the logic, as a close-up
    // opened). A leave asked anywhere else starts at once, and the code that
    // raised the event touches nothing of itself after it. Whichever way,
    // once a leave has begun the first one stands and reaches the menu in
    // its own mode.
    //
    // Set once a fade that leaves game play has started.
    bool LeavingGameplay = false;
    // The fade mode of a script's leave waiting for its sequence's end; -1
    // when none waits.
    int32_t AskedLeaveMode = -1;
    // The text id of the notice of a save that could not be used, while it
    // waits to show; empty otherwise.
    std::string LoadFailureNotice;
    OVector2 MousePos;
    OEntity::sEntityID RelocatedEntityID{0, -1};
    OVector2 RelocateStartPos;
    OEntity::sEntityID RotatedEntityID{0, -1};

private:
    // Held on the stack while one of the engine's sequences runs; the last
    // one to end starts the leave a script asked for meanwhile.
    class sSequence {
    public:
        explicit sSequence(OGameManager& game) : Game(game) { ++Game.SequenceDepth; }
        sSequence(const sSequence&) = delete;
        sSequence& operator=(const sSequence&) = delete;
        ~sSequence() {
            if (--Game.SequenceDepth == 0) Game.StartAskedLeave();
        }

    private:
        OGameManager& Game;
    };

    // Held while a switch's request runs: one of the engine's sequences, and
    // the one request that may run at a time.
    class sSwitchRequest {
    public:
        sSwitchRequest(OGameManager& game, const char* id) : Game(game), Sequence(game) {
            Game.RequestingWorldID = id;
        }
        sSwitchRequest(const sSwitchRequest&) = delete;
        sSwitchRequest& operator=(const sSwitchRequest&) = delete;
        ~sSwitchRequest() { Game.RequestingWorldID.clear(); }

    private:
        OGameManager& Game;
        sSequence Sequence;
    };

    OGameManager() = default;
    ~OGameManager() override;

    void CreateManagers();
    void CreateViews();
    // After the load: the first-tick events, the first world's start and
    // the notice of an unusable save.
    void StartGamePlay();
    void StartFirstWorld();
    // The pending world becomes active with its mode; nothing waits after.
    void ActivatePendingWorld();
    // The view and the scripts learn of the active world.
    void AnnounceActiveWorld();
    // The notice of a save that the previous attempt could not use belongs
    // to this game play: it is taken from the game's flags, and goes with
    // this game play if it leaves before the notice could show.
    void TakeLoadFailureNotice();
    // That notice. A dialog or the journal that the start-up script opened
    // comes first: the message window takes one modal dialog only, so the
    // notice waits until it is closed. None shows once game play is leaving.
    void ShowLoadFailure();
    void ReturnHeldItems(float barY);
    // A running drag and a running rotation are cancelled before a save.
    void CancelHeldObjects();
    void CallScript(const std::string& name);
    void CallScriptForWorld(const char* format);
    void Send(int32_t id, int32_t param = 0);

    // Events, by group.
    bool OnFadeEvent(int32_t id);
    bool OnDialogEvent(int32_t id, int32_t param);
    bool OnMenuEvent(int32_t id);
    bool OnBubbleEvent(OWidget* sender, int32_t id);
    void CreateWidgetFromLayout(const char* guiFile, const char* scriptID, const char* widgetID, int32_t x, int32_t y,
                                int32_t align, bool fromSave);
    void OnFixedBubbleClosed();
    void OnCustomBubbleClosed(OWidget* sender);
    void OnFadeInEnded(int32_t fadeMode);
    void OnBookClosed();

    // World switching.
    bool RefuseSwitch(const char* id) const;
    OFadeWidget* NewBlackOverlay();
    void StartSwitch();
    void RequestSwitch(const char* id, int32_t mode);
    // True while a switch waits or game play is on its way out.
    bool SwitchRefused() const;
    // True once game play is on its way out: no dialog opens, and none takes
    // a pause. A button pressed before the leave's fade and released during
    // it asks quietly: a player's timing is no fault.
    bool DialogRefused() const;
    // A leave starting: every in-game dialog still open closes, giving its
    // pause back.
    void CloseDialogsForLeave();
    // A script's leave: at once, or kept until its sequence ends.
    void AskLeave(int32_t fadeMode);
    void StartScriptLeave(int32_t fadeMode);
    void StartAskedLeave();
    // The fade modes whose end goes back to the menu.
    static bool FadeLeavesGameplay(int32_t fadeMode);
    void CompleteSwitch();
    // The spirit and reverse hidden-object scenes: a bar manager each.
    template <typename Manager>
    void SetActiveBarWorld(Manager* manager, const char* id, const char* layoutName, int32_t mode);

    // How many of the engine's sequences are running, one inside another.
    int32_t SequenceDepth = 0;
    // The world whose switch is being asked, while its request runs; empty
    // otherwise.
    std::string RequestingWorldID;
    // The first world has been made active: from here on a switch fades out
    // of a world that has started.
    bool FirstWorldStarted = false;
    // The active world's start events are being raised.
    bool AnnouncingWorld = false;
};

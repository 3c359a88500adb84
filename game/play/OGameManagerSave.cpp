/*
 * Saves and loads game play as a fixed list of named sections, each a save and a load function
 * that write and read the same fields in the same order, with markers between. Loading checks
 * values that would otherwise stop the program and throws a C string, which LoadGamePlayRoot
 * catches to set the save and its script state aside. Sections up to the logic load first, then
 * every validator runs, then the rest load, so views, bubbles and widgets are rebuilt only over
 * checked state. SaveGamePlayRoot wraps the sections in a version and map header and commits the
 * file together with the profile's progress.
 */
#include <cmath>
#include <string>

#include "engine/core/OFileCommit.h"
#include "engine/core/OFileSystem.h"
#include "engine/core/OGameSaver.h"
#include "engine/core/OGameSaverBlock.h"
#include "engine/main/Logger/ILogger.h"
#include "engine/widget/OMessageWindow.h"
#include "game/bubble/OCustomBubble.h"
#include "game/bubble/OFixedBubble.h"
#include "game/dialog/ODialogFromScript.h"
#include "game/gui/GameEvent.h"
#include "game/main/OGame.h"
#include "game/main/OProfile.h"
#include "game/play/GamePlaySaveSections.h"
#include "game/play/OGameManager.h"
#include "game/play/OHintManager.h"
#include "game/play/OVariables.h"
#include "game/play/lightning/OLightningManager.h"
#include "game/play/minigame/OMinigameManager.h"
#include "game/play/PlayAssert.h"
#include "game/play/hog/OHOGManager.h"
#include "game/play/hog/OReverseHOManager.h"
#include "game/play/hog/OSpiritHOManager.h"
#include "game/play/items/OInventory.h"
#include "game/play/ability/OAbility.h"
#include "game/play/book/OBookManager.h"
#include "game/play/book/OBookManagerCE.h"
#include "game/view/OGameView.h"

namespace {

// Compared for exact equality on load; any other value marks the save outdated and refuses it.
constexpr int32_t kSaveVersion = 20140930;
// Far past any screen, so that every width a script gives passes.
constexpr int32_t kMaxBubbleWidth = 65536;

// Each message is thrown as const char* and logged by the handler in LoadGamePlayRoot or
// SaveGamePlayRoot.
constexpr char kOldSave[] = "OGameManager::LoadGamePlayRoot - Old savegame - load unsuccessful";
constexpr char kOtherMap[] = "OGameManager::LoadGamePlayRoot - Invalid savegame, MapName inconsistency - load unsuccessful";
constexpr char kWriteError[] = "Savegame write error";
constexpr char kNotAFile[] = "OGameManager::LoadGamePlayRoot - Savegame is not a file";
constexpr char kTooLarge[] = "OGameManager::LoadGamePlayRoot - Savegame larger than 64 MiB";
constexpr char kBadMode[] = "OGameManager::LoadGamePlay - Invalid game mode";
constexpr char kBadPendingMode[] = "OGameManager::LoadGamePlay - Invalid pending game mode";
constexpr char kUnknownPendingWorld[] = "OGameManager::LoadGamePlay - Unknown pending world";
constexpr char kBadPosition[] = "OGameManager::LoadGamePlay - Invalid position";
constexpr char kBadWidth[] = "OGameManager::LoadGamePlay - Invalid bubble width";
constexpr char kBadGuiFile[] = "OGameManager::LoadGamePlay - Invalid layout file";
constexpr char kBadBubbleAlign[] = "OGameManager::LoadGamePlay - Invalid bubble alignment";
constexpr char kUnknownFont[] = "OGameManager::LoadGamePlay - Unknown bubble font";
constexpr char kEmptyMessage[] = "OGameManager::LoadGamePlay - Queued message without a main text";

// A bubble's text in a font the fonts file lacks would stop the program.
void CheckFont(const std::string& font) {
    // Looked up by exact name among the fonts loaded into OMessageResources.
    if (!OMessageResources::G()->FontProperties.count(font)) throw kUnknownFont;
}

// A saved position becomes whole pixels: it must fit an int32.
void CheckPosition(const OVector2& pos) {
    // 2147483648.0f is 2^31: -2^31 passes, +2^31 does not, and NaN and infinities fail isfinite.
    // The largest float below 2^31, 2147483520, still passes.
    for (float value : {pos.x, pos.y})
        if (!std::isfinite(value) || value < -2147483648.0f || value >= 2147483648.0f) throw kBadPosition;
}

// A layout file is a name below the data folders: no root, no drive and no
// step up, so a save cannot make the game open any other file (a device or
// a pipe would block it).
void CheckGuiFile(const std::string& file) {
    if (file.empty() || file[0] == '/' || file[0] == '\\' || file.find(':') != std::string::npos) throw kBadGuiFile;
    size_t start = 0;
    // Walks each segment between slashes or backslashes, the last one included; the "<=" also
    // checks the empty segment after a trailing slash.
    while (start <= file.size()) {
        size_t end = file.find_first_of("/\\", start);
        if (end == std::string::npos) end = file.size();
        // Only a segment that is exactly ".." fails: "ui/../a.xml" is refused, "a..b/c.xml"
        // passes.
        if (file.compare(start, end - start, "..") == 0) throw kBadGuiFile;
        // After the last segment end equals the size, so start passes it and the loop ends.
        start = end + 1;
    }
}

// Field order must match LoadModuleRows exactly.
void SaveModuleRows(OGameManager& game, OGameSaver& saver) {
    saver.WriteMarker();
    saver.Write(game.GameMode);
    saver.Write(game.PendingWorld.WorldID);
    saver.Write(game.PendingWorld.GameMode);
    saver.Write(game.LastSaveTick);
    saver.Write(game.LastAutoSaveCheckTick);
}

void LoadModuleRows(OGameManager& game, OGameSaver& saver) {
    saver.ReadMarker();
    int32_t mode = 0;
    saver.Read(mode);
    if (mode < OGameManager::GAME_MODE_ADVENTURE || mode > OGameManager::GAME_MODE_CUTSCENE) throw kBadMode;
    OGameManager::sPendingWorld pending;
    saver.Read(pending.WorldID);
    saver.Read(pending.GameMode);
    if (pending.GameMode < 0 || pending.GameMode > OGameManager::GAME_MODE_CUTSCENE) throw kBadPendingMode;
    // The logic would stop the program on a world it does not know.
    if (!pending.WorldID.empty() && game.GetLogic()->Worlds.count(pending.WorldID) == 0) throw kUnknownPendingWorld;
    // Assigned only after every check has passed, so a refused save leaves the mode and pending
    // world as they were; an empty WorldID skips the lookup.
    game.GameMode = mode;
    game.PendingWorld = pending;
    saver.Read(game.LastSaveTick);
    saver.Read(game.LastAutoSaveCheckTick);
}

void SaveVariables(OGameManager&, OGameSaver& saver) { OVariables::G()->SaveGamePlay(saver); }
void LoadVariables(OGameManager&, OGameSaver& saver) { OVariables::G()->LoadGamePlay(saver); }

void SaveLightning(OGameManager&, OGameSaver& saver) { OLightningManager::G()->SaveGamePlay(saver); }
void LoadLightning(OGameManager&, OGameSaver& saver) { OLightningManager::G()->LoadGamePlay(saver); }
void ValidateLightning(OGameManager&) { OLightningManager::G()->ValidateLoaded(); }

void SaveMinigames(OGameManager&, OGameSaver& saver) { OMinigameManager::G()->SaveGamePlay(saver); }
void LoadMinigames(OGameManager&, OGameSaver& saver) { OMinigameManager::G()->LoadGamePlay(saver); }
void ValidateMinigames(OGameManager&) { OMinigameManager::G()->ValidateLoaded(); }

void SaveHOGScenes(OGameManager&, OGameSaver& saver) { OHOGManager::G()->SaveGamePlay(saver); }
void LoadHOGScenes(OGameManager&, OGameSaver& saver) { OHOGManager::G()->LoadGamePlay(saver); }
void ValidateHOGScenes(OGameManager&) { OHOGManager::G()->ValidateLoaded(); }

void SaveSpiritScenes(OGameManager&, OGameSaver& saver) { OSpiritHOManager::G()->SaveGamePlay(saver); }
void LoadSpiritScenes(OGameManager&, OGameSaver& saver) { OSpiritHOManager::G()->LoadGamePlay(saver); }

void SaveReverseScenes(OGameManager&, OGameSaver& saver) { OReverseHOManager::G()->SaveGamePlay(saver); }
void LoadReverseScenes(OGameManager&, OGameSaver& saver) { OReverseHOManager::G()->LoadGamePlay(saver); }

void SaveHints(OGameManager&, OGameSaver& saver) { OHintManager::G()->SaveGamePlay(saver); }
void LoadHints(OGameManager&, OGameSaver& saver) { OHintManager::G()->LoadGamePlay(saver); }
// The hint search takes every registered world as there.
void ValidateHints(OGameManager& game) {
    OHintManager::G()->ValidateLoaded([&game](const std::string& id) { return game.GetLogic()->Worlds.contains(id); });
}

void SaveInventory(OGameManager&, OGameSaver& saver) { OInventory::G()->SaveGamePlay(saver); }
void LoadInventory(OGameManager&, OGameSaver& saver) { OInventory::G()->LoadGamePlay(saver); }

void SaveAbility(OGameManager&, OGameSaver& saver) { OAbility::G()->SaveGamePlay(saver); }
void LoadAbility(OGameManager&, OGameSaver& saver) { OAbility::G()->LoadGamePlay(saver); }

void SaveBook(OGameManager&, OGameSaver& saver) { OBookManager::G()->SaveGamePlay(saver); }
void LoadBook(OGameManager&, OGameSaver& saver) { OBookManager::G()->LoadGamePlay(saver); }

void SaveExtraBook(OGameManager&, OGameSaver& saver) { OBookManagerCE::G()->SaveGamePlay(saver); }
void LoadExtraBook(OGameManager&, OGameSaver& saver) { OBookManagerCE::G()->LoadGamePlay(saver); }

void SaveModuleBase(OGameManager& game, OGameSaver& saver) {
    // Qualified call to the base class's version; an unqualified call would reach
    // OGameManager::SaveGamePlay, which runs every section again without end.
    game.OModule::SaveGamePlay(saver);
    saver.WriteMarker();
}

void LoadModuleBase(OGameManager& game, OGameSaver& saver) {
    // Qualified for the same reason as the save: the manager's own LoadGamePlay would recurse.
    game.OModule::LoadGamePlay(saver);
    saver.ReadMarker();
}

void SaveScripts(OGameManager&, OGameSaver& saver) { OScriptSystem::G()->SaveGamePlay(saver); }
void LoadScripts(OGameManager&, OGameSaver& saver) { OScriptSystem::G()->LoadGamePlay(saver); }

void SaveLogic(OGameManager& game, OGameSaver& saver) { game.GetLogic()->SaveGamePlay(saver); }
void LoadLogic(OGameManager& game, OGameSaver& saver) { game.GetLogic()->LoadGamePlay(saver); }

void SaveViews(OGameManager& game, OGameSaver& saver) {
    // Primary window views then second window views, each in list order; loading walks the same
    // lists, so both must hold the same views in the same order as when saved.
    for (auto* views : {&game.GameViewsPrimaryWindow, &game.GameViewsSecondWindow})
        for (OGameView* view : *views) view->SaveGamePlay(saver);
}

void LoadViews(OGameManager& game, OGameSaver& saver) {
    for (auto* views : {&game.GameViewsPrimaryWindow, &game.GameViewsSecondWindow})
        for (OGameView* view : *views) view->LoadGamePlay(saver);
}

void SaveQueue(OGameManager& game, OGameSaver& saver) {
    game.MessageQueue.SaveGamePlay(saver);
    saver.WriteMarker();
}

void LoadQueue(OGameManager& game, OGameSaver& saver) {
    game.MessageQueue.LoadGamePlay(saver);
    saver.ReadMarker();
}

void SaveFixedBubble(OGameManager& game, OGameSaver& saver) {
    // The waiting request is always written, then a flag, and the shown bubble's record and state
    // only when the flag is true.
    game.NextFixedBubble.SaveGamePlay(saver);
    const bool open = game.FixedBubbleFromScript != nullptr;
    saver.Write(open);
    if (!open) return;
    saver.WriteMarker();
    game.FixedBubbleFromScriptDataToSave.SaveGamePlay(saver);
    game.FixedBubbleFromScript->SaveGamePlay(saver);
    saver.WriteMarker();
}

void LoadFixedBubble(OGameManager& game, OGameSaver& saver) {
    game.NextFixedBubble.LoadGamePlay(saver);
    bool open = false;
    saver.Read(open);
    if (!open) return;
    saver.ReadMarker();
    OGameManager::sFixedBubbleParameters& data = game.FixedBubbleFromScriptDataToSave;
    data.LoadGamePlay(saver);
    // A bubble already present is deleted with a warning and replaced.
    if (game.FixedBubbleFromScript) {
        O_WARNING("!FixedBubbleFromScript");
        delete game.FixedBubbleFromScript;
    }
    auto* bubble = new OFixedBubble();
    game.FixedBubbleFromScript = bubble;
    // Rebuilt from its saved parameters first, then its own state is read into it.
    bubble->Create(game.GetActiveView(), data.TextID.c_str(), data.StyleID.c_str(), data.AtTop, data.CloseOnClick);
    bubble->LoadGamePlay(saver);
    saver.ReadMarker();
}

void SaveHistory(OGameManager& game, OGameSaver& saver) {
    // SaveBlock and LoadBlock are used as a pair, one call of the lambda per entry.
    SaveBlock(saver, game.MessageHistory, [&](const std::string& textID) { saver.Write(textID); });
}

void LoadHistory(OGameManager& game, OGameSaver& saver) {
    // Cleared first so loading replaces the history rather than adding to it.
    game.MessageHistory.clear();
    LoadBlock(saver, [&] {
        std::string textID;
        saver.Read(textID);
        game.MessageHistory.push_back(std::move(textID));
    });
}

void SaveWidgets(OGameManager& game, OGameSaver& saver) {
    SaveBlock(saver, game.WidgetsFromScript, [&](const auto& entry) {
        saver.Write(entry.first);
        entry.second->SaveGamePlay(saver);
    });
}

void LoadWidgets(OGameManager& game, OGameSaver& saver) {
    // Existing widgets go first; each saved entry then rebuilds its widget from the layout through
    // RestoreWidgetFromSave, which may throw kBadAlign.
    game.DeleteAllWidgetsFromScript();
    LoadBlock(saver, [&] {
        std::string scriptID;
        saver.Read(scriptID);
        OGameManager::sWidgetFromScriptParameters record;
        record.LoadGamePlay(saver);
        game.RestoreWidgetFromSave(scriptID, record);
    });
}

void SaveCustomBubbles(OGameManager& game, OGameSaver& saver) {
    // Count, a marker, then each record in list order; LoadCustomBubbles reads the same layout.
    saver.Write(static_cast<uint32_t>(game.CustomBubbles.size()));
    saver.WriteMarker();
    for (const auto& record : game.CustomBubbles) record->SaveGamePlay(saver);
}

void LoadCustomBubbles(OGameManager& game, OGameSaver& saver) {
    // Clears current bubbles first; when Created is set this raises the closed event for each of
    // them.
    game.DeleteAllCustomBubblesFromScript();
    uint32_t count = 0;
    saver.Read(count);
    saver.ReadMarker();
    for (uint32_t i = 0; i < count; ++i) {
        auto record = std::make_unique<OGameManager::sCustomBubbleParameters>();
        // The record joins the list only once fully read; if reading throws, the unique_ptr
        // destroys it and its destructor deletes any bubble already made.
        record->LoadGamePlay(saver, game.GetActiveView());
        game.CustomBubbles.push_back(std::move(record));
    }
}

void SaveMusic(OGameManager& game, OGameSaver& saver) {
    saver.Write(game.Music.GeneralMusicIndex);
    saver.Write(game.Music.Reserved);
    saver.WriteMarker();
}

void LoadMusic(OGameManager& game, OGameSaver& saver) {
    saver.Read(game.Music.GeneralMusicIndex);
    saver.Read(game.Music.Reserved);
    saver.ReadMarker();
}

}  // namespace

// The managers' sections go between the variables and the module base, in
// the order lightning, hidden-object scenes, spirit and reverse scenes,
// mini-games, hints, inventory, abilities and the two journals.
const std::vector<sGamePlaySaveSection>& GamePlaySaveSectionsUpToLogic() {
    // The table order is the file layout: save and load walk it front to back, so moving or adding
    // a section moves where every later section is read from.
    static const std::vector<sGamePlaySaveSection> sections = {
        {"module rows", SaveModuleRows, LoadModuleRows},
        {"variables", SaveVariables, LoadVariables},
        {"lightning", SaveLightning, LoadLightning, ValidateLightning},
        {"hidden-object scenes", SaveHOGScenes, LoadHOGScenes, ValidateHOGScenes},
        {"spirit scenes", SaveSpiritScenes, LoadSpiritScenes},
        {"reverse scenes", SaveReverseScenes, LoadReverseScenes},
        {"minigames", SaveMinigames, LoadMinigames, ValidateMinigames},
        {"hints", SaveHints, LoadHints, ValidateHints},
        {"inventory", SaveInventory, LoadInventory},
        {"ability", SaveAbility, LoadAbility},
        {"book", SaveBook, LoadBook},
        {"extra book", SaveExtraBook, LoadExtraBook},
        {"module base", SaveModuleBase, LoadModuleBase},
        {"scripts", SaveScripts, LoadScripts},
        {"logic", SaveLogic, LoadLogic},
    };
    return sections;
}

const std::vector<sGamePlaySaveSection>& GamePlaySaveSectionsAfterLogic() {
    // Loaded only after all validators have run; these sections build widgets and bubbles under
    // the views.
    static const std::vector<sGamePlaySaveSection> sections = {
        {"views", SaveViews, LoadViews},
        {"queue", SaveQueue, LoadQueue},
        {"fixed bubble", SaveFixedBubble, LoadFixedBubble},
        {"history", SaveHistory, LoadHistory},
        {"widgets", SaveWidgets, LoadWidgets},
        {"custom bubbles", SaveCustomBubbles, LoadCustomBubbles},
        {"music", SaveMusic, LoadMusic},
    };
    return sections;
}

// Linear search by exact name over both tables in order; null when none matches.
const sGamePlaySaveSection* FindGamePlaySaveSection(const char* name) {
    for (const auto* sections : {&GamePlaySaveSectionsUpToLogic(), &GamePlaySaveSectionsAfterLogic()})
        for (const sGamePlaySaveSection& section : *sections)
            if (std::string(section.Name) == name) return &section;
    return nullptr;
}

void OGameManager::sFixedBubbleParameters::SaveGamePlay(OGameSaver& saver) const {
    // Field order here is the order LoadGamePlay reads them.
    saver.Write(IsValid);
    saver.Write(TextID);
    saver.Write(StyleID);
    saver.Write(AtTop);
    saver.Write(CloseOnClick);
}

void OGameManager::sFixedBubbleParameters::LoadGamePlay(OGameSaver& saver) {
    saver.Read(IsValid);
    saver.Read(TextID);
    saver.Read(StyleID);
    // The font is checked only for a record marked valid.
    if (IsValid) CheckFont(StyleID);
    saver.Read(AtTop);
    saver.Read(CloseOnClick);
}

void OGameManager::sMessages::SaveGamePlay(OGameSaver& saver) const {
    // Layout: marker, count, marker, then for each message its main text, a marker, its message ID
    // and its variables; LoadGamePlay reads the same.
    saver.WriteMarker();
    saver.Write(static_cast<uint32_t>(Messages.size()));
    saver.WriteMarker();
    for (const OMessageResources::sMessage& message : Messages) {
        saver.Write(message.MainMessage);
        saver.WriteMarker();
        saver.Write(message.LocalizedMessage.MessageID);
        message.LocalizedMessage.Variables.SaveGamePlay(saver);
    }
}

void OGameManager::sMessages::LoadGamePlay(OGameSaver& saver) {
    saver.ReadMarker();
    // Cleared before reading, so the loaded queue replaces the old one.
    Messages.clear();
    uint32_t count = 0;
    saver.Read(count);
    saver.ReadMarker();
    for (uint32_t i = 0; i < count; ++i) {
        OMessageResources::sMessage message;
        saver.Read(message.MainMessage);
        // The message bubble stops the program on an empty text.
        if (message.MainMessage.empty()) throw kEmptyMessage;
        saver.ReadMarker();
        saver.Read(message.LocalizedMessage.MessageID);
        message.LocalizedMessage.Variables.LoadGamePlay(saver);
        Messages.push_back(std::move(message));
    }
}

void OGameManager::sCustomBubbleParameters::SaveGamePlay(OGameSaver& saver) const {
    saver.Write(BubbleID);
    saver.Write(TextID);
    saver.Write(Pos);
    saver.Write(Width);
    saver.Write(Align);
    saver.Write(CloseOnClick);
    saver.Write(Subtitle);
    // The bubble's own state follows its parameters and is read back after the bubble is rebuilt.
    O_PLAY_ASSERT(Bubble, "Bubble");
    Bubble->SaveGamePlay(saver);
}

void OGameManager::sCustomBubbleParameters::LoadGamePlay(OGameSaver& saver, OWidget* parent) {
    saver.Read(BubbleID);
    saver.Read(TextID);
    // TextID holds the font, as the script's second argument is the font.
    CheckFont(TextID);
    saver.Read(Pos);
    CheckPosition(Pos);
    saver.Read(Width);
    // Example: 0 and 65536 pass, -1 and 65537 throw.
    if (Width < 0 || Width > kMaxBubbleWidth) throw kBadWidth;
    saver.Read(Align);
    // An alignment without a corner stops the program.
    if (Align <= 0) throw kBadBubbleAlign;
    saver.Read(CloseOnClick);
    saver.Read(Subtitle);
    Bubble = new OCustomBubble();
    // Truncated to whole pixels, which CheckPosition made fit an int32.
    Bubble->Create(parent, BubbleID.c_str(), TextID.c_str(), static_cast<int32_t>(Pos.x), static_cast<int32_t>(Pos.y),
                   Width, Align, CloseOnClick, Subtitle);
    Bubble->LoadGamePlay(saver);
}

void OGameManager::sWidgetFromScriptParameters::SaveGamePlay(OGameSaver& saver) const {
    // Only the parameters are written; the widget is rebuilt from its layout on load.
    O_PLAY_ASSERT(Widget, "Widget");
    saver.Write(WidgetID);
    saver.Write(GuiFile);
    saver.Write(Pos);
    saver.Write(Align);
}

void OGameManager::sWidgetFromScriptParameters::LoadGamePlay(OGameSaver& saver) {
    saver.Read(WidgetID);
    saver.Read(GuiFile);
    CheckGuiFile(GuiFile);
    saver.Read(Pos);
    CheckPosition(Pos);
    // Align is not checked here: CreateWidgetFromLayout checks it for the kinds that take it.
    saver.Read(Align);
}

void OGameManager::SaveGamePlay(OGameSaver& saver) {
    // A script dialog must be closed before saving; SaveIfPossible skips the save while one is
    // open.
    O_PLAY_ASSERT(!DialogFromScript, "!DialogFromScript");
    for (const auto* sections : {&GamePlaySaveSectionsUpToLogic(), &GamePlaySaveSectionsAfterLogic()})
        for (const sGamePlaySaveSection& section : *sections) section.Save(*this, saver);
}

void OGameManager::LoadGamePlay(OGameSaver& saver) {
    for (const sGamePlaySaveSection& section : GamePlaySaveSectionsUpToLogic()) section.Load(*this, saver);
    // The loop covers both tables, so a validator placed in the second would run before that table
    // is loaded.
    for (const auto* sections : {&GamePlaySaveSectionsUpToLogic(), &GamePlaySaveSectionsAfterLogic()})
        for (const sGamePlaySaveSection& section : *sections)
            if (section.ValidateLoaded) section.ValidateLoaded(*this);
    for (const sGamePlaySaveSection& section : GamePlaySaveSectionsAfterLogic()) section.Load(*this, saver);
}

// One path per profile directory and map.
std::string OGameManager::GetSavePath() const { return OProfile::GameSavePath(GetActiveProfileDirNum(), GetMapID()); }

// The save, its script state and the progress that records the save's
// marker count are one commit: whenever the process stops, the next start
// finds the three previous files or the three new ones.
void OGameManager::SaveGamePlayRoot() {
    // Does nothing while the script has saving turned off.
    if (!OVariables::G()->ScriptVariables.SaveEnabled) return;
    OProfileProgressData* progress = OProfile::G()->GetProgressData();
    // Kept so a failed save can restore the count the progress had.
    const int32_t recorded = progress->NumMarkers;
    try {
        OFileCommit commit;
        OGameSaver saver;
        saver.CreateToWrite(GetSavePath().c_str(), commit);
        saver.Write(kSaveVersion);
        saver.Write(GetMapID());
        SaveGamePlay(saver);
        saver.WriteMarker();
        saver.Close();
        // The progress takes the save's marker count into the same commit.
        progress->OnSaveGamePlay(static_cast<int32_t>(saver.GetNumMarkers()), commit);
        // A failed commit becomes a thrown string and goes through the same handler as any write
        // error.
        if (!commit.Commit()) throw kWriteError;
    } catch (const char* error) {
        progress->NumMarkers = recorded;
        O_LOG(0, "Error: %s", error);
        // After a failure autosaving stops, and OnSaveWritten is not reached.
        AutoSaveEnabled = false;
        return;
    }
    OnSaveWritten();
}

// A save that cannot be used is kept, with its script state, before a new
// game play writes over it.
bool OGameManager::LoadGamePlayRoot() {
    const std::string path = GetSavePath();
    OProfileProgressData* progress = OProfile::G()->GetProgressData();
    const OFileSystem::eFileState state = OFileSystem::CheckFile(path.c_str(), OProfile::kMaxGameSaveFileSize);
    // A missing save is not logged or set aside; only the progress is told and the load fails.
    if (state == OFileSystem::FILE_MISSING) {
        progress->OnLoadGamePlayError();
        return false;
    }
    try {
        // Anything but a plain file (a pipe would block) and oversized files
        // are refused unread.
        if (state == OFileSystem::FILE_NOT_REGULAR) throw kNotAFile;
        if (state == OFileSystem::FILE_TOO_LARGE) throw kTooLarge;
        OGameSaver saver;
        saver.CreateToRead(path.c_str());
        int32_t version = 0;
        saver.Read(version);
        if (version != kSaveVersion) {
            OGame::G()->SaveOutdated = true;
            throw kOldSave;
        }
        std::string mapID;
        saver.Read(mapID);
        // A save written for another map is refused.
        if (mapID != GetMapID()) throw kOtherMap;
        LoadGamePlay(saver);
        // Matches the final marker SaveGamePlayRoot writes after the sections.
        saver.ReadMarker();
        saver.Close();
    } catch (const char* text) {
        O_LOG(0, "Error: %s", text);
        // Any thrown string sets the save and its script state aside and flags SaveLoadFailed;
        // other exception types are not caught here.
        OFileSystem::KeepAside(path.c_str(), "Savegame refused");
        const std::string scriptState = OScriptSystem::G()->GetScriptStatePath();
        OFileSystem::KeepAside(scriptState.c_str(), "Saved script state of a refused savegame");
        OGame::G()->SaveLoadFailed = true;
        progress->OnLoadGamePlayError();
        return false;
    }
    return true;
}

void OGameManager::SaveIfPossible() {
    // Skipped while a script dialog is open, which keeps the assert in SaveGamePlay from firing.
    if (!DialogFromScript) SaveGamePlayRoot();
}

// Does not save now: it posts GAME_EVENT_SAVE_IF_POSSIBLE to the active view's message window, so
// the save waits until that event is handled.
void OGameManager::SaveAndContinueGameplay() {
    OGameView* view = GetActiveView();
    view->GetMessageWindow()->PostedEvents.push_back(
        OMessageWindow::sPostedEvent{view->WidgetCollectionIdx, GAME_EVENT_SAVE_IF_POSSIBLE, 0});
}

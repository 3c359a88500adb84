/*
 * Builds eight soundtrack rows whose gui ids carry the row number, then silences the menu's own
 * music, ambience and lightning and loads the pieces' sound group. A play release raises a
 * near-muted music volume once, stops every row and plays that row's piece; a pause release stops
 * them all. Back undoes the silence and posts the extras event. The destructor covers leaving any
 * other way, and GroupLoaded and SavedMusicVolume keep anything from being undone twice.
 */
#include "game/menu/OCEMusicMenu.h"

#include "engine/core/StringTools.h"
#include "engine/widget/WidgetEvent.h"
#include "game/gui/GameEvent.h"
#include "game/main/OProfile.h"
#include "game/main/OSoundManager.h"
#include "game/menu/CEScreenParts.h"
#include "game/play/lightning/OLightningManager.h"
#include "game/script/OScriptSystemMenu.h"
#include "game/script/ScriptEventNames.h"

namespace {

// Both helpers do nothing when their singleton does not exist, so the screen can be built and torn
// down without them.
void SetLightningFrequency(int32_t seconds) {
    if (OLightningManager::Exists()) OLightningManager::G()->SetFrequencyInSec(seconds);
}

void CallMenuScript(const char* event) {
    if (OScriptSystemMenu::Exists()) OScriptSystemMenu::G()->CallEventFunction(event);
}

}  // namespace

OCEMusicMenu::~OCEMusicMenu() {
    // After Back has run, GroupLoaded is false, so the pieces are not stopped and unloaded a
    // second time.
    if (GroupLoaded && OSoundManager::Exists()) {
        StopAllSoundtracks();
        OSoundManager::G()->UnloadGroup(kSoundGroup);
    }
    // Only a volume saved by RaiseQuietVolume is put back; -1 means the option was never touched.
    if (SavedMusicVolume >= 0 && OProfile::Exists()) {
        OProfile::G()->Options.MusicVolume = SavedMusicVolume;
        if (OSoundManager::Exists()) OSoundManager::G()->ApplyMusicVolume();
    }
}

void OCEMusicMenu::Create(OWidget* parent, OXmlData* guiData) {
    GuiData = guiData;
    OpenScreen(parent);
    BlackArea.Create(this, guiData, nullptr, "music_menu_black_area", nullptr);
    Title.Create(this, guiData, "music_menu_music");
    Line.Create(this, guiData, nullptr, "music_menu_line", nullptr);
    BackButton.Create(this, guiData, nullptr, "music_menu_back_button");
    // Rows are numbered from 1, to match the %02u gui ids.
    for (int32_t i = 0; i < kSoundtrackCount; ++i) CreateRow(i + 1, Soundtracks[i]);
    EnterSilence();
    CallMenuScript(script_event::kOnMusicMenuStart);
    SetKeyFocus();
}

void OCEMusicMenu::CreateRow(int32_t number, sSoundtrack& row) {
    // For row 3 the ids are "music_menu_play_button_03" and so on, and the piece is
    // "ce_extra_music_03".
    const auto id = [number](const char* format) { return String_Format(format, static_cast<unsigned>(number)); };
    row.PausedText.Create(this, GuiData, id("music_menu_soundtrack_paused_%02u").c_str());
    row.PlayedText.Create(this, GuiData, id("music_menu_soundtrack_played_%02u").c_str());
    row.PlayedText.SetVisible(false);
    row.PlayButton.Create(this, GuiData, nullptr, id("music_menu_play_button_%02u").c_str());
    row.PauseButton.Create(this, GuiData, nullptr, id("music_menu_pause_button_%02u").c_str());
    row.PauseButton.SetVisible(false);
    row.MusicID = id("ce_extra_music_%02u");
}

void OCEMusicMenu::EnterSilence() {
    OSoundManager* sounds = OSoundManager::G();
    sounds->StopMusic(kMenuMusic, true);
    sounds->StopAmbient(kMenuAmbient, true);
    SetLightningFrequency(0);
    sounds->LoadGroup(kSoundGroup);
    GroupLoaded = true;
}

void OCEMusicMenu::LeaveSilence() {
    OSoundManager* sounds = OSoundManager::G();
    sounds->PlayMusic(kMenuMusic, false);
    sounds->PlayAmbient(kMenuAmbient, true);
    SetLightningFrequency(kMenuLightningSeconds);
    CallMenuScript(script_event::kOnMusicMenuStop);
    sounds->UnloadGroup(kSoundGroup);
    GroupLoaded = false;
}

bool OCEMusicMenu::OnEvent(OWidget* sender, int32_t id, int32_t param) {
    if (id != WIDGET_EVENT_BUTTON_UP) return false;
    for (sSoundtrack& row : Soundtracks) {
        if (sender == &row.PlayButton) {
            Play(row);
            return true;
        }
        if (sender == &row.PauseButton) {
            // Any row's pause stops every row, since only one plays at a time.
            StopAllSoundtracks();
            return true;
        }
    }
    if (sender != &BackButton) return false;
    Back();
    return true;
}

void OCEMusicMenu::Play(sSoundtrack& row) {
    RaiseQuietVolume();
    StopAllSoundtracks();
    OSoundManager::G()->PlayMusic(row.MusicID.c_str(), false);
    row.PlayButton.SetVisible(false);
    row.PauseButton.SetVisible(true);
    row.PlayedText.SetVisible(true);
    row.PausedText.SetVisible(false);
}

// Once per screen: the raised option lives in memory only and is given back
// by the destructor.
void OCEMusicMenu::RaiseQuietVolume() {
    OProfile::sOptions& options = OProfile::G()->Options;
    // For example, a volume of 5 is saved and set to 75; a volume of 10 or more, or a second call
    // after one has been saved, leaves it alone.
    if (SavedMusicVolume != -1 || options.MusicVolume >= kQuietVolume) return;
    SavedMusicVolume = options.MusicVolume;
    options.MusicVolume = kListeningVolume;
    OSoundManager::G()->ApplyMusicVolume();
}

void OCEMusicMenu::Back() {
    StopAllSoundtracks();
    LeaveSilence();
    Post(GAME_EVENT_MENU_EXTRAS);
}

void OCEMusicMenu::StopAllSoundtracks() {
    for (sSoundtrack& row : Soundtracks) {
        row.PlayButton.SetVisible(true);
        row.PauseButton.SetVisible(false);
        row.PlayedText.SetVisible(false);
        row.PausedText.SetVisible(true);
        OSoundManager::G()->StopMusic(row.MusicID.c_str(), false);
    }
}

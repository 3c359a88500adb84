#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/widget/OButton.h"
#include "engine/widget/OPicture.h"
#include "engine/widget/OTextWidget.h"
#include "game/gui/GameButtons.h"
#include "game/menu/OMenuScreen.h"

class OXmlData;

// The soundtrack player: eight pieces of the game's music, each with a play
// and a pause button, one playing at a time. While it is open the menu's
// music, ambience and lightning are silent; a nearly muted music volume is
// raised for listening and put back when the screen goes.
class OCEMusicMenu : public OMenuScreen {
public:
    struct sSoundtrack {
        OTextWidget PlayedText;  // the row's look while it plays
        OTextWidget PausedText;  // and while it is stopped
        OButton PlayButton;
        OButton PauseButton;
        std::string MusicID;
    };

    static constexpr int32_t kSoundtrackCount = 8;
    static constexpr const char* kSoundGroup = "menu_ce_extras_music";
    static constexpr const char* kMenuMusic = "music_menu";
    static constexpr const char* kMenuAmbient = "ambient_menu";
    // Below this music volume (percent) the player raises it to kListeningVolume.
    static constexpr int32_t kQuietVolume = 10;
    static constexpr int32_t kListeningVolume = 75;
    static constexpr int32_t kMenuLightningSeconds = 15;

    // Gives back a raised volume. Leaving other than through back (the menu
    // closing, the game quitting) also stops the pieces and unloads them.
    ~OCEMusicMenu() override;
    bool OnEvent(OWidget* sender, int32_t id, int32_t param) override;
    using OWidget::Create;
    void Create(OWidget* parent, OXmlData* guiData);
    // Every row stopped, in its stopped look.
    void StopAllSoundtracks();

    OXmlData* GuiData = nullptr;
    int32_t SavedMusicVolume = -1;  // -1: the volume was not raised
    OPicture BlackArea;
    OTextWidget Title;
    OPicture Line;
    OMenuButton BackButton;
    std::array<sSoundtrack, kSoundtrackCount> Soundtracks;

private:
    void CreateRow(int32_t number, sSoundtrack& row);
    void Play(sSoundtrack& row);
    void RaiseQuietVolume();
    void Back();
    // The menu's own sound silenced or back, the pieces loaded or unloaded.
    void EnterSilence();
    void LeaveSilence();

    bool GroupLoaded = false;
};

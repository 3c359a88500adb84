#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Singleton.h"

class OGameSaver;

// The game-play variables: two tuning values from "variables.xml" and the
// switches, numbers and texts that location scripts set by name to change
// the shared game-play rules. Saved with the game play.
class OVariables {
    O_SINGLETON(OVariables);

public:
    struct sScriptVariables {
        sScriptVariables() { Reset(); }
        // Every member back to its initial value.
        void Reset();
        void SaveGamePlay(OGameSaver& saver) const;
        void LoadGamePlay(OGameSaver& saver);
        // The nook view closes itself that many seconds later.
        void RequestNookClose(const std::string& nookID, float delay);

        int32_t TestVariable01;
        int32_t TestVariable02;
        bool CloseNookRequest;
        std::string CloseNookWorldID;
        float CloseNookDelay;
        bool NookClosingEnabled;
        bool MissClickPenaltyEnabled;
        bool GlintPickupToCursorEnabled;
        bool GlintPushableEnabled;
        bool SaveEnabled;
        bool GetSelectableEntityEnabled;
        bool KeepAbilityMusicSheetOnScreen;
        bool AbilityButtonEnabled;
        bool NoScriptWidget;
        bool JournalHighlightRequest;
        bool BookButtonPressingEnabled;
        bool RedItemHintGood;
        bool CallEventUpdateRelocatePos;
        std::string ActiveCutsceneID;
        std::string MapYouAreHereWorldID;
        bool MapAllWorldLocked;
        int32_t TextureGroup;
        bool TrophyEnabledDuringCutscene;
    };

    // Reads the tuning values; the settings must exist.
    void Create();
    void SaveGamePlay(OGameSaver& saver) const;
    // Throws "Missing marker" when the sections do not line up.
    void LoadGamePlay(OGameSaver& saver);

    // The member a script names, by kind; null for a name of another kind or
    // none (letter case counts).
    int32_t* FindInt(const std::string& name);
    bool* FindBool(const std::string& name);
    std::string* FindString(const std::string& name);
    bool* FindButton(const std::string& name);

    bool Reserved = false;
    float RainDropEffectPx2 = 1.0f;
    float RainDropEffectLengthInSec = 1.0f;
    sScriptVariables ScriptVariables;
    // Button switches.
    bool MenuButton = true;
    bool JournalHighlightEndRequest = false;
    bool MapHighlightEndRequest = false;
    bool SkipTutorialButton = false;
    bool SkipCutsceneButton = false;
    bool MapTab02Button = false;
    bool MapTab03Button = false;
    int32_t MapYouAreHereTab = 0;

private:
    OVariables() = default;
    ~OVariables() = default;

    void SaveButtonSwitches(OGameSaver& saver) const;
    void LoadButtonSwitches(OGameSaver& saver);
};

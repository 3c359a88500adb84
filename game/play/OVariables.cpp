/*
 * Implements the game-play variables. Create reads two tuning floats from the cached
 * "variables.xml", the Find methods turn a script's name into the address of one member of a given
 * kind, and Reset restores the script-set members. A save is laid out as a marker and Reserved,
 * then the script variables' section, then the button switches' section, then a marker and
 * MapYouAreHereTab. Loading reads the same fields in the same order, so a field added on one side
 * must be added on the other at the same place.
 */
#include "game/play/OVariables.h"

#include <array>
#include <utility>

#include "engine/core/OGameSaver.h"
#include "engine/core/xmldata/OXmlData.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "game/main/OSettings.h"

namespace {
// A linear scan of a small table. It compares std::string with const char*, so the match is exact
// and case-sensitive. The first match wins, and a name not in the table gives null.
template <typename T, size_t N>
T* Find(const std::pair<const char*, T*> (&table)[N], const std::string& name) {
    for (const auto& [known, member] : table)
        if (name == known) return member;
    return nullptr;
}
}  // namespace

// Only records the request for the nook view to act on. A second request before that overwrites
// the first, delay included.
void OVariables::sScriptVariables::RequestNookClose(const std::string& nookID, float delay) {
    CloseNookRequest = true;
    CloseNookWorldID = nookID;
    CloseNookDelay = delay;
}

// The constructor calls this too, so these are also the initial values. The button switches,
// MapYouAreHereTab and Reserved live outside this struct and are untouched. NoScriptWidget and
// JournalHighlightRequest are reset and saved but have no name in FindBool.
void OVariables::sScriptVariables::Reset() {
    TestVariable01 = 0;
    TestVariable02 = 0;
    CloseNookRequest = false;
    CloseNookWorldID.clear();
    CloseNookDelay = 0.0f;
    NookClosingEnabled = true;
    MissClickPenaltyEnabled = false;
    GlintPickupToCursorEnabled = false;
    GlintPushableEnabled = false;
    SaveEnabled = true;
    GetSelectableEntityEnabled = true;
    KeepAbilityMusicSheetOnScreen = false;
    AbilityButtonEnabled = true;
    NoScriptWidget = true;
    JournalHighlightRequest = false;
    BookButtonPressingEnabled = true;
    RedItemHintGood = false;
    CallEventUpdateRelocatePos = false;
    ActiveCutsceneID.clear();
    MapYouAreHereWorldID.clear();
    MapAllWorldLocked = false;
    TextureGroup = -1;
    TrophyEnabledDuringCutscene = false;
}

void OVariables::Create() {
    // The settings singleton must exist before the data cache is asked for the file.
    O_ASSERT(OSettings::IsInstance());
    OXmlData* data = OXmlDataCache::G()->Load("variables.xml", true, "variables", true);
    // Without the file only a warning is logged, and both tuning values keep their defaults of
    // 1.0.
    if (!data) {
        O_WARNING("variables.xml is missing from the data directory");
        return;
    }
    const OXmlDataElement global = data->CaptureFirstElementByName("global");
    // The second argument is the value used when the attribute is absent, so it matches the member
    // defaults.
    RainDropEffectPx2 = global.GetFloat("rain_drop_effect_px2", 1.0f);
    RainDropEffectLengthInSec = global.GetFloat("rain_drop_effect_length_in_sec", 1.0f);
    data->Release();
    OXmlDataCache::G()->Release(data);
}

int32_t* OVariables::FindInt(const std::string& name) {
    // The table is rebuilt on each call from this object's members. MapYouAreHereTab sits outside
    // ScriptVariables but is still reachable by name.
    const std::pair<const char*, int32_t*> table[] = {
        {"TestVariable01", &ScriptVariables.TestVariable01},
        {"TestVariable02", &ScriptVariables.TestVariable02},
        {"TextureGroup", &ScriptVariables.TextureGroup},
        {"MapYouAreHereTab", &MapYouAreHereTab},
    };
    return Find(table, name);
}

bool* OVariables::FindBool(const std::string& name) {
    sScriptVariables& v = ScriptVariables;
    const std::pair<const char*, bool*> table[] = {
        {"NookClosingEnabled", &v.NookClosingEnabled},
        {"MissClickPenaltyEnabled", &v.MissClickPenaltyEnabled},
        {"GlintPickupToCursorEnabled", &v.GlintPickupToCursorEnabled},
        {"GlintPushableEnabled", &v.GlintPushableEnabled},
        {"SaveEnabled", &v.SaveEnabled},
        {"GetSelectableEntityEnabled", &v.GetSelectableEntityEnabled},
        {"KeepAbilityMusicSheetOnScreen", &v.KeepAbilityMusicSheetOnScreen},
        {"AbilityButtonEnabled", &v.AbilityButtonEnabled},
        {"BookButtonPressingEnabled", &v.BookButtonPressingEnabled},
        {"RedItemHintGood", &v.RedItemHintGood},
        {"CallEventUpdateRelocatePos", &v.CallEventUpdateRelocatePos},
        {"MapAllWorldLocked", &v.MapAllWorldLocked},
        {"TrophyEnabledDuringCutscene", &v.TrophyEnabledDuringCutscene},
    };
    return Find(table, name);
}

std::string* OVariables::FindString(const std::string& name) {
    const std::pair<const char*, std::string*> table[] = {
        {"ActiveCutsceneID", &ScriptVariables.ActiveCutsceneID},
        {"MapYouAreHereWorldID", &ScriptVariables.MapYouAreHereWorldID},
    };
    return Find(table, name);
}

// The buttons form their own namespace: FindBool("MenuButton") gives null.
// JournalHighlightEndRequest and MapHighlightEndRequest are saved but have no name here.
bool* OVariables::FindButton(const std::string& name) {
    const std::pair<const char*, bool*> table[] = {
        {"MenuButton", &MenuButton},
        {"SkipTutorialButton", &SkipTutorialButton},
        {"SkipCutsceneButton", &SkipCutsceneButton},
        {"MapTab02Button", &MapTab02Button},
        {"MapTab03Button", &MapTab03Button},
    };
    return Find(table, name);
}

void OVariables::SaveGamePlay(OGameSaver& saver) const {
    // LoadGamePlay reads a marker at the same point, so a save whose layout has shifted fails here
    // instead of reading wrong values.
    saver.WriteMarker();
    saver.Write(Reserved);
    ScriptVariables.SaveGamePlay(saver);
    SaveButtonSwitches(saver);
    saver.WriteMarker();
    saver.Write(MapYouAreHereTab);
}

void OVariables::LoadGamePlay(OGameSaver& saver) {
    saver.ReadMarker();
    saver.Read(Reserved);
    ScriptVariables.LoadGamePlay(saver);
    LoadButtonSwitches(saver);
    saver.ReadMarker();
    saver.Read(MapYouAreHereTab);
}

namespace {
// The script-set bools in save order; one list for writing and reading.
template <typename Variables>
auto SavedBools(Variables& v) {
    return std::array{&v.NookClosingEnabled,         &v.MissClickPenaltyEnabled,   &v.GlintPickupToCursorEnabled,
                      &v.GlintPushableEnabled,       &v.SaveEnabled,               &v.GetSelectableEntityEnabled,
                      &v.KeepAbilityMusicSheetOnScreen, &v.AbilityButtonEnabled,   &v.NoScriptWidget,
                      &v.JournalHighlightRequest,    &v.BookButtonPressingEnabled, &v.RedItemHintGood,
                      &v.CallEventUpdateRelocatePos};
}

// Same pattern as SavedBools for the button switches. The two highlight end requests are saved
// here even though FindButton cannot reach them.
template <typename Variables>
auto ButtonSwitches(Variables& v) {
    return std::array{&v.MenuButton,         &v.JournalHighlightEndRequest, &v.MapHighlightEndRequest,
                      &v.SkipTutorialButton, &v.SkipCutsceneButton,         &v.MapTab02Button,
                      &v.MapTab03Button};
}
}  // namespace

void OVariables::sScriptVariables::SaveGamePlay(OGameSaver& saver) const {
    saver.WriteMarker();
    saver.Write(TestVariable01);
    saver.Write(TestVariable02);
    saver.Write(CloseNookRequest);
    saver.Write(CloseNookWorldID);
    saver.Write(CloseNookDelay);
    // The shared list keeps this loop and the one in LoadGamePlay in the same order.
    for (const bool* value : SavedBools(*this)) saver.Write(*value);
    saver.Write(ActiveCutsceneID);
    saver.Write(MapYouAreHereWorldID);
    saver.Write(MapAllWorldLocked);
    saver.Write(TextureGroup);
    saver.Write(TrophyEnabledDuringCutscene);
}

void OVariables::sScriptVariables::LoadGamePlay(OGameSaver& saver) {
    saver.ReadMarker();
    saver.Read(TestVariable01);
    saver.Read(TestVariable02);
    saver.Read(CloseNookRequest);
    saver.Read(CloseNookWorldID);
    saver.Read(CloseNookDelay);
    for (bool* value : SavedBools(*this)) saver.Read(*value);
    saver.Read(ActiveCutsceneID);
    saver.Read(MapYouAreHereWorldID);
    saver.Read(MapAllWorldLocked);
    saver.Read(TextureGroup);
    saver.Read(TrophyEnabledDuringCutscene);
}

void OVariables::SaveButtonSwitches(OGameSaver& saver) const {
    // This section has its own marker, so a misaligned script-variables section is caught here at
    // the latest.
    saver.WriteMarker();
    for (const bool* value : ButtonSwitches(*this)) saver.Write(*value);
}

void OVariables::LoadButtonSwitches(OGameSaver& saver) {
    saver.ReadMarker();
    for (bool* value : ButtonSwitches(*this)) saver.Read(*value);
}

// Fuzz target: one section of the game-play save from untrusted bytes, read
// into running game play. It loads or throws a load error; a panic, a crash
// or an allocation past the bounds is a finding.
#include <cstddef>
#include <cstdint>

#include "engine/core/OGameSaver.h"
#include "game/play/GamePlaySaveSections.h"
#include "game/play/lightning/OLightningManager.h"
#include "game/play/minigame/OMinigameManager.h"
#include "tests/fuzz/GamePlayFuzzEnvironment.h"
#include "tests/fuzz/PlaySections.h"

namespace {

// What a section made goes before the next input.
void Clear(OGameManager& game) {
    game.DeleteAllCustomBubblesFromScript();
    game.DeleteAllWidgetsFromScript();
    delete game.FixedBubbleFromScript;
    game.FixedBubbleFromScript = nullptr;
    game.FixedBubbleFromScriptDataToSave = OGameManager::sFixedBubbleParameters{};
    game.NextFixedBubble = OGameManager::sFixedBubbleParameters{};
    game.PendingWorld = OGameManager::sPendingWorld{};
    // Loaded handles may name the timers of others.
    OLightningManager* lightning = OLightningManager::G();
    lightning->LightningTimer = lightning->ThunderTimer = -1;
    lightning->FrequencyInSec = 0;
    OMinigameManager* minigames = OMinigameManager::G();
    minigames->SkipTimer = -1;
    minigames->Start("");
    minigames->ReplaceDiscs = OMinigameManager::sReplaceDiscs{};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzzplay::Environment* environment = [] {
        auto* made = new fuzzplay::Environment();
        made->Start();
        made->FinishFade();
        return made;
    }();
    if (size == 0) return 0;
    const sGamePlaySaveSection* section = FindGamePlaySaveSection(kFuzzedPlaySections[data[0] % kFuzzedPlaySectionCount]);
    const std::string file = environment->Scratch();
    fuzzplay::WriteBytes(file, data + 1, size - 1);
    OGameManager& game = *environment->game;
    try {
        OGameSaver saver;
        saver.CreateToRead(file.c_str());
        section->Load(game, saver);
        if (section->ValidateLoaded) section->ValidateLoaded(game);
    } catch (const char*) {
        // A load error: the corrupt-save notice.
    }
    Clear(game);
    return 0;
}

#pragma once

#include <vector>

class OGameManager;
class OGameSaver;

// One section of the game-play save: written and read by the same pair, in
// the order of the list. A manager joins the list with its own section and,
// when its saved indices point into the logic, a check that runs once the
// logic is loaded.
struct sGamePlaySaveSection {
    const char* Name;
    void (*Save)(OGameManager& game, OGameSaver& saver);
    void (*Load)(OGameManager& game, OGameSaver& saver);
    // Null when there is nothing to check.
    void (*ValidateLoaded)(OGameManager& game) = nullptr;
};

// The sections before and including the logic's, then those after it: the
// checks of every section run between the two.
const std::vector<sGamePlaySaveSection>& GamePlaySaveSectionsUpToLogic();
const std::vector<sGamePlaySaveSection>& GamePlaySaveSectionsAfterLogic();
// A section of either list by name; null when none has it.
const sGamePlaySaveSection* FindGamePlaySaveSection(const char* name);

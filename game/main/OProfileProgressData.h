#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/OIdx.h"

class OGameSaver;

// A player's progress through one chapter set (the story or the extra
// chapter): its maps from the progress list, the state of each, the selected
// map, the difficulty and the flags of the menus and the game window.
class OProfileProgressData {
public:
    struct sMapProgress {
        static constexpr int32_t STATE_INACTIVE = 0;
        int32_t State = STATE_INACTIVE;
    };
    static constexpr int32_t kVersion = 20140930;
    static constexpr int32_t kMaxDifficulty = 2;

    // Reads the map list (root "progress", element "maps") and starts every
    // map anew, the first one ready to play; fatal when the file cannot be
    // loaded or lists no map.
    void Create(const char* fileName);
    // A new game of this chapter set: the maps' game-play and script saves in
    // the folder are deleted; the story-finished flag stays.
    void Reset(int32_t folder);
    std::string GetSelectedMapID() const;
    // After a game-play save with that many markers was written; saves.
    void OnSaveGamePlay(int32_t numMarkers);
    // After a game-play load failed: the map starts over; saves.
    void OnLoadGamePlayError();

    void Save(OGameSaver& saver) const;
    // Reads a block written by Save. Values the map list or the game cannot
    // take (a selected map that does not exist, states for other maps, an
    // unknown difficulty) are repaired with a warning naming `source`.
    void Load(OGameSaver& saver, const char* source);

    std::string FileName;
    bool ChapterStarted = false;
    bool StoryFinished = false;
    OIdx SelectedMapIdx = -1;
    int32_t CutsceneNumber = 0;  // not saved
    int32_t ReservedNumber = 0;
    int32_t Difficulty = 0;
    int32_t NumMarkers = 0;  // of the selected map's game-play save; 0 = none
    int32_t GuidePage = 1;
    int32_t TrophyTab = 0;
    std::vector<std::string> MapsData;
    std::vector<sMapProgress> MapsProgress;

private:
    // Brings loaded values the game cannot use back into range, warning once
    // for each.
    void Repair(const char* source);
};

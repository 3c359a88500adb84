#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/OIdx.h"

class OFileCommit;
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
    // What a reset does with the maps' game-play and script saves.
    enum eSaves {
        SAVES_REMOVED,    // the player asked for a new game
        SAVES_SET_ASIDE,  // the progress could not be read: they are kept
    };
    // A new game of this chapter set: the maps' game-play and script saves in
    // the folder go as `saves` says; the story-finished flag stays.
    void Reset(int32_t folder, eSaves saves = SAVES_REMOVED);
    std::string GetSelectedMapID() const;
    // After a game-play save with that many markers was written; saves.
    void OnSaveGamePlay(int32_t numMarkers);
    // The same for a game-play save that is a file of `commit`: the progress
    // joins it, so that the count and the save are put in place together.
    // Throws the save stream's error.
    void OnSaveGamePlay(int32_t numMarkers, OFileCommit& commit);
    // After a game-play load failed: the map starts over; saves.
    void OnLoadGamePlayError();

    void Save(OGameSaver& saver) const;
    // Reads a block written by Save. Values the map list or the game cannot
    // take (a selected map that does not exist, states for other maps, an
    // unknown difficulty) are repaired with a warning naming `source`; true
    // when something was.
    bool Load(OGameSaver& saver, const char* source);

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
    // The marker count of a game-play save of the selected map.
    void RecordSavedMarkers(int32_t numMarkers);
    // Brings loaded values the game cannot use back into range, warning once
    // for each; true when something was.
    bool Repair(const char* source);
};

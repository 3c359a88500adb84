#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/resourcemanager/OMessageResources.h"

class OGameSaver;

// The active profile's trophies: the list of "trophy.xml" with, per trophy,
// how far its counter got and whether it is achieved. A trophy is achieved
// directly, or when its integer counter or its number of distinct texts
// reaches the target. Every operation taking a name requires a known trophy.
class OProfileTrophiesData {
public:
    struct sTrophy {
        std::string name_id;
        int32_t target_value = 0;
        int32_t Value = 0;
        std::vector<std::string> Strings;  // distinct, in the order added
        bool Achieved = false;
    };

    static constexpr const char* kFileName = "trophy.xml";
    static constexpr const char* kRoot = "trophy";

    // Reads the list; fatal when the file cannot be loaded.
    void Create();
    // Every trophy back to no progress.
    void Reset();

    void SetAchieved(const char* name);
    bool GetAchieved(const char* name);
    void AddIntValue(const char* name, int32_t n);
    void AddUniqueString(const char* name, const char* text);
    // The trophy's explanation and its numbers; the record is shared by all
    // calls and valid until the next one.
    const OMessageResources::sLocalizedMessage& GetExplanationText(const char* name);

    void SaveGamePlay(OGameSaver& saver) const;
    // Entries are matched by name, so a block written for another list
    // loads what both lists share; the rest stays reset.
    void LoadGamePlay(OGameSaver& saver);

    std::map<std::string, sTrophy> Trophies;

private:
    // Null (after the fatal assertion) for an unknown name.
    sTrophy* Find(const char* name);

    OMessageResources::sLocalizedMessage ExplanationText;
};

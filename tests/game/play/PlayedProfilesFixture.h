#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "game/main/OProfile.h"
#include "tests/game/play/SavedGamePlayFixture.h"
#include "tests/support/TempDir.h"

namespace testsupport {

// Three profiles played by the game's own code: the first (folder 00) and
// "bob" (folder 01) each left a game-play save with its script state,
// "carol" (folder 02) only started; bob is active. Starts then go as the
// program makes them: the profiles, then a continue of the active one.
class PlayedProfilesFixture : public SavedGamePlayFixture {
protected:
    PlayedProfilesFixture() {
        OProfile::G()->Options.MusicVolume = 40;
        OProfile::G()->SaveOptions();
        PlayAndSave(60, "first");
        OProfile::G()->AddProfile("bob");
        PlayAndSave(90, "bob");
        OProfile::G()->AddProfile("carol");
        OProfile::G()->SetActiveProfile(1);
        std::filesystem::copy(User(""), Played.Path(), std::filesystem::copy_options::recursive);
    }

    // A while of game play, the script's `f` naming the player, and a save.
    void PlayAndSave(uint64_t ticks, const std::string& who) {
        Start();
        FinishFade();
        RunTicks(ticks);
        RunScript(("f = {who = '" + who + "'}").c_str());
        game->SaveGamePlayRoot();
        OGameManager::Delete();
        game = nullptr;
    }
    // The played files in place of whatever the user folder holds.
    void RestorePlayed() {
        if (OGameManager::Exists()) OGameManager::Delete();
        game = nullptr;
        for (const auto& entry : std::filesystem::directory_iterator(User(""))) std::filesystem::remove_all(entry);
        std::filesystem::copy(Played.Path(), User(""), std::filesystem::copy_options::recursive);
    }
    // A start of the program: the profiles as at start-up, then the player
    // continues. True when a save was continued.
    bool StartGame() {
        if (OGameManager::Exists()) OGameManager::Delete();
        game = nullptr;
        OProfile::Delete();
        OProfile::New()->Create();
        return Continue();
    }
    // Every regular file below the folder, by its path relative to it.
    static std::map<std::string, std::string> FilesBelow(const std::filesystem::path& folder) {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            if (entry.is_regular_file() && !entry.is_symlink())
                files[entry.path().lexically_relative(folder).string()] = ReadFile(entry.path().string());
        return files;
    }
    // The script's `f.who` of the running game play.
    std::string Who() {
        RunScript("heard_who = f and f.who or ''");
        return scripttest::Global(*OScriptSystem::G(), "heard_who");
    }

    TempDir Played;
};

}  // namespace testsupport

// The soundtrack player in the demo's running menu, under a recording owner
// that stands in for the menu view: it deletes the player when it hears the
// way back, as the view does.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/StringTools.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "engine/sound/OSoundSystem.h"
#include "engine/widget/WidgetEvent.h"
#include "game/main/OProfile.h"
#include "game/main/OSoundManager.h"
#include "game/menu/MenuScreens.h"
#include "game/play/lightning/OLightningManager.h"
#include "tests/game/DemoGame.h"
#include "tests/game/script/ScriptFixture.h"
#include "tests/support/RecordingWidget.h"

namespace {

using Strings = std::vector<std::string>;

// The demo menu's storm, and a record of the player's two script events.
constexpr char kMenuScript[] = R"(
heard = ''
function OnBeforeFirstTick() _SetLightningFrequencyInSec(15) end
function OnMusicMenuStart() heard = heard .. 'start;' end
function OnMusicMenuStop() heard = heard .. 'stop;' end
)";

class CEMusicMenu : public gametest::DemoGame {
protected:
    CEMusicMenu() { SetDataFile("menu.script", kMenuScript); }
    void TearDown() override {
        music.reset();
        owner.reset();
        if (Gui) OXmlDataCache::G()->Release(Gui);
        DemoGame::TearDown();
    }

    // The menu running, its storm going, and the player open over it.
    void Open() {
        ReachMenu();
        ASSERT_TRUE(FramesUntil([] { return OLightningManager::G()->LightningTimer.IsValid(); }, 200));
        ASSERT_TRUE(Sounds()->IsMusicPlaying(OCEMusicMenu::kMenuMusic));
        Gui = OXmlDataCache::G()->Load("gui/mainmenu.gui", true, "gui", true);
        owner = std::make_unique<testsupport::RecordingWidget>("owner", &log);
        owner->Create(OMenuModule::G()->MenuView);
        owner->ClaimedIds = {GAME_EVENT_MENU_EXTRAS};
        OpenPlayer();
    }
    // A new player under the owner, which deletes it when it hears back.
    void OpenPlayer() {
        owner->SetAction("OnEvent", [this] { music.reset(); });
        music = std::make_unique<OCEMusicMenu>();
        music->Create(owner.get(), Gui);
    }
    static void Release(OButton& button) { button.SendEvent(&button, WIDGET_EVENT_BUTTON_UP, 0); }
    static OSoundManager* Sounds() { return OSoundManager::G(); }
    static OSound* MenuMusic() { return Sounds()->GetMusic(OCEMusicMenu::kMenuMusic); }
    static OSound* MenuAmbient() { return Sounds()->AmbientTable.at(OCEMusicMenu::kMenuAmbient).Sound; }
    static float MusicVolume() {
        return static_cast<OSoundSystem*>(gEngine->GetSoundSystem())->GetMusicVolumeInPercent();
    }
    static std::string Heard() { return scripttest::Global(*OScriptSystemMenu::G(), "heard"); }
    // The rows whose piece plays, by number.
    static std::vector<int> Playing() {
        std::vector<int> rows;
        for (int n = 1; n <= OCEMusicMenu::kSoundtrackCount; ++n)
            if (Sounds()->IsMusicPlaying(String_Format("ce_extra_music_%02d", n).c_str())) rows.push_back(n);
        return rows;
    }
    // The rows in their playing look; every other row must be in its
    // stopped look.
    std::vector<int> LookPlaying() const {
        std::vector<int> rows;
        for (int n = 1; n <= OCEMusicMenu::kSoundtrackCount; ++n) {
            const OCEMusicMenu::sSoundtrack& row = music->Soundtracks[n - 1];
            const bool playing = row.PlayedText.Visible;
            EXPECT_EQ(row.PauseButton.Visible, playing) << n;
            EXPECT_NE(row.PausedText.Visible, playing) << n;
            EXPECT_NE(row.PlayButton.Visible, playing) << n;
            if (playing) rows.push_back(n);
        }
        return rows;
    }
    // Whether the sound kit still plays a file: its last start was not
    // stopped since. The kit numbers sounds in the order they are played.
    bool KitPlays(const std::string& file) const {
        const Strings& calls = setup.sound.calls;
        int plays = 0;
        std::string stop;
        auto from = calls.end();
        for (auto call = calls.begin(); call != calls.end(); ++call) {
            if (!call->starts_with("play ")) continue;
            ++plays;
            if (!call->starts_with("play " + file + " ")) continue;
            stop = "stop #" + std::to_string(plays);
            from = call;
        }
        return from != calls.end() && std::find(from, calls.end(), stop) == calls.end();
    }
    // The events that went up to the owner since the last look.
    Strings Events() {
        Strings events;
        for (const std::string& line : log)
            if (line.starts_with("owner.OnEvent")) events.push_back(line);
        log.clear();
        return events;
    }
    static bool GroupLoaded() {
        const auto& table = Sounds()->MusicTable;
        int loaded = 0;
        for (int n = 1; n <= OCEMusicMenu::kSoundtrackCount; ++n)
            loaded += int(table.count(String_Format("ce_extra_music_%02d", n)));
        EXPECT_TRUE(loaded == 0 || loaded == OCEMusicMenu::kSoundtrackCount) << loaded;
        return loaded == OCEMusicMenu::kSoundtrackCount;
    }

    OXmlData* Gui = nullptr;
    Strings log;
    std::unique_ptr<testsupport::RecordingWidget> owner;
    std::unique_ptr<OCEMusicMenu> music;
};

TEST_F(CEMusicMenu, OpeningSilencesTheMenuAndLoadsThePieces) {
    Open();
    EXPECT_EQ(Sounds()->MusicFade.FadeOutSound, MenuMusic());
    EXPECT_EQ(Sounds()->AmbientFade.FadeOutSound, MenuAmbient());
    const OLightningManager* lightning = OLightningManager::G();
    EXPECT_EQ(lightning->FrequencyInSec, 0);
    EXPECT_FALSE(lightning->LightningTimer.IsValid());
    EXPECT_FALSE(lightning->ThunderTimer.IsValid());
    EXPECT_TRUE(GroupLoaded());
    EXPECT_EQ(Heard(), "start;");
    EXPECT_EQ(LookPlaying(), std::vector<int>{});
    EXPECT_EQ(music->Soundtracks[7].MusicID, "ce_extra_music_08");
    EXPECT_EQ(setup.log.Warnings(), Strings{});
}

TEST_F(CEMusicMenu, OneRowPlaysAtATimeAndPauseBringsNoMenuMusic) {
    Open();
    Release(music->Soundtracks[0].PlayButton);
    EXPECT_EQ(Playing(), std::vector<int>{1});
    EXPECT_EQ(LookPlaying(), std::vector<int>{1});
    Release(music->Soundtracks[2].PlayButton);
    EXPECT_EQ(Playing(), std::vector<int>{3});
    EXPECT_EQ(LookPlaying(), std::vector<int>{3});
    Release(music->Soundtracks[2].PauseButton);
    EXPECT_EQ(Playing(), std::vector<int>{});
    EXPECT_EQ(LookPlaying(), std::vector<int>{});
    // Still on its way out, not started again.
    EXPECT_EQ(Sounds()->MusicFade.FadeOutSound, MenuMusic());
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(Playing(), std::vector<int>{});
    EXPECT_EQ(Events(), Strings{});
}

TEST_F(CEMusicMenu, BackRestoresTheMenusSoundAndGoesToTheExtras) {
    Open();
    Release(music->Soundtracks[4].PlayButton);
    Release(music->BackButton);
    EXPECT_FALSE(music);  // the owner heard 181 and deleted it
    EXPECT_EQ(Events(), Strings{"owner.OnEvent(?,181,0)"});
    EXPECT_TRUE(Sounds()->IsMusicPlaying(OCEMusicMenu::kMenuMusic));
    EXPECT_NE(Sounds()->MusicFade.FadeInSound, MenuMusic());
    EXPECT_NE(Sounds()->MusicFade.FadeOutSound, MenuMusic());
    EXPECT_EQ(Sounds()->AmbientFade.FadeInSound, MenuAmbient());
    const OLightningManager* lightning = OLightningManager::G();
    EXPECT_EQ(lightning->FrequencyInSec, 15);
    EXPECT_FALSE(lightning->LightningTimer.IsValid());
    EXPECT_FALSE(lightning->ThunderTimer.IsValid());
    EXPECT_EQ(Heard(), "start;stop;");
    EXPECT_FALSE(GroupLoaded());
    EXPECT_FALSE(KitPlays("ce_extra_music_05.ogg"));
}

TEST_F(CEMusicMenu, ANearlyMutedMusicVolumeIsRaisedForListeningAndGivenBack) {
    Open();
    Release(music->BackButton);
    const struct {
        int32_t option;
        float listening;
    } cases[] = {{5, 75.0f}, {0, 75.0f}, {9, 75.0f}, {10, 10.0f}, {60, 60.0f}};
    for (const auto& c : cases) {
        OProfile::G()->Options.MusicVolume = c.option;
        Sounds()->ApplyMusicVolume();
        OpenPlayer();
        Release(music->Soundtracks[1].PlayButton);
        EXPECT_EQ(MusicVolume(), c.listening) << c.option;
        EXPECT_EQ(OProfile::G()->Options.MusicVolume, int32_t(c.listening)) << c.option;
        Release(music->Soundtracks[6].PlayButton);
        EXPECT_EQ(MusicVolume(), c.listening) << c.option;
        Release(music->BackButton);
        EXPECT_EQ(OProfile::G()->Options.MusicVolume, c.option) << c.option;
        EXPECT_EQ(MusicVolume(), float(c.option)) << c.option;
    }
}

// Deleted other than through back, as when the menu closes under it: the
// piece stops and the group goes; the menu's own sound is left to the menu.
TEST_F(CEMusicMenu, TheMenuClosingWhileAPiecePlaysStopsItAndUnloadsTheGroup) {
    ReachMenu();
    OProfile::G()->StoryProgress.StoryFinished = true;
    ClickOn(&MenuView()->MainMenu->ExtrasButton);
    ClickOn(&MenuView()->CEExtrasMenu->MusicButton);
    OCEMusicMenu* player = MenuView()->CEMusicMenu;
    ASSERT_NE(player, nullptr);
    Release(player->Soundtracks[2].PlayButton);
    ASSERT_TRUE(KitPlays("ce_extra_music_03.ogg"));
    OMenuModule::Delete();
    EXPECT_FALSE(KitPlays("ce_extra_music_03.ogg"));
    EXPECT_FALSE(GroupLoaded());
}

}  // namespace

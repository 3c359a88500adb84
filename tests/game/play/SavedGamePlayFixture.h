#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/OFileSystem.h"
#include "engine/core/StringTools.h"
#include "engine/core/resourcemanager/OMessageResources.h"
#include "game/bubble/OCustomBubble.h"
#include "game/bubble/OFixedBubble.h"
#include "game/dialog/ODialogSmall.h"
#include "game/entity/ODumbProto.h"
#include "game/entity/OProtoCatalog.h"
#include "tests/game/play/GamePlayFixture.h"

namespace testsupport {

// A layout of each kind a script can place: a button, a picture with an
// offset, an effect with an offset, a text with an offset, and a kind it
// cannot ("slider").
inline constexpr char kScriptGui[] =
    "<gui>"
    "<button id=\"btn\"><parameters blit_x=\"7\" blit_y=\"9\" type=\"rect\" rect_width=\"20\" rect_height=\"10\"/>"
    "<data><sprite id=\"normal\" image=\"images/b.png\" w=\"20\" h=\"10\" offset_x=\"3\" offset_y=\"4\"/></data>"
    "</button>"
    "<sprite id=\"pic\" image=\"images/p.png\" w=\"60\" h=\"30\" offset_x=\"10\" offset_y=\"20\"/>"
    "<effect id=\"fx\" filename=\"spark\" autoplay=\"0\" loop=\"0\" offset_x=\"5\" offset_y=\"6\"/>"
    "<text id=\"label\" type=\"non_localized_text\" message_id=\"Hi\" font_id=\"mono\" offset_x=\"2\" "
    "offset_y=\"3\"/>"
    "<slider id=\"slide\"/>"
    "</gui>";
inline constexpr char kScriptGuiFile[] = "gui/script.gui";

// The game-play fixture with the layout above, the save's paths and a
// continue as the loading screen runs it: a failed load rebuilds the module
// for a new game play.
class SavedGamePlayFixture : public GamePlayFixture {
protected:
    // The text's font and the bubbles' are the system's mono font, at 20
    // pixels.
    SavedGamePlayFixture() {
        Home.Write(std::string("data/") + kScriptGuiFile, kScriptGui);
        Home.Write("data/fonts/mono.ttf", ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"));
        UseMonoFonts({"mono", "message_bubble_normal"});
    }

    // Fonts of these ids, each the mono font.
    void UseMonoFonts(std::initializer_list<const char*> ids) {
        std::string fonts = "<fonts>";
        for (const char* id : ids)
            fonts += std::string("<font id=\"") + id +
                     "\" file=\"fonts/mono.ttf\" font_type=\"vector\" height_in_pixels=\"20\" "
                     "color_r=\"255\" color_g=\"255\" color_b=\"255\"/>";
        Home.Write("data/fonts.xml", fonts + "</fonts>");
        // The resource manager deletes the message resources with itself.
        (OMessageResources::Exists() ? OMessageResources::G() : OMessageResources::New())->LoadFontProperties();
    }

    // A catalogue of the signs the ability raises over that target world,
    // so that a save activated for it loads. The test deletes the catalogue
    // after the module.
    static void UseAbilitySigns(const char* worldID) {
        OProtoCatalog* catalogue = OProtoCatalog::Exists() ? OProtoCatalog::G() : OProtoCatalog::New();
        for (int sign = 1; sign <= 3; ++sign)
            catalogue->AddProto(std::make_unique<ODumbProto>(
                String_Format("ability_world_%s_ability_sign%d", worldID, sign)));
    }

    static std::string User(const char* relative) { return OFileSystem::MakeUserPath(relative); }
    static std::string SavePath() { return User("data/00/demo.save"); }
    static std::string ScriptStatePath() { return User("data/00/demo_script.save"); }

    // True when the save was used.
    bool Continue() {
        if (OGameManager::Exists()) OGameManager::Delete();
        OGame::G()->LoadGamePlay = true;
        Start();
        const bool loaded = created;
        if (!created) {
            OGame::G()->LoadGamePlay = false;
            OGameManager::Delete();
            Start();
        }
        OGame::G()->LoadGamePlay = false;
        return loaded;
    }
    // The id of the notice a failed continue shows, known by its first row;
    // empty when there is none.
    std::string Notice() const {
        if (!game->DialogSmall || game->DialogSmall->Text.Rows.empty()) return std::string();
        const std::string& shown = game->DialogSmall->Text.Rows.front().Text;
        for (const char* id : {"dialog_corrupt_save_file", "dialog_outdated_save_file"}) {
            const std::string text = OMessageResources::G()->GetMessageText(id);
            if (text.substr(0, text.find('#')) == shown) return id;
        }
        return shown;
    }
    void RunScript(const char* code) {
        ASSERT_EQ(OScriptSystem::G()->GetLuaState()->runString(code), 0)
            << OScriptSystem::G()->GetLuaState()->errorMessage();
    }
    // The ids of the custom bubbles, in list order.
    std::vector<std::string> BubbleIDs() const {
        std::vector<std::string> ids;
        for (const auto& record : game->CustomBubbles) ids.push_back(record->BubbleID);
        return ids;
    }
};

}  // namespace testsupport

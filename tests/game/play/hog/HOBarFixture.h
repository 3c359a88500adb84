#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/OGameSaver.h"
#include "engine/widget/OButton.h"
#include "game/main/OSettings.h"
#include "game/play/OGameManager.h"
#include "game/play/items/OItemBar.h"
#include "tests/game/play/items/ItemBarFixture.h"
#include "tests/game/play/hog/SectionSeeds.h"

namespace testsupport {

// The item bar fixture with the module (its game mode) and scene layouts
// made of buttons "item0", "item1", ..., the trail effect first.
class HOBarFixture : public ItemBarFixture {
protected:
    HOBarFixture() {
        if (!OSettings::Exists()) OSettings::New();
        game = OGameManager::New();
        Run("heard = ''");
    }
    ~HOBarFixture() override {
        // The module takes the scene managers with it.
        OGameManager::Delete();
        OSettings::Delete();
    }

    // "gui/<name>.gui" with that many buttons, each with the attributes.
    void Layout(const std::string& name, int32_t buttons, const std::string& attributes = "") {
        std::string layout = "<gui>\n<effect id=\"object_to_inventory\" filename=\"sparkle\" autoplay=\"0\" loop=\"1\"/>\n";
        for (int32_t i = 0; i < buttons; ++i)
            layout += "<button id=\"item" + std::to_string(i) + "\" " + attributes +
                      "><parameters blit_x=\"0\" blit_y=\"0\" type=\"rect\" rect_width=\"83\" rect_height=\"87\"/>"
                      "<data><sprite id=\"normal\" image=\"images/item.png\" w=\"2\" h=\"2\"/></data></button>\n";
        data.Write("gui/" + name + ".gui", layout + "</gui>\n");
    }
    // What the HUD does on a change: every shown slot rebuilt from the first.
    void Rebuild(OItemBar& bar, size_t shown) {
        slots.clear();
        slots.resize(shown);
        for (size_t v = 0; v < shown; ++v) bar.CreateItemButton(panel, static_cast<int32_t>(v), slots[v]);
    }
    OGameManager* game = nullptr;
    std::vector<std::unique_ptr<OButton>> slots;
};

}  // namespace testsupport

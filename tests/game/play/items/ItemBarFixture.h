#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/effect/OEffectSystem.h"
#include "tests/game/play/PlayFixture.h"
#include "tests/support/Death.h"
#include "tests/support/FakeParticleKit.h"
#include "tests/support/ModelDataFolder.h"
#include "tests/support/WidgetTestWindow.h"

namespace testsupport {

// Game play with an item layout (buttons "key", "rope" and "item0".."item9",
// 83 x 87 each, and the trail "object_to_inventory"), a recording particle
// kit and a HUD panel at the screen point (180, 854) for the bars' widgets.
class ItemBarFixture : public PlayFixture {
protected:
    static constexpr const char* kItemsGui = "gui/test_items.gui";

    ItemBarFixture() {
        data.Write("images/item.png", ModelDataFolder::MaskPng(2, 2, {true, true, true, true}));
        std::string layout = "<?xml version=\"1.0\"?>\n<gui>\n";
        for (std::string id : {"key", "rope"}) layout += Button(id);
        for (int i = 0; i < 10; ++i) layout += Button("item" + std::to_string(i));
        layout +=
            "<effect id=\"object_to_inventory\" filename=\"sparkle\" "
            "autoplay=\"0\" loop=\"1\"/>\n</gui>\n";
        data.Write(kItemsGui, layout);
        // The trails run on a recording kit: no particle textures to load.
        OEffectSystem::Delete();
        kit.Install();
        panel = window.Make("hud", nullptr, 180, 854, 1000, 170);
    }

    // The text of the fatal error that `statement` ends the program with;
    // "no exit" when it goes through.
    static std::string FatalOf(const std::function<void()>& statement) {
        RecordingMessageBoxes boxes;
        ScopedExitThrows exits;
        try {
            statement();
        } catch (const ProcessExit&) {
            return RecordingMessageBoxes::Boxes().empty() ? "exit without a box"
                                                          : RecordingMessageBoxes::Boxes().back().text;
        }
        return "no exit";
    }

    FakeParticleKit kit;
    WidgetTestWindow window;
    RecordingWidget* panel = nullptr;

private:
    static std::string Button(const std::string& id) {
        return "<button id=\"" + id +
               "\"><parameters blit_x=\"0\" blit_y=\"0\" type=\"rect\" "
               "rect_width=\"83\" rect_height=\"87\"/>"
               "<data><sprite id=\"normal\" image=\"images/item.png\" w=\"2\" "
               "h=\"2\"/></data></button>\n";
    }
};

}  // namespace testsupport

/*
 * Provides a test base for in-game dialogs: the constructor loads texts and interface sounds, then
 * creates a recording owner widget on game window 0 whose log collects the events it hears. Open
 * creates a dialog of the given type, which `dialog` owns, under that owner. Open then clears the
 * log, so Heard reports only what happened after opening. Frame advances window 0's message window
 * by one sixtieth of a second. LastDarkening reads back the fake graphics calls of a dialog
 * frame's image.
 */
#pragma once

// The in-game dialogs on the primary game window with the demo's layouts,
// texts and interface sounds, under a recording owner.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/resourcemanager/OMessageResources.h"
#include "engine/core/resourcemanager/OResourceManager.h"
#include "engine/graphics/OImage.h"
#include "engine/main/OEngine.h"
#include "engine/widget/OButton.h"
#include "engine/widget/OMessageWindow.h"
#include "engine/widget/WidgetEvent.h"
#include "game/dialog/ODialogFrame.h"
#include "game/main/OSoundManager.h"
#include "tests/game/main/ModuleFixture.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/RecordingWidget.h"

namespace dialogtest {

using Log = std::vector<std::string>;

// One frame at 60 frames a second, about 16.67 ms, as Frame hands it to the message window's
// Update.
constexpr float kFrameMs = 1000.0f / 60.0f;

class Dialogs : public moduletest::ModuleTest {
protected:
    Dialogs() {
        LoadTextsAndInterfaceSounds();
        owner = std::make_unique<testsupport::RecordingWidget>("owner", &log);
        owner->Create(GameWindow(0));
    }
    // The dialog is released before its owner because Open created it under that owner; the sound
    // manager singleton is deleted last.
    ~Dialogs() override {
        dialog.reset();
        owner.reset();
        OSoundManager::Delete();
    }

    template <typename T, typename... Args>
    T* Open(Args... args) {
        auto* made = new T();
        // Ownership passes to `dialog` before Create runs, so a dialog from an earlier Open is
        // deleted first and a failing Create still leaves nothing unowned.
        dialog.reset(made);
        made->Create(owner.get(), args...);
        // Events raised while the dialog builds itself are dropped here, so a test's first Heard
        // sees only what its own actions caused.
        log.clear();
        return made;
    }
    void Frame() { GameWindow(0)->GetMessageWindow()->Update(kFrameMs); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    // The game events the owner heard since the last look, "id param" each.
    Log Heard() {
        return testsupport::TakeHeardEvents(log, "owner", 101);
    }
    // The alpha of the darkening the dialog drew last; -1 when it drew none.
    float LastDarkening(ODialogFrame* frame) {
        auto* image = static_cast<OImage*>(OResourceManager::G()->GetImage(frame->ImageIdx));
        auto& calls = static_cast<testsupport::FakeGraphic*>(image->GetKGraphic())->calls;
        float alpha = -1.0f;
        // Only full-area fills match the pattern; each one must be black (its colour channels sum
        // to zero), and a later match overwrites an earlier alpha, so the last darkening drawn
        // wins.
        for (const std::string& call : calls) {
            float r = 0, g = 0, b = 0, a = 0;
            if (std::sscanf(call.c_str(), "fillRectangle 0 0 1366 854 %f %f %f %f", &r, &g, &b, &a) == 4) {
                EXPECT_EQ(r + g + b, 0.0f) << call;
                alpha = a;
            }
        }
        // Emptying the call list makes the next look report only what was drawn after this one.
        calls.clear();
        return alpha;
    }
    int Plays(const std::string& id) { return setup.sound.plays(id + ".wav"); }
    static void Release(OButton& button) { button.SendEvent(&button, WIDGET_EVENT_BUTTON_UP, 0); }
    static OMessageWindow* Window() { return gEngine->GetMainMessageWindow(); }

    Log log;
    std::unique_ptr<testsupport::RecordingWidget> owner;
    std::unique_ptr<OWidget> dialog;
};

}  // namespace dialogtest

/*
 * A gtest fixture that wires a fake window to KWindowProcedure and attaches it to KWindowInput, so
 * tests can send raw messages and read back the window events that come out. SetUp resets the
 * shared renderer, cursor, touch-emulation and quit state before wiring. TearDown undoes the
 * wiring, with the input letting go of the window before the window is forgotten.
 */
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/KDuvo.h"
#include "platform/input/KTouchEmulator.h"
#include "platform/input/KWindowInput.h"
#include "platform/input/KWindowProcedure.h"
#include "platform/os/Window.h"
#include "tests/support/FakePlatform.h"

// A fake window attached to the input, wired to the window procedure, with
// a callback that records every event it is given.
class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        events().clear();
        answer() = true;
        KDuvo::rendererKind = K_RENDERER_OPENGL;
        KDuvo::setMakers(K_RENDERER_OPENGL, [] { return static_cast<KGraphic*>(new testsupport::FakeGraphic); },
                         [] { return static_cast<KBatch*>(new testsupport::FakeBatch); });
        KWindow::cursorHidden = false;
        KWindow::touchEmulationActive = false;
        KTouchEmulator::reset();
        os::ClearQuitMessage();
        os::HideSystemCursor();
        os::ShowSystemCursor();
        os::SetWindowUserData(window.handle, &window);
        os::SetWindowProcedure(window.handle, KWindowProcedure);
        window.setEventCallback(Record);
        KWindowInput::attachWindow(&window);
    }

    void TearDown() override {
        KWindowInput::detachWindow();
        os::ForgetWindow(window.handle);
        KDuvo::setMakers(K_RENDERER_OPENGL, nullptr, nullptr);
        KWindow::touchEmulationActive = false;
    }

    os::LRESULT send(uint32_t message, os::WPARAM wParam = 0, os::LPARAM lParam = 0) {
        return os::SendMessage(window.handle, message, wParam, lParam);
    }

    // Record is static, so the events it keeps and the reply it gives live in function-local
    // statics shared by every test, which is why SetUp clears them.
    static std::vector<KWindowEvent>& events() {
        static std::vector<KWindowEvent> recorded;
        return recorded;
    }
    static bool& answer() {
        static bool value = true;
        return value;
    }
    // Copies each event so the record outlives it, and replies with answer(), which is true unless
    // a test changes it.
    static bool Record(KWindowEvent* event) {
        events().push_back(*event);
        return answer();
    }

    testsupport::FakeWindowSystem system;
    testsupport::FakeWindow window;
};

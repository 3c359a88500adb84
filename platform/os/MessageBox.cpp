/*
 * Routes every message box through one replaceable sink. ShowMessageBox fills in a request with
 * the owner window stored by SetMessageBoxOwner, then hands it to the sink set by
 * SetMessageBoxSink, or to DefaultMessageBoxSink when none is set. The default sink shows an SDL
 * box unless IsHeadless forbids it, and writes a line to stderr when no box can be shown. The sink
 * and the owner are plain globals shared by every caller.
 */
#include "platform/os/MessageBox.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace os {
namespace {

MessageBoxSink gSink = nullptr;
void* gOwner = nullptr;

bool EnvIs(const char* name, const char* value) {
    const char* v = std::getenv(name);
    return v != nullptr && std::strcmp(v, value) == 0;
}

Uint32 SdlFlags(MessageBoxIcon icon) {
    switch (icon) {
        case MessageBoxIcon::Error: return SDL_MESSAGEBOX_ERROR;
        case MessageBoxIcon::Warning: return SDL_MESSAGEBOX_WARNING;
        default: return SDL_MESSAGEBOX_INFORMATION;
    }
}

}  // namespace

bool IsHeadless() {
    const char* headless = std::getenv("GAME_HEADLESS");
    // Any GAME_HEADLESS value other than "0", an empty one included, counts as headless.
    if (headless != nullptr && std::strcmp(headless, "0") != 0) return true;
    if (EnvIs("CI", "true")) return true;
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // With CI and GAME_HEADLESS unset, a run is headless only when both display variables are
    // unset or empty.
    return (display == nullptr || *display == 0) && (wayland == nullptr || *wayland == 0);
}

MessageBoxResult DefaultMessageBoxSink(const MessageBoxRequest& request) {
    const bool yesNo = request.buttons == MessageBoxButtons::YesNo;
    if (!IsHeadless()) {
        SDL_MessageBoxButtonData buttons[2];
        int count = 0;
        if (yesNo) {
            // The button ids are the answer: 1 is Yes, 0 is No. Return picks Yes and Escape picks
            // No.
            buttons[count++] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"};
            buttons[count++] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"};
        } else {
            buttons[count++] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT |
                                    SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
                                1, "OK"};
        }
        SDL_MessageBoxData data{};
        data.flags = SdlFlags(request.icon);
        data.window = static_cast<SDL_Window*>(request.owner);
        data.title = request.caption.c_str();
        data.message = request.text.c_str();
        data.numbuttons = count;
        data.buttons = buttons;
        int pressed = -1;
        if (SDL_ShowMessageBox(&data, &pressed) == 0) {
            if (!yesNo) return MessageBoxResult::Ok;
            // Any id other than 1 reads as No.
            return pressed == 1 ? MessageBoxResult::Yes : MessageBoxResult::No;
        }
        // No usable display after all: fall through to stderr.
    }
    std::fprintf(stderr, "[%s] %s\n", request.caption.c_str(), request.text.c_str());
    // With nobody to answer, a yes/no question is taken as No and any other box as Ok.
    return yesNo ? MessageBoxResult::No : MessageBoxResult::Ok;
}

MessageBoxResult ShowMessageBox(const char* caption, const char* text, MessageBoxIcon icon,
                                MessageBoxButtons buttons) {
    MessageBoxRequest request;
    // A null caption or text becomes an empty string.
    request.caption = caption ? caption : "";
    request.text = text ? text : "";
    request.icon = icon;
    request.buttons = buttons;
    request.owner = gOwner;
    return ShowMessageBox(request);
}

MessageBoxResult ShowMessageBox(const MessageBoxRequest& request) {
    return (gSink ? gSink : DefaultMessageBoxSink)(request);
}

void SetMessageBoxSink(MessageBoxSink sink) { gSink = sink; }

void SetMessageBoxOwner(void* window) { gOwner = window; }

}  // namespace os

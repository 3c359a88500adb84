#pragma once

#include <string>

// Message boxes of the OS layer. Every box the program shows goes through one
// process-wide sink, so that a box never blocks a test or a run without a
// display: tests install a recording sink, headless runs write to stderr.
namespace os {

enum class MessageBoxIcon { None, Error, Warning, Information };
enum class MessageBoxButtons { Ok, YesNo };
enum class MessageBoxResult { Ok, Yes, No };

struct MessageBoxRequest {
    std::string caption;
    std::string text;
    MessageBoxIcon icon = MessageBoxIcon::None;
    MessageBoxButtons buttons = MessageBoxButtons::Ok;
    void* owner = nullptr;  // the SDL window the box belongs to, or null
};

using MessageBoxSink = MessageBoxResult (*)(const MessageBoxRequest& request);

// Shows a box through the current sink; the owner is the window set by
// SetMessageBoxOwner.
MessageBoxResult ShowMessageBox(const char* caption, const char* text, MessageBoxIcon icon,
                                MessageBoxButtons buttons = MessageBoxButtons::Ok);

// Shows a box exactly as requested (its own owner, null for none).
MessageBoxResult ShowMessageBox(const MessageBoxRequest& request);

// Installs a sink; null restores the default one.
void SetMessageBoxSink(MessageBoxSink sink);

// The main game window owns the boxes while it exists (null: no owner).
void SetMessageBoxOwner(void* window);

// True when no box may be shown on screen: CI=true, no DISPLAY, or
// GAME_HEADLESS set to anything but "0".
bool IsHeadless();

// The default sink: an SDL box when a display may be used, else stderr.
MessageBoxResult DefaultMessageBoxSink(const MessageBoxRequest& request);

}  // namespace os

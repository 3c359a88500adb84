#pragma once

#include <cstdint>

#include "engine/widget/OMessageWindow.h"

// The game's own widget event ids. They travel up the widget tree like the
// toolkit's (WIDGET_EVENT, 1-22); the game window is their last handler.
enum GAME_EVENT : int32_t {
    GAME_EVENT_PLAY_INTRO_CUTSCENE = 112,
    GAME_EVENT_CONTINUE_GAME = 114,
    GAME_EVENT_LEAVE_TO_MENU = 125,
    GAME_EVENT_PLAY_CUTSCENE = 126,
    GAME_EVENT_QUIT = 127,
    GAME_EVENT_EXIT_DIALOG_OPEN = 128,
    GAME_EVENT_EXIT_DIALOG_ANSWER = 129,
    GAME_EVENT_NOTICE_CLOSED = 130,
    GAME_EVENT_TROPHIES_OPEN = 142,
    GAME_EVENT_TROPHIES_CLOSED = 143,
    GAME_EVENT_GUIDE_OPEN = 144,
    GAME_EVENT_GUIDE_REBUILD = 145,
    GAME_EVENT_GUIDE_CLOSED = 146,
    GAME_EVENT_BOOK_OPEN = 148,
    GAME_EVENT_BOOK_REBUILD = 149,
    GAME_EVENT_BOOK_CLOSED = 150,
    GAME_EVENT_MAP_OPEN = 151,
    GAME_EVENT_MAP_CLOSED = 152,
    GAME_EVENT_SCRIPT_DIALOG_CLOSED = 154,
    GAME_EVENT_INGAME_MENU_OPEN = 158,
    GAME_EVENT_INGAME_MENU_CONTINUE = 159,
    GAME_EVENT_INGAME_MENU_GUIDE = 160,
    GAME_EVENT_INGAME_MENU_TROPHIES = 161,
    GAME_EVENT_INGAME_MENU_OPTIONS = 162,
    GAME_EVENT_INGAME_MENU_EXIT = 163,
    GAME_EVENT_OPTIONS_OPEN = 164,
    GAME_EVENT_OPTIONS_CLOSED = 165,
    GAME_EVENT_DIFFICULTY_OPEN = 166,
    GAME_EVENT_DIFFICULTY_CLOSED = 167,
    GAME_EVENT_FIXED_BUBBLE_CLOSED = 168,
    GAME_EVENT_CUSTOM_BUBBLE_CLOSED = 169,
    GAME_EVENT_SPLASH_FINISHED = 170,
    GAME_EVENT_BIG_LOADING_FINISHED = 171,
    GAME_EVENT_SMALL_LOADING_FINISHED = 172,
    GAME_EVENT_SMALL_LOADING_TO_MENU = 173,
    GAME_EVENT_SMALL_LOADING_TO_GAME = 174,
    GAME_EVENT_CUTSCENE_FINISHED = 177,
    GAME_EVENT_SAVE_IF_POSSIBLE = 180,
    GAME_EVENT_NEW_GAME = 186,
};

// The application event (engine event type 15) the game window answers:
// leave game play or a cut-scene for the menu.
constexpr int32_t kApplicationEventLeaveToMenu = 200;

// Queues a game event for the receiver; its window delivers it, bubbling up
// from the receiver, after the frame's update. Screens post the event that
// ends them instead of sending it from inside the tree's tick, which the
// state switch would tear down under the walk.
inline void PostGameEvent(OWidget* receiver, int32_t id, int32_t param = 0) {
    receiver->GetMessageWindow()->PostedEvents.push_back({receiver->WidgetCollectionIdx, id, param});
}

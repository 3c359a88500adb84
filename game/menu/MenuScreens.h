#pragma once

// Every screen and dialog the menu view owns, and the one way it lets them go.
#include "game/menu/OCEAvailableMenu.h"
#include "game/menu/OCEConceptArtMenu.h"
#include "game/menu/OCEExtrasMenu.h"
#include "game/menu/OCEMusicMenu.h"
#include "game/menu/OCEWallpapersMenu.h"
#include "game/menu/OCEWallpapersSetMenu.h"
#include "game/menu/OCreditsMenu.h"
#include "game/menu/ODifficultyMenu.h"
#include "game/menu/OMainMenu.h"
#include "game/menu/OMainMenuExit.h"
#include "game/menu/OMenuDialogSmall.h"
#include "game/menu/OMoreInfoMenu.h"
#include "game/menu/OOptionsMenu.h"
#include "game/menu/OPlayContinueMenu.h"
#include "game/menu/OPlayContinueMenuRestart.h"
#include "game/menu/OProfileMenu.h"
#include "game/menu/OProfileMenuDelete.h"
#include "game/menu/OProfileMenuNew.h"
#include "game/menu/ORateNowMenu.h"

namespace menuscreens {

// Deletes the widget when there is one and forgets it.
template <typename T>
void Delete(T*& member) {
    delete member;
    member = nullptr;
}

template <typename... T>
void DeleteAll(T*&... members) {
    (Delete(members), ...);
}

}  // namespace menuscreens

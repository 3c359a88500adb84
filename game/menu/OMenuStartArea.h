#pragma once

#include <cstdint>

#include "engine/widget/OWidget.h"

// Stand-in for the main menu's screens until they are built: an invisible
// area over the whole window that starts the chapter through its intro
// cut-scene on a left click or Return, and continues it on C when its map
// has a save.
class OMenuStartArea : public OWidget {
public:
    // Spans the parent and takes the key focus.
    void Create(OWidget* parent) override;
    bool OnMouseDown(int32_t button, float x, float y) override;
    bool OnKeyDown(int32_t key) override;

private:
    void StartNewGame();
    // The selected map of the active progress has a game-play save.
    static bool HasSave();
};

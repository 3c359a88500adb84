#pragma once

#include "tests/support/UserFolder.h"

namespace testsupport {

// What a game window reads when it is made, for tests that make one: the
// demo's data folder with its cursors, pointer, brightness and tooltip
// layouts, the XML cache, the resource manager and one profile (folder 0 of
// a temporary user folder) with default options. With `withTexts` the message texts and fonts are loaded too (the
// message resources must not exist yet); without, whatever the test made is
// left alone. Needs an engine around it for the pictures.
class GameWindowData {
public:
    explicit GameWindowData(bool withTexts = false);
    ~GameWindowData();
    GameWindowData(const GameWindowData&) = delete;
    GameWindowData& operator=(const GameWindowData&) = delete;

private:
    ScopedUserFolder User;
};

}  // namespace testsupport

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/game/play/SavedGamePlayFixture.h"
#include "tests/support/TempDir.h"

namespace fuzzplay {

// The game-play fixture made once for a whole fuzz run, with the golden
// script state in place: the save's script section finds its file.
struct Environment : testsupport::SavedGamePlayFixture {
    Environment() {
        UseAbilitySigns("cellar");
        testsupport::WriteFile(ScriptStatePath(),
                               testsupport::ReadFile(PROJECT_SOURCE_DIR "/tests/fuzz/corpus/script_state/golden.save"));
    }
    void TestBody() override {}

    using SavedGamePlayFixture::Continue;
    using SavedGamePlayFixture::FinishFade;
    using SavedGamePlayFixture::SavePath;
    using SavedGamePlayFixture::Start;
    using SavedGamePlayFixture::game;

    std::string Scratch() const { return (Home.Path() / "fuzz.save").string(); }
};

inline void WriteBytes(const std::string& path, const uint8_t* data, size_t size) {
    testsupport::WriteFile(path, std::string(reinterpret_cast<const char*>(data), size));
}

}  // namespace fuzzplay

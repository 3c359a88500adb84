#pragma once

#include <string>

#include "tests/support/Death.h"

namespace testsupport {

// Runs a statement that must end the process through the logger's panic,
// in-process: the text of the error box it showed, "no exit" when it went
// on. Needs a RecordingMessageBoxes around it.
template <typename Statement>
std::string PanicText(Statement&& statement) {
    ScopedExitThrows exits;
    const size_t before = RecordingMessageBoxes::Boxes().size();
    try {
        statement();
    } catch (const ProcessExit&) {
        return RecordingMessageBoxes::Boxes().size() > before ? RecordingMessageBoxes::Boxes().back().text : "no box";
    }
    return "no exit";
}

}  // namespace testsupport

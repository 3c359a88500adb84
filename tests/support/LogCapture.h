#pragma once

#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace testsupport {

// Creates the game logger writing into a temporary file and sets gLogger for
// the object's lifetime; the local time is fixed at 12:34:56 so lines can be
// compared exactly. Text() is what the log holds so far.
class LogCapture {
public:
    explicit LogCapture(bool showTime = false);
    ~LogCapture();

    std::string Text() const;
    // The lines written after the "Start Log" box, without CR LF.
    std::vector<std::string> Lines() const;
    // The lines that carry the logger's "# WARNING # " mark.
    std::vector<std::string> Warnings() const;
    // True when some line after the box contains the text.
    bool Contains(const std::string& text) const;
    const std::string& FilePath() const { return File; }

private:
    TempDir Dir;
    std::string File;
};

}  // namespace testsupport

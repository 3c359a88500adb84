/*
 * Runs a real game logger into a temporary file with the local time pinned, then reads that file
 * back. Text returns all of it, and Lines splits what follows the opening box on CR LF. Warnings
 * and Contains search those lines one at a time, so a match never spans two lines.
 */
#include "tests/support/LogCapture.h"

#include "engine/main/Logger/OLogger.h"
#include "platform/os/Process.h"

namespace testsupport {
namespace {
os::LocalTime FixedTime() { return {12, 34, 56}; }
}  // namespace

LogCapture::LogCapture(bool showTime) : File(Dir / "game.log") {
    // Set before the logger is made and opened, so any time the logger writes comes from
    // FixedTime.
    os::SetLocalTimeSource(FixedTime);
    OLogger* logger = OLogger::New();
    logger->SetShowTime(showTime);
    logger->Open(File.c_str());
    gLogger = logger;
}

LogCapture::~LogCapture() {
    OLogger::Delete();
    gLogger = nullptr;
    os::SetLocalTimeSource(nullptr);
}

std::string LogCapture::Text() const { return ReadFile(File); }

std::vector<std::string> LogCapture::Warnings() const {
    std::vector<std::string> warnings;
    for (const std::string& line : Lines())
        if (line.find("# WARNING # ") != std::string::npos) warnings.push_back(line);
    return warnings;
}

std::vector<std::string> LogCapture::Lines() const {
    std::vector<std::string> lines;
    std::string text = Text();
    // Skip the opening box: everything up to the "Log file:" line and the
    // empty line after it.
    size_t start = text.find("Log file: ");
    if (start != std::string::npos) {
        start = text.find("\r\n", start);
        // Two CR LF searches: the first ends the "Log file:" line, the second ends the empty line
        // after it. For "Log file: a\r\n\r\nX\r\n", start lands on X.
        start = text.find("\r\n", start + 2);
        start = start == std::string::npos ? text.size() : start + 2;
    } else {
        start = 0;
    }
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        // A final CR LF leaves start at the text's size, so no empty last line is added.
        start = end + 2;
    }
    return lines;
}

bool LogCapture::Contains(const std::string& text) const {
    for (const std::string& line : Lines())
        if (line.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace testsupport

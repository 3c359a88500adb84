#pragma once

#include <functional>
#include <string>

namespace testsupport {

// What a thrown save-stream error says ("" when nothing was thrown).
inline std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const char* text) {
        return text;
    }
    return "";
}

// A saved file's text with its CR LF line ends as LF.
inline std::string WithoutCR(std::string text) {
    std::erase(text, '\r');
    return text;
}

}  // namespace testsupport

#pragma once

#include <string>
#include <vector>

// One line of the platform classes: to the engine layer's memory log and,
// when the game log exists, to it at level 0 without context. The text
// carries its own prefix ("OpenGL: ", "Resource: ", "KVideo: ", ...).
void platformLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// While it lives, the calling thread's platform lines are kept in `messages`
// instead of written. The logs have no lock and are the main thread's: work
// done on another thread (a picture decoded ahead) keeps its lines for the
// main thread to write where that work is used. The innermost capture keeps
// them.
class KPlatformLogCapture {
public:
    explicit KPlatformLogCapture(std::vector<std::string>* messages);
    ~KPlatformLogCapture();
    KPlatformLogCapture(const KPlatformLogCapture&) = delete;
    KPlatformLogCapture& operator=(const KPlatformLogCapture&) = delete;

private:
    std::vector<std::string>* Previous;
};

/*
 * Cuts a pretty function signature down to the qualified name in a fixed 256-byte buffer. Spaces
 * and parentheses inside angle brackets are ignored. The name starts after the last top-level
 * space and ends at the first top-level parenthesis, or at the string's end when there is none.
 * Leading * and & are dropped, the name is cut to 255 characters, and every {anonymous}:: is
 * removed.
 */
#include <cstring>

#include "engine/main/Logger/ILogger.h"

namespace logger_detail {

// "static OLogger* OLogger::G()" -> "OLogger::G";
// "T& OCollection<T>::operator[](int32_t) [with T = int]" -> "OCollection<T>::operator[]".
FunctionName::FunctionName(const char* pretty) {
    Name[0] = 0;
    if (!pretty) return;
    const char* start = pretty;
    const char* end = nullptr;
    int depth = 0;
    for (const char* p = pretty; *p; ++p) {
        if (*p == '<') {
            ++depth;
        } else if (*p == '>') {
            if (depth > 0) --depth;
        } else if (depth == 0 && *p == ' ') {
            start = p + 1;
        } else if (depth == 0 && *p == '(') {
            // "operator()" carries its own parentheses.
            if (p - start >= 8 && std::strncmp(p - 8, "operator", 8) == 0 && p[1] == ')') {
                ++p;
                continue;
            }
            end = p;
            break;
        }
    }
    if (!end) end = start + std::strlen(start);
    while (start < end && (*start == '*' || *start == '&')) ++start;
    size_t length = static_cast<size_t>(end - start);
    if (length >= sizeof Name) length = sizeof Name - 1;
    std::memcpy(Name, start, length);
    Name[length] = 0;
    // Names inside anonymous namespaces read as their plain names.
    static const char kAnonymous[] = "{anonymous}::";
    while (char* at = std::strstr(Name, kAnonymous))
        std::memmove(at, at + sizeof kAnonymous - 1, std::strlen(at + sizeof kAnonymous - 1) + 1);
}

}  // namespace logger_detail

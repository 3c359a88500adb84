/*
 * Checks whether a space-separated extension list names an extension as a whole word, taking each
 * strstr hit only when a space or the list's edge lies on both sides.
 */
#include "platform/os/GLExtensions.h"

#include <cstring>

namespace os {

bool HasExtensionName(const char* list, const char* name) {
    if (list == nullptr || name == nullptr || *name == 0) return false;
    const size_t length = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += length) {
        const bool startsWord = p == list || p[-1] == ' ';
        const bool endsWord = p[length] == ' ' || p[length] == 0;
        if (startsWord && endsWord) return true;
    }
    return false;
}

}  // namespace os

#pragma once

namespace os {

// True when the space-separated extension list names `name` as a whole word
// (one name may be the prefix of another).
bool HasExtensionName(const char* list, const char* name);

}  // namespace os

/*
 * Scoped environment changes, used to point XDG_DATA_HOME at a temporary folder.
 */
#include "tests/support/UserFolder.h"

#include <stdlib.h>

namespace testsupport {

ScopedEnv::ScopedEnv(const char* name, const char* value) : Name(name) {
    if (const char* old = getenv(name)) Old = old;
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

ScopedEnv::~ScopedEnv() {
    if (Old)
        setenv(Name, Old->c_str(), 1);
    else
        unsetenv(Name);
}

// Dir is declared first, so it exists before its path is put in the variable.
ScopedUserFolder::ScopedUserFolder() : DataHome("XDG_DATA_HOME", Dir.Path().c_str()) {}

}  // namespace testsupport

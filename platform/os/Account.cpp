/*
 * Resolves the account name from an installed source, else the effective user's password entry,
 * else $USER, else an empty string.
 */
#include "platform/os/Account.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace os {
namespace {
AccountNameSource gAccountNameSource = nullptr;
}  // namespace

std::string GetAccountName() {
    if (gAccountNameSource) return gAccountNameSource();
    // An entry with an empty name also falls through to $USER.
    if (const passwd* entry = getpwuid(geteuid()); entry && entry->pw_name && entry->pw_name[0])
        return entry->pw_name;
    const char* user = std::getenv("USER");
    return user ? user : "";
}

void SetAccountNameSource(AccountNameSource source) { gAccountNameSource = source; }

}  // namespace os

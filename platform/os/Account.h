#pragma once

#include <string>

// The name of the account the program runs under.
namespace os {

// The login name of the effective user, else $USER; empty when neither is
// known. Tests may install a source in place of the system.
std::string GetAccountName();
using AccountNameSource = std::string (*)();
void SetAccountNameSource(AccountNameSource source);  // null restores the system

}  // namespace os

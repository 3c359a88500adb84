// The core's globals with a dynamic set-up, all defined here: within one
// file C++ constructs globals in the order they are written and destroys them
// in the reverse order at exit, which no order across files would give.
// Each later global may rely on the earlier ones, in particular the system
// tools object, whose destructor still cleans up the resource layer.
// (Empty strings and containers elsewhere are constant-initialised and need
// no place in this order.)

#include <string>
#include <vector>

#include "engine/core/OCore.h"
#include "engine/core/OFileSystem.h"
#include "platform/resource/KMiscTools.h"

// File-system globals: no data folder until start-up registers the home
// folder.
std::vector<std::string> OFileSystem::DataDirectories;

// Regional settings until the settings file says otherwise.
std::string OCore::ThousandsSeparator = ",";
std::string OCore::Language = "en-us";
std::string OCore::CurrencyPrefix = "$";
std::string OCore::CurrencySuffix;
bool OCore::CurrencyHasAmount = true;

// The system tools object: its construction sets the system up and starts the
// clock.
KMiscTools gMiscTools;

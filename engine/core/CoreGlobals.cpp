// The core's globals, all defined here in the order they must come to life:
// within one file C++ constructs globals in the order they are written and
// destroys them in the reverse order at exit, which no order across files
// would give. The system tools object comes last because its destruction
// still releases the resource layer's archives. (Globals that need no code
// to set up, such as the save stream's markers, are ready before any of
// these and stay with their classes. The single-instance lock follows at the
// start of main().)

#include <string>
#include <vector>

#include "engine/core/OCore.h"
#include "engine/core/OFileSystem.h"
#include "engine/core/OTickTimer.h"
#include "engine/core/xmldata/OXmlDataElement.h"
#include "platform/resource/KMiscTools.h"
#include "platform/resource/KResource.h"
#include "platform/resource/KResourceGlobals.h"

// The GUI's tick timers: none yet.
OTickTimer gGuiTickTimer;

// The element handed out for anything missing: no element, no file name,
// errors reported.
const OXmlDataElement OXmlDataElement::NullElement;

// File-system globals: no data folder until start-up registers the home
// folder.
std::vector<std::string> OFileSystem::DataDirectories;

// The archive key: empty until the settings read it from the data set.
std::string gResourceArchiveKey;

// Regional settings until the settings file says otherwise.
std::string OCore::ThousandsSeparator = ",";
std::string OCore::Language = "en-us";
std::string OCore::CurrencyPrefix = "$";
std::string OCore::CurrencySuffix;
bool OCore::CurrencyHasAmount = true;

// The resource layer's lists: no archive manager, no archive mounted.
KList<KResourceArchiveManager> gResourceArchiveManagers;
KList<KResourceArchive> gResourceArchives;

// The system tools object: its construction sets the system up and starts the
// clock; its destruction releases the archives mounted by then.
KMiscTools gMiscTools;

// The file system mounts the data folders' .pak files through the resource
// layer, and the system tools release them at exit.
namespace {
const bool kResourceHooks = [] {
    OFileSystem::SetArchiveAdder(KResource::addPakFile);
    KMiscTools::setResourceCleanup(KResource::cleanup);
    return true;
}();
}  // namespace

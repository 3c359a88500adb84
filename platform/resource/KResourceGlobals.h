#pragma once

#include <string>

#include "platform/resource/KList.h"
#include "platform/resource/KResourceArchive.h"
#include "platform/resource/KResourceArchiveManager.h"

// The resource layer's process-wide state: the mounted archives, the archive
// managers and the archive key. Defined with the other core globals
// (engine/core/CoreGlobals.cpp), before the system tools object, whose
// destruction at exit still releases the archives.
extern KList<KResourceArchive> gResourceArchives;
extern KList<KResourceArchiveManager> gResourceArchiveManagers;
extern std::string gResourceArchiveKey;

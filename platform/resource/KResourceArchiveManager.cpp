/*
 * Each maker returns a new, unopened archive of its kind.
 */
#include "platform/resource/KResourceArchiveManager.h"

#include "platform/resource/KResourceArchiveTar.h"
#include "platform/resource/KResourceArchiveZip.h"

KResourceArchive* KResourceArchiveManagerZip::createArchive() { return new KResourceArchiveZip; }

KResourceArchive* KResourceArchiveManagerTar::createArchive() { return new KResourceArchiveTar; }

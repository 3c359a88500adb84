#pragma once

#include "platform/resource/KResourceArchive.h"

// Makes empty archives of one kind; KResource asks each kind in turn to
// mount a file.
class KResourceArchiveManager : public KObjectListable {
public:
    virtual KResourceArchive* createArchive() = 0;
};

class KResourceArchiveManagerZip : public KResourceArchiveManager {
public:
    KResourceArchive* createArchive() override;
};

class KResourceArchiveManagerTar : public KResourceArchiveManager {
public:
    KResourceArchive* createArchive() override;
};

#pragma once

#include <map>
#include <string>

#include "engine/core/Singleton.h"
#include "engine/core/xmldata/OXmlData.h"

// Shares one loaded OXmlData per file name. Load hands out one reference;
// Release gives it back and deletes the document when none is left.
class OXmlDataCache {
    O_SINGLETON(OXmlDataCache);

public:
    // Null when the file is missing, does not parse or has another root
    // (warned about when reportErrors is set). The second argument is unused:
    // every file is read through the resource layer.
    OXmlData* Load(const char* fileName, bool throughResources, const char* rootName,
                   bool reportErrors);
    // Sets the caller's pointer to null, unless the cache does not hold it.
    void Release(OXmlData*& xmlData);

private:
    OXmlDataCache() = default;
    ~OXmlDataCache();

    std::map<std::string, OXmlData*> XmlDataCollection;
    std::map<std::string, OXmlData*>::iterator XmlDataCollectionIterator;
};

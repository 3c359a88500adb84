/*
 * Keeps one OXmlData per file name with a reference count. Load returns a cached document with one
 * more reference, or loads and caches a new one. Release gives a reference back and deletes and
 * uncaches the document when its count reaches zero. Documents still cached at shutdown are
 * reported and deleted.
 */
#include "engine/core/xmldata/OXmlDataCache.h"

#include <cstdlib>

#include "engine/main/Logger/ILogger.h"

OXmlDataCache::~OXmlDataCache() {
    for (auto& [fileName, xmlData] : XmlDataCollection) {
        O_WARNING("Unreleased XmlData: %s", fileName.c_str());
        delete xmlData;
    }
    XmlDataCollection.clear();
}

OXmlData* OXmlDataCache::Load(const char* fileName, bool /*throughResources*/,
                              const char* rootName, bool reportErrors) {
    XmlDataCollectionIterator = XmlDataCollection.find(fileName);
    // A hit ignores rootName and reportErrors; the document keeps the settings of its first load.
    if (XmlDataCollectionIterator != XmlDataCollection.end()) {
        O_ASSERT(XmlDataCollectionIterator->second);
        if (!XmlDataCollectionIterator->second) std::abort();
        XmlDataCollectionIterator->second->AddRef();
        return XmlDataCollectionIterator->second;
    }
    auto* xmlData = new OXmlData(fileName, rootName);
    xmlData->SetReportErrors(reportErrors);
    // A failed load is not cached, so the next Load tries the file again.
    if (!xmlData->Load()) {
        delete xmlData;
        return nullptr;
    }
    xmlData->AddRef();
    XmlDataCollection[fileName] = xmlData;
    return xmlData;
}

void OXmlDataCache::Release(OXmlData*& xmlData) {
    if (!xmlData) return;
    // Found by pointer with a linear scan, not by file name.
    for (XmlDataCollectionIterator = XmlDataCollection.begin();
         XmlDataCollectionIterator != XmlDataCollection.end(); ++XmlDataCollectionIterator)
        if (XmlDataCollectionIterator->second == xmlData) break;
    if (XmlDataCollectionIterator == XmlDataCollection.end()) return;
    if (xmlData->Release() == 0) {
        delete xmlData;
        XmlDataCollection.erase(XmlDataCollectionIterator);
    }
    xmlData = nullptr;
}

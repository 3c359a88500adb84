/*
 * Finds one widget's element in a layout file and ties that file's lifetime to the description's.
 * The file is either the one the caller passes or one loaded through the XML cache under the root
 * name. The constructor captures the first element whose id matches. The destructor drops that
 * capture's reference and, when the file was loaded here, also returns it to the cache.
 */
#include "engine/widget/OGuiDescription.h"

#include <cstring>
#include <string>

#include "engine/core/xmldata/OXmlData.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "engine/main/Logger/ILogger.h"

OGuiDescription::OGuiDescription(OXmlData* guiData, const char* xmlFileName, const char* id) {
    if (guiData) {
        Data = guiData;
    } else {
        O_ASSERT(xmlFileName != NULL);
        // Without a file name there is nothing to open: Data stays null, and the destructor then
        // does nothing.
        if (!xmlFileName) return;
        Data = OXmlDataCache::G()->Load(xmlFileName, true, kRootName, true);
        if (!Data) return;
        OpenedHere = true;
    }
    // A null id is looked up as the empty string.
    Element = Data->CaptureFirstElementByAttribute(id ? id : "");
}

OGuiDescription::~OGuiDescription() {
    if (!Data) return;
    // Every capture took a reference, found or not.
    Data->Release();
    // Only a file loaded here goes back to the cache; a guiData passed in stays the caller's.
    if (OpenedHere) OXmlDataCache::G()->Release(Data);
}

void OGuiDescription::AssertName(const char* name) const {
    const bool named = std::strcmp(Element.GetElementName(), name) == 0;
    if (named) return;
    // The element's file and id are reported before the assertion, so the failure names the layout
    // entry.
    O_DATA_FAULT(Element.GetFileName().c_str(), Element.GetId());
    const std::string text = std::string("xmlDataElement.GetElementName() == \"") + name + "\"";
    O_ASSERT_NAMED(named, text.c_str(), __FILE__, __LINE__, "OGuiDescription::AssertName");
}

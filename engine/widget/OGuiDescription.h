#pragma once

#include "engine/core/xmldata/OXmlDataElement.h"

class OXmlData;

// The description of one widget in a ".gui" layout file: the first child of
// the "gui" root whose "id" is the one asked for. Every widget that shows
// content reads its element through this. While it lives it holds the
// lookup's reference on the file, and the file itself when it opened it.
class OGuiDescription {
public:
    // guiData is used when given; otherwise xmlFileName (which must be given)
    // is opened through the XML cache. A file that cannot be read or an id
    // that is not there leaves the description without an element.
    OGuiDescription(OXmlData* guiData, const char* xmlFileName, const char* id);
    ~OGuiDescription();
    OGuiDescription(const OGuiDescription&) = delete;
    OGuiDescription& operator=(const OGuiDescription&) = delete;

    bool IsFound() const { return Element.GetElement() != nullptr; }
    const OXmlDataElement& GetElement() const { return Element; }
    // Fatal unless the element is named `name`.
    void AssertName(const char* name) const;

    // The file's root name.
    static constexpr const char* kRootName = "gui";

private:
    OXmlData* Data = nullptr;
    bool OpenedHere = false;
    OXmlDataElement Element;
};

/*
 * Loads one XML file into a TinyXML document and hands out elements of it. LoadDocument reads the
 * whole file through KResource, normalises line ends, runs the shape check and parses. Load adds
 * the root name check and reports errors. Each Capture method adds one reference whether it finds
 * an element or not, so every call needs a matching Release.
 */
#include "engine/core/xmldata/OXmlData.h"

#include <cstring>
#include <vector>

#include "engine/main/Logger/ILogger.h"
#include "platform/resource/KResource.h"

OXmlData::OXmlData(const char* fileName, const char* rootName)
    : FileName(fileName ? fileName : ""),
      RootName(rootName ? rootName : ""),
      Document(std::make_unique<TiXmlDocument>(FileName.c_str())) {}

OXmlData::~OXmlData() = default;

bool OXmlData::LoadDocument() {
    Document->SetValue(FileName.c_str());
    Document->ClearError();
    // Cleared so that a shape fault from an earlier load is not reported for this one.
    ShapeFault = {};
    KResource resource;
    if (resource.open(FileName.c_str()) != K_RES_OK) {
        Document->SetError(TiXmlBase::TIXML_ERROR_OPENING_FILE, nullptr, nullptr,
                           TIXML_ENCODING_UNKNOWN);
        return false;
    }
    Document->Clear();
    int64_t size = 0;
    if (resource.getSize(&size) != K_RES_OK) return false;
    if (size <= 0) {
        Document->SetError(TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY, nullptr, nullptr,
                           TIXML_ENCODING_UNKNOWN);
        return false;
    }
    // One extra zero byte ends the text. The copy loop below stops at the first zero byte, so
    // nothing after an embedded zero is parsed.
    std::vector<char> buffer(static_cast<size_t>(size) + 1, '\0');
    // A short read would parse a truncated or zero-padded text.
    if (resource.read(buffer.data(), static_cast<size_t>(size)) != K_RES_OK) {
        Document->SetError(TiXmlBase::TIXML_ERROR_OPENING_FILE, nullptr, nullptr,
                           TIXML_ENCODING_UNKNOWN);
        return false;
    }
    // One line end for the parser, so that CR LF and LF files report the same
    // error rows.
    std::string text;
    text.reserve(buffer.size());
    // Example: the bytes a, CR, LF, b, CR, c become a, LF, b, LF, c.
    for (const char* p = buffer.data(); *p; ++p) {
        if (*p == '\r') {
            text += '\n';
            if (p[1] == '\n') ++p;
        } else {
            text += *p;
        }
    }
    // The shape check runs on the normalised text before TinyXML sees it; on failure ShapeFault
    // holds the description and position.
    if (!CheckXmlShape(text.c_str(), &ShapeFault)) return false;
    Document->Parse(text.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    return !Document->Error();
}

bool OXmlData::Load() {
    RootElement = nullptr;
    if (!LoadDocument()) {
        if (ReportErrors) {
            sXmlShapeFault error = ShapeFault;
            // A shape fault takes precedence; otherwise TinyXML's own description, row and column
            // are reported.
            if (!error.Desc) error = {Document->ErrorDesc(), Document->ErrorRow(), Document->ErrorCol()};
            O_WARNING("Load file error: %s, Desc: %s, Row: %d, Col: %d", FileName.c_str(), error.Desc,
                      error.Row, error.Col);
        }
        return false;
    }
    TiXmlElement* root = Document->FirstChildElement();
    // An empty RootName accepts any root element, while a document with no element at all always
    // fails.
    if (!root || (!RootName.empty() && RootName != root->Value())) {
        if (ReportErrors)
            O_WARNING("Root string does not match. Not valid file: %s:", FileName.c_str());
        return false;
    }
    RootElement = root;
    return true;
}

bool OXmlData::HasDocumentType() const {
    for (const TiXmlNode* node = Document->FirstChild(); node; node = node->NextSibling())
        if (node->ToUnknown() && node->Value()[0] == '!') return true;
    return false;
}

OXmlDataElement OXmlData::CaptureRootElement() {
    AddRef();
    return RootElement ? OXmlDataElement(FileName, RootElement) : OXmlDataElement::NullElement;
}

OXmlDataElement OXmlData::CaptureFirstElement() {
    AddRef();
    TiXmlElement* first = RootElement ? RootElement->FirstChildElement() : nullptr;
    if (!first) {
        if (ReportErrors)
            O_WARNING("There is only a root Element in this XML file: %s", FileName.c_str());
        return OXmlDataElement::NullElement;
    }
    return OXmlDataElement(FileName, first);
}

OXmlDataElement OXmlData::CaptureFirstElementByName(const char* name) {
    AddRef();
    TiXmlNode* node = RootElement ? RootElement->FirstChild(name) : nullptr;
    TiXmlElement* element = node ? node->ToElement() : nullptr;
    if (!element) {
        if (ReportErrors)
            O_WARNING("Element Name: %s missing from XML file: %s", name, FileName.c_str());
        return OXmlDataElement::NullElement;
    }
    return OXmlDataElement(FileName, element);
}

OXmlDataElement OXmlData::CaptureFirstElementByAttribute(const char* value) {
    OXmlDataElement element = CaptureFirstElement();
    for (; element.GetElement(); element = element.GetNextSiblingElement())
        if (std::strcmp(element.GetString("id", ""), value) == 0) return element;
    if (ReportErrors)
        O_WARNING("Attribute '%s = %s' not found in: %s", "id", value, FileName.c_str());
    return OXmlDataElement::NullElement;
}

#pragma once

#include <memory>
#include <string>

#include <tinyxml.h>

#include "engine/core/ORefObject.h"
#include "engine/core/xmldata/OXmlShapeGuard.h"
#include "engine/core/xmldata/OXmlDataElement.h"

// One parsed XML file, shared through OXmlDataCache and reference counted.
// Every capture adds a reference that the caller gives back with Release.
class OXmlData : public virtual ORefObject {
public:
    // rootName null or empty: any root is accepted.
    OXmlData(const char* fileName, const char* rootName);
    ~OXmlData() override;

    // Reads the file through the resource layer (loose files first, then
    // archives) and checks the root's name.
    bool Load();

    const std::string& GetFileName() const { return FileName; }
    // True when the file holds a document type or another declaration
    // ("<!DOCTYPE", "<!ENTITY"): their entities are never expanded, so the
    // text is not what its writer meant.
    bool HasDocumentType() const;
    // The lookups below warn only while this is on.
    void SetReportErrors(bool reportErrors) { ReportErrors = reportErrors; }
    bool GetReportErrors() const { return ReportErrors; }

    OXmlDataElement CaptureRootElement();
    // The root's first child element.
    OXmlDataElement CaptureFirstElement();
    OXmlDataElement CaptureFirstElementByName(const char* name);
    // The first child element of the root whose "id" is the value.
    OXmlDataElement CaptureFirstElementByAttribute(const char* value);

private:
    // Fills Document from the file; on failure the document or ShapeFault
    // holds the error.
    bool LoadDocument();

    std::string FileName;
    std::string RootName;
    std::unique_ptr<TiXmlDocument> Document;
    TiXmlElement* RootElement = nullptr;
    sXmlShapeFault ShapeFault;
    bool ReportErrors = true;
};

#pragma once

#include <cstdint>
#include <string>

#include <tinyxml.h>

#include "engine/core/OVector2.h"

// A handle on one element of a loaded XML document (or on none: the null
// element), reading typed attributes with defaults. Missing or malformed
// attributes warn while the report flag is on; on the null element every
// getter quietly returns its default. A handle points into its document and
// must not outlive it.
class OXmlDataElement {
public:
    // Alignment flags of GetAlign.
    static constexpr int32_t ALIGN_LEFT = 1;
    static constexpr int32_t ALIGN_HCENTER = 2;
    static constexpr int32_t ALIGN_RIGHT = 4;
    static constexpr int32_t ALIGN_TOP = 8;
    static constexpr int32_t ALIGN_VCENTER = 16;
    static constexpr int32_t ALIGN_BOTTOM = 32;

    // What failed lookups return: no element, no file name.
    static const OXmlDataElement NullElement;

    OXmlDataElement() = default;
    OXmlDataElement(const std::string& fileName, TiXmlElement* element);

    TiXmlElement* GetElement() const { return Element; }
    const std::string& GetFileName() const { return FileName; }
    // "" for the null element.
    const char* GetElementName() const;

    // Optional attributes are read with the flag off, required ones with it on.
    void SetReportErrors(bool reportErrors) { ReportErrors = reportErrors; }
    bool GetReportErrors() const { return ReportErrors; }

    // Navigation: each result is a new handle (report flag on), or the null
    // element when there is nothing there.
    OXmlDataElement GetFirstChildElement() const;
    OXmlDataElement GetFirstChildElement(const char* name) const;
    OXmlDataElement GetNextSiblingElement() const;
    // The text of the first child node; "" when that is not text.
    const char* GetText() const;

    const char* GetString(const char* name, const char* defaultValue) const;
    // The "id" attribute, "" when there is none; never warns.
    const char* GetId() const;
    float GetFloat(const char* name, float defaultValue) const;
    int32_t GetInt32(const char* name, int32_t defaultValue) const;
    // The float attributes "<name>_x" and "<name>_y".
    OVector2 GetVector2(const char* name, float defaultX, float defaultY) const;
    // "true"/"1" and "false"/"0" in any case; anything else is the default.
    bool GetBool(const char* name, bool defaultValue) const;
    // Flags of "align_x" (left, center, right) and "align_y" (top, center,
    // bottom); left and top (9) unless both are given.
    int32_t GetAlign() const;

private:
    // The attribute's text, or null after the missing-attribute warning.
    const char* Find(const char* name, const char* function, int line) const;
    void Warn(const char* function, int line, const char* format, const char* name) const;

    TiXmlElement* Element = nullptr;
    std::string FileName;
    bool ReportErrors = true;
};

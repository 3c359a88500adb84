/*
 * Wraps a TinyXML element together with its file name and reads typed attributes with defaults.
 * Each getter returns its default for a null element and looks the attribute up through Find.
 * Warnings go through Warn, which stays silent while reporting is off or no logger exists.
 * Malformed values also fall back to the default.
 */
#include "engine/core/xmldata/OXmlDataElement.h"

#include <strings.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/main/Logger/ILogger.h"

// NullElement is defined with the other core globals (CoreGlobals.cpp).

OXmlDataElement::OXmlDataElement(const std::string& fileName, TiXmlElement* element)
    : Element(element), FileName(fileName) {}

const char* OXmlDataElement::GetElementName() const { return Element ? Element->Value() : ""; }

OXmlDataElement OXmlDataElement::GetFirstChildElement() const {
    TiXmlElement* child = Element ? Element->FirstChildElement() : nullptr;
    // Children and siblings keep the parent's file name; when none is found, NullElement is
    // returned.
    return child ? OXmlDataElement(FileName, child) : NullElement;
}

OXmlDataElement OXmlDataElement::GetFirstChildElement(const char* name) const {
    TiXmlElement* child = Element ? Element->FirstChildElement(name) : nullptr;
    return child ? OXmlDataElement(FileName, child) : NullElement;
}

OXmlDataElement OXmlDataElement::GetNextSiblingElement() const {
    TiXmlElement* sibling = Element ? Element->NextSiblingElement() : nullptr;
    return sibling ? OXmlDataElement(FileName, sibling) : NullElement;
}

const char* OXmlDataElement::GetText() const {
    const char* text = Element ? Element->GetText() : nullptr;
    return text ? text : "";
}

void OXmlDataElement::Warn(const char* function, int line, const char* format,
                           const char* name) const {
    if (!ReportErrors || !gLogger) return;
    gLogger->SetContext(__FILE__, line, function);
    gLogger->Warning(format, name, FileName.c_str(), GetElementName());
}

const char* OXmlDataElement::Find(const char* name, const char* function, int line) const {
    // Element must not be null here; every caller checks it first.
    const char* text = Element->Attribute(name);
    if (!text) Warn(function, line, "Attribute: %s missing from XML file: %s, Element: %s", name);
    return text;
}

const char* OXmlDataElement::GetString(const char* name, const char* defaultValue) const {
    if (!Element) return defaultValue;
    const char* text = Find(name, "OXmlDataElement::GetString", __LINE__);
    return text ? text : defaultValue;
}

float OXmlDataElement::GetFloat(const char* name, float defaultValue) const {
    static const char* const function = "OXmlDataElement::GetFloat";
    if (!Element) return defaultValue;
    const char* text = Find(name, function, __LINE__);
    if (!text) return defaultValue;
    // As "%lf" reads it: nothing but white space is no input at all.
    if (text[std::strspn(text, " \t\n\v\f\r")] == '\0') {
        Warn(function, __LINE__,
             "Attribute: %s loading generated an unknown error in XML file: %s, Element: %s", name);
        return defaultValue;
    }
    char* end = nullptr;
    // Text after the number is ignored, so "1.5px" reads as 1.5.
    double value = std::strtod(text, &end);
    if (end == text) {
        Warn(function, __LINE__, "Attribute: %s has wrong type in XML file: %s, Element: %s", name);
        return defaultValue;
    }
    // Beyond the float range is infinity, not an undefined narrowing.
    if (std::isfinite(value) && std::fabs(value) > FLT_MAX)
        return std::copysign(INFINITY, static_cast<float>(value));
    return static_cast<float>(value);
}

int32_t OXmlDataElement::GetInt32(const char* name, int32_t defaultValue) const {
    static const char* const function = "OXmlDataElement::GetInt32";
    if (!Element) return defaultValue;
    const char* text = Find(name, function, __LINE__);
    if (!text) return defaultValue;
    // Leading decimal digits as "%d" takes them ("12abc" is 12); a number
    // outside the int32 range counts as the wrong type.
    char* end = nullptr;
    errno = 0;
    long long value = std::strtoll(text, &end, 10);
    // Example: "3000000000" is above INT32_MAX and returns the default with a warning.
    if (end == text || errno == ERANGE || value < INT32_MIN || value > INT32_MAX) {
        Warn(function, __LINE__, "Attribute: %s has wrong type in XML file: %s, Element: %s", name);
        return defaultValue;
    }
    return static_cast<int32_t>(value);
}

OVector2 OXmlDataElement::GetVector2(const char* name, float defaultX, float defaultY) const {
    std::string base = name;
    // Reads two attributes named after the base: "anchor" reads "anchor_x" and "anchor_y", and
    // each warns and defaults on its own.
    return {GetFloat((base + "_x").c_str(), defaultX), GetFloat((base + "_y").c_str(), defaultY)};
}

bool OXmlDataElement::GetBool(const char* name, bool defaultValue) const {
    if (!Element) return defaultValue;
    const char* text = Find(name, "OXmlDataElement::GetBool", __LINE__);
    if (!text) return defaultValue;
    // Words match in any case and digits match exactly. Any other text returns the default without
    // a warning.
    if (strcasecmp(text, "true") == 0 || std::strcmp(text, "1") == 0) return true;
    if (strcasecmp(text, "false") == 0 || std::strcmp(text, "0") == 0) return false;
    return defaultValue;
}

int32_t OXmlDataElement::GetAlign() const {
    static const char* const horizontal[3] = {"left", "center", "right"};  // 1, 2, 4
    static const char* const vertical[3] = {"top", "center", "bottom"};    // 8, 16, 32
    // The flag of a word, or 0 after a warning for a word outside the list.
    auto flagOf = [this](const std::string& word, const char* const (&words)[3], int32_t first) {
        for (int32_t i = 0; i < 3; ++i)
            if (word == words[i]) return first << i;
        Warn("OXmlDataElement::GetAlign", __LINE__, "Unknown '%s' string in File: %s, Element: %s",
             word.c_str());
        return 0;
    };
    std::string x = GetString("align_x", "");
    // A missing x word gives left and top without reading y.
    if (x.empty()) return ALIGN_LEFT | ALIGN_TOP;
    int32_t flags = flagOf(x, horizontal, ALIGN_LEFT);
    std::string y = GetString("align_y", "");
    // A missing y word also drops the x flag read above, again giving left and top.
    if (y.empty()) return ALIGN_LEFT | ALIGN_TOP;
    return flags | flagOf(y, vertical, ALIGN_TOP);
}

const char* OXmlDataElement::GetId() const {
    // Unlike GetString, a missing id gives the empty string without a warning.
    const char* id = Element ? Element->Attribute("id") : nullptr;
    return id ? id : "";
}

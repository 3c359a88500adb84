/*
 * Scans an XML text once, from one '<' to the next, to track how deeply start tags nest and to
 * count the attributes of each start tag. CheckXmlShape skips comments and CDATA sections whole.
 * End tags lower the depth, and tags that do not open with a name end at their first '>'. On the
 * first start tag past a limit, Fail turns the offset of that tag's '<' into a row and column.
 */
#include "engine/core/xmldata/OXmlShapeGuard.h"

#include <cctype>
#include <cstring>

namespace {

// The result points just past the first `end`, or at the terminating null when there is none, so
// an unclosed comment ends the scan. Example: for "x-->y" with "-->", it returns the pointer at
// "y".
const char* SkipPast(const char* p, const char* end) {
    const char* found = std::strstr(p, end);
    return found ? found + std::strlen(end) : p + std::strlen(p);
}

// The parser takes '_', letters and every byte from 127 up as a name's start.
bool StartsName(char c) {
    // The cast keeps isalpha away from negative char values, and it lets every byte from 127 up
    // count as a name's start.
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 127 || std::isalpha(byte) || c == '_';
}

// From just after a start tag's '<' to just after its '>'. Attributes are
// counted by their '=' outside quoted values.
struct sStartTag {
    const char* End = nullptr;
    bool Empty = false;
    bool TooManyAttributes = false;
};

// Quotes toggle, so '=' and '>' inside a quoted value are ignored. Example: for `a x="1>2" y='='
// >` the scan counts 2 attributes and stops after the last '>'. Without a '>', End is the
// terminating null, where the caller's strchr finds nothing.
sStartTag ScanStartTag(const char* p) {
    sStartTag tag;
    int attributes = 0;
    char quote = 0;
    for (; *p; ++p) {
        if (quote) {
            if (*p == quote) quote = 0;
        } else if (*p == '"' || *p == '\'') {
            quote = *p;
        } else if (*p == '=') {
            // The '=' that makes the count kXmlMaxAttributes + 1 stops the scan at once.
            if (++attributes > kXmlMaxAttributes) {
                tag.TooManyAttributes = true;
                break;
            }
        } else if (*p == '>') {
            // p[-1] is always inside the tag, since the scan starts on a name character. Example:
            // "<br/>" is Empty and adds no level.
            tag.Empty = p[-1] == '/';
            ++p;
            break;
        }
    }
    tag.End = p;
    return tag;
}

// Row and column both start at 1; a newline starts the next row, and any other byte, '\r'
// included, moves one column. Example: in "a\n  <x" the '<' is at row 2, column 3. It always
// returns false so callers can return it.
bool Fail(const char* text, const char* at, const char* desc, sXmlShapeFault* fault) {
    fault->Desc = desc;
    fault->Row = 1;
    fault->Col = 1;
    for (const char* p = text; p < at; ++p) {
        if (*p == '\n') {
            ++fault->Row;
            fault->Col = 1;
        } else {
            ++fault->Col;
        }
    }
    return false;
}

}  // namespace

bool CheckXmlShape(const char* text, sXmlShapeFault* fault) {
    int depth = 0;
    const char* p = text;
    while ((p = std::strchr(p, '<'))) {
        const char* tag = p;
        if (std::strncmp(p, "<!--", 4) == 0) {
            p = SkipPast(p + 4, "-->");
        } else if (std::strncmp(p, "<![CDATA[", 9) == 0) {
            p = SkipPast(p + 9, "]]>");
        } else if (p[1] == '/') {
            // The clamp keeps stray end tags from driving the depth negative, which would let
            // later nesting pass the limit uncounted.
            if (depth > 0) --depth;
            p = SkipPast(p + 2, ">");
        } else if (!StartsName(p[1])) {
            // Declarations, document types and unknown tags end at the first '>'.
            p = SkipPast(p + 1, ">");
        } else {
            // The check comes before the scan, so an empty element at level 257 is refused too.
            if (depth + 1 > kXmlMaxDepth)
                return Fail(text, tag, "Elements are nested too deep.", fault);
            const sStartTag start = ScanStartTag(p + 1);
            if (start.TooManyAttributes)
                return Fail(text, tag, "Too many attributes on one element.", fault);
            if (!start.Empty) ++depth;
            p = start.End;
        }
    }
    // A text with no '<' at all passes.
    return true;
}

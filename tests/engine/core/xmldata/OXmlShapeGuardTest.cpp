/*
 * Checks CheckXmlShape, a scan of raw XML text. It returns false and fills an sXmlShapeFault with
 * a description, row and column when elements nest deeper than kXmlMaxDepth or one tag carries
 * more than kXmlMaxAttributes attributes. The cases show it counts only real tags and attributes.
 * Text inside attribute values, comments, CDATA sections and declarations is skipped, stray
 * closing tags at the top do no harm, and siblings neither nest nor pool their attributes.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/xmldata/OXmlShapeGuard.h"

namespace {

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// Nested(n) opens n elements and then closes them. Each opening tag is three characters, so level
// k starts at column 3(k-1)+1.
std::string Nested(int depth) { return Repeat("<a>", depth) + Repeat("</a>", depth); }

std::string Attributes(int count) {
    std::string out = "<r";
    for (int i = 0; i < count; ++i) out += " a" + std::to_string(i) + "=\"1\"";
    return out + "/>";
}

TEST(OXmlShapeGuardTest, CountsOnlyWhatTheParserReadsAsElementsAndAttributes) {
    struct Case {
        const char* name;
        std::string text;
        const char* desc;  // null: accepted
        int row, col;
    } cases[] = {
        {"deepest allowed", Nested(kXmlMaxDepth), nullptr, 0, 0},
        {"one level more", Nested(kXmlMaxDepth + 1), "Elements are nested too deep.", 1, kXmlMaxDepth * 3 + 1},
        {"one more empty element", Repeat("<a>", kXmlMaxDepth) + "<b/>", "Elements are nested too deep.", 1,
         kXmlMaxDepth * 3 + 1},
        {"fault on a later row", "<r>\r\n\n  " + Nested(kXmlMaxDepth), "Elements are nested too deep.", 3,
         3 + (kXmlMaxDepth - 1) * 3},
        {"siblings do not nest", "<r>" + Repeat("<a></a><b/><c x='1'/>", 1000) + "</r>", nullptr, 0, 0},
        {"closing at the top is harmless", Repeat("</a>", 1000) + Nested(kXmlMaxDepth), nullptr, 0, 0},
        {"most attributes allowed", Attributes(kXmlMaxAttributes), nullptr, 0, 0},
        {"one attribute more", "\n" + Attributes(kXmlMaxAttributes + 1), "Too many attributes on one element.", 2,
         1},
        {"attributes of siblings add nothing", Repeat(Attributes(kXmlMaxAttributes), 3), nullptr, 0, 0},
        {"signs in values are no attributes", "<r a=\"" + std::string(10000, '=') + "\" b='==\"=='/>", nullptr, 0,
         0},
        {"tags in values are text", "<r a=\"" + Repeat("<a>", 1000) + "\" b='" + Repeat("<a>", 1000) + "'/>",
         nullptr, 0, 0},
        {"comments, sections, declarations",
         "<?xml version=\"1.0\"?><!DOCTYPE r><!--" + Repeat("<a>", 1000) + "--><r><![CDATA[" +
             Repeat("<a>", 1000) + "]]></r>",
         nullptr, 0, 0},
        {"a declaration ends at its first '>'", "<?x a='>'" + Nested(kXmlMaxDepth + 1) + "'?>",
         "Elements are nested too deep.", 1, 10 + kXmlMaxDepth * 3},
        {"names may start with '_' or any high byte", Repeat("<_>", 200) + Repeat("<\xc3\xa9>", 57),
         "Elements are nested too deep.", 1, 1 + 200 * 3 + 56 * 4},
        {"an unclosed comment hides the rest", "<!--" + Nested(1000), nullptr, 0, 0},
        {"unfinished tags", "<r a=\"" + Repeat("<a>", 1000), nullptr, 0, 0},
    };
    // Columns count bytes from 1 on the fault's row. In the later-row case, CRLF counts as one
    // break, so the fault is on row 3, and the r element uses up one level. Each é takes two
    // bytes.
    for (const Case& c : cases) {
        sXmlShapeFault fault;
        // Returns true when the text is accepted. The fault is compared only for refused text.
        EXPECT_EQ(CheckXmlShape(c.text.c_str(), &fault), c.desc == nullptr) << c.name;
        if (!c.desc) continue;
        EXPECT_STREQ(fault.Desc, c.desc) << c.name;
        EXPECT_EQ(fault.Row, c.row) << c.name;
        EXPECT_EQ(fault.Col, c.col) << c.name;
    }
}

}  // namespace

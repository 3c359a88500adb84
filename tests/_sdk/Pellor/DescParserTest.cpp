/*
 * Tests the descriptor parser end to end. Text is split into statements and tokenized into nested
 * lists, then handed one statement at a time to HandleCommand and resolved through defines.
 * TestParser turns each statement into a "<line>:<result>" string and each raised message into
 * "<line>:<text>". RunCases compares both lists and Parse's return value, which must be true
 * exactly when no message is expected. The free helpers for integers, doubles, upper-casing,
 * widening and formatting are checked on their own.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "_sdk/Pellor/Pellor_DescParser.h"

using namespace Sorvik;

namespace {

// Single tokens in angle brackets, lists in parentheses: "(<cmd> (<1>))".
std::string Dump(const DataElement& element) {
    // A leaf prints as its raw Text in angle brackets with any quotes kept, so 'a;b' becomes
    // <'a;b'>.
    if (!element.IsList) return "<" + static_cast<const SingleDataElement&>(element).Text + ">";
    std::string text = "(";
    for (const auto& item : static_cast<const ListDataElement&>(element).Elements) {
        // The text is only "(" until the first item is added, so every item but the first gets a
        // leading space and an empty list prints as "()".
        if (text.size() > 1) text += " ";
        text += Dump(*item);
    }
    return text + ")";
}

std::string Join(const std::vector<std::string>& texts) {
    std::string joined;
    // There is no separator before the first text, so {"a", "b"} gives "a|b".
    for (const std::string& text : texts) joined += (joined.empty() ? "" : "|") + text;
    return joined;
}

// A parser whose commands exercise the resolution routines and record what
// they produced; every raised message is kept with its statement line.
class TestParser : public DescParser {
public:
    std::vector<std::string> results;  // "<line>:<result>"
    std::vector<std::string> errors;   // "<line>:<text>"

    bool Parse(const std::string& text) { return ParseDescriptorText(text.data(), text.size()); }

    // Records the message under the current statement's line, then returns the base class's
    // answer. The "fail" case shows that this answer ends the load.
    bool Error(const std::string& text) override {
        errors.push_back(std::to_string(GetStatementLine()) + ":" + text);
        return DescParser::Error(text);
    }

    // The first element is the command word and the last is the value, so "define A x" reads A as
    // element 1 and x as the value.
    bool HandleCommand(const ListDataElement& statement) override {
        const std::string word = static_cast<const SingleDataElement&>(*statement.Elements[0]).Text;
        const DataElement* value = statement.Elements.size() > 1 ? statement.Elements.back().get() : nullptr;
        std::string result;
        bool ok = true;
        if (word == "define") {
            // A define needs exactly a name and a value; any other count, or a bind that fails,
            // falls through to "Bad define".
            if (statement.Elements.size() == 3 && BindDefine(*statement.Elements[1], *value)) return true;
            ok = false;
        } else if (word == "text") {
            ok = ResolveText(*value, result);
        } else if (word == "texts") {
            std::vector<std::string> texts;
            ok = ResolveTextList(*value, texts);
            result = Join(texts);
        } else if (word == "ints") {
            std::vector<int> ints;
            ok = ResolveIntList(*value, ints);
            for (int v : ints) result += (result.empty() ? "" : "|") + std::to_string(v);
        } else if (word == "aslist") {
            ListDataElement list;
            ok = ResolveAsList(*value, list);
            result = Dump(list);
        } else if (word == "fail") {
            // Passes on whatever Error returns, so the "fail" case checks that this answer stops
            // every later statement.
            return Error("Failed");
        } else {
            // Unknown words echo the whole statement, which is how the splitting and tokenizing
            // tests see the raw lists.
            result = Dump(statement);
        }
        // A failing resolver gets "Bad <word>" after any message it raised itself, e.g. "Unable to
        // Dereference" then "Bad texts".
        if (!ok) return Error("Bad " + word);
        results.push_back(std::to_string(GetStatementLine()) + ":" + result);
        return true;
    }
};

struct Case {
    const char* text;
    std::vector<std::string> results;
    std::vector<std::string> errors;
};

void RunCases(const std::vector<Case>& cases) {
    for (const Case& test : cases) {
        SCOPED_TRACE(test.text);
        // Each case gets a fresh parser, so defines from one case never reach the next.
        TestParser parser;
        EXPECT_EQ(parser.Parse(test.text), test.errors.empty());
        EXPECT_EQ(parser.results, test.results);
        EXPECT_EQ(parser.errors, test.errors);
    }
}

TEST(DescParserSplitting, StatementsLinesCommentsAndQuotes) {
    RunCases({
        {"a 1;\nb 2", {"1:(<a> <1>)", "2:(<b> <2>)"}, {}},
        // One statement over several lines; the comment line inside vanishes.
        {"cmd 1\n# note; not a statement\n   2\n3;", {"1:(<cmd> <1> <2> <3>)"}, {}},
        {"a;b", {"1:(<a>)", "1:(<b>)"}, {}},
        {"x 'a;b' \"c;d\";", {"1:(<x> <'a;b'> <\"c;d\">)"}, {}},
        {"a 1\r\n\r\n2;\r\nb\r\n", {"1:(<a> <1> <2>)", "4:(<b>)"}, {}},
        {"# only a comment\n;;\n  \n\t c 1", {"4:(<c> <1>)"}, {}},
        // "#" counts only at a line start.
        {"a # b", {"1:(<a> <#> <b>)"}, {}},
        {"a; # after a statement\nb", {"1:(<a>)", "2:(<b>)"}, {}},
        // The line is the line of the first stored character.
        {"\n\n   cmd\n 1", {"3:(<cmd> <1>)"}, {}},
        // Inside quotes a backslash keeps a quote from closing them and is
        // itself kept; outside quotes it is an ordinary character.
        {"x 'a\\';b'", {"1:(<x> <'a';b'>)"}, {}},
        {"x a\\;b", {"1:(<x> <a>)", "1:(<b>)"}, {}},
        {"", {}, {}},
    });
}

// The nine bytes include a zero at index 4. Parsing stops there, so "b 2;" never runs, yet the
// call still succeeds.
TEST(DescParserSplitting, ZeroByteEndsTheText) {
    TestParser parser;
    const std::string text("a 1;\0b 2;", 9);
    EXPECT_TRUE(parser.ParseDescriptorText(text.data(), text.size()));
    EXPECT_EQ(parser.results, std::vector<std::string>{"1:(<a> <1>)"});
}

TEST(DescParserTokenizing, TokensListsAndSeparators) {
    RunCases({
        {"cmd (1 2) 3", {"1:(<cmd> (<1> <2>) <3>)"}, {}},
        {"cmd 1,2,,\t3", {"1:(<cmd> <1> <2> <3>)"}, {}},
        {"cmd ((a) (b))(c)", {"1:(<cmd> ((<a>) (<b>)) (<c>))"}, {}},
        {"cmd a'b c'd \"e 'f\"", {"1:(<cmd> <a'b c'd> <\"e 'f\">)"}, {}},
        {"cmd \\(x\\)", {"1:(<cmd> <(x)>)"}, {}},
        {"cmd ()", {"1:(<cmd> ())"}, {}},
    });
}

TEST(DescParserTokenizing, EveryMessageCitesItsLine) {
    RunCases({
        {"# comment\ncmd 'x", {}, {"2:Unterminated Single Quotes"}},
        {"ok;\ncmd \"x", {"1:(<ok>)"}, {"2:Unterminated Double Quotes"}},
        {"cmd (1\n 2", {}, {"1:Unterminated List"}},
        {"\n\ncmd )", {}, {"3:Unexpected List End"}},
        {"cmd \\(x)", {}, {"1:Unexpected List End"}},
        {"cmd a(b)", {}, {"1:Unexpected List Start"}},
        {"#\n(a) b", {}, {"2:Missing Command"}},
        // The first failing statement ends the load.
        {"fail; after", {}, {"1:Failed"}},
    });
}

// Defines are copied when bound, so redefining A later leaves B holding the old value. Names match
// without regard to case ("define A" then "text a"). A name used before its define cannot be
// resolved.
TEST(DescParserResolution, UnquotingDefinesAndNames) {
    RunCases({
        {"text 'It''s'", {"1:It's"}, {}},
        {"define A 'It''s'; text a", {"1:It's"}, {}},
        {"text plainName", {"1:plainName"}, {}},
        {"texts ('a' \"b\" 5 -1 +2)", {"1:a|b|5|-1|+2"}, {}},
        {"define A 1; define B (a 2); define A 9; texts B", {"1:1|2"}, {}},
        {"define A x; define B A; define A y; text B", {"1:x"}, {}},
        {"define A (1 0x10); ints A", {"1:1|16"}, {}},
        {"define A (1 (2 3)); aslist A", {"1:(<1> (<2> <3>))"}, {}},
        {"define A (1 2); aslist (A 3)", {"1:((<1> <2>) <3>)"}, {}},
        {"texts (N);\ndefine N 1", {}, {"1:Unable to Dereference \"N\"", "1:Bad texts"}},
        {"texts Missing", {}, {"1:Unable to Dereference \"Missing\"", "1:Bad texts"}},
        {"aslist Missing", {}, {"1:Unable to Dereference \"Missing\"", "1:Bad aslist"}},
        // Wrong shapes fail without a message of their own.
        {"define A x; texts A", {}, {"1:Bad texts"}},
        {"texts ((1))", {}, {"1:Bad texts"}},
        {"ints (1 2z)", {}, {"1:Bad ints"}},
        {"define A (1); text A", {}, {"1:Bad text"}},
        {"define 5 x", {}, {"1:Bad define"}},
        {"define (a) x", {}, {"1:Bad define"}},
    });
}

// Wraps inside in depth pairs of parentheses: Nested(2, "1") gives "((1))".
std::string Nested(int depth, const std::string& inside) {
    return std::string(depth, '(') + inside + std::string(depth, ')');
}

// 64 levels of lists is the deepest allowed. The check runs on the written text and again on a
// define's expansion, where 40 + 25 = 65 fails.
TEST(DescParserLimits, NestingAsWrittenAndAfterSubstitution) {
    RunCases({
        {("x " + Nested(64, "1")).c_str(), {"1:(<x> " + Nested(64, "<1>") + ")"}, {}},
        {("x " + Nested(65, "1")).c_str(), {}, {"1:Nesting Too Deep"}},
        {("x " + Nested(10000, "1")).c_str(), {}, {"1:Nesting Too Deep"}},
        // A is 40 deep; B wraps it in 24 more lists, C in 25.
        {("define A " + Nested(40, "1") + "; define B " + Nested(24, "A") + "; aslist B").c_str(),
         {"1:" + Nested(64, "<1>")},
         {}},
        {("define A " + Nested(40, "1") + "; define C " + Nested(25, "A")).c_str(),
         {},
         {"1:Nesting Too Deep", "1:Bad define"}},
    });
}

TEST(DescParserLimits, DefinesMultiplyingBeyondTheLimitStop) {
    std::string text = "define A (0 0 0 0 0 0 0 0 0 0);\n";
    for (const char* name : {"B", "C", "D", "E"}) {
        // The letter before name, e.g. 'C' for "D", so each define repeats the one above it.
        const char previous = static_cast<char>(name[0] - 1);
        text += std::string("define ") + name + " (";
        for (int i = 0; i < 10; ++i) text += std::string(" ") + previous;
        text += ");\n";
    }
    TestParser parser;
    EXPECT_FALSE(parser.Parse(text));
    // D holds 11,111 elements; E would hold 111,111.
    EXPECT_EQ(parser.errors, (std::vector<std::string>{"5:Value Too Large", "5:Bad define"}));
}

// A failed parse sets the value to 0 rather than leaving the old 7. Decimal text wraps modulo
// 2^32: 4294967297 gives 1 and 2147483648 gives INT_MIN. A leading minus is taken only before
// decimal digits, a lone "-" parses as 0, and a plus sign, trailing characters or "00x" fail.
TEST(DescParserNumbers, ParseInt) {
    struct IntCase {
        const char* text;
        bool ok;
        int value;
    };
    for (const IntCase& test : std::vector<IntCase>{{"0x10", true, 16},
                                                     {"0XfF", true, 255},
                                                     {"010", true, 10},
                                                     {"-12", true, -12},
                                                     {"-", true, 0},
                                                     {"4294967297", true, 1},
                                                     {"2147483648", true, INT_MIN},
                                                     {"0x80FFFFFF", true, static_cast<int>(0x80FFFFFFu)},
                                                     {"-0x10", false, 0},
                                                     {"+1", false, 0},
                                                     {"5x1", false, 0},
                                                     {"00x1", false, 0},
                                                     {"1A", false, 0},
                                                     {"12 ", false, 0},
                                                     {"", false, 0}}) {
        // Starting at 7 shows that every case writes the value, failures included.
        int value = 7;
        EXPECT_EQ(ParseInt(test.text, &value), test.ok) << test.text;
        EXPECT_EQ(value, test.value) << test.text;
    }
}

// There is no exponent and no plus sign. Either the integer or the fraction part may be missing,
// as "3." and ".5" show, and a lone "-" gives 0.
TEST(DescParserNumbers, ParseDouble) {
    struct DoubleCase {
        const char* text;
        bool ok;
        double value;
    };
    for (const DoubleCase& test : std::vector<DoubleCase>{{"1.25", true, 1.25},
                                                           {"-0.5", true, -0.5},
                                                           {"3.", true, 3.0},
                                                           {".5", true, 0.5},
                                                           {"-", true, 0.0},
                                                           {"1e3", false, 0.0},
                                                           {"+1", false, 0.0},
                                                           {"1.2.3", false, 0.0},
                                                           {"", false, 0.0}}) {
        double value = 7.0;
        EXPECT_EQ(ParseDouble(test.text, &value), test.ok) << test.text;
        EXPECT_DOUBLE_EQ(value, test.value) << test.text;
    }
}

// Upper-casing changes only ASCII letters, and widening maps each byte to the same 16-bit code, so
// bytes above 127 pass through both. The 500-character argument checks that long output is not
// cut.
TEST(DescParserText, CaseWideningAndFormatting) {
    EXPECT_EQ(ToUpperText("abz-Q\xE9"), "ABZ-Q\xE9");
    EXPECT_EQ(NarrowToWide("a\xE9\xFF"), std::u16string(u"a\u00E9\u00FF"));
    const std::string longText(500, 'x');
    EXPECT_EQ(FormatText("<%s>%d", longText.c_str(), 42), "<" + longText + ">42");
    ListDataElement list;
    int position = 0;
    TestParser parser;
    // ElementToText joins items with ", " and keeps quotes, unlike Dump's bracket form.
    ASSERT_TRUE(parser.TokenizeInto("a (b c) 'd e'", list, false, &position));
    EXPECT_EQ(DescParser::ElementToText(list), "(a, (b, c), 'd e')");
}

}  // namespace

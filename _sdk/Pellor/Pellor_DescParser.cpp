/*
 * Turns descriptor text into statements, values and named values (defines).
 * LoadDescriptorFromDuvoResource reads a whole file through KResource and passes its bytes to
 * ParseDescriptorText. ParseDescriptorText cuts the bytes into statements with StatementSplitter,
 * and ParseStatement tokenizes each one into a ListDataElement tree, with each "( )" becoming a
 * child list. The subclass's HandleCommand then handles each tree, and parsing stops at the first
 * failure. The Resolve* helpers replace define names with copies of their stored values, keyed by
 * upper-cased name, and cap nesting at kMaxNesting and the total element count at
 * kMaxValueElements. StatementText and StatementLine hold the statement being handled so that
 * Error overrides can report it.
 */
#include "_sdk/Pellor/Pellor_DescParser.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

#include "engine/main/Logger/ILogger.h"
#include "platform/resource/KResource.h"

namespace Sorvik {

namespace {

// Seek origins used by LoadDescriptorFromDuvoResource: it seeks to the end to learn the size, then
// back to the start to read.
constexpr int32_t kSeekFromStart = 0;
constexpr int32_t kSeekFromEnd = 2;
// Starting size for FormatText, which doubles the buffer until the output fits.
constexpr size_t kFirstFormatBuffer = 160;

// Cuts a descriptor text into statements: ";" outside quotes ends one, "#"
// at a line start comments out the line, carriage returns vanish.
class StatementSplitter {
public:
    // Keeps only pointers into the caller's text, so that text must stay alive for every call to
    // Next.
    StatementSplitter(const char* text, size_t size) : At(text), End(text + size) {}

    // The next non-empty statement and the line of its first character;
    // false at the end of the text.
    bool Next(std::string& statement, int& line) {
        // On a false return the statement is empty and the line is 0.
        statement.clear();
        line = 0;
        // lineStart stays true while only blanks have been seen since a newline or a ";", so
        // leading blanks are dropped and "#" starts a comment only there. single and dbl track
        // open quotes, and heldBackslash marks a backslash inside quotes that waits for its next
        // character.
        bool lineStart = true, single = false, dbl = false, heldBackslash = false;
        auto store = [&](char c) {
            if (statement.empty()) line = LineFeeds + 1;
            statement += c;
        };
        while (At < End) {
            const char c = *At++;
            // Carriage returns are dropped everywhere, even inside quotes, so CRLF text splits
            // exactly like LF text.
            if (c == '\r') continue;
            if (lineStart) {
                if (c == ' ' || c == '\t') continue;
                if (c == '\n') {
                    ++LineFeeds;
                    continue;
                }
                lineStart = false;
                // "#" comments out a line only as its first non-blank character, or right after a
                // ";". In "a; # x", the "# x" is a comment, but in "a # x" it is text.
                if (c == '#') {
                    SkipComment();
                    lineStart = true;
                    continue;
                }
            }
            const bool quoted = single || dbl;
            // After the held backslash is stored, any character other than a quote falls through
            // to normal handling. A second backslash is therefore stored plainly and does not
            // start a new hold.
            if (heldBackslash) {
                // The backslash goes back into the text; a quote after it
                // does not toggle.
                heldBackslash = false;
                store('\\');
                if (c == '\'' || c == '"') {
                    store(c);
                    continue;
                }
            } else if (quoted && c == '\\') {
                heldBackslash = true;
                continue;
            }
            // Newlines stay inside the statement so that statements can span lines and the
            // tokenizer treats them as separators. Resetting lineStart allows "#" comment lines in
            // the middle of a statement.
            if (c == '\n') {
                store(c);
                ++LineFeeds;
                lineStart = true;
                continue;
            }
            // Empty statements such as the gap in ";;" are skipped instead of returned.
            if (!quoted && c == ';') {
                if (!statement.empty()) return true;
                lineStart = true;
                continue;
            }
            // A quote of the other kind inside open quotes is plain text and does not toggle.
            if (c == '\'' && !dbl) single = !single;
            if (c == '"' && !single) dbl = !dbl;
            store(c);
        }
        // A backslash held at the very end of the text is not lost.
        if (heldBackslash) store('\\');
        // The last statement needs no closing ";". Unclosed quotes pass through here, and the
        // tokenizer reports them.
        return !statement.empty();
    }

private:
    // Consumes the comment's newline and counts it, so line numbers stay right. Stops quietly at
    // the end of text.
    void SkipComment() {
        while (At < End && *At != '\n') ++At;
        if (At < End) {
            ++At;
            ++LineFeeds;
        }
    }

    const char* At;
    const char* End;
    // Kept across calls to Next, so every line number counts from the start of the text.
    int LineFeeds = 0;
};

bool IsQuote(char c) { return c == '\'' || c == '"'; }

// Callers check IsList first; the cast itself checks nothing.
const SingleDataElement& AsSingle(const DataElement& element) {
    return static_cast<const SingleDataElement&>(element);
}

const ListDataElement& AsList(const DataElement& element) {
    return static_cast<const ListDataElement&>(element);
}

}  // namespace

std::unique_ptr<DataElement> SingleDataElement::Duplicate() const {
    return std::make_unique<SingleDataElement>(Text);
}

// Deep copy: each child is duplicated, so the copy owns an independent tree.
std::unique_ptr<DataElement> ListDataElement::Duplicate() const {
    auto copy = std::make_unique<ListDataElement>();
    copy->Elements.reserve(Elements.size());
    for (const auto& element : Elements) copy->Elements.push_back(element->Duplicate());
    return copy;
}

bool DescParser::Error(const std::string& text) {
    LastError = text;
    return false;
}

// Names are upper-cased before lookup, so "Width" and "WIDTH" find the same define. Returns null
// when the name is absent.
const DataElement* DescParser::GetDefine(const std::string& name) const {
    auto found = Defines.find(ToUpperText(name));
    return found == Defines.end() ? nullptr : found->second.get();
}

bool DescParser::LoadDescriptorFromDuvoResource(const char* fileName) {
    LastError.clear();
    // With StatementLine at 0, an error raised before parsing begins names no statement.
    StatementLine = 0;
    KResource file;
    // A file that cannot be opened is only logged as a warning, and LastError stays empty.
    if (file.open(fileName) != K_RES_OK) {
        O_WARNING("Error Open File: %s", fileName);
        return false;
    }
    int64_t size = 0;
    // The chain stops at its first failing call. Empty files and sizes that do not fit below
    // INT32_MAX are rejected before any allocation.
    if (file.seek(kSeekFromEnd, 0) != K_RES_OK || file.tell(&size) != K_RES_OK || size <= 0 ||
        size >= std::numeric_limits<int32_t>::max() || file.seek(kSeekFromStart, 0) != K_RES_OK) {
        return false;
    }
    // One extra zero byte terminates the buffer, but only `size` bytes are handed to the parser.
    std::vector<char> text(static_cast<size_t>(size) + 1, '\0');
    if (file.read(text.data(), static_cast<size_t>(size)) != K_RES_OK) return false;
    file.close();
    return ParseDescriptorText(text.data(), static_cast<size_t>(size));
}

bool DescParser::ParseDescriptorText(const char* text, size_t size) {
    LastError.clear();
    // Text ends at its first zero byte. For example, 10 bytes with a zero at index 4 parse as 4
    // bytes.
    const void* zero = std::memchr(text, 0, size);
    if (zero) size = static_cast<size_t>(static_cast<const char*>(zero) - text);
    StatementSplitter splitter(text, size);
    bool parsed = true;
    std::string statement;
    int line = 0;
    // Stops at the first failing statement; defines bound by earlier statements stay bound.
    while (splitter.Next(statement, line)) {
        // Set before ParseStatement so that Error overrides can cite the line and text of the
        // failing statement.
        StatementText = statement;
        StatementLine = line;
        if (!ParseStatement(statement)) {
            parsed = false;
            break;
        }
    }
    // Cleared so that errors raised after parsing name no statement.
    StatementText.clear();
    StatementLine = 0;
    return parsed;
}

// A statement made only of separators yields no tokens and succeeds. The first token must be a
// single, the command name, so "(a) b" fails with "Missing Command".
bool DescParser::ParseStatement(const std::string& statement) {
    ListDataElement tokens;
    int position = 0;
    if (!TokenizeInto(statement, tokens, false, &position)) return false;
    if (tokens.Elements.empty()) return true;
    if (tokens.Elements.front()->IsList) return Error("Missing Command");
    return HandleCommand(tokens);
}

// Starting at level 1 makes a ")" end the list instead of raising an error. The shared position
// lets the caller continue after the list.
bool DescParser::TokenizeInto(const std::string& text, ListDataElement& destination, bool insideList,
                              int* position) {
    return TokenizeLevel(text, destination, insideList ? 1 : 0, position);
}

bool DescParser::TokenizeLevel(const std::string& text, ListDataElement& destination, int level,
                               int* position) {
    // token is the single currently being extended; separators reset it to null so that the next
    // character starts a new token.
    const int size = static_cast<int>(text.size());
    bool single = false, dbl = false;
    SingleDataElement* token = nullptr;
    auto append = [&](char c) {
        if (!token) {
            destination.Elements.push_back(std::make_unique<SingleDataElement>(std::string()));
            token = static_cast<SingleDataElement*>(destination.Elements.back().get());
        }
        token->Text += c;
    };
    while (*position < size) {
        const char c = text[(*position)++];
        if (c == '\\') {
            if (*position < size) append(text[(*position)++]);
            continue;
        }
        // Quote characters stay in the token text; IsLiteral relies on the leading quote, and
        // Unquote strips the quotes later.
        if (c == '\'' && !dbl) {
            single = !single;
            append(c);
            continue;
        }
        if (c == '"' && !single) {
            dbl = !dbl;
            append(c);
            continue;
        }
        // Inside quotes, separators and parentheses are ordinary text.
        if (single || dbl) {
            append(c);
            continue;
        }
        // Commas and whitespace both separate, and repeated separators make no empty tokens: "1,,2
        // 3" gives three tokens.
        if (c == ' ' || c == '\t' || c == '\n' || c == ',') {
            token = nullptr;
            continue;
        }
        // A "(" directly after token characters is rejected: "abc(1)" fails, while "abc (1)"
        // works. Depth is limited to kMaxNesting levels below the statement.
        if (c == '(') {
            if (token) return Error("Unexpected List Start");
            if (level + 1 > kMaxNesting) return Error("Nesting Too Deep");
            destination.Elements.push_back(std::make_unique<ListDataElement>());
            auto* list = static_cast<ListDataElement*>(destination.Elements.back().get());
            // The recursion consumes text up to its matching ")" through the shared position.
            if (!TokenizeLevel(text, *list, level + 1, position)) return false;
            continue;
        }
        if (c == ')') {
            if (level > 0) return true;
            return Error("Unexpected List End");
        }
        append(c);
    }
    // Checks run at the end of the text in this order: an open single quote, then an open double
    // quote, then a "(" never closed.
    if (single) return Error("Unterminated Single Quotes");
    if (dbl) return Error("Unterminated Double Quotes");
    if (level > 0) return Error("Unterminated List");
    return true;
}

// A token starting with a digit, sign or quote is a literal; anything else is treated as a define
// name. "-5" and "'abc'" are literals, ".5" and "WIDTH" are names, and an empty token is neither.
bool DescParser::IsLiteral(const std::string& text) {
    if (text.empty()) return false;
    const char c = text[0];
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || IsQuote(c);
}

// Drops the opening quote and each later quote of the same kind, but a quote directly after a
// dropped one is kept. "'it''s'" becomes "it's". Text after the closing quote is kept, so "'ab'cd"
// becomes "abcd".
std::string DescParser::Unquote(const std::string& text) {
    if (text.empty() || !IsQuote(text[0])) return text;
    const char quote = text[0];
    std::string plain;
    bool afterQuote = false;
    for (size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == quote && !afterQuote) {
            afterQuote = true;
            continue;
        }
        plain += c;
        afterQuote = false;
    }
    return plain;
}

// A single has depth 0 and a list has one more than its deepest item, so "(a, (b))" has depth 2
// and an empty list has depth 1.
int DescParser::Depth(const DataElement& element) {
    if (!element.IsList) return 0;
    int deepest = 0;
    for (const auto& item : AsList(element).Elements) deepest = std::max(deepest, Depth(*item));
    return deepest + 1;
}

// Lists count themselves as well as their items: "(a, (b))" counts 1 + 1 + (1 + 1) = 4.
size_t DescParser::CountElements(const DataElement& element) {
    if (!element.IsList) return 1;
    size_t count = 1;
    for (const auto& item : AsList(element).Elements) count += CountElements(*item);
    return count;
}

// Both bounds are inclusive: depth 64 passes and 65 fails.
bool DescParser::CheckValueLimits(int depth, size_t elements) {
    if (depth > kMaxNesting) return Error("Nesting Too Deep");
    if (elements > kMaxValueElements) return Error("Value Too Large");
    return true;
}

bool DescParser::ResolveList(const ListDataElement& source, ListDataElement& destination) {
    size_t count = 0;
    // The count starts anew for each value, and the parameter list itself sits at level 1.
    return ResolveInto(source, destination, 1, count);
}

// `level` is the nesting of `destination` (a statement's parameter list is
// 1); `count` the elements built so far for the whole value.
bool DescParser::ResolveInto(const ListDataElement& source, ListDataElement& destination, int level,
                             size_t& count) {
    for (const auto& element : source.Elements) {
        if (element->IsList) {
            // A nested list counts as one element and is depth-checked before its items are
            // resolved.
            if (!CheckValueLimits(level + 1, ++count)) return false;
            destination.Elements.push_back(std::make_unique<ListDataElement>());
            auto* list = static_cast<ListDataElement*>(destination.Elements.back().get());
            if (!ResolveInto(AsList(*element), *list, level + 1, count)) return false;
            continue;
        }
        const std::string& text = AsSingle(*element).Text;
        // Literals are stored without their quotes, so "'A'" resolves to A.
        if (IsLiteral(text)) {
            if (!CheckValueLimits(level, ++count)) return false;
            destination.Elements.push_back(std::make_unique<SingleDataElement>(Unquote(text)));
            continue;
        }
        // Any other token must be a bound define. Its copy adds its whole element count and its
        // depth on top of the current level. For example, a depth-2 define used at level 1 is
        // checked as depth 3.
        const DataElement* value = GetDefine(text);
        if (!value) return Error("Unable to Dereference \"" + text + "\"");
        count += CountElements(*value);
        if (!CheckValueLimits(level + Depth(*value), count)) return false;
        destination.Elements.push_back(value->Duplicate());
    }
    return true;
}

// A list is resolved; a name must denote a define that holds a list, whose items are copied one by
// one. A define holding a single returns false without raising a message. After a failure,
// destination may be partly filled.
bool DescParser::ResolveAsList(const DataElement& element, ListDataElement& destination) {
    if (element.IsList) return ResolveList(AsList(element), destination);
    const std::string& name = AsSingle(element).Text;
    const DataElement* value = GetDefine(name);
    if (!value) return Error("Unable to Dereference \"" + name + "\"");
    if (!value->IsList) return false;
    for (const auto& item : AsList(*value).Elements) destination.Elements.push_back(item->Duplicate());
    return true;
}

// A name bound to a single yields that define's unquoted text. Any other single yields its own
// unquoted text, so an unbound name such as Arial passes through as "Arial".
bool DescParser::ResolveText(const DataElement& element, std::string& text) {
    if (element.IsList) return false;
    const std::string& own = AsSingle(element).Text;
    if (const DataElement* value = GetDefine(own)) {
        if (value->IsList) return false;
        text = Unquote(AsSingle(*value).Text);
        return true;
    }
    text = Unquote(own);
    return true;
}

// A list parameter is resolved into a local copy; a name uses its define's stored list in place,
// without copying it.
bool DescParser::ResolveTextList(const DataElement& element, std::vector<std::string>& texts) {
    ListDataElement resolved;
    const ListDataElement* list = &resolved;
    if (element.IsList) {
        if (!ResolveList(AsList(element), resolved)) return false;
    } else {
        const std::string& name = AsSingle(element).Text;
        const DataElement* value = GetDefine(name);
        if (!value) return Error("Unable to Dereference \"" + name + "\"");
        if (!value->IsList) return false;
        list = &AsList(*value);
    }
    // Cleared only after resolution succeeds, so an early failure leaves the caller's vector
    // untouched. Items must be singles and are taken exactly as stored.
    texts.clear();
    for (const auto& item : list->Elements) {
        if (item->IsList) return false;
        texts.push_back(AsSingle(*item).Text);
    }
    return true;
}

// Stops at the first entry that does not parse; earlier entries keep their values and the rest
// stay 0. ("1", "0x10", "-3") gives 1, 16, -3.
bool DescParser::ResolveIntList(const DataElement& element, std::vector<int>& values) {
    std::vector<std::string> texts;
    if (!ResolveTextList(element, texts)) return false;
    values.assign(texts.size(), 0);
    for (size_t i = 0; i < texts.size(); ++i) {
        if (!ParseInt(texts[i], &values[i])) return false;
    }
    return true;
}

bool DescParser::ResolveDoubleList(const DataElement& element, std::vector<double>& values) {
    std::vector<std::string> texts;
    if (!ResolveTextList(element, texts)) return false;
    values.assign(texts.size(), 0.0);
    for (size_t i = 0; i < texts.size(); ++i) {
        if (!ParseDouble(texts[i], &values[i])) return false;
    }
    return true;
}

// Lists are written in parentheses with ", " between items: "(1, (a, b))".
std::string DescParser::ElementToText(const DataElement& element) {
    if (!element.IsList) return AsSingle(element).Text;
    std::string text = "(";
    const auto& items = AsList(element).Elements;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) text += ", ";
        text += ElementToText(*items[i]);
    }
    return text + ")";
}

bool DescParser::BindDefine(const DataElement& name, const DataElement& value) {
    if (name.IsList || IsLiteral(AsSingle(name).Text)) return false;
    const std::string key = ToUpperText(AsSingle(name).Text);
    // Erasing comes first, so the value cannot refer to the name's earlier binding. "X X" stores
    // the text X, and "X (X)" fails to dereference. A failed bind leaves the name unbound.
    Defines.erase(key);
    if (value.IsList) {
        auto list = std::make_unique<ListDataElement>();
        if (!ResolveList(AsList(value), *list)) return false;
        Defines[key] = std::move(list);
        return true;
    }
    // Copies the named define's current value, so rebinding that name later does not change this
    // one.
    const DataElement* named = GetDefine(AsSingle(value).Text);
    std::unique_ptr<DataElement> stored =
        named ? named->Duplicate() : std::make_unique<SingleDataElement>(AsSingle(value).Text);
    Defines[key] = std::move(stored);
    return true;
}

// Stores the value with no shape or limit checks, replacing any earlier value.
void DescParser::SetDefine(const std::string& name, std::unique_ptr<DataElement> value) {
    Defines[ToUpperText(name)] = std::move(value);
}

std::string FormatText(const char* format, ...) {
    std::vector<char> buffer(kFirstFormatBuffer);
    while (true) {
        va_list args;
        va_start(args, format);
        // The argument list is restarted on each attempt because vsnprintf consumes it. The return
        // value is the full length without the terminator, so a 200-character result fails at 160
        // and fits at 320.
        const int written = std::vsnprintf(buffer.data(), buffer.size(), format, args);
        va_end(args);
        // An encoding failure reported by vsnprintf gives an empty string.
        if (written < 0) return std::string();
        if (static_cast<size_t>(written) < buffer.size()) return std::string(buffer.data(), written);
        buffer.resize(buffer.size() * 2);
    }
}

// The output is 0 on failure. Accepts an optional leading "-" followed by decimal digits or by
// "0x" and hex digits. A "+", blanks or any other character make it fail, and a lone "-" or "0x"
// gives 0.
bool ParseInt(const std::string& text, int* out) {
    *out = 0;
    if (text.empty()) return false;
    size_t i = 0;
    const bool negative = text[0] == '-';
    if (negative) i = 1;
    // Unsigned, so that long numbers wrap at 32 bits instead of overflowing.
    uint32_t value = 0;
    uint32_t base = 10;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        // The hex prefix counts only as the second character after a leading zero. "0x1F" gives
        // 31, while "-0x1F" fails because its "x" sits at index 2.
        if ((c == 'x' || c == 'X') && i == 1 && value == 0 && base == 10) {
            base = 16;
            continue;
        }
        uint32_t digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<uint32_t>(c - '0');
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            digit = static_cast<uint32_t>(c - 'a' + 10);
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            digit = static_cast<uint32_t>(c - 'A' + 10);
        } else {
            return false;
        }
        // Arithmetic wraps modulo 2^32, so "4294967295" and "0xFFFFFFFF" both end as -1.
        value = value * base + digit;
    }
    // Negation happens in unsigned arithmetic: "-5" becomes 2^32 - 5, which converts to -5.
    if (negative) value = 0u - value;
    *out = static_cast<int>(value);
    return true;
}

// Accepts an optional "-", digits, and an optional "." followed by digits. There is no "+" or
// exponent, so "1e3" fails, and "." alone gives 0. "-2.25" builds 2, then 2.2, then 2.25, and is
// negated.
bool ParseDouble(const std::string& text, double* out) {
    *out = 0.0;
    if (text.empty()) return false;
    size_t i = 0;
    const bool negative = text[0] == '-';
    if (negative) i = 1;
    double value = 0.0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10.0 + (text[i] - '0');
    if (i < text.size() && text[i] == '.') {
        double factor = 0.1;
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            value += (text[i] - '0') * factor;
            factor /= 10.0;
        }
    }
    // Any character left unconsumed makes the whole text fail.
    if (i < text.size()) return false;
    *out = negative ? -value : value;
    return true;
}

// Only ASCII a to z change; every other byte is kept as it is.
std::string ToUpperText(const std::string& text) {
    std::string upper = text;
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

std::u16string NarrowToWide(const std::string& text) {
    std::u16string wide;
    wide.reserve(text.size());
    // Each byte becomes the code unit of the same value, read as unsigned: byte 0xE9 becomes
    // U+00E9. Multi-byte sequences are not decoded.
    for (char c : text) wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    return wide;
}

}  // namespace Sorvik

#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The text language of the layered bitmap-font descriptors: statements ended
// by ";", "#" comment lines, quoted tokens, nested "( )" lists and named
// values (defines). A subclass gives the statements their meaning.
namespace Sorvik {

// A value of a statement: one token or a list of values.
class DataElement {
public:
    explicit DataElement(bool list) : IsList(list) {}
    virtual ~DataElement() = default;
    DataElement(const DataElement&) = delete;
    DataElement& operator=(const DataElement&) = delete;

    virtual std::unique_ptr<DataElement> Duplicate() const = 0;

    const bool IsList;
};

// One token as written, quote characters included.
class SingleDataElement : public DataElement {
public:
    explicit SingleDataElement(std::string text) : DataElement(false), Text(std::move(text)) {}
    std::unique_ptr<DataElement> Duplicate() const override;

    std::string Text;
};

class ListDataElement : public DataElement {
public:
    ListDataElement() : DataElement(true) {}
    std::unique_ptr<DataElement> Duplicate() const override;

    std::vector<std::unique_ptr<DataElement>> Elements;
};

class DescParser {
public:
    // Values nest at most this deep (the statement itself not counted) and
    // hold at most this many elements: real descriptors nest two levels and
    // hold a few hundred, and deeper or larger ones only come from damaged
    // or hostile files (recursion and define bombs).
    static constexpr int kMaxNesting = 64;
    static constexpr size_t kMaxValueElements = 65536;

    DescParser() = default;
    virtual ~DescParser() = default;
    DescParser(const DescParser&) = delete;
    DescParser& operator=(const DescParser&) = delete;

    // Stores the text as the last error; always false.
    virtual bool Error(const std::string& text);
    virtual const DataElement* GetDefine(const std::string& name) const;
    virtual bool HandleCommand(const ListDataElement& statement) = 0;

    // Reads the whole file through the resource layer (archives apply) and
    // parses it; false when it cannot be opened, is empty, or a statement
    // fails.
    bool LoadDescriptorFromDuvoResource(const char* fileName);
    // The parsing step of a load over text in memory; the text ends at its
    // size or at its first zero byte.
    bool ParseDescriptorText(const char* text, size_t size);

    bool ParseStatement(const std::string& statement);
    bool TokenizeInto(const std::string& text, ListDataElement& destination, bool insideList, int* position);

    bool ResolveList(const ListDataElement& source, ListDataElement& destination);
    bool ResolveAsList(const DataElement& element, ListDataElement& destination);
    bool ResolveText(const DataElement& element, std::string& text);
    bool ResolveTextList(const DataElement& element, std::vector<std::string>& texts);
    bool ResolveIntList(const DataElement& element, std::vector<int>& values);
    bool ResolveDoubleList(const DataElement& element, std::vector<double>& values);
    static std::string ElementToText(const DataElement& element);

    const std::string& GetLastError() const { return LastError; }

protected:
    int GetStatementLine() const { return StatementLine; }
    const std::string& GetStatementText() const { return StatementText; }

    // The define statement: binds the upper-cased name (single, not a
    // literal) after destroying its earlier value. A list value is stored
    // resolved, a single naming a define as a copy of that define's value,
    // any other single as written. False when the shape is wrong or the
    // value does not resolve.
    bool BindDefine(const DataElement& name, const DataElement& value);
    // Binds an upper-cased name, destroying an earlier value of the name.
    void SetDefine(const std::string& name, std::unique_ptr<DataElement> value);
    // Raises "Nesting Too Deep" or "Value Too Large" when a value of this
    // depth and size may not be built.
    bool CheckValueLimits(int depth, size_t elements);

    static bool IsLiteral(const std::string& text);
    static std::string Unquote(const std::string& text);
    static int Depth(const DataElement& element);
    static size_t CountElements(const DataElement& element);

private:
    bool TokenizeLevel(const std::string& text, ListDataElement& destination, int level, int* position);
    bool ResolveInto(const ListDataElement& source, ListDataElement& destination, int level, size_t& count);

    std::string LastError;
    int StatementLine = 0;
    std::string StatementText;
    std::map<std::string, std::unique_ptr<DataElement>> Defines;
};

std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
bool ParseInt(const std::string& text, int* out);
bool ParseDouble(const std::string& text, double* out);
std::string ToUpperText(const std::string& text);
std::u16string NarrowToWide(const std::string& text);

}  // namespace Sorvik

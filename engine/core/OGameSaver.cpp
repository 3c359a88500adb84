#include "engine/core/OGameSaver.h"

#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "engine/core/OFileCommit.h"
#include "engine/main/Logger/ILogger.h"

const char* const OGameSaver::Markers[6] = {"(", ")", "[", "]", "{", "}"};

namespace {
const char* const kWriteError = "Savegame write error";
const char* const kReadError = "Savegame read error";
const char* const kMissingMarker = "Missing marker";
const char* const kLineTooLong = "Savegame line too long";

// One line without its line end: CR LF from the Windows build, LF otherwise.
// Read a byte at a time so that an endless line (a device, a damaged file)
// stops at the cap instead of filling the memory.
bool GetLine(std::istream& in, std::string& line) {
    line.clear();
    std::streambuf* buffer = in.rdbuf();
    for (;;) {
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(line.empty() ? std::ios::eofbit | std::ios::failbit : std::ios::eofbit);
            if (line.empty()) return false;
            break;
        }
        if (c == '\n') break;
        // One byte more than the cap for the CR.
        if (line.size() > OGameSaver::kMaxLineLength) throw kLineTooLong;
        line.push_back(static_cast<char>(c));
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > OGameSaver::kMaxLineLength) throw kLineTooLong;
    return true;
}
}  // namespace

OGameSaver::~OGameSaver() {
    // Unwinding from an error part-way through a save: the file is incomplete
    // and must not replace the previous one.
    if (OutputStream && std::uncaught_exceptions() > ExceptionsAtCreate) CloseOutput(false);
    try {
        Close();
    } catch (...) {
        // A destructor cannot report it; the temporary file is already gone.
    }
}

void OGameSaver::CreateToWrite(const char* fileName) {
    O_ASSERT(!OutputStream);
    if (OutputStream) std::abort();
    OwnCommit = std::make_unique<OFileCommit>();
    CreateToWrite(fileName, *OwnCommit);
}

void OGameSaver::CreateToWrite(const char* fileName, OFileCommit& commit) {
    MarkerCount = 0;
    MarkerIndex = 1;
    O_ASSERT(!OutputStream);
    if (OutputStream) std::abort();
    if (&commit != OwnCommit.get()) OwnCommit.reset();
    Commit = &commit;
    OutputFileName = fileName;
    ExceptionsAtCreate = std::uncaught_exceptions();
    WriteFailed = false;
    // Binary: the CR LF line ends are written explicitly.
    auto stream = std::make_unique<std::ofstream>(commit.Begin(OutputFileName),
                                                  std::ios::out | std::ios::binary | std::ios::trunc);
    if (!stream->is_open()) throw kWriteError;
    OutputStream = std::move(stream);
}

void OGameSaver::CreateToRead(const char* fileName) {
    MarkerCount = 0;
    MarkerIndex = 1;
    O_ASSERT(!InputStream);
    if (InputStream) std::abort();
    auto stream = std::make_unique<std::ifstream>(fileName, std::ios::in | std::ios::binary);
    if (!stream->is_open()) throw kReadError;
    InputStream = std::move(stream);
}

void OGameSaver::Close() {
    InputStream.reset();
    if (OutputStream) CloseOutput(!WriteFailed);
}

void OGameSaver::CloseOutput(bool commit) {
    OutputStream->close();
    const bool written = commit && !OutputStream->fail();
    OutputStream.reset();
    // The temporary file of a failed write goes with its commit.
    const std::unique_ptr<OFileCommit> own = std::move(OwnCommit);
    OFileCommit* files = Commit;
    Commit = nullptr;
    if (written && files->Finish(OutputFileName) && (!own || own->Commit())) return;
    if (own) own->Discard();
    // After a write error the caller already has its exception.
    if (commit) throw kWriteError;
}

std::ofstream& OGameSaver::Output() {
    O_ASSERT(OutputStream);
    if (!OutputStream) std::abort();
    O_ASSERT(OutputStream->is_open());
    return *OutputStream;
}

std::ifstream& OGameSaver::Input() {
    O_ASSERT(InputStream);
    if (!InputStream) std::abort();
    O_ASSERT(InputStream->is_open());
    return *InputStream;
}

void OGameSaver::WriteLine(const char* text, size_t length) {
    std::ofstream& out = Output();
    if (length > kMaxLineLength) {
        O_WARNING("Saved line of %zu bytes refused: it could not be read back", length);
        WriteFailed = true;
        throw kWriteError;
    }
    // Windows wrote saves in text mode, so lines end in CR LF.
    out.write(text, static_cast<std::streamsize>(length));
    out.write("\r\n", 2);
    if (!out.good()) {
        WriteFailed = true;
        throw kWriteError;
    }
}

std::string OGameSaver::FormatFloat(float value) {
    char text[48];
    std::snprintf(text, sizeof(text), "%.8g", static_cast<double>(value));
    std::string result = text;
    // The Windows runtime printed at least three exponent digits.
    size_t e = result.find('e');
    if (e != std::string::npos) {
        size_t digits = e + 2;  // past the sign, which %g always writes
        size_t count = result.size() - digits;
        if (count < 3) result.insert(digits, 3 - count, '0');
    }
    return result;
}

void OGameSaver::Write(bool value) {
    // Look at the stored byte: a damaged bool may hold another value.
    unsigned char raw = 0;
    std::memcpy(&raw, &value, 1);
    O_ASSERT_NAMED(raw == 0 || raw == 1, "int32(value) == 0 || int32(value) == 1", __FILE__,
                   __LINE__, "OGameSaver::Write");
    WriteLine(raw ? "1" : "0", 1);
}

void OGameSaver::Write(int32_t value) {
    char text[16];
    int length = std::snprintf(text, sizeof(text), "%" PRId32, value);
    WriteLine(text, static_cast<size_t>(length));
}

void OGameSaver::Write(uint32_t value) {
    char text[16];
    int length = std::snprintf(text, sizeof(text), "%" PRIu32, value);
    WriteLine(text, static_cast<size_t>(length));
}

void OGameSaver::Write(uint64_t value) {
    char text[24];
    int length = std::snprintf(text, sizeof(text), "%" PRIu64, value);
    WriteLine(text, static_cast<size_t>(length));
}

void OGameSaver::Write(float value) {
    std::string text = FormatFloat(value);
    WriteLine(text.data(), text.size());
}

void OGameSaver::Write(const OVector2& value) {
    Write(value.x);
    Write(value.y);
}

void OGameSaver::Write(const std::string& value) {
    // A line break inside the text would shift every later line of the file.
    if (value.find_first_of("\r\n") == std::string::npos) {
        WriteLine(value.data(), value.size());
        return;
    }
    std::string flat = value;
    for (char& c : flat)
        if (c == '\r' || c == '\n') c = ' ';
    // The flattened text: the raw one would break the log line as well.
    O_WARNING("Line break in a saved text replaced by a space: %s", flat.c_str());
    WriteLine(flat.data(), flat.size());
}

void OGameSaver::Write(const char* value) { Write(std::string(value ? value : "")); }

void OGameSaver::Write(const OIdx& value) { Write(static_cast<int32_t>(value)); }

const std::string& OGameSaver::NextLine() {
    std::ifstream& in = Input();
    if (!GetLine(in, LineBuffer)) throw kReadError;
    return LineBuffer;
}

// A number at the start of its line (after white space); the rest of the line
// is ignored. Anything that is not a number of the type is a read error, so a
// damaged file cannot leave a stale value behind (a count, say).
template <typename T>
void OGameSaver::ReadNumber(T& value) {
    const std::string& line = NextLine();
    const char* first = line.data();
    const char* last = first + line.size();
    // strchr also finds the terminator: a zero byte is not a blank.
    while (first < last && *first != '\0' && std::strchr(" \t\v\f", *first)) ++first;
    if (first + 1 < last && *first == '+' && first[1] != '-') ++first;
    T parsed{};
    auto [end, error] = std::from_chars(first, last, parsed);
    if (error != std::errc() || end == first) throw kReadError;
    value = parsed;
}

void OGameSaver::Read(bool& value) {
    int32_t number = 0;
    ReadNumber(number);
    value = number != 0;
}

void OGameSaver::Read(int32_t& value) { ReadNumber(value); }
void OGameSaver::Read(uint32_t& value) { ReadNumber(value); }
void OGameSaver::Read(uint64_t& value) { ReadNumber(value); }
void OGameSaver::Read(float& value) { ReadNumber(value); }

void OGameSaver::Read(OVector2& value) {
    OVector2 read;
    ReadNumber(read.x);
    ReadNumber(read.y);
    value = read;
}

void OGameSaver::Read(std::string& value) { value = NextLine(); }

void OGameSaver::Read(OIdx& value) {
    int32_t index = -1;
    ReadNumber(index);
    value = OIdx(index);
}

void OGameSaver::WriteMarker() {
    const char* marker = Markers[MarkerIndex];
    WriteLine(marker, std::strlen(marker));
    MarkerIndex = (MarkerIndex + 1) % 6;
    ++MarkerCount;
}

void OGameSaver::ReadMarker() {
    std::ifstream& in = Input();
    MarkerBuffer.clear();
    GetLine(in, MarkerBuffer);
    if (MarkerBuffer != Markers[MarkerIndex]) throw kMissingMarker;
    MarkerIndex = (MarkerIndex + 1) % 6;
}

bool OGameSaver::ReadMarkerOrLine(std::string& line) {
    line = NextLine();
    if (line != Markers[MarkerIndex]) return false;
    MarkerIndex = (MarkerIndex + 1) % 6;
    return true;
}

uint32_t OGameSaver::GetNumReadMarkers() {
    std::ifstream& in = Input();
    while (GetLine(in, MarkerBuffer)) {
        if (MarkerBuffer == Markers[MarkerIndex]) {
            MarkerIndex = (MarkerIndex + 1) % 6;
            ++MarkerCount;
        }
    }
    return MarkerCount;
}

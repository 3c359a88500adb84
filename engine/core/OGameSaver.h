#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/OFileCommit.h"
#include "engine/core/OIdx.h"
#include "engine/core/OVector2.h"

// The save stream: one value per text line, with six rotating section
// markers so that a loader reading too much or too little stops at the next
// marker instead of reading on into the wrong values.
//
// Files keep the bytes the Windows build wrote in text mode: lines end in
// CR LF and floats use three-digit exponents. Reading accepts LF and CR LF.
// Errors are thrown as zero-terminated texts ("Savegame write error",
// "Savegame read error", "Missing marker", "Savegame line too long").
class OGameSaver {
public:
    static const char* const Markers[6];
    // Far above any line the game writes: a longer one is damaged data, and
    // one about to be written fails the save rather than make a file that
    // cannot be read back.
    static constexpr size_t kMaxLineLength = size_t{1} << 20;

    OGameSaver() = default;
    // A stream not closed is closed here: a written file is committed as by
    // Close, unless an exception that began after CreateToWrite is
    // unwinding, which discards it.
    ~OGameSaver();
    OGameSaver(const OGameSaver&) = delete;
    OGameSaver& operator=(const OGameSaver&) = delete;

    // Writing goes to a temporary file beside the target; Close flushes it
    // and moves it into place, so a save that fails half way leaves the
    // previous file intact.
    void CreateToWrite(const char* fileName);
    // The same, as one file of `commit`: Close flushes it, and the caller's
    // Commit puts it in place together with the other files.
    void CreateToWrite(const char* fileName, OFileCommit& commit);
    void CreateToRead(const char* fileName);
    // Throws "Savegame write error" when the written file could not be
    // completed (the previous file then stays as it was).
    void Close();

    void Write(bool value);
    void Write(int32_t value);
    void Write(uint32_t value);
    void Write(uint64_t value);
    void Write(float value);
    void Write(const OVector2& value);
    void Write(const std::string& value);
    void Write(const char* value);
    void Write(const OIdx& value);

    void Read(bool& value);
    void Read(int32_t& value);
    void Read(uint32_t& value);
    void Read(uint64_t& value);
    void Read(float& value);
    void Read(OVector2& value);
    void Read(std::string& value);
    void Read(OIdx& value);

    void WriteMarker();
    void ReadMarker();
    // Reads one line: true when it is the next expected marker (which then
    // counts as read), else false with the line in `line`. Lets a loader
    // read entries until the closing marker of a block of unknown length.
    bool ReadMarkerOrLine(std::string& line);
    // Counts the markers left in the input that follow the expected cycle.
    uint32_t GetNumReadMarkers();
    // After writing: the number of markers written.
    uint32_t GetNumMarkers() const { return MarkerCount; }
    // While writing: the commit of the file, which files written beside it
    // join.
    OFileCommit* GetCommit() { return OutputStream ? Commit : nullptr; }

    // The line text of a float: "%g" with precision 8 and an exponent of at
    // least three digits ("1e+010").
    static std::string FormatFloat(float value);

private:
    std::ofstream& Output();
    std::ifstream& Input();
    void WriteLine(const char* text, size_t length);
    // The next input line without its line end; throws when there is none.
    const std::string& NextLine();
    template <typename T>
    void ReadNumber(T& value);
    void CloseOutput(bool commit);

    std::unique_ptr<std::ofstream> OutputStream;
    std::unique_ptr<std::ifstream> InputStream;
    std::string OutputFileName;  // the target; the stream writes its temporary file
    std::unique_ptr<OFileCommit> OwnCommit;  // a file written on its own
    OFileCommit* Commit = nullptr;
    bool WriteFailed = false;  // a write error was thrown: Close discards the file
    std::string LineBuffer;
    std::string MarkerBuffer;
    uint32_t MarkerCount = 0;
    int32_t MarkerIndex = 1;
    int ExceptionsAtCreate = 0;  // exceptions in flight when writing began
};

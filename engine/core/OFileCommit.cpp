#include "engine/core/OFileCommit.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/OFileSystem.h"
#include "engine/main/Logger/ILogger.h"
#include "platform/os/DiskFlush.h"

namespace fs = std::filesystem;

namespace {

OFileCommit::StepHook gStepHook = nullptr;
OFileCommit::Rename gRename = nullptr;

// A record names a few files; anything larger was not written here.
constexpr uintmax_t kMaxRecordSize = 64 << 10;

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

int PutInPlace(const std::string& temporary, const std::string& path) {
    return (gRename ? gRename : std::rename)(temporary.c_str(), path.c_str());
}

std::string NameOf(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// A name the record may hold: a file of the folder itself.
bool IsPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

bool WriteBytes(const std::string& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

// The names of a record, one a line; false when it holds anything else.
bool ReadRecord(const std::string& record, std::vector<std::string>& names) {
    std::ifstream in(record, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.empty() || text.back() != '\n') return false;
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string name = text.substr(start, end - start);
        if (!name.empty() && name.back() == '\r') name.pop_back();
        if (!IsPlainName(name)) return false;
        names.push_back(std::move(name));
    }
    return true;
}

// A folder (or anything but a file) where a file goes would refuse the
// rename and every later save with it.
void ClearTarget(const std::string& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (fs::exists(status) && !fs::is_regular_file(status))
        OFileSystem::KeepAside(path.c_str(), "Not a file where a file is saved");
}

// The temporary name is written through: a link there would take the bytes
// to the file it names and then be renamed into place itself, a pipe would
// block, a folder would fail every save.
std::string ClearTemporary(const std::string& path) {
    const std::string temporary = OFileCommit::TemporaryPath(path);
    std::error_code error;
    const fs::file_status status = fs::symlink_status(temporary, error);
    if (fs::exists(status) && !fs::is_regular_file(status))
        OFileSystem::KeepAside(temporary.c_str(), "Not a file where a file is saved");
    return temporary;
}

}  // namespace

void OFileCommit::SetStepHook(StepHook hook) { gStepHook = hook; }

void OFileCommit::SetRename(Rename rename) { gRename = rename; }

OFileCommit::~OFileCommit() { Discard(); }

std::string OFileCommit::Begin(const std::string& path) {
    const std::string folder = FolderOf(path);
    if (Files.empty() && !RecordLeft) {
        Folder = folder;
        // The temporary files a left record names are the set that counts:
        // this set's own would be written over them.
        RecordLeft = !FinishRecorded(folder);
    } else if (folder != Folder) {
        // Commit refuses the set; the temporary files there may be the set
        // a record left in that folder counts, not ours to write or remove.
        OtherFolder = true;
        return {};
    }
    if (RecordLeft) return {};
    const auto same = [&path](const sFile& file) { return file.Path == path; };
    if (std::none_of(Files.begin(), Files.end(), same)) Files.push_back({path});
    return ClearTemporary(path);
}

bool OFileCommit::Finish(const std::string& path) {
    const auto file = std::find_if(Files.begin(), Files.end(), [&path](const sFile& f) { return f.Path == path; });
    if (file == Files.end()) return false;
    Reached(STEP_WRITTEN, path);
    if (!os::FlushToDisk(TemporaryPath(path).c_str())) return false;
    Reached(STEP_FLUSHED, path);
    file->Finished = true;
    return true;
}

bool OFileCommit::WriteFile(const std::string& path, const std::string& bytes) {
    return WriteBytes(Begin(path), bytes) && Finish(path);
}

bool OFileCommit::Commit() {
    const bool ready = !Files.empty() && !OtherFolder &&
                       std::all_of(Files.begin(), Files.end(), [](const sFile& f) { return f.Finished; });
    if (ready)
        for (const sFile& file : Files) ClearTarget(file.Path);
    const bool recorded = Files.size() > 1;
    // The temporary files' names reach the disk before the record that
    // points at them.
    if (!ready || (recorded && (!Flush(Folder, STEP_FOLDER_FLUSHED) || !WriteRecord()))) {
        Discard();
        return false;
    }
    Committed = recorded;
    if (recorded) Reached(STEP_RECORDED, Folder + "/" + kRecordName);
    bool complete = true;
    for (const sFile& file : Files) {
        if (PutInPlace(TemporaryPath(file.Path), file.Path) == 0) {
            Committed = true;
            Reached(STEP_RENAMED, file.Path);
            continue;
        }
        if (!recorded) break;
        O_WARNING("Saved file not put in place, left for the next start: %s", file.Path.c_str());
        complete = false;
    }
    if (!Committed) {
        Discard();
        return false;
    }
    Flush(Folder, STEP_FOLDER_FLUSHED);
    // A record left behind is harmless: its files are all in place.
    if (recorded && complete) std::remove((Folder + "/" + kRecordName).c_str());
    return true;
}

void OFileCommit::Discard() {
    // After the record the temporary files are the new set; after a stop
    // nothing is touched, as after a real end of the process.
    if (Committed || Stopped) return;
    for (const sFile& file : Files) {
        std::error_code error;
        fs::remove(TemporaryPath(file.Path), error);
    }
    Files.clear();
    OtherFolder = false;
    RecordLeft = false;
}

void OFileCommit::Reached(eStep step, const std::string& path) {
    if (!gStepHook || gStepHook(step, path)) return;
    Stopped = true;
    throw sStopped{};
}

bool OFileCommit::Flush(const std::string& path, eStep step) {
    if (!os::FlushToDisk(path.c_str())) return false;
    Reached(step, path);
    return true;
}

// Written whole under a temporary name, flushed, renamed and the rename
// flushed: once the files' renames begin, the record is on the disk.
bool OFileCommit::WriteRecord() {
    std::string names;
    for (const sFile& file : Files) names += NameOf(file.Path) + "\n";
    const std::string record = Folder + "/" + kRecordName;
    const std::string temporary = ClearTemporary(record);
    const bool written = WriteBytes(temporary, names) && os::FlushToDisk(temporary.c_str()) &&
                         std::rename(temporary.c_str(), record.c_str()) == 0;
    if (!written) {
        std::remove(temporary.c_str());
        return false;
    }
    if (os::FlushToDisk(Folder.c_str())) return true;
    std::remove(record.c_str());
    return false;
}

void OFileCommit::Recover(const std::string& folder, const std::vector<std::string>& names) {
    if (!FinishRecorded(folder)) return;
    std::vector<std::string> own = names;
    own.emplace_back(kRecordName);
    for (const std::string& name : own) {
        if (!IsPlainName(name)) continue;
        const std::string temporary = TemporaryPath(folder + "/" + name);
        std::error_code error;
        if (fs::is_regular_file(fs::symlink_status(temporary, error))) fs::remove(temporary, error);
    }
}

bool OFileCommit::FinishRecorded(const std::string& folder) {
    const std::string record = folder + "/" + kRecordName;
    const OFileSystem::eFileState state = OFileSystem::CheckFile(record.c_str(), kMaxRecordSize);
    if (state == OFileSystem::FILE_MISSING) return true;
    std::vector<std::string> names;
    if (state != OFileSystem::FILE_USABLE || !ReadRecord(record, names)) {
        return !OFileSystem::KeepAside(record.c_str(), "Unusable save record, not applied").empty();
    }
    bool complete = true;
    for (const std::string& name : names) {
        const std::string path = folder + "/" + name;
        const std::string temporary = TemporaryPath(path);
        // Gone: renamed before the process stopped.
        if (OFileSystem::CheckFile(temporary.c_str(), UINTMAX_MAX) != OFileSystem::FILE_USABLE) continue;
        ClearTarget(path);
        complete = PutInPlace(temporary, path) == 0 && complete;
    }
    os::FlushToDisk(folder.c_str());
    const bool removed = complete && std::remove(record.c_str()) == 0;
    O_WARNING("An interrupted save %s: %s", complete ? "was finished" : "could not be finished", folder.c_str());
    return removed;
}

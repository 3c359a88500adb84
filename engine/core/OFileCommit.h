#pragma once

#include <string>
#include <vector>

// Files of one folder replaced together, so that a process stopped at any
// instant leaves the previous files or the new ones, never a mix. Each file
// is written to its temporary name beside it and flushed to disk. Commit
// then writes a record naming the files (from then on the new set counts),
// renames each file into place, flushes the folder and removes the record;
// a start that finds the record finishes the renames (Recover), and so does
// the next commit in the folder before it writes anything. A single file
// needs no record: its rename alone replaces it whole.
class OFileCommit {
public:
    // The steps of writing and committing, after each of which the step
    // hook is called with the path the step concerns.
    enum eStep { STEP_WRITTEN, STEP_FLUSHED, STEP_FOLDER_FLUSHED, STEP_RECORDED, STEP_RENAMED };
    // Test seam: answering false stops the work right after the step, as if
    // the process had died there; the commit then throws sStopped and
    // touches no file again. Null: no stops.
    using StepHook = bool (*)(eStep step, const std::string& path);
    static void SetStepHook(StepHook hook);
    struct sStopped {};
    // Test seam: puts a temporary file in place, 0 when done as std::rename
    // answers; a rename the system refuses is injected here. Null: std::rename.
    using Rename = int (*)(const char* from, const char* to);
    static void SetRename(Rename rename);

    // The record's name in the folder.
    static constexpr char kRecordName[] = "save.commit";

    OFileCommit() = default;
    // Files not committed: their temporary files are removed.
    ~OFileCommit();
    OFileCommit(const OFileCommit&) = delete;
    OFileCommit& operator=(const OFileCommit&) = delete;

    static std::string TemporaryPath(const std::string& path) { return path + ".tmp"; }
    // Takes `path` into the set: the name of the temporary file to write.
    // Anything but a regular file at that name is set aside first. The first
    // Begin of a set finishes a record left in its folder; while that fails,
    // the name is empty (nothing may be written) and the set fails. A file in
    // another folder than the first's gets an empty name too, and the set
    // fails.
    std::string Begin(const std::string& path);
    // The temporary file of `path` is complete: flushes it to disk. False
    // when it could not be flushed.
    bool Finish(const std::string& path);
    // Begin, the bytes, Finish.
    bool WriteFile(const std::string& path, const std::string& bytes);
    // True when the new files count: they are in place, or a rename failed
    // after the record was down and the next commit in the folder (or the
    // next start) finishes it. False when the previous files stay (the
    // temporary files are removed).
    bool Commit();
    // Removes the temporary files of a set not committed.
    void Discard();

    // Finishes a commit that a stopped process left in `folder`, with a
    // warning naming the folder. A record that is not one this class wrote
    // is set aside unapplied. Once no record is left, the temporary files
    // of a commit stopped before its record (those of `names`, the files
    // the caller commits in the folder, and the record's own) are removed
    // when they are regular files.
    static void Recover(const std::string& folder, const std::vector<std::string>& names = {});

private:
    struct sFile {
        std::string Path;
        bool Finished = false;
    };
    // The hook's answer: throws sStopped when it says stop.
    void Reached(eStep step, const std::string& path);
    bool WriteRecord();
    // Recover up to the record's removal: true when no record is left.
    static bool FinishRecorded(const std::string& folder);
    bool Flush(const std::string& path, eStep step);

    std::string Folder;
    std::vector<sFile> Files;
    bool OtherFolder = false;  // a file outside the folder of the first
    bool RecordLeft = false;   // the folder's record could not be finished
    bool Committed = false;
    bool Stopped = false;
};

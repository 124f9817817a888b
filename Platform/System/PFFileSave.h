// Saving a file whole without taking it from its owner.
//
// A save replaces the file's bytes and keeps what the file is: its owner,
// its group and its mode.  Where the replacement can carry those (the writer
// may create files in the folder and give a new file the old owner and
// group), a temporary file in the same folder is written, flushed and
// renamed over the old one, so readers never see half a file.  Otherwise
// (the folder is read-only, or the file belongs to another user whose group
// may write it) the existing file is written in place: space is reserved
// first, then the bytes, the length and a flush.
//
// A file the writer can read but not write, or one without any write
// permission at all, is read-only: the save is refused, whoever writes
// (root included).  An existing file the caller judges damaged (or that
// cannot be read) is first kept aside in the same folder as
// "Damaged.<name>.<unix seconds>" ("Damaged.<name>.<seconds>.1", ... when
// that name is taken; the seconds come from CFAbsoluteTimeGetCurrent, so a
// virtual clock fixes them); when it cannot be moved, the save is refused.
#pragma once

#include <functional>
#include <string>
#include <sys/types.h>

struct PFSaveOptions {
    // The mode of a file the save creates; 0: 0666 less the process's
    // file-creation mask.  An existing file keeps its own mode.
    mode_t newFileMode = 0;
};

struct PFSaveResult {
    bool ok = false;
    int err = 0;            // the errno of a failure: EACCES, EPERM or EROFS when the file or folder may not be written
    std::string error;      // the reason, beginning with the file's path; empty when ok
    std::string keptAside;  // where a damaged file was moved, when it was
    explicit operator bool() const { return ok; }
};

// What the caller finds in an existing file.
enum class PFExistingFile { Good, Damaged, Unreadable };
using PFJudgeFile = std::function<PFExistingFile(const std::string& path)>;

// Save bytes to path as described above; answers ok, or the failure with
// the destination untouched (an in-place write that fails after it began
// can leave it incomplete; space is reserved first so that it does not run
// out).  A destination that is a folder or another non-regular file is
// refused.
PFSaveResult PFSaveFile(const std::string& path, const std::string& bytes, const PFJudgeFile& judge,
                        const PFSaveOptions& options = {});

// Whether PFSaveFile would succeed now, decided the same way, without
// creating, changing or moving anything.
PFSaveResult PFCheckSave(const std::string& path, const PFJudgeFile& judge);

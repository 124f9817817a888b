// Saving a file whole without taking it from its owner: see PFFileSave.h.
#include "System/PFFileSave.h"

#include "CF/CFBase.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

enum class Way {
    Refuse,
    Create,        // no file yet: a new one, through a temporary file
    Replace,       // a temporary file carrying the old owner, group and mode, renamed over the old one
    ReplaceAside,  // a damaged file: moved aside, then a new one through a temporary file
    InPlace,       // the existing file written again
};

struct Plan {
    Way way = Way::Refuse;
    PFSaveResult refusal;
    struct stat st = {};  // the existing file
    std::string folder;   // with its trailing slash; empty for the current folder
    std::string name;
    bool carryOwner = false;  // the new file may get the old one's owner
    bool carryGroup = false;  // ... and its group
    bool keepMode = false;    // the new file gets the old one's mode (not the new-file mode)
};

PFSaveResult Failure(const std::string& path, int err, const std::string& why) {
    PFSaveResult r;
    r.err = err;
    r.error = path + ": " + why;
    return r;
}

std::string Reason(int err) { return std::strerror(err); }

bool InGroup(gid_t gid) {
    if (gid == getegid()) return true;
    const int n = getgroups(0, nullptr);
    if (n <= 0) return false;
    std::vector<gid_t> groups(static_cast<size_t>(n));
    const int got = getgroups(n, groups.data());
    return got > 0 && std::find(groups.begin(), groups.begin() + got, gid) != groups.begin() + got;
}

// Whether the writer may add, rename and remove entries of the folder; with
// `file`, also move that file (a sticky folder lets only the file's or the
// folder's owner do that).  errno tells why not.
bool FolderAllows(const std::string& folder, const struct stat* file) {
    const std::string f = folder.empty() ? "." : folder;
    if (faccessat(AT_FDCWD, f.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return false;
    if (!file) return true;
    struct stat ds;
    if (stat(f.c_str(), &ds) != 0) return false;
    const uid_t me = geteuid();
    if ((ds.st_mode & S_ISVTX) && me != 0 && file->st_uid != me && ds.st_uid != me) {
        errno = EPERM;
        return false;
    }
    return true;
}

Plan Decide(const std::string& path, const PFJudgeFile& judge) {
    Plan p;
    const size_t slash = path.rfind('/');
    p.folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    p.name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (p.name.empty() || p.name == "." || p.name == "..") {
        p.refusal = Failure(path, EINVAL, "not a file name");
        return p;
    }
    if (stat(path.c_str(), &p.st) != 0) {
        const int err = errno;
        if (err != ENOENT) {
            p.refusal = Failure(path, err, Reason(err));
        } else if (!FolderAllows(p.folder, nullptr)) {
            const int why = errno;
            p.refusal = Failure(path, why, "the file cannot be created (" + Reason(why) + ")");
        } else {
            p.way = Way::Create;
        }
        return p;
    }
    if (!S_ISREG(p.st.st_mode)) {
        p.refusal = Failure(path, S_ISDIR(p.st.st_mode) ? EISDIR : EINVAL, "not a regular file");
        return p;
    }
    const PFExistingFile state = judge ? judge(path) : PFExistingFile::Good;
    // A file that can be read is written only when its permissions allow it;
    // one that cannot be read is kept aside whatever they say.
    if (state != PFExistingFile::Unreadable) {
        const bool writable =
            (p.st.st_mode & 0222) != 0 && faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
        if (!writable) {
            p.refusal = Failure(path, EACCES, "the file is read-only");
            return p;
        }
    }
    const uid_t me = geteuid();
    p.carryOwner = me == 0 || p.st.st_uid == me;
    p.carryGroup = me == 0 || InGroup(p.st.st_gid);
    const bool folder = FolderAllows(p.folder, &p.st);
    const int folderErr = errno;
    if (state != PFExistingFile::Good) {
        if (!folder) {
            p.refusal = Failure(path, folderErr,
                                "the file is damaged and cannot be kept aside (" + Reason(folderErr) + ")");
            return p;
        }
        p.way = Way::ReplaceAside;
        p.keepMode = state == PFExistingFile::Damaged;
        if (!p.keepMode) p.carryOwner = p.carryGroup = false;  // unreadable: the new file starts afresh
        return p;
    }
    p.way = folder && p.carryOwner && p.carryGroup ? Way::Replace : Way::InPlace;
    p.keepMode = true;
    return p;
}

bool WriteAllAt(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = pwrite(fd, bytes.data() + done, bytes.size() - done, off_t(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

// Rename without replacing anything already at `to`.
bool RenameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
#endif
    struct stat st;
    if (lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return rename(from.c_str(), to.c_str()) == 0;
}

// Keep a damaged file aside as "Damaged.<name>.<seconds>[.<n>]"; answers the
// path used, or "" when it could not be moved.
std::string MoveAside(const std::string& folder, const std::string& name) {
    const double now = CFAbsoluteTimeGetCurrent() + 978307200.0;
    const long long seconds = std::isfinite(now) ? (long long)std::floor(now) : 0;
    const std::string base = folder + "Damaged." + name + "." + std::to_string(seconds);
    for (int n = 0; n < 1000; ++n) {
        const std::string aside = n ? base + "." + std::to_string(n) : base;
        if (RenameNoReplace(folder + name, aside)) return aside;
        if (errno != EEXIST) return {};
    }
    return {};
}

void SyncFolder(const std::string& folder) {
    const int dfd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        fsync(dfd);
        close(dfd);
    }
}

PFSaveResult SaveInPlace(const std::string& path, const std::string& bytes) {
    const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return Failure(path, errno, Reason(errno));
    // Reserve the space first, so the write does not stop half-way for
    // want of it.  File systems without reservation go on without.
    if (!bytes.empty() && fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, off_t(bytes.size())) != 0 && errno != EOPNOTSUPP &&
        errno != ENOSYS && errno != EINVAL) {
        const int err = errno;
        close(fd);
        return Failure(path, err, Reason(err));
    }
    bool ok = WriteAllAt(fd, bytes) && ftruncate(fd, off_t(bytes.size())) == 0 && fsync(fd) == 0;
    int err = ok ? 0 : errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) return Failure(path, err, Reason(err));
    PFSaveResult r;
    r.ok = true;
    return r;
}

// A temporary file beside the destination holding the bytes, flushed.  For
// Replace it must carry the old file's owner, group and mode: *carried tells
// whether it does (when not, the file is removed again and nothing failed).
PFSaveResult WriteTemporary(const std::string& path, const Plan& p, const std::string& bytes,
                            const PFSaveOptions& options, std::string* temp, bool* carried) {
    static std::atomic<unsigned> counter{0};
    *temp = p.folder + "." + p.name + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(counter.fetch_add(1));
    *carried = true;
    const bool umaskMode = !p.keepMode && options.newFileMode == 0;
    const int fd = open(temp->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, umaskMode ? 0666 : 0600);
    if (fd < 0) {
        const int err = errno;
        return Failure(path, err, "no temporary file can be made beside it (" + Reason(err) + ")");
    }
    auto give_up = [&](int err) {
        close(fd);
        unlink(temp->c_str());
        return Failure(path, err, Reason(err));
    };
    if (p.keepMode) {
        const uid_t uid = p.carryOwner && p.st.st_uid != geteuid() ? p.st.st_uid : uid_t(-1);
        const gid_t gid = p.carryGroup ? p.st.st_gid : gid_t(-1);
        // fchown clears set-id bits, so the mode comes after it.  A damaged
        // file's replacement takes what it can; a good file's must take all.
        const bool owned = fchown(fd, uid, gid) == 0;
        const bool moded = fchmod(fd, p.st.st_mode & 07777) == 0;
        struct stat now;
        if (p.way == Way::Replace &&
            (!owned || !moded || fstat(fd, &now) != 0 || now.st_uid != p.st.st_uid || now.st_gid != p.st.st_gid ||
             (now.st_mode & 07777) != (p.st.st_mode & 07777))) {
            *carried = false;
            close(fd);
            unlink(temp->c_str());
            return {};
        }
    } else if (options.newFileMode != 0 && fchmod(fd, options.newFileMode & 07777) != 0) {
        return give_up(errno);
    }
    if (!WriteAllAt(fd, bytes) || fsync(fd) != 0) return give_up(errno);
    if (close(fd) != 0) {
        const int err = errno;
        unlink(temp->c_str());
        return Failure(path, err, Reason(err));
    }
    PFSaveResult r;
    r.ok = true;
    return r;
}

}  // namespace

PFSaveResult PFCheckSave(const std::string& path, const PFJudgeFile& judge) {
    Plan p = Decide(path, judge);
    if (p.way == Way::Refuse) return p.refusal;
    PFSaveResult r;
    r.ok = true;
    return r;
}

PFSaveResult PFSaveFile(const std::string& path, const std::string& bytes, const PFJudgeFile& judge,
                        const PFSaveOptions& options) {
    Plan p = Decide(path, judge);
    if (p.way == Way::Refuse) return p.refusal;
    if (p.way == Way::InPlace) return SaveInPlace(path, bytes);

    std::string temp;
    bool carried = true;
    PFSaveResult r = WriteTemporary(path, p, bytes, options, &temp, &carried);
    if (!carried) return SaveInPlace(path, bytes);  // the file is writable: Decide saw to that
    if (!r.ok) return r;
    if (p.way == Way::ReplaceAside) {
        r.keptAside = MoveAside(p.folder, p.name);
        if (r.keptAside.empty()) {
            const int err = errno;
            unlink(temp.c_str());
            return Failure(path, err, "the damaged file cannot be kept aside (" + Reason(err) + ")");
        }
    }
    if (rename(temp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        unlink(temp.c_str());
        if (!r.keptAside.empty()) rename(r.keptAside.c_str(), path.c_str());  // put it back
        return Failure(path, err, Reason(err));
    }
    SyncFolder(p.folder);
    return r;
}

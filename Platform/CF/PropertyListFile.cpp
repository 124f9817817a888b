// Reading property-list files, each parsed once while it is unchanged: see
// CFPropertyListReadFile in PropertyList.h.
//
// A file is known again by its device, inode, size, modification and change
// times (nanoseconds).  A time alone cannot tell two writes apart that fall
// in the same clock tick, so a parse is only trusted on those times once the
// file's times lie before the moment the read began (any later write then
// carries a later time).  Until then the entry keeps the bytes it parsed,
// and a reader with the same key reads the file again and compares bytes
// before it reuses the value.  Times without a fraction of a second may
// come from a file system that keeps whole (or two) seconds: those are
// trusted only once they are two seconds old.
#include "CF/PropertyList.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <unordered_map>

namespace {

struct FileKey {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    static FileKey Of(const struct stat& st) {
        return {.device = st.st_dev, .inode = st.st_ino, .size = st.st_size, .modified = st.st_mtim,
                .changed = st.st_ctim};
    }
    bool operator==(const FileKey& o) const {
        return device == o.device && inode == o.inode && size == o.size && Same(modified, o.modified) &&
               Same(changed, o.changed);
    }
    static bool Same(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }
};

bool Before(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// Whether a later write to the file must change its key: see the top.
bool TimesSettled(const FileKey& key, const timespec& readStart) {
    timespec limit = readStart;
    if (key.modified.tv_nsec == 0 && key.changed.tv_nsec == 0) limit.tv_sec -= 2;
    return Before(key.modified, limit) && Before(key.changed, limit);
}

struct Entry {
    FileKey key;
    bool settled = false;
    std::string bytes;  // kept while not settled
    PListReadResult result;
};
using EntryRef = std::shared_ptr<const Entry>;

// A handful of files are read in a process; the bound only keeps a process
// that reads many different files from holding them all.
constexpr size_t kMaxEntries = 64;

class Cache {
public:
    EntryRef find(const std::string& path) {
        std::lock_guard lock(mutex_);
        auto it = entries_.find(path);
        return it == entries_.end() ? nullptr : it->second;
    }
    void store(const std::string& path, EntryRef entry) {
        std::lock_guard lock(mutex_);
        if (entries_.size() >= kMaxEntries && !entries_.count(path)) entries_.erase(entries_.begin());
        entries_[path] = std::move(entry);
    }
    void forget(const std::string& path) {
        std::lock_guard lock(mutex_);
        entries_.erase(path);
    }

private:
    std::mutex mutex_;
    std::unordered_map<std::string, EntryRef> entries_;
};

Cache& TheCache() {
    static Cache* cache = new Cache;  // outlives every static reader at exit
    return *cache;
}

PListReadResult Failure(const std::string& path, int err) {
    PListReadResult r;
    r.status = (err == ENOENT || err == ENOTDIR) ? PListReadStatus::Missing : PListReadStatus::Unreadable;
    r.error = path + ": " + strerror(err);
    return r;
}

bool ReadAll(int fd, std::string* out, int* err) {
    out->clear();
    char buf[65536];
    while (true) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            *err = errno;
            return false;
        }
        if (n == 0) return true;
        out->append(buf, size_t(n));
    }
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// The file's entry as it is now: the cached one when the file is unchanged,
// else a new reading (stored for the next reader).  A file that cannot be
// opened or read is forgotten and answered without an entry.
EntryRef ReadEntry(const std::string& path, PListReadResult* failure) {
    timespec readStart{};
    clock_gettime(CLOCK_REALTIME_COARSE, &readStart);
    Cache& cache = TheCache();
    // An unchanged file costs one stat: its permissions cannot have changed
    // either (that changes its change time).
    struct stat st{};
    int err = stat(path.c_str(), &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
    EntryRef known = err ? nullptr : cache.find(path);
    if (known && known->settled && known->key == FileKey::Of(st)) return known;

    FileDescriptor fd(err ? -1 : open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!err && fd.get() < 0) err = errno;
    else if (!err && fstat(fd.get(), &st) != 0) err = errno;
    else if (!err && S_ISDIR(st.st_mode)) err = EISDIR;
    if (err) {
        cache.forget(path);
        *failure = Failure(path, err);
        return nullptr;
    }
    const FileKey key = FileKey::Of(st);

    std::string bytes;
    if (!ReadAll(fd.get(), &bytes, &err)) {
        cache.forget(path);
        *failure = Failure(path, err);
        return nullptr;
    }
    auto entry = std::make_shared<Entry>();
    entry->key = key;
    entry->settled = TimesSettled(key, readStart);
    if (known && known->key == key && known->bytes == bytes) {
        entry->result = known->result;  // the same bytes: the same value
    } else {
        entry->result = CFPropertyListCreateFromXMLData(bytes);
        if (entry->result.status != PListReadStatus::Ok) entry->result.error = path + ": " + entry->result.error;
    }
    if (!entry->settled) entry->bytes = std::move(bytes);
    cache.store(path, entry);
    return entry;
}

}  // namespace

PListReadResult CFPropertyListReadFileShared(const std::string& posixPath) {
    PListReadResult failure;
    EntryRef entry = ReadEntry(posixPath, &failure);
    return entry ? entry->result : failure;
}

PListReadResult CFPropertyListReadFile(const std::string& posixPath) {
    PListReadResult r = CFPropertyListReadFileShared(posixPath);
    if (r.value) r.value = r.value->deepCopy();
    return r;
}

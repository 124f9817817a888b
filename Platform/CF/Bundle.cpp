// Bundles and their registry: see Bundle.h.
#include "CF/Bundle.h"

#include "CF/PropertyList.h"

#include <climits>
#include <cstdlib>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unordered_map>

namespace {

// One parsed string table with the stamp of the file it came from. ReadTable reuses the table only
// while modification time (to the nanosecond), size and inode all match, so a file replaced by
// another of equal length is still noticed.
struct CachedTable {
    struct timespec mtime {};
    off_t size = 0;
    ino_t inode = 0;
    CFDictionaryRef table;
};

// The mutex guards all four containers. It is held only for lookups and insertions, never while a
// file is read or parsed, so slow disk access doesn't hold up other threads.
struct Registry {
    std::mutex mutex;
    std::vector<CFBundleRef> all;                           // registration order
    std::map<std::string, CFBundleRef> byFolder;            // real path of the folder
    std::map<std::string, CFBundleRef> byIdentifier;        // the first bundle with the id
    std::map<std::string, CachedTable> tables;              // table file -> parsed table
};

// Never destroyed: bundles' code may still run during exit.
Registry& TheRegistry() {
    static Registry* r = new Registry;
    return *r;
}

// Stops at one character, so "/a/b//" becomes "/a/b" while "/" stays as it is.
std::string TrimSlashes(std::string p) {
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

// Gives the byFolder key. Resolving symbolic links and relative parts lets different spellings of
// one folder find the same bundle; when the path can't be resolved, the trimmed text serves
// instead.
std::string RealFolder(const std::string& folder) {
    char buf[PATH_MAX];
    if (realpath(folder.c_str(), buf)) return buf;
    return TrimSlashes(folder);
}

bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// The tables a CFBundleStringsScope has looked at (per thread).
thread_local int gStringsScopeDepth = 0;
// Null until the first lookup inside a scope; the outermost scope's destructor frees it.
thread_local std::unordered_map<std::string, CFDictionaryRef>* gScopeTables = nullptr;

CFDictionaryRef ReadTable(const std::string& file);

// The string table in a file (none when absent), parsed again only when the
// file changes.
CFDictionaryRef Table(const std::string& file) {
    if (gStringsScopeDepth == 0) return ReadTable(file);
    if (!gScopeTables) gScopeTables = new std::unordered_map<std::string, CFDictionaryRef>;
    // Within a scope each file is checked once per thread. An absent file is remembered too, as a
    // null entry, so repeated lookups skip even the stat, and changes on disk go unseen until the
    // scope ends.
    auto [it, fresh] = gScopeTables->try_emplace(file);
    if (fresh) it->second = ReadTable(file);
    return it->second;
}

CFDictionaryRef ReadTable(const std::string& file) {
    struct stat st;
    if (stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
    Registry& r = TheRegistry();
    auto same = [&](const CachedTable& c) {
        return c.size == st.st_size && c.inode == st.st_ino && c.mtime.tv_sec == st.st_mtim.tv_sec &&
               c.mtime.tv_nsec == st.st_mtim.tv_nsec;
    };
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        auto it = r.tables.find(file);
        if (it != r.tables.end() && same(it->second)) return it->second.table;
    }
    // The stamp was taken before parsing. If the file changes in between, the stored stamp is
    // already out of date and the next call parses again.
    CachedTable c;
    c.mtime = st.st_mtim;
    c.size = st.st_size;
    c.inode = st.st_ino;
    c.table = CFStringsTableReadFile(file);
    std::lock_guard<std::mutex> lock(r.mutex);
    r.tables[file] = c;
    return c.table;
}

}  // namespace

CFBundleStringsScope::CFBundleStringsScope() { ++gStringsScopeDepth; }

CFBundleStringsScope::~CFBundleStringsScope() {
    // Scopes nest: with two open, the inner destructor takes the depth from 2 to 1 and keeps the
    // tables, and the outer one reaches 0 and drops them.
    if (--gStringsScopeDepth > 0 || !gScopeTables) return;
    delete gScopeTables;
    gScopeTables = nullptr;
}

std::string CFBundleObj::resourcesPath() const { return path + "/Contents/Resources"; }

// Empty when the info dictionary names no executable; the name "Foo" gives "Contents/Linux/Foo.so"
// under the bundle's path.
std::string CFBundleObj::executablePath() const {
    auto exe = CFAsString(CFDictionaryGetValue(info, "CFBundleExecutable"));
    if (!exe || exe->text.empty()) return {};
    return path + "/Contents/Linux/" + exe->text + ".so";
}

// Answers the registered bundle if the folder was opened before, without reading Info.plist again.
// Null results are not recorded, so a folder that failed can be tried again later.
CFBundleRef CFBundleCreate(const std::string& folder) {
    if (folder.empty()) return nullptr;
    Registry& r = TheRegistry();
    const std::string real = RealFolder(folder);
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        auto it = r.byFolder.find(real);
        if (it != r.byFolder.end()) return it->second;
    }
    const std::string path = TrimSlashes(folder);
    PListReadResult info = CFPropertyListReadFile(path + "/Contents/Info.plist");
    auto dict = CFAsDictionary(info.value);
    if (info.status != PListReadStatus::Ok || !dict) return nullptr;
    auto id = CFAsString(CFDictionaryGetValue(dict, "CFBundleIdentifier"));
    if (!id || id->text.empty()) return nullptr;

    auto b = std::make_shared<CFBundleObj>();
    // The path keeps the caller's spelling, not the resolved one; a later open through another
    // spelling gets this same object and path.
    b->path = path;
    b->identifier = id->text;
    b->info = dict;

    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.byFolder.find(real);  // opened meanwhile by another thread
    if (it != r.byFolder.end()) return it->second;
    r.byFolder.emplace(real, b);
    r.byIdentifier.emplace(b->identifier, b);  // keeps an earlier bundle with the same id
    // A second bundle with a known identifier is still listed here and found by folder, though
    // lookup by identifier keeps giving the first.
    r.all.push_back(b);
    return b;
}

CFBundleRef CFBundleGetBundleWithIdentifier(const std::string& identifier) {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.byIdentifier.find(identifier);
    return it == r.byIdentifier.end() ? nullptr : it->second;
}

CFDictionaryRef CFBundleGetInfoDictionary(const CFBundleRef& b) {
    if (!b) return nullptr;
    return b->info ? b->info : CFDictionaryCreateMutable();
}

CFTypeRef CFBundleGetValueForInfoDictionaryKey(const CFBundleRef& b, const std::string& key) {
    return b ? CFDictionaryGetValue(b->info, key) : nullptr;
}

// Also looked for: "English.lproj", the older name of the English folder.
static const char* const kLocalizations[] = {"en.lproj", "English.lproj"};

// The unlocalized file wins over the localized ones, the reverse of the string lookup below. The
// type may come with or without its dot: "icon" with "png" or ".png" both look for "icon.png".
std::string CFBundleCopyResourcePath(const CFBundleRef& b, const std::string& name, const std::string& type) {
    if (!b || name.empty()) return {};
    std::string file = name;
    if (!type.empty()) file += (type[0] == '.' ? "" : ".") + type;
    const std::string res = b->resourcesPath();
    if (Exists(res + "/" + file)) return res + "/" + file;
    for (const char* loc : kLocalizations) {
        const std::string p = res + "/" + loc + "/" + file;
        if (Exists(p)) return p;
    }
    return {};
}

// Tries en.lproj, then English.lproj, then the Resources folder itself, and falls back to the key.
// A table without the key, or with a value that isn't a string, doesn't end the search, so a
// partial en.lproj table can be completed by the next.
CFStringRef CFBundleCopyLocalizedString(const CFBundleRef& b, const std::string& key, const std::string& table) {
    if (!b) return CFSTR(key);
    const std::string file = (table.empty() ? std::string("Localizable") : table) + ".strings";
    const std::string res = b->resourcesPath() + "/";
    std::string path;
    auto lookUp = [&](std::string_view folder) -> CFStringRef {
        path.assign(res).append(folder).append(file);
        auto v = CFAsString(CFDictionaryGetValue(Table(path), key));
        return v ? CFSTR(v->text) : nullptr;
    };
    for (const char* loc : kLocalizations)
        if (CFStringRef found = lookUp(std::string(loc) + "/")) return found;
    if (CFStringRef found = lookUp("")) return found;
    return CFSTR(key);
}

std::vector<CFBundleRef> CFBundleCopyAllRegistered() {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // The list is copied under the lock, so the caller can walk it while other threads register
    // bundles.
    return r.all;
}

void CFBundleResetRegistry() {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.all.clear();
    r.byFolder.clear();
    r.byIdentifier.clear();
    r.tables.clear();
}

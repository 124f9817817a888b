// System facts and paths of the stand-in platform.
//
// Settings come from the environment and are read again at every call, so a
// test (or a host) may change them between two calls.  The PFSet* functions
// override the environment for the rest of the process; giving an empty root
// or language returns to the environment.

#include "System/System.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>
#include <utility>

namespace {

constexpr OSErr kGestaltUndefSelectorErr = -5551;
constexpr SInt32 kDefaultSystemVersion = 0x1049;

struct Overrides {
    std::mutex lock;
    std::optional<std::string> root;
    std::optional<SInt32> systemVersion;
    std::optional<bool> metric;
    std::optional<std::string> region;
};

Overrides& overrides() {
    static Overrides o;
    return o;
}

std::optional<std::string> environment(const char* name) {
    const char* v = std::getenv(name);
    if (!v) return std::nullopt;
    return std::string(v);
}

// The root without trailing slashes: "/" and "" both mean the real file system.
std::string normalisedRoot(std::string root) {
    while (!root.empty() && root.back() == '/') root.pop_back();
    return root;
}

bool isDirectory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The password entry of the real user id (never $USER, which anyone may set).
struct PasswordEntry {
    std::string name, home;
};

// Looked up once per user id and process (the paths of every pane ask for it
// many times); an entry that could not be found is looked up again.
PasswordEntry passwordEntry() {
    static std::mutex lock;
    static std::optional<std::pair<uid_t, PasswordEntry>> known;
    const uid_t uid = ::getuid();
    {
        std::lock_guard<std::mutex> guard(lock);
        if (known && known->first == uid) return known->second;
    }
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::string buffer(size > 0 ? size_t(size) : 16384, '\0');
    struct passwd entry;
    struct passwd* found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return {};
    PasswordEntry result{found->pw_name ? found->pw_name : "", found->pw_dir ? found->pw_dir : ""};
    std::lock_guard<std::mutex> guard(lock);
    known.emplace(uid, result);
    return result;
}

// "1049", "0x1049", "0X1049" -> 0x1049; none for anything else.
std::optional<SInt32> parseHexVersion(const std::string& text) {
    std::string_view digits = text;
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) digits.remove_prefix(2);
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    uint32_t value = 0;
    for (char c : digits) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return std::nullopt;
        value = (value << 4) | uint32_t(d);
    }
    return SInt32(value);
}

}  // namespace

std::string PFSystemRoot() {
    {
        Overrides& o = overrides();
        std::lock_guard<std::mutex> guard(o.lock);
        if (o.root) return *o.root;
    }
    return normalisedRoot(environment("PDE_SYSTEM_ROOT").value_or(""));
}

void PFSetSystemRoot(const std::string& root) {
    Overrides& o = overrides();
    std::lock_guard<std::mutex> guard(o.lock);
    if (root.empty())
        o.root.reset();
    else
        o.root = normalisedRoot(root);
}

// A path already under the root is left alone, so resolving twice does what
// it does on the real file system (nothing).
std::string PFResolvePath(const std::string& path) {
    if (path == "~") return PFUserHome();
    if (path.rfind("~/", 0) == 0) return PFUserHome() + path.substr(1);
    if (path.empty() || path[0] != '/') return path;
    const std::string root = PFSystemRoot();
    if (root.empty()) return path;
    if (path == root || path.rfind(root + "/", 0) == 0) return path;
    return root + path;
}

std::string PFUserHome() {
    if (auto home = environment("PDE_USER_HOME"); home && !home->empty()) return *home;
    const std::string root = PFSystemRoot();
    if (root.empty()) {
        if (auto home = environment("HOME"); home && !home->empty()) return *home;
        return passwordEntry().home;
    }
    return root + "/Users/" + PFLoginName();
}

OSErr FSFindFolder(FolderDomain domain, FolderType type, bool createFolder, std::string* path) {
    (void)createFolder;  // the folder is never made here
    if (!path) return paramErr;
    path->clear();
    if (type != kPreferencesFolderType) return paramErr;
    std::string folder;
    switch (domain) {
    case kUserDomain:
        folder = PFUserHome() + "/Library/Preferences";
        break;
    case kLocalDomain:
        folder = PFResolvePath("/Library/Preferences");
        break;
    default:
        return paramErr;
    }
    if (!isDirectory(folder)) return fnfErr;
    *path = folder;
    return noErr;
}

OSErr Gestalt(uint32_t selector, SInt32* response) {
    if (!response) return paramErr;
    if (selector != FourCC("sysv")) return kGestaltUndefSelectorErr;
    {
        Overrides& o = overrides();
        std::lock_guard<std::mutex> guard(o.lock);
        if (o.systemVersion) {
            *response = *o.systemVersion;
            return noErr;
        }
    }
    std::optional<SInt32> version;
    if (auto text = environment("PDE_SYSTEM_VERSION")) version = parseHexVersion(*text);
    *response = version.value_or(kDefaultSystemVersion);
    return noErr;
}

void PFSetSystemVersion(SInt32 bcd) {
    Overrides& o = overrides();
    std::lock_guard<std::mutex> guard(o.lock);
    o.systemVersion = bcd;
}

bool IsMetric() {
    {
        Overrides& o = overrides();
        std::lock_guard<std::mutex> guard(o.lock);
        if (o.metric) return *o.metric;
    }
    auto text = environment("PDE_METRIC");
    if (text && *text == "0") return false;
    return true;
}

void PFSetMetric(bool metric) {
    Overrides& o = overrides();
    std::lock_guard<std::mutex> guard(o.lock);
    o.metric = metric;
}

// Region codes by language; "ja_JP.UTF-8" and "ja-JP" count as "ja".
SInt32 PFGetRegionCode() {
    std::string language;
    {
        Overrides& o = overrides();
        std::lock_guard<std::mutex> guard(o.lock);
        if (o.region) language = *o.region;
    }
    if (language.empty()) language = environment("PDE_REGION").value_or("");
    // A region code given as a number stands for itself.
    if (!language.empty() && language.size() <= 4 &&
        std::all_of(language.begin(), language.end(), [](unsigned char c) { return std::isdigit(c); }))
        return SInt32(std::stoi(language));
    std::transform(language.begin(), language.end(), language.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    // Chinese: the script or country decides between the two regions.
    if (language.rfind("zh", 0) == 0 && language.size() > 2 && std::strchr("_-", language[2]))
        return language.find("tw") != std::string::npos || language.find("hant") != std::string::npos ||
                       language.find("hk") != std::string::npos
                   ? 53
                   : 52;
    language = language.substr(0, language.find_first_of("_-.@"));
    static const struct {
        const char* language;
        SInt32 code;
    } kRegions[] = {{"en", 0},  {"fr", 1},  {"de", 3},  {"it", 4},  {"nl", 5},  {"es", 8},
                    {"pt", 10}, {"ja", 14}, {"ko", 51}, {"zh", 52}, {"cs", 56}};
    for (const auto& r : kRegions)
        if (language == r.language) return r.code;
    return 0;
}

void PFSetRegionCode(SInt32 code) { PFSetRegion(code < 0 ? std::string() : std::to_string(code)); }

void PFSetRegion(const std::string& language) {
    Overrides& o = overrides();
    std::lock_guard<std::mutex> guard(o.lock);
    if (language.empty())
        o.region.reset();
    else
        o.region = language;
}

std::string PFLoginName() { return passwordEntry().name; }

std::string PFApplicationName() {
    if (auto name = environment("PDE_APPLICATION_NAME"); name && !name->empty()) return *name;
    return "pdehost";
}

bool PFListDirectory(const std::string& resolvedPath, std::vector<std::string>* names) {
    if (!names) return false;
    names->clear();
    std::error_code ec;
    std::filesystem::directory_iterator it(resolvedPath, ec), end;
    if (ec) return false;
    std::vector<std::string> found;
    for (; it != end; it.increment(ec)) {
        if (ec) return false;
        found.push_back(it->path().filename().string());
    }
    if (ec) return false;
    std::sort(found.begin(), found.end());
    *names = std::move(found);
    return true;
}

bool PFFileExists(const std::string& resolvedPath) {
    struct stat st;
    return !resolvedPath.empty() && ::stat(resolvedPath.c_str(), &st) == 0;
}

void PFWriteStandardError(const std::string& bytes) {
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), stderr);
    std::fflush(stderr);
}

bool PFFirstReport(const std::string& key) {
    static std::mutex lock;
    static std::set<std::string> said;
    std::lock_guard<std::mutex> hold(lock);
    return said.insert(key).second;
}

/*
 * Parses and runs the script actions that change the machine around the panes: the unit of length,
 * the region and the preference files. ParseMachineAction checks the words and fills an Action;
 * the Host methods later carry it out and emit one result with its JSON fields. Seeding has two
 * layers: doSeed makes the folder writable and sets its final mode, and seedFile does the work on
 * the file in between.
 */
#include "MachineActions.h"

#include "Host.h"

#include "System/System.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace pdehost {

namespace {

// The usage lines serve both the help text and the parse errors.
const char* const kMetricUsage = "metric on|off";
const char* const kRegionUsage = "region CODE|LANGUAGE|default";
const char* const kSeedUsage = "seed prefs|admin FILE|none [model KEY] [mode MODE] [group GROUP] [folder MODE]";

// Permission bits written in octal: 644, 0640, 2775.
bool ParseMode(const std::string& text, int* mode) {
    // Five digits leave room for a leading zero, as in 02775, and keep the value far from
    // overflow.
    if (text.empty() || text.size() > 5) return false;
    unsigned value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 8);
    // from_chars stops at the first character that is not an octal digit: for 648 it ends before
    // the 8, so the text is refused although 64 was read. *mode is set only on success.
    if (ec != std::errc() || end != text.data() + text.size() || value > 07777) return false;
    *mode = int(value);
    return true;
}

// At least four octal digits: decimal 420 gives 0644.
std::string ModeText(int mode) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04o", unsigned(mode) & 07777u);
    return buf;
}

// A group by name or by number; false when there is no such group.
bool LookUpGroup(const std::string& group, gid_t* gid) {
    // Text made up only of digits is taken as the group number itself, with no lookup by name.
    unsigned long number = 0;
    auto [end, ec] = std::from_chars(group.data(), group.data() + group.size(), number);
    if (ec == std::errc() && end == group.data() + group.size()) {
        *gid = gid_t(number);
        // The round trip refuses numbers too big for gid_t; with 32 bits, 4294967296 would
        // otherwise turn into group 0.
        return gid_t(number) == number;
    }
    struct group entry {};
    struct group* found = nullptr;
    std::vector<char> buffer(16384);
    // getgrnam_r answers 0 with a null result when the name is not found, so both have to be
    // tested. The entry's strings live in buffer; only the number is taken out of it.
    if (::getgrnam_r(group.c_str(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return false;
    *gid = found->gr_gid;
    return true;
}

// The whole file, or false with *error.
bool ReadWhole(const std::string& path, std::string* text, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad()) {
        *error = "cannot read " + path;
        return false;
    }
    *text = s.str();
    return true;
}

// Writes the file whole with these permission bits, replacing what was there
// (a read-only file too); false with *error.
bool WriteWhole(const std::string& path, const std::string& text, int mode, std::string* error) {
    // Removing a file needs write permission on its folder, not on the file, which is how a
    // read-only one gets replaced. That there is no old file is no error.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        *error = "cannot replace " + path + ": " + std::strerror(errno);
        return false;
    }
    // O_EXCL makes the open fail if something has taken the name since the unlink. The file stays
    // private to its owner until the contents are complete and the final mode is set.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        *error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    size_t done = 0;
    // write may take fewer bytes than offered, so the loop goes on from done; a call interrupted
    // by a signal is simply repeated.
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            *error = "cannot write " + path + ": " + std::strerror(errno);
            ::close(fd);
            return false;
        }
        done += size_t(n);
    }
    // fchmod: the umask does not decide the mode a test asked for.
    if (::fchmod(fd, mode_t(mode)) != 0 || ::close(fd) != 0) {
        *error = "cannot set the mode of " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace

// An empty action gives the help of all three; a word that is none of them gives an empty string.
std::string MachineActionsHelp(std::string_view action) {
    std::string s;
    if (action.empty() || action == "metric")
        s += std::string(kMetricUsage) +
             "\n    Lengths in millimetres (on) or inches (off) for the panes from now on.\n";
    if (action.empty() || action == "region")
        s += std::string(kRegionUsage) +
             "\n    The system's region from now on: a region code (14), a language (ja,\n"
             "    zh_TW) or the default (PDE_REGION, else English).\n";
    if (action.empty() || action == "seed")
        s += std::string(kSeedUsage) +
             "\n    Lay down the per-user or administrator preference file of the queue\n"
             "    with FILE's contents (relative to the script's folder), mode MODE\n"
             "    (octal, default 0644) and GROUP; \"folder\" sets the Preferences\n"
             "    folder's mode.  \"none\" removes the file instead.\n";
    return s;
}

// Answers 1 when the words were read into *a, 0 when the first word is not an action handled here,
// and -1 with *error when it is but the rest is wrong.
int ParseMachineAction(const std::vector<std::string>& w, Action* a, std::string* error) {
    if (w.empty()) return 0;
    if (w[0] == "metric") {
        a->verb = Verb::Metric;
        if (w.size() != 2 || (w[1] != "on" && w[1] != "off")) {
            *error = std::string("usage: ") + kMetricUsage;
            return -1;
        }
        a->metric = w[1] == "on";
        return 1;
    }
    if (w[0] == "region") {
        a->verb = Verb::Region;
        if (w.size() != 2 || w[1].empty()) {
            *error = std::string("usage: ") + kRegionUsage;
            return -1;
        }
        // An empty region stands for the default from here on.
        a->region = w[1] == "default" ? std::string() : w[1];
        return 1;
    }
    if (w[0] != "seed") return 0;
    a->verb = Verb::Seed;
    auto bad = [&](const std::string& why) {
        *error = why + "; usage: " + kSeedUsage;
        return -1;
    };
    if (w.size() < 3 || (w[1] != "prefs" && w[1] != "admin")) return bad("seed needs prefs or admin and a file");
    SeedRequest& s = a->seed;
    // Starting from a fresh request gives options that are not named their default values.
    s = SeedRequest{};
    s.store = w[1] == "prefs" ? Store::Prefs : Store::Admin;
    // An empty file name means removal. A source file really called none can be given as ./none.
    s.file = w[2] == "none" ? std::string() : w[2];
    // The indexes of seen, keywords and the switch cases below go together: 0 model, 1 mode, 2
    // group, 3 folder. Change them as one.
    bool seen[4] = {};
    for (size_t i = 3; i < w.size(); i += 2) {
        static const char* const keywords[] = {"model", "mode", "group", "folder"};
        size_t k = 0;
        while (k < 4 && w[i] != keywords[k]) ++k;
        if (k == 4) return bad("unknown word \"" + w[i] + "\"");
        if (seen[k]) return bad(std::string("\"") + keywords[k] + "\" is given twice");
        seen[k] = true;
        // Options come in pairs, so a keyword at the very end has no value to read.
        if (i + 1 >= w.size()) return bad(std::string("\"") + keywords[k] + "\" needs a value");
        const std::string& v = w[i + 1];
        switch (k) {
        case 0:
            // doSeed puts the key into a file name, where a separator would lead to another
            // folder.
            if (v.empty() || v.find_first_of("/\\") != std::string::npos || v == "." || v == "..")
                return bad("the model key \"" + v + "\" cannot be part of a file name");
            s.model = v;
            break;
        case 1:
            if (!ParseMode(v, &s.mode)) return bad("the mode \"" + v + "\" is not octal permission bits (0 to 7777)");
            break;
        case 2:
            if (v.empty()) return bad("the group is empty");
            s.group = v;
            break;
        case 3:
            if (!ParseMode(v, &s.folderMode))
                return bad("the folder mode \"" + v + "\" is not octal permission bits (0 to 7777)");
            break;
        }
    }
    // The folder's mode is still allowed with "none", since the folder remains after the file is
    // gone.
    if (s.file.empty() && (seen[1] || seen[2])) return bad("\"none\" has no file to give a mode or group");
    return 1;
}

// ---------------------------------------------------------------- running

bool Host::doMetric(const Action& a) {
    PFSetMetric(a.metric);
    JsonObject o = ActionObject(a);
    o.addBool("metric", a.metric);
    out_.emit(a.metric ? "metric on: lengths in millimetres" : "metric off: lengths in inches", o);
    return true;
}

bool Host::doRegion(const Action& a) {
    PFSetRegion(a.region);
    // The code is read back after setting, so the output shows the region in effect and not the
    // word typed.
    const SInt32 code = PFGetRegionCode();
    JsonObject o = ActionObject(a);
    o.add("region", int(code));
    out_.emit("region " + std::to_string(code), o);
    return true;
}

// Lays down (or removes) the file itself; false with *error.
bool Host::seedFile(const SeedRequest& s, const std::string& path, std::string* detail, std::string* error) {
    if (s.file.empty()) {
        // Removing a file that is not there counts as success, so "none" can be repeated.
        if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
            *error = "cannot remove " + path + ": " + std::strerror(errno);
            return false;
        }
        *detail = "no file " + path;
        return true;
    }
    // Variables are expanded when the action runs, not when it is parsed.
    std::optional<std::string> source = ExpandVariables(s.file, variables(), error);
    if (!source) return false;
    fs::path from(*source);
    if (from.is_relative()) from = scriptFolder() / from;
    std::string text;
    // The source is read completely before the target is unlinked, so an unreadable source leaves
    // the old file in place and a file can even be seeded from itself.
    if (!ReadWhole(from.string(), &text, error) || !WriteWhole(path, text, s.mode, error)) return false;
    *detail = path + " from " + from.lexically_normal().string() + ", mode " + ModeText(s.mode);
    if (s.group.empty()) return true;
    gid_t gid = 0;
    if (!LookUpGroup(s.group, &gid)) {
        *error = "no group \"" + s.group + "\"";
        return false;
    }
    // Changing the group may clear the set-group-ID bit: the mode asked for stands.
    if (::chown(path.c_str(), uid_t(-1), gid) != 0 || ::chmod(path.c_str(), mode_t(s.mode)) != 0) {
        *error = "cannot give " + path + " the group " + s.group + ": " + std::strerror(errno);
        return false;
    }
    *detail += ", group " + s.group;
    return true;
}

bool Host::doSeed(const Action& a) {
    const SeedRequest& s = a.seed;
    auto fail = [&](const std::string& why) {
        out_.failure(a.line, "cannot seed " + std::string(StoreName(s.store)) + ": " + why);
        return false;
    };
    const std::string folder = s.store == Store::Prefs ? userPreferencesFolder() : adminPreferencesFolder();
    // Model M1 and queue office give a name ending in "M1.office.plist".
    const std::string path = folder + "/" + kPreferencePrefix + s.model + "." + options_.queue + ".plist";
    std::string error;
    std::string detail;
    // The folder may be read-only from an earlier seed: the owner may write
    // it for the moment, and it gets its old mode back unless one is asked.
    struct stat folderState {};
    if (::stat(folder.c_str(), &folderState) != 0) return fail("no folder " + folder + ": " + std::strerror(errno));
    // A negative folderMode means none was asked for. The mask drops the file type bits, so a
    // folder's st_mode of 040755 gives 0755.
    const mode_t folderMode = s.folderMode >= 0 ? mode_t(s.folderMode) : folderState.st_mode & 07777;
    // Only a folder that refuses access is changed: 0500 becomes 0700 while the file is handled.
    if (::access(folder.c_str(), W_OK | X_OK) != 0 && ::chmod(folder.c_str(), folderState.st_mode | S_IRWXU) != 0)
        return fail("cannot write into " + folder + ": " + std::strerror(errno));
    // The result is kept, not returned at once, so that the folder gets its mode back after a
    // failure too.
    const bool ok = seedFile(s, path, &detail, &error);
    // When both steps fail, the file's error is the one reported.
    if (::chmod(folder.c_str(), folderMode) != 0 && ok)
        return fail("cannot set the mode of " + folder + ": " + std::strerror(errno));
    if (!ok) return fail(error);
    if (s.folderMode >= 0) detail += ", folder mode " + ModeText(s.folderMode);
    JsonObject o = ActionObject(a);
    o.add("store", StoreName(s.store));
    o.add("path", path);
    o.addBool("file", !s.file.empty());
    if (!s.file.empty()) o.add("mode", ModeText(s.mode));
    if (!s.group.empty()) o.add("group", s.group);
    if (s.folderMode >= 0) o.add("folderMode", ModeText(s.folderMode));
    out_.emit("seeded " + std::string(StoreName(s.store)) + ": " + detail, o);
    return true;
}

}  // namespace pdehost

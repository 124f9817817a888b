// URLs: file-system paths and URL strings, resolution against a base, and
// their parts.
#include "CF/CFBase.h"

#include "CF/CFInternal.h"

#include <cstring>

namespace {

// Turns file paths and URL texts into CFURLObj values and takes them apart again. An object holds
// one of two things: a decoded, tidied POSIX path with isFile set, or URL text with its escapes
// kept. Accessors use isFile to choose between the path and the parts that SplitURL finds.
// Creation asks SplitScheme whether a text stands alone; if not, it is resolved against the base,
// path against path or part by part. Escapes are decoded when a file URL becomes a path and put
// back by CFURLGetString.
std::string PercentEncodePath(std::string_view s) {
    std::string out;
    static const char* ok = "-._~!$&'()*+,;=:@/";
    for (char c : s) {
        const uint8_t b = uint8_t(c);
        // The range test keeps bytes of multi-byte characters out even where the locale calls them
        // letters; they are escaped one by one. The test for a nonzero b on the next branch
        // matters because strchr would find the terminator of ok.
        if (isalnum(b) && b < 0x80) out += c;
        else if (b < 0x80 && b && strchr(ok, c)) out += c;
        else {
            char buf[4];
            snprintf(buf, sizeof buf, "%%%02X", b);
            out += buf;
        }
    }
    return out;
}

// "/a//b/" -> "/a/b"; "/" stays.
std::string TidyPath(std::string_view p) {
    std::string out;
    for (char c : p) {
        if (c == '/' && !out.empty() && out.back() == '/') continue;
        out += c;
    }
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

// Remove "." and ".." segments (RFC 3986 5.2.4 for absolute paths).
std::string RemoveDots(const std::string& path) {
    const bool absolute = !path.empty() && path[0] == '/';
    const bool trailing = !path.empty() && (path.back() == '/' || path.ends_with("/.") || path.ends_with("/..") ||
                                            path == "." || path == "..");
    std::vector<std::string> segs;
    size_t i = 0;
    // The bound is inclusive so that the part after the last slash is handled too. Empty segments
    // are dropped along with ".".
    while (i <= path.size()) {
        size_t j = path.find('/', i);
        if (j == std::string::npos) j = path.size();
        std::string seg = path.substr(i, j - i);
        if (seg == "..") {
            // A ".." cancels the segment before it. With nothing to cancel it is dropped from an
            // absolute path and kept in a relative one: "/../a" gives "/a", but "../a" stays.
            if (!segs.empty() && segs.back() != "..") segs.pop_back();
            else if (!absolute) segs.push_back(seg);
        } else if (!seg.empty() && seg != ".") {
            segs.push_back(seg);
        }
        i = j + 1;
    }
    std::string out = absolute ? "/" : "";
    for (size_t k = 0; k < segs.size(); ++k) {
        if (k) out += '/';
        out += segs[k];
    }
    // A path ending in a slash, "." or ".." names a directory and keeps its slash: "/a/b/.."
    // becomes "/a/". Without segments the result is just "/" or empty.
    if (trailing && !segs.empty()) out += '/';
    return out;
}

// A scheme is a letter followed by letters, digits, '+', '-' or '.', up to a colon. The outputs
// are written only on success, which lets SplitURL preset rest to the whole text.
bool SplitScheme(std::string_view s, std::string_view* scheme, std::string_view* rest) {
    if (s.empty() || !isalpha((unsigned char)s[0])) return false;
    for (size_t i = 1; i < s.size(); ++i) {
        const char c = s[i];
        if (c == ':') {
            *scheme = s.substr(0, i);
            *rest = s.substr(i + 1);
            return true;
        }
        if (!(isalnum((unsigned char)c) || c == '+' || c == '-' || c == '.')) return false;
    }
    return false;
}

struct URLParts {
    std::string scheme, authority, path, tail;  // tail: "?query#fragment" as written
    bool hasAuthority = false;
};

URLParts SplitURL(std::string_view s) {
    URLParts p;
    std::string_view scheme, rest = s;
    if (SplitScheme(s, &scheme, &rest)) p.scheme = std::string(scheme);
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const size_t end = rest.find_first_of("/?#");
        p.authority = std::string(rest.substr(0, end));
        p.hasAuthority = true;
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
    }
    const size_t q = rest.find_first_of("?#");
    p.path = std::string(rest.substr(0, q));
    if (q != std::string_view::npos) p.tail = std::string(rest.substr(q));
    return p;
}

std::string JoinURL(const URLParts& p) {
    std::string s;
    if (!p.scheme.empty()) s += p.scheme + ":";
    if (p.hasAuthority) s += "//" + p.authority;
    return s + p.path + p.tail;
}

bool IsFileScheme(std::string_view s) {
    std::string_view scheme, rest;
    return SplitScheme(s, &scheme, &rest) && CFStringEqualsIgnoringCase(scheme, "file");
}

// The POSIX path of a "file:" URL text; none when it names another host.
std::optional<std::string> FileURLPath(std::string_view text, bool* isDir) {
    URLParts p = SplitURL(text);
    if (p.hasAuthority && !p.authority.empty() && !CFStringEqualsIgnoringCase(p.authority, "localhost"))
        return std::nullopt;
    std::string path = CFURLDecodePercentEscapes(p.path);
    if (path.empty()) path = "/";
    // The directory flag is read here because TidyPath removes the final slash. Query and fragment
    // play no part in the path.
    if (isDir) *isDir = path.back() == '/';
    return TidyPath(path);
}

}  // namespace

CFURLRef CFURLCreateWithFileSystemPath(std::string_view posixPath, bool isDirectory) {
    // An empty path gives null. Otherwise the caller's isDirectory is stored as given; the file
    // system is not consulted.
    if (posixPath.empty()) return nullptr;
    return std::make_shared<CFURLObj>(TidyPath(posixPath), true, isDirectory);
}

CFURLRef CFURLCreateWithString(std::string_view text, const CFURLRef& base) {
    for (char c : text) {
        // Refuses spaces, control characters and DEL. The unsigned cast lets bytes from 0x80 up
        // pass.
        if (uint8_t(c) <= 0x20 || c == 0x7F) return nullptr;  // not a URL string
    }
    std::string_view scheme, rest;
    if (SplitScheme(text, &scheme, &rest)) {
        if (IsFileScheme(text)) {
            bool dir = false;
            auto path = FileURLPath(text, &dir);
            // A file URL naming another host has no local path, so it stays as plain text with
            // isFile unset.
            if (!path) return std::make_shared<CFURLObj>(std::string(text), false, false);
            return std::make_shared<CFURLObj>(*path, true, dir);
        }
        return std::make_shared<CFURLObj>(std::string(text), false, false);
    }
    // Without a scheme or base the text is stored as a relative URL; an empty one has nothing to
    // say and gives null.
    if (!base) {
        if (text.empty()) return nullptr;
        return std::make_shared<CFURLObj>(std::string(text), false, false);
    }
    // Relative to a base.
    if (base->isFile) {
        URLParts ref = SplitURL(text);
        std::string rel = CFURLDecodePercentEscapes(ref.path);
        // An empty reference path, as in "" or "#top", names the base itself; a file object has
        // nowhere to keep the query or fragment.
        if (rel.empty()) return std::make_shared<CFURLObj>(base->text, true, base->isDirectory);
        std::string joined;
        if (rel[0] == '/') {
            joined = rel;
        } else {
            std::string dir = base->text;
            // A base that is a file gives way to its folder: "c" against "/a/b" is "/a/c", but
            // against the directory "/a/b" it is "/a/b/c".
            if (!base->isDirectory) {
                const size_t slash = dir.rfind('/');
                dir = slash == std::string::npos ? std::string() : dir.substr(0, slash + 1);
            }
            if (!dir.empty() && dir.back() != '/') dir += '/';
            joined = dir + rel;
        }
        std::string path = RemoveDots(joined);
        // The final slash that RemoveDots keeps is the directory mark, and must be read before
        // TidyPath takes it off.
        const bool dir = !path.empty() && path.back() == '/';
        // The segments of a relative path may cancel out completely, as in "a/.."; that is the
        // current directory.
        if (path.empty()) path = ".";
        return std::make_shared<CFURLObj>(TidyPath(path), true, dir);
    }
    URLParts b = SplitURL(base->text);
    URLParts r = SplitURL(text);
    URLParts t;
    t.scheme = b.scheme;
    // A reference with its own authority takes only the scheme from the base.
    if (text.starts_with("//")) {
        t.hasAuthority = true;
        t.authority = r.authority;
        t.path = RemoveDots(r.path);
        t.tail = r.tail;
    } else {
        t.hasAuthority = b.hasAuthority;
        t.authority = b.authority;
        if (r.path.empty()) {
            t.path = b.path;
            // A fragment alone keeps the base's query and replaces its fragment: "#new" against
            // "?q#old" gives "?q#new". An empty reference keeps the query and drops the fragment;
            // a new query replaces the whole tail.
            if (!r.tail.empty() && r.tail[0] == '#') {
                const size_t hash = b.tail.find('#');
                t.tail = b.tail.substr(0, hash) + r.tail;
            } else {
                t.tail = r.tail.empty() ? b.tail.substr(0, b.tail.find('#')) : r.tail;
            }
        } else {
            if (r.path[0] == '/') {
                t.path = RemoveDots(r.path);
            } else {
                std::string dir;
                if (b.hasAuthority && b.path.empty()) dir = "/";
                else dir = b.path.substr(0, b.path.rfind('/') == std::string::npos ? 0 : b.path.rfind('/') + 1);
                t.path = RemoveDots(dir + r.path);
            }
            t.tail = r.tail;
        }
    }
    return std::make_shared<CFURLObj>(JoinURL(t), false, false);
}

// maxLength counts bytes, without a terminator. A longer path gives none; it is not cut short.
std::optional<std::string> CFURLGetFileSystemPath(const CFURLRef& u, size_t maxLength) {
    if (!u) return std::nullopt;
    std::optional<std::string> path;
    if (u->isFile) path = u->text;
    else if (IsFileScheme(u->text)) path = FileURLPath(u->text, nullptr);
    if (!path || path->size() > maxLength) return std::nullopt;
    return path;
}

std::string CFURLDecodePercentEscapes(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        // An escape needs two more characters after the '%'. Malformed ones such as "%2G" or a
        // final "%4" are copied as they stand.
        const int hi = s[i] == '%' && i + 2 < s.size() ? cfdetail::HexDigitValue(s[i + 1]) : -1;
        const int lo = hi >= 0 ? cfdetail::HexDigitValue(s[i + 2]) : -1;
        if (lo >= 0) {
            // "%41" gives 4 * 16 + 1 = 65, 'A'. The output is not scanned again, so "%2541"
            // decodes to "%41".
            out += char(hi * 16 + lo);
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

std::string CFURLGetString(const CFURLRef& u) {
    if (!u) return {};
    if (!u->isFile) return u->text;
    std::string s = PercentEncodePath(u->text);
    if (u->isDirectory && (s.empty() || s.back() != '/')) s += '/';
    return (!u->text.empty() && u->text[0] == '/') ? "file://" + s : s;
}

std::string CFURLCopyLastPathComponent(const CFURLRef& u) {
    if (!u) return {};
    std::string path = u->isFile ? u->text : CFURLDecodePercentEscapes(SplitURL(u->text).path);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    if (path == "/") return path;
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string CFURLCopyScheme(const CFURLRef& u) {
    if (!u) return {};
    if (u->isFile) return "file";
    std::string_view scheme, rest;
    return SplitScheme(u->text, &scheme, &rest) ? std::string(scheme) : std::string();
}

// The authority as written, which can include user information and a port.
std::string CFURLCopyNetLocation(const CFURLRef& u) {
    if (!u || u->isFile) return {};
    URLParts p = SplitURL(u->text);
    return p.hasAuthority ? p.authority : std::string();
}

std::string CFURLCopyHostName(const CFURLRef& u) {
    std::string host = CFURLCopyNetLocation(u);
    // The last '@' ends the user information, so "user@h:80" is cut to "h:80" here and to "h"
    // below.
    const size_t at = host.rfind('@');
    if (at != std::string::npos) host.erase(0, at + 1);
    // A bracketed IPv6 address is handled before the colon search, which would cut it at its first
    // colon: "[::1]:80" gives "::1".
    if (!host.empty() && host[0] == '[') {
        const size_t close = host.find(']');
        return close == std::string::npos ? host.substr(1) : host.substr(1, close - 1);
    }
    const size_t colon = host.find(':');
    if (colon != std::string::npos) host.erase(colon);
    return CFURLDecodePercentEscapes(host);
}

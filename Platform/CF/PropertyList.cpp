// XML property lists and ".strings" tables: see PropertyList.h.
#include "CF/PropertyList.h"

#include "CF/CFInternal.h"
#include "System/PFFileSave.h"

#include <pugixml.hpp>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

using namespace cfdetail;

// ================================================================ reading

namespace {

// Converts between property-list objects and XML text, and reads key/value string tables. Reading
// loads the document into pugixml, finds the one top value and lets Reader build objects from it
// recursively. Writing goes the other way through Write, and the finished text is handed to
// PFSaveFile together with a judge that classifies the file already there. String tables are first
// brought to UTF-8, then read either as an XML list or by TableParser. Reader and Write share this
// depth limit and both count from 0, so nesting that can be written can also be read.
constexpr int kMaxDepth = 512;

// Builds objects from XML elements. A null result from value() means failure, with the reason in
// error, so one Reader serves one document.
struct Reader {
    std::string error;

    CFTypeRef fail(const std::string& why) {
        // The first reason is kept, so a later failure cannot hide it.
        if (error.empty()) error = why;
        return nullptr;
    }

    // The character data of an element (text and CDATA pieces); false when it
    // holds elements.
    static bool textOf(const pugi::xml_node& n, std::string* out) {
        out->clear();
        // Other node kinds, such as comments, are passed over, so a text interrupted by a comment
        // comes out joined.
        for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
            if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) out->append(c.value());
            else if (c.type() == pugi::node_element) return false;
        }
        return true;
    }

    static std::string_view trim(std::string_view s) {
        while (!s.empty() && strchr(" \t\r\n", s.front())) s.remove_prefix(1);
        while (!s.empty() && strchr(" \t\r\n", s.back())) s.remove_suffix(1);
        return s;
    }

    // Accepts one optional sign, then decimal digits or 0x and hexadecimal ones. A malformed text
    // gives none, but a number that is too large gives the nearest int64 value.
    static std::optional<int64_t> parseInteger(std::string_view s) {
        s = trim(s);
        bool neg = false;
        if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
            neg = s[0] == '-';
            s.remove_prefix(1);
        }
        int base = 10;
        // "0x" alone is too short to count as a prefix; it goes on as decimal and is refused at
        // the 'x'.
        if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
            base = 16;
            s.remove_prefix(2);
        }
        if (s.empty()) return std::nullopt;
        // Accumulate the magnitude, clamping out-of-range values.
        const uint64_t limit = neg ? uint64_t(std::numeric_limits<int64_t>::max()) + 1
                                   : uint64_t(std::numeric_limits<int64_t>::max());
        uint64_t v = 0;
        bool clamped = false;
        for (char c : s) {
            int d;
            if (c >= '0' && c <= '9') d = c - '0';
            else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
            else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
            else return std::nullopt;
            // After clamping, the loop goes on only to check that the remaining characters are
            // digits.
            if (clamped) continue;
            // Tests whether v * base + d would pass the limit without computing it, since that
            // could overflow. For 9223372036854775808, v is 922337203685477580 at the last digit
            // and the bound is 922337203685477579, so the maximum is stored.
            if (v > (limit - uint64_t(d)) / uint64_t(base)) {
                v = limit;
                clamped = true;
            } else {
                v = v * uint64_t(base) + uint64_t(d);
            }
        }
        // The magnitude 2^63 has no positive int64 form, so the minimum is returned directly and
        // not by negation.
        if (neg) return v == uint64_t(std::numeric_limits<int64_t>::max()) + 1 ? std::numeric_limits<int64_t>::min()
                                                                              : -int64_t(v);
        return int64_t(v);
    }

    static std::optional<double> parseReal(std::string_view s) {
        s = trim(s);
        if (s.empty()) return std::nullopt;
        std::string t(s);
        for (auto& c : t) c = char(tolower((unsigned char)c));
        // The special spellings are matched after lowering the case, and are the ones Write
        // produces for NaN and the infinities.
        if (t == "nan" || t == "+nan" || t == "-nan") return std::numeric_limits<double>::quiet_NaN();
        if (t == "inf" || t == "+inf" || t == "infinity" || t == "+infinity")
            return std::numeric_limits<double>::infinity();
        if (t == "-inf" || t == "-infinity") return -std::numeric_limits<double>::infinity();
        size_t used = 0;
        const double d = StrtodC(t.c_str(), &used);
        // The number must use up the whole text, so trailing characters make it invalid.
        if (used != t.size()) return std::nullopt;
        return d;
    }

    // Turns one element and everything below it into an object. Containers call back with depth +
    // 1; a null from a child is passed straight up, its reason already being recorded.
    CFTypeRef value(const pugi::xml_node& n, int depth) {
        if (depth > kMaxDepth) return fail("nested too deeply");
        const std::string_view name = n.name();
        std::string text;
        if (name == "dict") {
            auto d = CFDictionaryCreateMutable();
            pugi::xml_node c = n.first_child();
            while (true) {
                while (c && c.type() != pugi::node_element) c = c.next_sibling();
                if (!c) break;
                if (std::string_view(c.name()) != "key") return fail(std::string("<") + c.name() + "> where a <key> belongs");
                if (!textOf(c, &text)) return fail("<key> holding elements");
                std::string key = text;
                c = c.next_sibling();
                while (c && c.type() != pugi::node_element) c = c.next_sibling();
                if (!c) return fail("<key>" + key + "</key> without a value");
                CFTypeRef v = value(c, depth + 1);
                if (!v) return nullptr;
                // A repeated key replaces the earlier value.
                d->items[key] = v;
                c = c.next_sibling();
            }
            return d;
        }
        if (name == "array") {
            auto a = CFArrayCreateMutable();
            for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
                if (c.type() != pugi::node_element) continue;
                CFTypeRef v = value(c, depth + 1);
                if (!v) return nullptr;
                a->items.push_back(v);
            }
            return a;
        }
        if (name == "true" || name == "false") return CFBooleanCreate(name == "true");
        // From here on only leaf elements remain, so child elements are an error. Text is taken as
        // it stands: <string> keeps its surrounding spaces, while the number readers trim for
        // themselves.
        if (!textOf(n, &text)) return fail(std::string("<") + n.name() + "> holding elements");
        if (name == "string") return CFSTR(text);
        if (name == "integer") {
            auto v = parseInteger(text);
            if (!v) return fail("bad <integer> \"" + text + "\"");
            return CFNumberCreateInt(*v);
        }
        if (name == "real") {
            auto v = parseReal(text);
            if (!v) return fail("bad <real> \"" + text + "\"");
            return CFNumberCreateReal(*v);
        }
        if (name == "data") {
            auto v = Base64Decode(text);
            if (!v) return fail("bad base64 in <data>");
            return std::make_shared<CFDataObj>(std::move(*v));
        }
        if (name == "date") {
            auto v = ParseISO8601(text);
            if (!v) return fail("bad <date> \"" + text + "\"");
            return std::make_shared<CFDateObj>(*v);
        }
        return fail(std::string("unknown element <") + n.name() + ">");
    }
};

}  // namespace

PListReadResult CFPropertyListCreateFromXMLData(const std::string& bytes) {
    PListReadResult r;
    // Damaged is the status until the very end, so each early return only has to supply an error
    // text.
    r.status = PListReadStatus::Damaged;
    if (Reader::trim(bytes).empty()) {
        r.error = "empty";
        return r;
    }
    // parse_ws_pcdata_single keeps white space that is an element's sole content, so <string>
    // </string> stays a space, while the indentation between elements is dropped.
    pugi::xml_document doc;
    // The default parse keeps DTDs unprocessed (a DOCTYPE is skipped, never
    // expanded); only the predefined and numeric entities are replaced.
    const pugi::xml_parse_result pr =
        doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!pr) {
        r.error = std::string("XML error at offset ") + std::to_string(pr.offset) + ": " + pr.description();
        return r;
    }
    pugi::xml_node root;
    int roots = 0;
    for (pugi::xml_node c = doc.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_element) {
            // The first element is remembered and the rest are only counted, which lets the checks
            // below tell none from several.
            if (!roots++) root = c;
        }
    }
    if (roots != 1) {
        r.error = roots ? "more than one root element" : "no root element";
        return r;
    }
    pugi::xml_node top = root;
    // The <plist> wrapper is optional: a bare <dict> as the root is read as the value itself.
    // Within a wrapper exactly one value is required.
    if (std::string_view(root.name()) == "plist") {
        int n = 0;
        for (pugi::xml_node c = root.first_child(); c; c = c.next_sibling()) {
            if (c.type() == pugi::node_element) {
                if (!n++) top = c;
            }
        }
        if (n != 1) {
            r.error = n ? "more than one value in <plist>" : "empty <plist>";
            return r;
        }
    }
    Reader reader;
    CFTypeRef v = reader.value(top, 0);
    if (!v) {
        r.error = reader.error;
        return r;
    }
    r.status = PListReadStatus::Ok;
    r.value = v;
    return r;
}

// Reads a file into out. On false, err holds the errno value, and out may hold part of the content
// if a read failed midway.
static bool ReadWholeFile(const std::string& path, std::string* out, int* err) {
    *err = 0;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *err = errno;
        return false;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        *err = S_ISDIR(st.st_mode) ? EISDIR : errno;
        close(fd);
        return false;
    }
    out->clear();
    char buf[65536];
    while (true) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0) {
            // A signal interrupted the read before it delivered anything; simply try again.
            if (errno == EINTR) continue;
            *err = errno;
            // The error has been stored by now, because close may change errno.
            close(fd);
            return false;
        }
        if (n == 0) break;
        out->append(buf, size_t(n));
    }
    close(fd);
    return true;
}

// CFPropertyListReadFile and its cache: PropertyListFile.cpp.

// ================================================================ writing

namespace {

// Escapes text for element content, where quotation marks may stand as they are. Bytes from 0x80
// up pass unchanged, so UTF-8 text stays UTF-8.
void Escape(std::string& out, std::string_view s) {
    for (char c : s) {
        const uint8_t b = uint8_t(c);
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default:
            if (b == 0) break;  // not representable
            // A raw carriage return would be read back as a line feed, because XML parsers
            // normalise line ends; "&#13;" survives.
            if (b < 0x20 && c != '\t' && c != '\n') {
                out += "&#" + std::to_string(b) + ";";  // keeps \r and controls intact
            } else {
                out += c;
            }
        }
    }
}

// Appends one value as XML, indented by its depth. On false, out may already hold a partial text,
// so the caller has to discard it.
bool Write(std::string& out, const CFTypeRef& v, int depth) {
    if (!v || depth > kMaxDepth) return false;
    const std::string ind(size_t(depth), '\t');
    switch (v->typeID()) {
    case kCFStringTypeID:
        out += ind + "<string>";
        Escape(out, static_cast<const CFStringObj&>(*v).text);
        out += "</string>\n";
        return true;
    case kCFNumberTypeID: {
        const auto& n = static_cast<const CFNumberObj&>(*v);
        // Integers and reals get different elements, so the kind of number survives being written
        // and read again.
        if (!n.isReal()) {
            out += ind + "<integer>" + std::to_string(n.asInt64()) + "</integer>\n";
            return true;
        }
        const double d = n.asDouble();
        std::string t = std::isnan(d) ? "nan" : std::isinf(d) ? (d < 0 ? "-infinity" : "+infinity") : ShortestDouble(d);
        out += ind + "<real>" + t + "</real>\n";
        return true;
    }
    case kCFBooleanTypeID:
        out += ind + (static_cast<const CFBooleanObj&>(*v).value ? "<true/>\n" : "<false/>\n");
        return true;
    case kCFDateTypeID:
        // The date format holds whole seconds, so a fraction of a second is lost in writing.
        out += ind + "<date>" + FormatISO8601(static_cast<const CFDateObj&>(*v).time) + "</date>\n";
        return true;
    case kCFDataTypeID: {
        const std::string b64 = Base64Encode(static_cast<const CFDataObj&>(*v).bytes);
        if (b64.empty()) {
            out += ind + "<data></data>\n";
            return true;
        }
        out += ind + "<data>\n";
        // Cuts the base64 text into lines of 68 characters; substr shortens the last one by
        // itself.
        for (size_t i = 0; i < b64.size(); i += 68) out += ind + b64.substr(i, 68) + "\n";
        out += ind + "</data>\n";
        return true;
    }
    case kCFDictionaryTypeID: {
        const auto& items = static_cast<const CFDictionaryObj&>(*v).items;
        if (items.empty()) {
            out += ind + "<dict/>\n";
            return true;
        }
        out += ind + "<dict>\n";
        // The fixed key order makes equal dictionaries give the same text.
        for (const auto& [k, e] : items) {  // std::map: sorted keys
            out += ind + "\t<key>";
            Escape(out, k);
            out += "</key>\n";
            // One null or unsupported entry makes the whole tree fail; it is not left out
            // silently.
            if (!Write(out, e, depth + 1)) return false;
        }
        out += ind + "</dict>\n";
        return true;
    }
    case kCFArrayTypeID: {
        const auto& items = static_cast<const CFArrayObj&>(*v).items;
        if (items.empty()) {
            out += ind + "<array/>\n";
            return true;
        }
        out += ind + "<array>\n";
        for (const auto& e : items) {
            if (!Write(out, e, depth + 1)) return false;
        }
        out += ind + "</array>\n";
        return true;
    }
    default:
        return false;  // UUIDs, URLs: no property-list form
    }
}

}  // namespace

// An empty result means that the value cannot be written. It cannot be mistaken for success, since
// even the smallest list carries the header.
std::string CFPropertyListCreateXMLData(const CFTypeRef& plist) {
    std::string body;
    if (!Write(body, plist, 0)) return {};
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n" +
           body + "</plist>\n";
}

namespace {
// How the saver is to treat the file already there: one that does not parse,
// cannot be read, or whose root is of another type than the one written (an
// array or a string where a dictionary belongs) is damaged, kept aside rather
// than overwritten.
PFJudgeFile JudgeFor(CFTypeID rootType) {
    // The type is captured by value, because the judge is called after JudgeFor has returned.
    return [rootType](const std::string& path) {
        const PListReadResult current = CFPropertyListReadFile(path);
        switch (current.status) {
        case PListReadStatus::Ok:
            // A file that parses is still not good if its root differs: with a dictionary to
            // write, an existing array counts as damaged.
            return CFGetTypeID(current.value) == rootType ? PFExistingFile::Good : PFExistingFile::Damaged;
        case PListReadStatus::Unreadable:
            return PFExistingFile::Unreadable;
        case PListReadStatus::Damaged:
            return PFExistingFile::Damaged;
        case PListReadStatus::Missing:  // gone meanwhile: nothing to keep
            break;
        }
        return PFExistingFile::Good;
    };
}
}  // namespace

PListWriteResult CFPropertyListWriteFile(const CFTypeRef& plist, const std::string& posixPath,
                                         const PFSaveOptions& options) {
    const std::string xml = CFPropertyListCreateXMLData(plist);
    // Checked before the saver is called, so a value that cannot be written leaves the existing
    // file alone. It also covers a null plist, which Write refuses.
    if (xml.empty())
        return PListWriteResult{.err = EINVAL, .error = posixPath + ": the value has no property-list form", .keptAside = {}};
    return PFSaveFile(posixPath, xml, JudgeFor(CFGetTypeID(plist)), options);
}

// Uses the same judge as the real write, so for a given root type both classify the existing file
// by the same rules.
PListWriteResult CFPropertyListCheckWritable(const std::string& posixPath, CFTypeID rootType) {
    return PFCheckSave(posixPath, JudgeFor(rootType));
}

// ================================================================ .strings

namespace {

// The table's bytes as UTF-8: a UTF-16 file (BOM, or recognisable by its NULs)
// is converted, a UTF-8 BOM dropped, bad UTF-8 bytes made U+FFFD.
std::string TableText(const std::string& bytes) {
    const auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
    const size_t n = bytes.size();
    int utf16 = 0;  // 1: little-endian, 2: big-endian
    size_t start = 0;
    // Byte order marks are tested first. Without one, a single NUL among the first two bytes gives
    // the order away: "a" is 61 00 in little-endian and 00 61 in big-endian.
    if (n >= 2 && b[0] == 0xFF && b[1] == 0xFE) utf16 = 1, start = 2;
    else if (n >= 2 && b[0] == 0xFE && b[1] == 0xFF) utf16 = 2, start = 2;
    else if (n >= 2 && b[0] != 0 && b[1] == 0) utf16 = 1;
    else if (n >= 2 && b[0] == 0 && b[1] != 0) utf16 = 2;
    if (utf16) {
        std::u16string u;
        u.reserve((n - start) / 2);
        // An odd last byte cannot form a unit and is dropped.
        for (size_t i = start; i + 1 < n; i += 2) {
            u += utf16 == 1 ? char16_t(b[i] | (b[i + 1] << 8)) : char16_t((b[i] << 8) | b[i + 1]);
        }
        return UTF16ToUTF8(u.data(), u.size());
    }
    if (n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) start = 3;
    std::string_view s(bytes.data() + start, n - start);
    // Valid text is returned in one piece; the loop below runs only when there is something to
    // replace.
    if (IsValidUTF8(s)) return std::string(s);
    std::string out;
    size_t i = 0;
    while (i < s.size()) {
        const size_t from = i;
        // DecodeUTF8 moves i past what it read, and the loop depends on that to advance. Good
        // sequences are copied as bytes and bad ones become U+FFFD.
        const int32_t cp = DecodeUTF8(s, i);
        if (cp < 0) AppendUTF8(out, 0xFFFD);
        else out.append(s.substr(from, i - from));
    }
    return out;
}

bool IsUnquoted(char c) { return isalnum((unsigned char)c) || c == '_' || c == '.' || c == '-'; }

// Reads a table of "key" = "value"; entries, with i as the one position shared by the methods. It
// refers to the text without copying it, so the text has to outlive the parser.
struct TableParser {
    const std::string& s;
    size_t i = 0;

    // Moves past white space and comments of both kinds, in whatever mixture they come. Called
    // before each token and each punctuation check.
    void skip() {
        while (i < s.size()) {
            const char c = s[i];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
                ++i;
            } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
                const size_t e = s.find('\n', i);
                i = e == std::string::npos ? s.size() : e + 1;
            } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
                const size_t e = s.find("*/", i + 2);
                i = e == std::string::npos ? s.size() : e + 2;
            } else {
                break;
            }
        }
    }

    static int hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // Expects i on the opening quote and leaves it after the closing one. Line breaks inside the
    // quotes are ordinary characters.
    std::optional<std::string> quoted() {
        ++i;  // the opening quote
        std::string out;
        char16_t high = 0;  // a \U high surrogate waiting for its pair
        // Called wherever something other than a matching low surrogate follows, so that a lone
        // high one becomes U+FFFD in its proper place.
        auto flush = [&] {
            if (high) AppendUTF8(out, 0xFFFD);
            high = 0;
        };
        while (i < s.size()) {
            const char c = s[i++];
            if (c == '"') {
                flush();
                return out;
            }
            if (c != '\\') {
                flush();
                out += c;
                continue;
            }
            if (i >= s.size()) break;
            const char e = s[i++];
            if (e == 'U' || e == 'u') {
                // Exactly four hexadecimal digits are needed, and the length test comes first to
                // keep the lookups inside the text.
                if (i + 4 <= s.size() && hex(s[i]) >= 0 && hex(s[i + 1]) >= 0 && hex(s[i + 2]) >= 0 &&
                    hex(s[i + 3]) >= 0) {
                    const char16_t u =
                        char16_t((hex(s[i]) << 12) | (hex(s[i + 1]) << 8) | (hex(s[i + 2]) << 4) | hex(s[i + 3]));
                    i += 4;
                    // Outside the basic plane a character is written as two escapes, so the first
                    // half has to wait for the second.
                    if (u >= 0xD800 && u <= 0xDBFF) {
                        flush();
                        high = u;
                    } else if (u >= 0xDC00 && u <= 0xDFFF) {
                        // For \UD83D\UDE00 this is 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A low
                        // half with none waiting becomes U+FFFD.
                        if (high) AppendUTF8(out, 0x10000 + ((uint32_t(high) - 0xD800) << 10) + (u - 0xDC00));
                        else AppendUTF8(out, 0xFFFD);
                        high = 0;
                    } else {
                        flush();
                        AppendUTF8(out, u);
                    }
                    continue;
                }
                // Without four digits the backslash is dropped and the letter stands for itself.
                flush();
                out += e;
                continue;
            }
            flush();
            switch (e) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case 'a': out += '\a'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'v': out += '\v'; break;
            default: out += e; break;  // \" \\ \' and anything else: the character itself
            }
        }
        return std::nullopt;  // unterminated
    }

    // A quoted text or a run of unquoted characters. None covers the end of the text, a character
    // that starts neither, and an unclosed quote.
    std::optional<std::string> token() {
        if (i >= s.size()) return std::nullopt;
        if (s[i] == '"') return quoted();
        const size_t from = i;
        while (i < s.size() && IsUnquoted(s[i])) ++i;
        if (i == from) return std::nullopt;
        return s.substr(from, i - from);
    }

    // Reads entries until the text ends. A bad entry is skipped and the rest is still read, and a
    // repeated key takes the last value.
    CFDictionaryRef parse() {
        auto d = CFDictionaryCreateMutable();
        while (true) {
            skip();
            if (i >= s.size()) break;
            const size_t entry = i;
            // A bad entry: go on after the first ';' or line end from where it began.
            auto recover = [&] {
                // Searching from the start of the entry limits the loss even when an unclosed
                // quote has run to the end of the text. The new position is past entry at the
                // least, so the loop cannot stall.
                const size_t p = s.find_first_of(";\n", entry);
                i = p == std::string::npos ? s.size() : p + 1;
            };
            auto key = token();
            if (!key) {
                recover();
                continue;
            }
            skip();
            if (i < s.size() && s[i] == ';') {  // "key"; means "key" = "key";
                ++i;
                d->items[*key] = CFSTR(*key);
                continue;
            }
            if (i >= s.size() || s[i] != '=') {
                recover();
                continue;
            }
            ++i;
            skip();
            auto value = token();
            if (!value) {
                recover();
                continue;
            }
            skip();
            // An entry counts only with its semicolon. If "a" = "b" lacks one and "c" = "d";
            // follows on the next line, the first is dropped and reading resumes at "c".
            if (i >= s.size() || s[i] != ';') {
                recover();
                continue;
            }
            ++i;
            d->items[*key] = CFSTR(*value);
        }
        return d;
    }
};

}  // namespace

// Returns a dictionary whatever the content: entries that cannot be read are missing from it, and
// no error is reported.
CFDictionaryRef CFStringsTableParse(const std::string& bytes) {
    const std::string text = TableText(bytes);
    size_t k = 0;
    while (k < text.size() && isspace((unsigned char)text[k])) ++k;
    const std::string_view head = std::string_view(text).substr(k);
    // The head is compared after the conversion to UTF-8 and after leading white space, so a
    // UTF-16 file is recognised as well.
    if (head.starts_with("<?xml") || head.starts_with("<!DOCTYPE") || head.starts_with("<plist")) {
        auto d = CFDictionaryCreateMutable();
        PListReadResult r = CFPropertyListCreateFromXMLData(text);
        if (auto src = CFAsDictionary(r.value)) {
            for (const auto& [key, v] : src->items) {
                // A table maps keys to strings, so values of other types are left out.
                if (auto str = CFAsString(v)) d->items[key] = str;
            }
        }
        return d;
    }
    TableParser p{text};
    return p.parse();
}

// Null means that the file could not be read; a file without usable entries gives an empty
// dictionary. The errno value is not passed on.
CFDictionaryRef CFStringsTableReadFile(const std::string& posixPath) {
    std::string bytes;
    int err = 0;
    if (!ReadWholeFile(posixPath, &bytes, &err)) return nullptr;
    return CFStringsTableParse(bytes);
}

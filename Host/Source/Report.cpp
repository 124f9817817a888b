// The texts the host's reports share: result codes with their names,
// four-character codes, values quoted for a line, and the JSON object every
// action's output starts with.
#include "Report.h"

#include "Values.h"

#include "CF/FourCC.h"

#include <cstdio>

namespace pdehost {

std::string QuotedValue(const CFTypeRef& v) {
    if (!v) return "none";
    if (CFStringRef s = CFAsString(v)) return QuoteText(s->text);
    return DescribeValue(v);
}

std::string PlainText(const CFTypeRef& v) {
    if (!v) return "";
    if (CFStringRef s = CFAsString(v)) return s->text;
    return CFCopyDescription(v);
}

std::string ResultText(PDEOSStatus r) {
    std::string name = ResultName(r);
    return std::to_string(r) + (name.empty() ? "" : " (" + name + ")");
}

JsonObject ActionObject(const Action& a) {
    JsonObject o;
    o.add("line", a.line);
    o.add("action", VerbName(a.verb));
    return o;
}

std::string ResultName(PDEOSStatus code) {
    switch (code) {
    case -1: return "refused or not available";
    case -50: return "bad argument, input refused or print cancelled";
    case -108: return "out of memory";
    case -9530: return "pane not shown for this printer";
    case -9589: return "key not found";
    case -9780: return "printer not reachable";
    case -9874: return "event not handled";
    case -30870: return "printer address unknown";
    case -30889: return "job ticket missing";
    case -30892: return "invalid value";
    default: return "";
    }
}

std::string FourCharCode(PDEOSType code) {
    if (FourCCIsPrintable(code)) return FourCCString(code);
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08X", code);
    return buf;
}


}  // namespace pdehost

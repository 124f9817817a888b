// set pageformat|printsettings KEY VALUE: platform keys of the session's
// page-format and print-settings tickets (orientation, paper rectangle,
// pages per sheet, copies ...), so a script can try what the print dialog's
// own panels would set.
#include "Host.h"

#include "Json.h"
#include "Values.h"

namespace pdehost {

bool Host::doSetPlatformTicket(const Action& a) {
    ScriptValue value = a.value;
    if (!expand(a, &value)) return false;
    const bool pageFormat = a.platformTicket == "pageformat";
    const std::string what = a.platformTicket + "[" + a.key.text + "]";
    PMPrintSession session = current().session;
    PMTicketRef ticket = pageFormat ? PMSessionGetPageFormat(session) : PMSessionGetPrintSettings(session);
    if (!ticket) {
        out_.failure(a.line, "cannot set " + what + ": the session of dialog " + std::to_string(current_ + 1) +
                                 " has no " + (pageFormat ? "page-format" : "print-settings") + " ticket");
        return false;
    }
    if (a.key.parts.empty() || a.key.parts.size() > 2) {
        out_.failure(a.line, "cannot set " + what + ": a platform key is KEY or SUBTICKET/KEY");
        return false;
    }
    PMTicketRef target = ticket;
    if (a.key.parts.size() == 2) {
        // A sub-ticket such as "com.apple.print.PaperInfoTicket", made when missing.
        if (PMTicketGetTicket(ticket, a.key.parts[0], &target) != kPMNoError) {
            target = PMTicketCreate();
            if (!target || PMTicketSetTicket(ticket, a.key.parts[0], target) != kPMNoError) {
                if (target) PMTicketRelease(target);
                out_.failure(a.line, "cannot set " + what + ": the sub-ticket cannot be made");
                return false;
            }
        }
    }
    CFTypeRef made = MakeValue(value);
    if (OSStatus err = PMTicketSetValue(target, a.key.parts.back(), made)) {
        out_.failure(a.line, "cannot set " + what + ": the ticket answered " + std::to_string(err));
        return false;
    }
    JsonObject o;
    o.add("line", a.line);
    o.add("action", VerbName(a.verb));
    o.add("store", a.platformTicket);
    o.add("key", a.key.text);
    o.addRaw("value", ValueToJson(made));
    out_.emit("set " + what + " = " + DescribeValue(made), o);
    return true;
}

}  // namespace pdehost

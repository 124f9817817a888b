#include "FolioTicketKeys.h"

#include "CFHelpers.h"
#include "PDECoreContext.h"
#include "PDECustomTicket.h"
#include "PDEPreferences.h"
#include "PDEValueEncoding.h"
#include "Print/PrintSession.h"

#include <vector>

namespace {

const CFStringRef kNoSet = CFSTR("NOSET");

bool Is(const CFStringRef& value, std::string_view word) { return value && CFStringUTF8(value) == word; }
bool Has(const CFStringRef& value) { return !CFStringIsEmpty(value); }
CFStringRef Or(const CFStringRef& value, const CFStringRef& otherwise) { return value ? value : otherwise; }

// G[k] of "PjlArgument": the string under k in group G; none when the
// group, the key or the value's type is missing.
struct Pjl {
    CFDictionaryRef groups;
    CFStringRef Get(std::string_view group, const CFStringRef& key) const {
        if (!key) return nullptr;
        return Get(group, std::string_view(CFStringUTF8(key)));
    }
    CFStringRef Get(std::string_view group, std::string_view key) const {
        return CFAsString(CFDictionaryGetValue(CFAsDictionary(CFDictionaryGetValue(groups, group)), key));
    }
};

struct Writer {
    const FolioTicketInput& in;
    const CFMutableDictionaryRef& dict;
    const CFMutableDictionaryRef& ticketPPD;
    Pjl pjl{in.pjlArgument};

    CFStringRef Job(std::string_view key) const { return CFAsString(CFDictionaryGetValue(in.model, key)); }

    static std::string Key(std::string_view base, SInt32 entry) { return CFFormat("%s_%02d", base, int(entry)); }

    // Every key of the entry goes before it is written again.
    void Clear(SInt32 entry) const {
        for (std::string_view base : kFolioEntryKeys) {
            const std::string key = Key(base, entry);
            CFDictionaryRemoveValue(dict, key);
            if (ticketPPD) CFDictionaryRemoveValue(ticketPPD, key);
        }
    }
    void Set(SInt32 entry, std::string_view base, const CFStringRef& value) const {
        if (value) CFDictionarySetValue(dict, Key(base, entry), value);
    }

    CFStringRef Binding() const {
        const CFStringRef binding = Job("Binding");
        if (Is(binding, "TopBinding")) return CFSTR("TOP");
        if (Is(binding, "LeftBinding")) return CFSTR("LEFT");
        if (Is(binding, "RightBinding")) return CFSTR("RIGHT");
        return kNoSet;
    }
    CFStringRef JobDuplex() const {
        const CFStringRef duplex = Job("OVDuplex");
        if (Is(duplex, "Single")) return CFSTR("OFF");
        if (Is(duplex, "Double")) return CFSTR("ON");
        return kNoSet;
    }
    CFStringRef JobStapleOption() const { return Or(pjl.Get("StapleOption", Job("StapleOption")), kNoSet); }
    CFStringRef JobPunchOption() const { return Or(pjl.Get("PunchOption", Job("PunchOption")), kNoSet); }

    // The media keys of a source (a tray, or the body for a row on the
    // job's own paper); without one, or where a lookup is missing, the
    // fallbacks.
    void Media(SInt32 entry, const TrayInfoItem* source, std::string_view secondSideFallback) const {
        CFStringRef type, weight, color, punched, second;
        if (source) {
            type = pjl.Get("MediaType", source->mediaType);
            weight = Has(source->mediaWeight) ? pjl.Get("MediaWeight", source->mediaWeight)
                                              : pjl.Get("MediaTypeToWeightConv", source->mediaType);
            color = Has(source->mediaColor) ? pjl.Get("MediaColor", source->mediaColor)
                                            : pjl.Get("MediaTypeToColorConv", source->mediaType);
            punched = Has(source->prepunched) ? pjl.Get("MediaPrePunch", source->prepunched)
                                              : pjl.Get("MediaPrePunch", "False");
            second = pjl.Get("MediaTypeTo2ndSideConv", source->mediaType);
        }
        Set(entry, "PP-MediaType", Or(type, Or(pjl.Get("MediaType", "Plain"), kNoSet)));
        Set(entry, "PP-MediaWeight", Or(weight, Or(pjl.Get("MediaTypeToWeightConv", "Plain"), kNoSet)));
        Set(entry, "PP-MediaColor", Or(color, Or(pjl.Get("MediaTypeToColorConv", "Plain"), kNoSet)));
        Set(entry, "PP-MediaPrePunched", Or(punched, Or(pjl.Get("MediaPrePunch", "False"), kNoSet)));
        Set(entry, "PP-Media2ndSide", Or(second, Or(pjl.Get("MediaTypeTo2ndSideConv", secondSideFallback), kNoSet)));
    }

    void Cover(SInt32 entry, std::string_view option, std::string_view tray, std::string_view letter) const {
        Clear(entry);
        Set(entry, "PP-Enable", CFSTR("true"));
        if (const CFStringRef kind = Job(option)) {
            const CFStringRef type = Is(kind, "Blank") ? CFSTR("BLANK") : Is(kind, "Printed") ? CFSTR("PRINT") : kNoSet;
            Set(entry, "PP-PrintType", type);
        }
        Set(entry, "PP-Binding", Binding());
        Set(entry, "PP-Duplex", JobDuplex());
        if (const CFStringRef source = Job(tray)) {
            Set(entry, "PP-InputSlot", Or(pjl.Get("InputSlot", source), kNoSet));
            Media(entry, FolioTrayInfoFindTray(*in.trays, source), "False");
        }
        Set(entry, "PP-StapleSet", JobStapleOption());
        Set(entry, "PP-PunchSet", JobPunchOption());
        Set(entry, "PP-TextOnTab", kNoSet);
        Set(entry, "PP-TabPosition", kNoSet);
        Set(entry, "PP-MediaTabType", CFSTR("NONE"));
        Set(entry, "PP-FinishStapling", CFSTR("CONT"));
        Set(entry, "PP-PageNumber", FolioCreateEncodedPageNumber(CFSTR(letter)));
    }

    // A row staples "On": the list's staple option while the job does not
    // staple, the job's own position while it does.
    CFStringRef StapleOn() const {
        const CFStringRef set = Job("StapleSet");
        CFStringRef option;
        if (Is(set, "False")) option = Job("PP-StapleOption");
        else if (Is(set, "True")) option = Job("StapleOption");
        return Or(pjl.Get("StapleOption", option), kNoSet);
    }
    // None: the entry gets no staple key.
    CFStringRef Staple(const CFStringRef& printType, const CFStringRef& staple) const {
        const bool blank = Is(printType, "Blank");
        const bool printed = Is(printType, "Single") || Is(printType, "Double") || Is(printType, "Same");
        if (!blank && !printed) return kNoSet;
        if (!in.stapleOptionEnabled) {
            if (Is(staple, "Same")) return JobStapleOption();
            return Or(pjl.Get("StapleOption", staple), kNoSet);
        }
        // A blank sheet follows its own row's choice, as a printed one does;
        // only a choice other than On, Off and Same writes nothing for it.
        if (Is(staple, "On")) return StapleOn();
        if (Is(staple, "Off")) return Or(pjl.Get("Staple", "Off"), kNoSet);
        if (Is(staple, "Same")) return JobStapleOption();
        return blank ? nullptr : kNoSet;
    }
    CFStringRef Punch(const CFStringRef& punch) const {
        if (Is(punch, "Same")) return JobPunchOption();
        if (Is(punch, "Off")) return Or(pjl.Get("Punch", "Off"), kNoSet);
        if (!Is(punch, "On")) return kNoSet;
        const CFStringRef set = Job("PunchSet");
        CFStringRef option;
        if (Is(set, "False")) option = Job("PP-PunchOption");
        else if (Is(set, "True")) option = Job("PunchOption");
        return Or(pjl.Get("PunchOption", option), kNoSet);
    }

    void Row(SInt32 entry, const FolioRow& row) const {
        Clear(entry);
        const CFStringRef& type = row.printType;
        const CFStringRef& source = row.paperSource;
        Set(entry, "PP-Enable", CFSTR(row.conflict ? "false" : "true"));
        if (Has(type)) {
            const bool print = Is(type, "Same") || Is(type, "Single") || Is(type, "Double");
            Set(entry, "PP-PrintType", Is(type, "Blank") ? CFSTR("BLANK") : print ? CFSTR("PRINT") : kNoSet);
        }
        Set(entry, "PP-Binding", Binding());
        if (Has(type)) {
            CFStringRef duplex = kNoSet;
            if (Is(type, "Blank") || Is(type, "Single")) duplex = CFSTR("OFF");
            else if (Is(type, "Double")) duplex = CFSTR("ON");
            else if (Is(type, "Same")) duplex = JobDuplex();
            Set(entry, "PP-Duplex", duplex);
        }
        if (Has(source)) {
            CFStringRef slot = pjl.Get("InputSlot", source);
            if (!slot && Is(source, "Same")) slot = pjl.Get("InputSlot", Job("OVInputSlot"));
            Set(entry, "PP-InputSlot", Or(slot, kNoSet));
        }
        if (Has(type) && Has(source)) {
            const bool known = Is(type, "Blank") || Is(type, "Single") || Is(type, "Double") || Is(type, "Same");
            const TrayInfoItem* paper = known ? FolioTrayInfoFindTray(*in.trays, source) : nullptr;
            if (known && !paper && Is(source, "Same")) paper = &in.trays->body;
            Media(entry, paper, "Plain");
        }
        if (Has(type) && Has(row.staple)) Set(entry, "PP-StapleSet", Staple(type, row.staple));
        if (Has(row.punch)) Set(entry, "PP-PunchSet", Punch(row.punch));
        if (Has(row.finishStapling))
            Set(entry, "PP-FinishStapling", Or(pjl.Get("FinishStapling", row.finishStapling), kNoSet));
        Set(entry, "PP-MediaTabType", CFSTR("NONE"));
        Set(entry, "PP-PageNumber", FolioCreateEncodedPageNumber(row.pageText));
    }
};

}  // namespace

CFStringRef FolioCreateEncodedPageNumber(const CFStringRef& text) {
    if (CFStringIsEmpty(text)) return nullptr;
    std::optional<std::string> bytes = CFStringToEncoding(text, CFStringGetSystemEncoding());
    if (!bytes || bytes->size() > size_t(kPDEValueMaxBytes)) return nullptr;
    std::vector<char> hex(2 * bytes->size() + 1);
    OVCStringEncode(reinterpret_cast<const UInt8*>(bytes->data()), hex.data(), SInt32(bytes->size()));
    return CFSTR(hex.data());
}

OSStatus FolioWriteTicketKeys(const FolioTicketInput& input, const CFMutableDictionaryRef& dict,
                              const CFMutableDictionaryRef& ticketPPD) {
    if (!dict) return kPDENoErr;
    for (SInt32 entry = 1; entry <= kFolioTicketEntries; ++entry)
        CFDictionarySetValue(dict, Writer::Key("PP-Enable", entry), CFSTR("false"));
    if (!input.folioSetting || !input.trays || input.trays->trays.empty()) return kPDENoErr;
    const Writer writer{input, dict, ticketPPD};
    SInt32 covers = 0;
    if (Is(writer.Job("FrontCoverPage"), "True")) writer.Cover(++covers, "FrontCoverOption", "FrontCoverTray", "F");
    if (Is(writer.Job("BackCoverPage"), "True")) writer.Cover(++covers, "BackCoverOption", "BackCoverTray", "B");
    for (size_t j = 0; j < input.rows.size() && j < size_t(kFolioMaxRows); ++j) {
        const FolioRow& row = input.rows[j];
        if (!row.used || row.startPage == kFolioBodyStartPage || row.startPage == kFolioBodyEndPage) continue;
        const SInt32 entry = covers + SInt32(j);
        if (entry > kFolioTicketEntries) break;
        writer.Row(entry, row);
    }
    return kPDENoErr;
}

OSStatus FolioWriteTicketKeysArgument(const FolioLists& lists, FolioTrayInfo* trays, bool folioSetting,
                                      const CFMutableDictionaryRef& dict, PMPrintSession session) {
    const CFDictionaryRef group =
        CFAsDictionary(MyEntryPListCreateCustomDictionaryArgument(PDECoreGetPPDProductNameArgument(session), session));
    const CFMutableDictionaryRef model = PDECoreGetModelDictionary(session);
    CFMutableDictionaryRef ticketPPD;
    PMTicketRef ticket = 0;
    if (dict && dict == model && GetTicket(session, kPMPrintSettingsTicketKey, &ticket) == kPDENoErr && ticket)
        PMTicketGetPPDDict(ticket, &ticketPPD);
    const CFDictionaryRef listEdit = CFAsDictionary(CFDictionaryGetValue(group, "ListEdit"));
    const CFDictionaryRef staple = CFAsDictionary(CFDictionaryGetValue(listEdit, "PP-StapleOption"));
    if (trays && !trays->trays.empty()) GetTrayTicketInfo(trays, model);
    const FolioTicketInput input{
        .folioSetting = folioSetting,
        .pjlArgument = CFAsDictionary(CFDictionaryGetValue(group, "PjlArgument")),
        .stapleOptionEnabled = CFBooleanGetValue(CFDictionaryGetValue(staple, "Enable")),
        .model = model,
        .trays = trays,
        .rows = lists.CurrentRows(),
    };
    return FolioWriteTicketKeys(input, dict, ticketPPD);
}

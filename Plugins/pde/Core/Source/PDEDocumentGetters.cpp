/*
 * Answers questions about a print job by reading two kinds of source: the platform's tickets for
 * paper, orientation, N-up, borders and copies, and the driver's feature words for finishing,
 * binding and colour. Ticket getters open a ticket of the session, go down to the nested paper
 * information where needed, and read one key. Most feature getters go through ReadFeature, which
 * falls back from the model dictionary to the PPD default, and then turn the word into a small
 * integer with a table. Nothing is cached here, so each call reads the session afresh. Out
 * pointers may be null in the getters that return a status, except GetDocumentPaperRect, which
 * refuses a null one.
 */
#include "PDEDocumentGetters.h"

#include "PDEControlToolkit.h"
#include "PDECustomTicket.h"
#include "PDEPPDAccess.h"
#include "PDEPPDOption.h"
#include "PDEPreferences.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/ppd.h>
#pragma GCC diagnostic pop

namespace {
// The prefix of a key does not tell which ticket holds it. This one is looked up in the paper
// information nested in the page format, while the resolution and orientation keys are read from
// the page format itself.
constexpr const char* kAdjustedPaperRectKey = "com.apple.print.PageFormat.PMAdjustedPaperRect";
constexpr const char* kHorizontalResKey = "com.apple.print.PageFormat.PMHorizontalRes";
constexpr const char* kOrientationKey = "com.apple.print.PageFormat.PMOrientation";
constexpr const char* kLayoutNUpKey = "com.apple.print.PrintSettings.PMLayoutNUp";
constexpr const char* kLayoutRowsKey = "com.apple.print.PrintSettings.PMLayoutRows";
constexpr const char* kLayoutColumnsKey = "com.apple.print.PrintSettings.PMLayoutColumns";
constexpr const char* kLayoutDirectionKey = "com.apple.print.PrintSettings.PMLayoutDirection";
constexpr const char* kBorderKey = "com.apple.print.PrintSettings.PMBorder";
constexpr const char* kBorderTypeKey = "com.apple.print.PrintSettings.PMBorderType";
constexpr const char* kCopiesKey = "com.apple.print.PrintSettings.PMCopies";
constexpr const char* kPageToPaperMappingKey = "com.apple.print.PageToPaperMappingType";
constexpr const char* kPaperNameKey = "com.apple.print.PaperInfo.PMPaperName";
// Asked for in place of kPaperNameKey on systems before 10.4; see GetDocumentPaperName.
constexpr const char* kPPDPaperNameKey = "com.apple.print.PaperInfo.ppd.PMPaperName";

constexpr UInt32 kSystem104 = 0x1040;  // versions below are 10.3 and older

bool IsTigerOrLater() { return GetSystemVersion() >= kSystem104; }

// The status of the lookup is dropped. The pointer starts as null, and callers test it before they
// use the PPD.
ppd_file_t* SessionPPD(PMPrintSession session) {
    ppd_file_t* ppd = nullptr;
    GetPPDReference(session, &ppd);
    return ppd;
}

// Where a feature value came from.
enum class Source { Model, PPD, None };

// The model dictionary's string for the key, or else the default choice
// keyword of the PPD option of the same name.
Source ReadFeature(PMPrintSession session, const char* key, CFStringRef* value) {
    *value = nullptr;
    CFStringRef held;
    // The status is tested first because held has no value of its own until the lookup succeeds. A
    // success with a null string counts as no value and moves on to the PPD.
    if (PDECustomGetJobTicketPPDDictText(session, key, &held) == kPDENoErr && held) {
        *value = held;
        return Source::Model;
    }
    ppd_file_t* ppd = SessionPPD(session);
    if (!ppd) return Source::None;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    ppd_option_t* option = ppdFindOption(ppd, key);
#pragma GCC diagnostic pop
    if (!option) return Source::None;
    // defchoice is a fixed-size array inside the option, so the length is capped at the array's
    // size and the read cannot run past it even when no terminator is found.
    CFStringRef choice = CFStringCreateWithBytes(option->defchoice, strnlen(option->defchoice, sizeof option->defchoice),
                                                 kCFStringEncodingASCII);
    // A failed conversion is reported as None. This keeps the rule that any other result comes
    // with a non-null value, which callers depend on when they pass the value straight to Map.
    if (!choice) return Source::None;
    *value = choice;
    return Source::PPD;
}

// One row of a translation table: a feature word as the dictionary or PPD spells it, and the
// number the getter reports for it.
struct ValueMap {
    const char* value;
    SInt32 result;
};

// The result of the first row equal to the value, else fallback.
template <size_t N>
SInt32 Map(const CFStringRef& value, const ValueMap (&rows)[N], SInt32 fallback) {
    // N is deduced from the table, so rows can be added without keeping a count. With the table of
    // GetOutputMethod, "Store" fails on "Off" and "Secure" and returns 2 from the third row.
    for (const ValueMap& row : rows)
        if (CFStringUTF8(value) == row.value) return row.result;
    return fallback;
}

// Accepts null, which gives false. Any other spelling, such as "true" or "TRUE", is false as well.
bool IsTrue(const CFStringRef& value) { return value && value->text == "True"; }

// The "True" getters that answer -1 when nothing gives a value.
OSStatus GetTrueFlag(PMPrintSession session, const char* key, SInt32* out) {
    // Keeps three states apart: "True" gives 1, any other word gives 0, and both answer kPDENoErr.
    // Only a feature without a value from either source leaves the two -1 presets in place.
    CFStringRef value;
    SInt32 result = -1;
    OSStatus answer = -1;
    if (ReadFeature(session, key, &value) != Source::None) {
        result = IsTrue(value) ? 1 : 0;
        answer = kPDENoErr;
    }
    if (out) *out = result;
    return answer;
}

// Unlike GetTrueFlag, this folds a missing feature and one that is switched off into the same
// false.
Boolean GetTrueBoolean(PMPrintSession session, const char* key) {
    CFStringRef value;
    return ReadFeature(session, key, &value) != Source::None && IsTrue(value);
}

// A flag of the ticket's PPD dictionary, or else the PPD's default.
Boolean GetTicketPPDFlag(PMPrintSession session, const char* key) {
    CFTypeRef value;
    // An entry that is present settles the matter, even when it is not "True" or not a string; the
    // PPD default is then not asked. So an entry of "False" wins over a PPD default of "True".
    if (PDECustomGetJobTicketPPDDictRoot(session, CFSTR(key), &value) == kPDENoErr && value)
        return IsTrue(CFAsString(value));
    ppd_file_t* ppd = SessionPPD(session);
    if (!ppd) return false;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    ppd_option_t* option = ppdFindOption(ppd, key);
#pragma GCC diagnostic pop
    return option && std::strcmp(option->defchoice, "True") == 0;
}

// Tests presence only. An entry of "False" still counts as provided, and the PPD default plays no
// part.
Boolean HasTicketPPDEntry(PMPrintSession session, const char* key) {
    CFTypeRef value;
    return PDECustomGetJobTicketPPDDictRoot(session, CFSTR(key), &value) == kPDENoErr && value;
}

// Both the page format and the print settings carry a nested paper information ticket. The name
// passed in decides which one is read: the document's paper or the destination's.
OSStatus PaperInfoTicket(PMPrintSession session, const char* ticketName, PMTicketRef* paperInfo) {
    PMTicketRef ticket = 0;
    if (OSStatus err = GetTicket(session, ticketName, &ticket)) return err;
    return PMTicketGetTicket(ticket, kPMPaperInfoTicketKey, paperInfo);
}

// Writes *out only after a successful read, so a value the caller stored beforehand survives a
// failure.
OSStatus ReadSInt32(PMPrintSession session, const char* ticketName, const char* key, SInt32* out) {
    PMTicketRef ticket = 0;
    if (OSStatus err = GetTicket(session, ticketName, &ticket)) return err;
    SInt32 value = 0;
    OSStatus err = PMTicketGetSInt32(ticket, key, &value);
    if (err == kPMNoError && out) *out = value;
    return err;
}
}  // namespace

// ---------------------------------------------------------------- tickets

OSStatus GetDocumentPaperRect(PMPrintSession session, PMRect* rect) {
    if (!rect) return kPDEParamErr;
    PMTicketRef pageFormat = 0;
    if (OSStatus err = GetTicket(session, kPMPageFormatTicketKey, &pageFormat)) return err;
    PMTicketRef paperInfo = 0;
    if (OSStatus err = PMTicketGetTicket(pageFormat, kPMPaperInfoTicketKey, &paperInfo)) return err;
    // Work is done on a local copy, so the caller's rectangle is untouched on every error return.
    PMRect read;
    if (OSStatus err = PMTicketGetPMRect(paperInfo, kAdjustedPaperRectKey, &read)) return err;
    CFNumberRef resolution;
    double dpi = 0;
    // A missing, unreadable or non-positive resolution is not an error: the rectangle is then
    // returned unscaled. The test for a positive value also protects the division below.
    if (PMTicketGetCFNumber(pageFormat, kHorizontalResKey, &resolution) == kPMNoError &&
        CFNumberGetDouble(resolution, &dpi) && dpi > 0) {
        // At 300 dpi the scale is 0.24, so a right edge of 2550 becomes 612 points and a bottom
        // edge of 3300 becomes 792.
        const double scale = 72.0 / dpi;
        read.top *= scale;
        read.left *= scale;
        read.bottom *= scale;
        read.right *= scale;
    }
    *rect = read;
    return kPDENoErr;
}

OSStatus GetDocumentOrientation(PMPrintSession session, SInt32* out) {
    return ReadSInt32(session, kPMPageFormatTicketKey, kOrientationKey, out);
}

OSStatus GetNupFaces(PMPrintSession session, SInt32* out) {
    SInt32 faces = 1;
    PMTicketRef ticket = 0;
    OSStatus err = GetTicket(session, kPMPrintSettingsTicketKey, &ticket);
    Boolean nup = false;
    // An N-up flag that is off or cannot be read leaves one page per sheet and still answers
    // kPDENoErr. When the ticket itself fails, *out is 1 as well, but the error is returned.
    if (err == kPDENoErr && PMTicketGetBoolean(ticket, kLayoutNUpKey, &nup) == kPMNoError && nup) {
        SInt32 rows = 1, columns = 1;
        if (PMTicketGetSInt32(ticket, kLayoutRowsKey, &rows) != kPMNoError) rows = 1;
        // Only this status becomes the answer. Unreadable rows silently count as 1, while
        // unreadable columns return an error with *out set to the rows alone. Two rows and three
        // columns give 6.
        err = PMTicketGetSInt32(ticket, kLayoutColumnsKey, &columns);
        // Rows and columns are small counts; the product is kept in range.
        faces = err == kPMNoError ? SInt32(std::clamp<int64_t>(int64_t(rows) * columns, INT32_MIN, INT32_MAX)) : rows;
    }
    if (out) *out = faces;
    return err;
}

OSStatus GetNupLayout(PMPrintSession session, SInt32* out) {
    SInt32 direction = 1;
    OSStatus err = ReadSInt32(session, kPMPrintSettingsTicketKey, kLayoutDirectionKey, &direction);
    if (err != kPMNoError) direction = 1;
    // Written on failure too, unlike in the getters that return ReadSInt32 directly, so a caller
    // may ignore the status and still have a usable direction.
    if (out) *out = direction;
    return err;
}

OSStatus GetBorderType(PMPrintSession session, UInt32* out) {
    PMTicketRef ticket = 0;
    if (OSStatus err = GetTicket(session, kPMPrintSettingsTicketKey, &ticket)) return err;
    Boolean border = false;
    // A border flag that cannot be read is treated like one that is off.
    if (PMTicketGetBoolean(ticket, kBorderKey, &border) != kPMNoError || !border) return -1;
    SInt32 type = 0;
    OSStatus err = PMTicketGetSInt32(ticket, kBorderTypeKey, &type);
    if (err == kPMNoError && out) *out = UInt32(type);
    return err;
}

OSStatus GetNumberOfCopies(PMPrintSession session, SInt32* out) {
    return ReadSInt32(session, kPMPrintSettingsTicketKey, kCopiesKey, out);
}

Boolean IsDocumentUseFitToPage(PMPrintSession session) {
    if (!IsTigerOrLater()) return false;
    SInt32 mapping = 0;
    // Any failure to read the mapping means false, so the caller cannot tell it from another
    // mapping type.
    return ReadSInt32(session, kPMPrintSettingsTicketKey, kPageToPaperMappingKey, &mapping) == kPMNoError &&
           mapping == 2;
}

Boolean IsCustomPaperSizeWithinRange(PMPrintSession session, const PMRect* rect, SInt32 orientation) {
    ppd_file_t* ppd = SessionPPD(session);
    if (!ppd || !rect) return false;
    // The PPD limits hold width at index 0 and length at index 1 for an upright sheet, so the
    // sides are swapped for the two landscape orientations. A rectangle 792 across and 612 down is
    // then tested as width 612 and length 792. Any other orientation value is taken as portrait.
    const bool landscape = orientation == kPDELandscape || orientation == kPDEReverseLandscape;
    const double across = std::fabs(rect->right - rect->left);
    const double down = std::fabs(rect->bottom - rect->top);
    // The PPD stores its limits as float. Narrowing the size to float lets one that equals a
    // limit, such as 595.28, compare equal; as a double it could fall just outside. Both limits
    // are inclusive, and the rectangle must be in points, as GetDocumentPaperRect delivers it.
    const float width = float(landscape ? down : across);
    const float length = float(landscape ? across : down);
    return width >= ppd->custom_min[0] && width <= ppd->custom_max[0] && length >= ppd->custom_min[1] &&
           length <= ppd->custom_max[1];
}

OSStatus GetDestinationPaperName(PMPrintSession session, CFStringRef* out) {
    // Cleared before anything can fail, so each error return leaves null. Before 10.4 the answer
    // is success with null, so callers must check the name as well as the status.
    if (out) *out = nullptr;
    if (!IsTigerOrLater()) return kPDENoErr;
    PMTicketRef paperInfo = 0;
    if (OSStatus err = PaperInfoTicket(session, kPMPrintSettingsTicketKey, &paperInfo)) return err;
    CFTypeRef value;
    if (PMTicketGetValue(paperInfo, kPaperNameKey, &value) != kPMNoError || !value) return kPDEPaperNameMissing;
    CFStringRef name = CFAsString(value);
    if (!name) return kPDEPaperNameNotString;
    if (out) *out = name;
    return kPDENoErr;
}

OSStatus GetDocumentPaperName(PMPrintSession session, CFStringRef* out, Boolean* custom) {
    if (out) *out = nullptr;
    if (custom) *custom = false;
    PMTicketRef paperInfo = 0;
    if (OSStatus err = PaperInfoTicket(session, kPMPageFormatTicketKey, &paperInfo)) return err;
    const bool tiger = IsTigerOrLater();
    CFTypeRef value;
    // The system version picks the key. From 10.4 on the name found is final; on older systems it
    // still has to pass through the custom paper list below.
    if (PMTicketGetValue(paperInfo, tiger ? kPaperNameKey : kPPDPaperNameKey, &value) == kPMNoError && value) {
        CFStringRef name = CFAsString(value);
        if (!name) return kPDEPaperNameNotString;
        if (tiger) {
            if (out) *out = name;
            return kPDENoErr;
        }
        CFStringRef shown;
        Boolean isCustom = false;
        // The one place that can set the custom flag. The name and the flag are handed out
        // whatever the status, which is returned unchanged.
        OSStatus err = GetCustomPaperNameFromPlist(name, &shown, &isCustom);
        if (out) *out = shown;
        if (custom) *custom = isCustom;
        return err;
    }
    // Reached when the first key gave no value. On an older system this tries the general key, and
    // a name found here is returned as it stands, without the custom list and with the custom flag
    // still false.
    if (PMTicketGetValue(paperInfo, kPaperNameKey, &value) != kPMNoError || !value) return kPDEPaperNameMissing;
    CFStringRef name = CFAsString(value);
    if (!name) return kPDEPaperNameNotString;
    if (out) *out = name;
    return kPDENoErr;
}

// ---------------------------------------------------------------- features

OSStatus GetOutputMethod(PMPrintSession session, SInt32* out) {
    static const ValueMap rows[] = {{"Off", 0},  {"Secure", 1},    {"Store", 2},    {"StorePrint", 3},
                                    {"Wait", 4}, {"ProofMode", 5}, {"AuthPrint", 6}};
    CFStringRef value;
    const bool found = ReadFeature(session, "OutputMethod", &value) != Source::None;
    // Map runs only when a value was found. A word outside the table gives 0 with kPDENoErr, while
    // no value gives 0 with -1, so only the status separates the two.
    if (out) *out = found ? Map(value, rows, 0) : 0;
    return found ? kPDENoErr : -1;
}

OSStatus GetFold(PMPrintSession session, SInt32* out) {
    CFStringRef staple;
    // Centre stapling is looked up under the staple key and outranks the fold. With "CenterStaple"
    // and a Fold of "TriFold" the result is 1, not 6.
    if (ReadFeature(session, "StapleOption", &staple) != Source::None && CFStringUTF8(staple) == "CenterStaple") {
        if (out) *out = 1;
        return kPDENoErr;
    }
    // The table skips 1 because that number is already taken by the centre staple above.
    static const ValueMap rows[] = {{"None", 0},  {"ZFold1", 2},   {"ZFold2", 3},
                                    {"Stitch", 4}, {"HalfFold", 5}, {"TriFold", 6}};
    CFStringRef fold;
    const bool found = ReadFeature(session, "Fold", &fold) != Source::None;
    if (out) *out = found ? Map(fold, rows, 0) : 0;
    return found ? kPDENoErr : -1;
}

OSStatus GetStapleOption(PMPrintSession session, SInt32* out) {
    static const ValueMap rows[] = {{"1StapleLeft", 1}, {"1StapleRight", 2}, {"2Staples", 3}};
    CFStringRef value;
    const bool found = ReadFeature(session, "StapleOption", &value) != Source::None;
    // "CenterStaple" is not in this table and gives 0 here; GetFold is the getter that reports it.
    // The status is success even when no value exists.
    if (out) *out = found ? Map(value, rows, 0) : 0;
    return kPDENoErr;
}

Boolean bGetStaple(PMPrintSession session) { return GetTrueBoolean(session, "StapleSet"); }

OSStatus GetPunchOption(PMPrintSession session, SInt32* out) {
    static const ValueMap rows[] = {{"2holes", 1}, {"3holes", 2}, {"4holes", 3}};
    CFStringRef value;
    const bool found = ReadFeature(session, "PunchOption", &value) != Source::None;
    if (out) *out = found ? Map(value, rows, 0) : 0;
    return kPDENoErr;
}

Boolean bGetPunch(PMPrintSession session) { return GetTrueBoolean(session, "PunchSet"); }

OSStatus Get2in1Type(PMPrintSession session, SInt32* out) {
    // GetPosterType reads the same "Combination" key, so at most one of the two is non-zero for a
    // given value. "3x3" gives 0 here and 3 there.
    static const ValueMap rows[] = {{"2in1", 1},       {"2repeat", 2},    {"2repeatreL", 3},
                                    {"2repeatreR", 4}, {"2repeatreU", 5}, {"2repeatreD", 6}};
    CFStringRef value;
    const bool found = ReadFeature(session, "Combination", &value) != Source::None;
    if (out) *out = found ? Map(value, rows, 0) : 0;
    return kPDENoErr;
}

OSStatus GetPosterType(PMPrintSession session, SInt32* out) {
    static const ValueMap rows[] = {{"2x2", 2}, {"3x3", 3}, {"4x4", 4}};
    CFStringRef value;
    const bool found = ReadFeature(session, "Combination", &value) != Source::None;
    if (out) *out = found ? Map(value, rows, 0) : 0;
    return kPDENoErr;
}

Boolean bGetPosterBorder(PMPrintSession session) { return GetTrueBoolean(session, "OVBorderLine"); }

// Named bindings map directly, while "Long" and "Short" depend on orientation and pages per sheet,
// and can yield only left or top. The status is always success, with left as the default.
OSStatus GetBindPosition(PMPrintSession session, SInt32* out) {
    static const ValueMap rows[] = {{"LeftBinding", 0}, {"RightBinding", 1}, {"TopBinding", 2}};
    CFStringRef value;
    SInt32 position = 0;
    if (ReadFeature(session, "Binding", &value) != Source::None) {
        const std::string& text = CFStringUTF8(value);
        if (text == "Long" || text == "Short") {
            SInt32 faces = 1, orientation = 0;
            // GetNupFaces may store a row count together with an error, so a failure resets the
            // count to 1.
            if (GetNupFaces(session, &faces) != kPDENoErr) faces = 1;
            // Without a readable orientation the edge cannot be placed, and the position stays 0,
            // left.
            if (GetDocumentOrientation(session, &orientation) == kPDENoErr) {
                const bool portrait = orientation == kPDEPortrait || orientation == kPDEReversePortrait;
                // Pages are taken to lie turned on the sheet at 2 and 6 per sheet; other counts,
                // such as 4, are taken as upright.
                const bool turned = faces == 2 || faces == 6;
                // The long edge is the top edge when the pages lie across a
                // portrait sheet, or stand upright on a landscape one.
                const bool longIsTop = portrait == turned;
                // Portrait with one page: the long edge is not the top, so "Long" gives 0 and
                // "Short" gives 2. Landscape with one page, or portrait with two, reverses this:
                // "Long" gives 2 and "Short" gives 0.
                position = (text == "Long") == longIsTop ? 2 : 0;
            }
        } else {
            position = Map(value, rows, 0);
        }
    }
    if (out) *out = position;
    return kPDENoErr;
}

OSStatus GetDuplexType(PMPrintSession session, SInt32* out) {
    CFStringRef value;
    const bool found = ReadFeature(session, "OVDuplex", &value) != Source::None;
    // "OVDuplex" also carries the booklet words. Those give 0 here and are reported by
    // GetBookletType, so a 0 does not prove that the job is one-sided.
    if (out) *out = found && CFStringUTF8(value) == "Double" ? 1 : 0;
    return kPDENoErr;
}

OSStatus GetBookletType(PMPrintSession session, SInt32* out) {
    static const ValueMap rows[] = {{"BookletL", 4}, {"BookletR", 3}, {"BookletU", 1}, {"BookletD", 2}};
    CFStringRef value;
    SInt32 type = 0;
    if (ReadFeature(session, "OVDuplex", &value) != Source::None) {
        if (CFStringUTF8(value) == "Booklet") {
            // The binding of a plain booklet comes from the model dictionary only.
            CFStringRef binding;
            // Left is preset and stays when the binding is absent or is any word other than the
            // two below. A PPD default for "Binding" therefore has no effect on a plain booklet.
            type = 4;
            if (PDECustomGetJobTicketPPDDict(session, CFSTR("Binding"), &binding) == kPDENoErr) {
                if (CFStringUTF8(binding) == "TopBinding") type = 1;
                else if (CFStringUTF8(binding) == "RightBinding") type = 3;
            }
        } else {
            // Words that name their side map directly. Others, such as "Double", give 0, meaning
            // no booklet.
            type = Map(value, rows, 0);
        }
    }
    if (out) *out = type;
    return kPDENoErr;
}

OSStatus GetJimonModeHideOption(PMPrintSession session, SInt32* out) {
    static const ValueMap rows[] = {{"On", 1}, {"Off", 0}};
    CFStringRef value;
    const bool found = ReadFeature(session, "JimonModeHideOption", &value) != Source::None;
    // -1 covers both an unknown word and no value; the status is kPDENoErr for the first and -1
    // for the second.
    if (out) *out = found ? Map(value, rows, -1) : -1;
    return found ? kPDENoErr : -1;
}

OSStatus GetCopyProtect(PMPrintSession session, SInt32* out) { return GetTrueFlag(session, "CopyProtectSet", out); }
OSStatus GetAccountTrack(PMPrintSession session, SInt32* out) { return GetTrueFlag(session, "OVSection", out); }
OSStatus GetAuthentication(PMPrintSession session, SInt32* out) {
    return GetTrueFlag(session, "OVAuthentication", out);
}

OSStatus GetOriginalImageType(PMPrintSession session, SInt32* out) {
    static const ValueMap rows[] = {{"Document", 0}, {"CAD", 1},    {"Custom", 2}, {"DTP", 3},
                                    {"Photo", 4},    {"Presen", 5}, {"Text", 6},   {"Web", 7}};
    CFStringRef value;
    const bool found = ReadFeature(session, "OriginalImageType", &value) != Source::None;
    // 0 already means "Document", so the fallback has to be -1 to keep an unknown word from
    // passing as a real type.
    if (out) *out = found ? Map(value, rows, -1) : -1;
    return found ? kPDENoErr : -1;
}

OSStatus GetSelectColor(PMPrintSession session, SInt32* out) {
    static const ValueMap rows[] = {{"ColorFixed", 0}, {"Color", 1}};
    CFStringRef value;
    // Does not use ReadFeature, because the status has to show where the value came from.
    OSStatus answer = PDECustomGetJobTicketPPDDict(session, CFSTR("SelectColor"), &value);
    if (answer != kPDENoErr || !value) {
        answer = -1;
        // Clears whatever the lookup left, so that without a PPD the value is null and the result
        // is 2. With a PPD default of "Color", *out is 1 although the status is -1; a caller that
        // stops at a non-zero status loses that default.
        value = nullptr;
        if (ppd_file_t* ppd = SessionPPD(session)) value = PDECustomGetPPDDefaultItem(CFSTR("SelectColor"), ppd);
    }
    if (out) *out = value ? Map(value, rows, 2) : 2;
    return answer;
}

// ---------------------------------------------------------------- flags

Boolean bGetWMark(PMPrintSession session) { return GetTicketPPDFlag(session, "WaterMarkEnable"); }
Boolean bGetForm(PMPrintSession session) { return GetTicketPPDFlag(session, "FormEnable"); }
Boolean bIsProvidedWMarkArgument(PMPrintSession session) { return HasTicketPPDEntry(session, "WaterMarkEnable"); }
Boolean bIsProvidedFormArgument(PMPrintSession session) { return HasTicketPPDEntry(session, "FormEnable"); }

// Looks at the job's dictionary only. With nothing set there and a PPD default of "HalfFold",
// GetFold reports 5 while this is false.
Boolean bIsProvidedFoldArgument(PMPrintSession session) {
    CFStringRef value;
    return PDECustomGetJobTicketPPDDict(session, CFSTR("Fold"), &value) == kPDENoErr && value;
}

// Asks what the PPD offers, not what the job has chosen: it is true whenever "Combination" lists a
// "2in1" choice, even if another one is selected. Without a PPD it is false.
Boolean bIsProvided2in1Argument(PMPrintSession session) {
    ppd_file_t* ppd = SessionPPD(session);
    if (!ppd) return false;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    ppd_option_t* option = ppdFindOption(ppd, "Combination");
    return option && ppdFindChoice(option, "2in1");
#pragma GCC diagnostic pop
}

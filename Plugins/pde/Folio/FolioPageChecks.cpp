/*
 * Parses page texts to find where a row starts and whether its pages clash with other rows.
 * FolioCheckRowPages parses the row's text alone, then passes the repackaged form to
 * ListEdit1MDlgCheckPageNumber, which joins it with the other rows' texts and parses the result
 * again. FolioGetRowKind decides which rows take part. The rows are only read, so storing an
 * accepted text is left to the caller.
 */
#include "FolioPageChecks.h"

#include "CFHelpers.h"
#include "PDEPageNumList.h"
#include "PDETextInfo.h"

SInt16 MyBrowserGetStartPage(const CFStringRef& text) {
    if (CFStringIsEmpty(text)) return 0;
    TextInfo info{.TextType = kTextTypePageNum};
    SInt32 error = 0;
    CFArrayRef list = PageNumListCreate(text, &info, &error, nullptr);
    if (!list) return 0;
    const SInt32 first = PageNumItemGetFirstPage(PageNumListGetItemAtIndex(list, 0));
    return first > 0 ? SInt16(first) : 0;
}

FolioRowKind FolioGetRowKind(const CFStringRef& printType, const CFStringRef& bodyPrintType) {
    const std::string& type = CFStringUTF8(printType);
    auto printed = [](const std::string& t) {
        return CFStringEqualsIgnoringCase(t, "Single") || CFStringEqualsIgnoringCase(t, "Double");
    };
    if (CFStringEqualsIgnoringCase(type, "Blank")) return FolioRowKind::kBlank;
    if (printed(type)) return FolioRowKind::kPrinted;
    if (CFStringEqualsIgnoringCase(type, "Same") && printed(CFStringUTF8(bodyPrintType))) return FolioRowKind::kPrinted;
    return FolioRowKind::kOther;
}

SInt32 ListEdit1MDlgCheckPageNumber(std::span<const FolioRow> rows, SInt32 row, const CFStringRef& candidate,
                                    const TextInfo* info, CFStringRef* message) {
    const CFStringRef body = rows.empty() ? nullptr : rows.front().printType;
    const bool inside = row >= 0 && size_t(row) < rows.size();
    // A row index outside the list counts as kOther and skips no row, so the candidate meets both
    // blank and printed rows.
    const FolioRowKind kind = inside ? FolioGetRowKind(rows[size_t(row)].printType, body) : FolioRowKind::kOther;
    CFMutableStringRef joined = CFSTR("");
    for (size_t i = 0; i < rows.size(); ++i) {
        const FolioRow& other = rows[i];
        // Tested before the used flag, so the checked row does not end the walk when it is itself
        // unused.
        if (SInt32(i) == row) continue;
        if (!other.used) break;
        if (other.startPage == kFolioBodyStartPage || other.startPage == kFolioBodyEndPage) continue;
        if (CFStringIsEmpty(other.pageText)) continue;
        const FolioRowKind otherKind = FolioGetRowKind(other.printType, body);
        if (kind == FolioRowKind::kBlank && otherKind == FolioRowKind::kPrinted) continue;
        if (kind == FolioRowKind::kPrinted && otherKind == FolioRowKind::kBlank) continue;
        CFStringAppend(joined, other.pageText);
        // The candidate goes last, so no comma trails: rows "1-2" and "5" with candidate "4" read
        // as "1-2,5,4".
        CFStringAppendUTF8(joined, ",");
    }
    CFStringAppend(joined, candidate);
    SInt32 error = 0;
    PageNumListCreate(joined, info, &error, message);
    return error;
}

SInt32 FolioCheckRowPages(std::span<const FolioRow> rows, SInt32 row, const CFStringRef& text, const TextInfo* info,
                          CFStringRef* normalized, CFStringRef* message) {
    if (message) *message = nullptr;
    if (!info) return kPageNumBadItemErr;
    SInt32 error = 0;
    CFArrayRef own = PageNumListCreate(text, info, &error, message);
    if (!own) return error;
    CFStringRef packaged = PageNumListCreatePackagedString(own);
    error = ListEdit1MDlgCheckPageNumber(rows, row, packaged, info, message);
    // Written only on success; after an error the caller's *normalized keeps its old value.
    if (error == kPageNumNoErr && normalized) *normalized = packaged;
    return error;
}

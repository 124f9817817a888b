// The chapter dialog's page list.
#include "FinishingChapter.h"

#include "PDEValueEncoding.h"

namespace {

// The short form of a text that parses; none otherwise.
CFStringRef ShortForm(const CFStringRef& text, const TextInfo* info) {
    if (CFStringIsEmpty(text)) return nullptr;
    SInt32 error = kPageNumNoErr;
    // Neither message nor bundle is passed: a text that fails here just yields no short form.
    CFMutableArrayRef list = PageNumListCreateWithBundle(text, info, &error, nullptr, nullptr);
    if (!list || error != kPageNumNoErr) return nullptr;
    return PageNumListCreatePackagedString(list);
}

}  // namespace

FinishingChapterPages FinishingParseChapterPages(const CFStringRef& text, const TextInfo* info,
                                                 const CFBundleRef& bundle) {
    FinishingChapterPages pages;
    CFMutableArrayRef list = PageNumListCreateWithBundle(text, info, &pages.error, &pages.message, bundle);
    if (!list || pages.error != kPageNumNoErr) {
        // Callers judge success by the error code alone, so a missing list must not leave it at
        // kPageNumNoErr.
        if (pages.error == kPageNumNoErr) pages.error = kPageNumEmptyErr;
        return pages;
    }
    // Clears whatever the parser may have left, so a message accompanies errors only.
    pages.message = nullptr;
    pages.shortForm = PageNumListCreatePackagedString(list);
    pages.fullList = PageNumListCreateExtendedString(list);
    return pages;
}

bool FinishingChapterListFitsEncoder(const CFStringRef& fullList) {
    // A null list counts as not fitting.
    return fullList && CFStringUTF8(fullList).size() <= size_t(kPDEValueMaxBytes);
}

CFStringRef FinishingChapterShortFormFromStored(const CFStringRef& decoded, const CFStringRef& stored,
                                                const TextInfo* info) {
    // The decoded text goes first; when it is null, empty or does not parse, the stored text gets
    // its turn. A caller that wants no such fallback passes a null stored text, as the dialog's
    // summary does.
    if (CFStringRef shortForm = ShortForm(decoded, info)) return shortForm;
    return ShortForm(stored, info);
}

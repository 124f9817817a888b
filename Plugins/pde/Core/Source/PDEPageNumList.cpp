/*
 * Turns page text such as "1-3,5" into a list of first and last page pairs and back into text, and
 * filters the keys typed into such a field. Creating a list goes through Parse, which checks the
 * syntax, page bounds and chapter limit, and then Merge, which sorts and joins the ranges and
 * collects pages named twice. Any error, repeated pages included, gives no list, only a code and,
 * on request, a localized message. The two text functions read finished lists. The key filter
 * judges a single key against the text around the insertion point, so the full check remains with
 * Parse.
 */
#include "PDEPageNumList.h"

#include "CFHelpers.h"
#include "PDEPlugin.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Range = std::pair<SInt32, SInt32>;

constexpr size_t kMaxDuplicatesCollected = 6;  // the sixth is shown as "..."

// Keeps empty parts, which Parse relies on to find stray separators: "1,,3" gives "1", "" and "3",
// and a text without the separator comes back as one part.
std::vector<std::u16string> Split(const std::u16string& text, char16_t separator) {
    std::vector<std::u16string> parts;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::u16string::npos ? std::u16string::npos : at - start));
        if (at == std::u16string::npos) break;
        start = at + 1;
    }
    return parts;
}

// The page a number stands for, or an error code.
SInt32 ReadPage(const std::u16string& number, SInt32* page) {
    // Counts characters, so leading zeros use up the limit too.
    if (CFIndex(number.size()) > kPageNumMaxDigits) return kPageNumTooLongErr;
    SInt32 value = CFStringGetIntValue(
        CFStringCreateWithCharacters(reinterpret_cast<const UniChar*>(number.data()), number.size()));
    if (value < kPageNumFirstPage || value > kPageNumLastPage) return kPageNumRangeErr;
    *page = value;
    return kPageNumNoErr;
}

SInt32 Parse(const std::u16string& text, const TextInfo* info, std::vector<Range>* items) {
    if (text.empty()) return kPageNumEmptyErr;
    // The page limit applies to chapter texts only, and a maximum of 0 or less means no limit.
    const bool limited = info && info->TextType == kTextTypeChapter && info->MaxPageCount > 0;
    // Kept in 64 bits because the ranges add up across the whole text.
    SInt64 total = 0;
    for (const std::u16string& item : Split(text, u',')) {
        if (item.empty()) return kPageNumBadItemErr;
        std::vector<std::u16string> numbers = Split(item, u'-');
        if (numbers.size() > 2) return kPageNumBadItemErr;
        // Catches "3-" and "-3", which split into two parts with one of them empty; "1-2-3" has
        // already failed with three parts.
        if (numbers.size() == 2 && (numbers[0].empty() || numbers[1].empty())) return kPageNumBadItemErr;
        SInt32 pages[2] = {0, 0};
        for (size_t i = 0; i < numbers.size(); ++i) {
            SInt32 err = ReadPage(numbers[i], &pages[i]);
            if (err != kPageNumNoErr) return err;
        }
        if (numbers.size() == 1) pages[1] = pages[0];
        // A range may be typed backwards: "9-5" is stored as 5 to 9.
        Range range{std::min(pages[0], pages[1]), std::max(pages[0], pages[1])};
        items->push_back(range);
        // Both ends count, so 5-9 adds 5 pages. Overlaps are not merged yet and count each time:
        // "1-3,2-4" makes 6, although it names 4 different pages.
        total += SInt64(range.second) - range.first + 1;
        if (limited && total > info->MaxPageCount) return kPageNumMaxItemErr;
    }
    return kPageNumNoErr;
}

// Sorts and merges the items; the pages named twice go to *duplicates
// (at most kMaxDuplicatesCollected of them, each once).
std::vector<Range> Merge(std::vector<Range> items, std::set<SInt32>* duplicates) {
    // Sorting by first page, then last, means an item never starts before the current range, so
    // comparing it with that one range is enough.
    std::sort(items.begin(), items.end());
    std::vector<Range> merged;
    if (items.empty()) return merged;
    Range current = items.front();
    for (size_t i = 1; i < items.size(); ++i) {
        const auto [first, last] = items[i];
        if (first > current.second + 1) {
            merged.push_back(current);
            current = items[i];
        } else if (first == current.second + 1) {
            // Neighbouring ranges join without a duplicate: 1-3 and 4-6 become 1-6.
            current.second = std::max(current.second, last);
        } else {
            // The overlap runs from the new item's first page to the nearer of the two ends: for
            // 1-5 and 3-8 it is 3, 4 and 5, and the range grows to 1-8. The set keeps a page once
            // even when three items name it.
            for (SInt32 page = first; page <= std::min(current.second, last); ++page) {
                if (duplicates->size() >= kMaxDuplicatesCollected) break;
                duplicates->insert(page);
            }
            current = {std::min(current.first, first), std::max(current.second, last)};
        }
    }
    // The last range is still open when the loop ends and has to be added here.
    merged.push_back(current);
    return merged;
}

CFStringRef DuplicatePagesText(const std::set<SInt32>& pages) {
    std::string text;
    size_t n = 0;
    for (SInt32 page : pages) {
        if (n) text += ",";
        // The set is in ascending order, and its sixth page only shows that there are more than
        // five: 1 to 6 gives "1,2,3,4,5,...".
        text += (n == kMaxDuplicatesCollected - 1) ? std::string("...") : std::to_string(page);
        ++n;
    }
    return CFSTR(text);
}

CFStringRef CopyAlertMessage(const CFBundleRef& bundle, SInt32 error, const TextInfo* info,
                             const std::set<SInt32>& duplicates) {
    const char* key = nullptr;
    std::vector<CFFormatArg> args;
    switch (error) {
    // Three different errors share one alert, which names the allowed page bounds.
    case kPageNumBadItemErr:
    case kPageNumTooLongErr:
    case kPageNumRangeErr:
        key = "PageNumRangeAlert";
        args = {kPageNumFirstPage, kPageNumLastPage};
        break;
    case kPageNumEmptyErr: key = "PageNumEmptyAlert"; break;
    case kPageNumMaxItemErr:
        key = "PageNumMaxItemAlert";
        args = {info ? SInt32(info->MaxPageCount) : 0};
        break;
    case kPageNumDuplicateErr:
        key = "PageNumDuplicateAlert";
        args = {DuplicatePagesText(duplicates)};
        break;
    default: return nullptr;
    }
    CFStringRef format = CFBundleCopyLocalizedString(bundle, key, "Core");
    // Without a text for the key there is no message; the caller still gets the error code.
    if (CFStringIsEmpty(format)) return nullptr;
    return CFSTR(CFFormatVector(format->text, args));
}

// Gives -1 when the element cannot be read as a number. The callers below pass this on, and the
// extended string uses it to leave such an item out.
SInt32 ItemPage(const CFArrayRef& item, CFIndex index) {
    SInt32 page = -1;
    if (!CFNumberGetSInt32(CFArrayGetValueAtIndexWithType(item, index, kCFTypeNumber), &page)) return -1;
    return page;
}

// Only ASCII digits count, not those of other scripts.
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsSeparator(char16_t c) { return c == u',' || c == u'-'; }

}  // namespace

CFMutableArrayRef PageNumListCreateWithBundle(const CFStringRef& text, const TextInfo* info, SInt32* error,
                                              CFStringRef* message, const CFBundleRef& bundle) {
    // Both outputs are optional and are reset first, so a success leaves no old error or message
    // behind.
    if (error) *error = kPageNumNoErr;
    if (message) *message = nullptr;
    std::vector<Range> items;
    std::set<SInt32> duplicates;
    SInt32 err = Parse(CFStringGetUTF16(text), info, &items);
    std::vector<Range> merged;
    if (err == kPageNumNoErr) {
        merged = Merge(std::move(items), &duplicates);
        // Merge has joined the overlapping ranges by now, but naming a page twice is still an
        // error and the joined result is dropped.
        if (!duplicates.empty()) err = kPageNumDuplicateErr;
    }
    if (err != kPageNumNoErr) {
        if (error) *error = err;
        if (message) *message = CopyAlertMessage(bundle, err, info, duplicates);
        return nullptr;
    }
    CFMutableArrayRef list = CFArrayCreateMutable();
    // The items come out in ascending order with gaps between them, as Merge left them.
    for (const Range& range : merged) CFArrayAppendValue(list, PageNumCreateItemWithIntValue(range.first, range.second));
    return list;
}

CFMutableArrayRef PageNumListCreate(const CFStringRef& text, const TextInfo* info, SInt32* error,
                                    CFStringRef* message) {
    // The bundle is needed only for the message text, so it is not fetched when the caller wants
    // none.
    return PageNumListCreateWithBundle(text, info, error, message, message ? PDECoreGetBundle() : nullptr);
}

CFStringRef PageNumListCreatePackagedString(const CFArrayRef& list) {
    if (CFArrayGetCount(list) == 0) return nullptr;
    std::string text;
    for (CFIndex i = 0; i < CFArrayGetCount(list); ++i) {
        CFArrayRef item = PageNumListGetItemAtIndex(list, i);
        SInt32 first = PageNumItemGetFirstPage(item), last = PageNumItemGetLastPage(item);
        if (i) text += ",";
        // A range of one page is written as a single number: 1-3 and 5-5 give "1-3,5".
        text += first == last ? CFFormat("%d", first) : CFFormat("%d-%d", first, last);
    }
    return CFSTR(text);
}

CFStringRef PageNumListCreateExtendedString(const CFArrayRef& list) {
    if (CFArrayGetCount(list) == 0) return nullptr;
    std::string text;
    for (CFIndex i = 0; i < CFArrayGetCount(list); ++i) {
        CFArrayRef item = PageNumListGetItemAtIndex(list, i);
        SInt32 first = PageNumItemGetFirstPage(item), last = PageNumItemGetLastPage(item);
        // Writes out each page: 2-4 and 7-7 give "2,3,4,7". An unreadable first page is -1 and
        // fails the first test; an unreadable last page ends the loop at once.
        for (SInt32 page = first; page >= 0 && page <= last; ++page) {
            // Tests the text and not the item's position, since an earlier item may have added
            // nothing.
            if (!text.empty()) text += ",";
            text += std::to_string(page);
        }
    }
    return CFSTR(text);
}

CFArrayRef PageNumListGetItemAtIndex(const CFArrayRef& list, CFIndex index) {
    return CFAsArray(CFArrayGetValueAtIndexWithType(list, index, kCFTypeArray));
}

SInt32 PageNumItemGetFirstPage(const CFArrayRef& item) { return ItemPage(item, 0); }
SInt32 PageNumItemGetLastPage(const CFArrayRef& item) { return ItemPage(item, 1); }

// The pair is stored with the smaller page first, whichever order the arguments have; the two
// getters depend on that.
CFArrayRef PageNumCreateItemWithIntValue(SInt32 a, SInt32 b) {
    CFMutableArrayRef item = CFArrayCreateMutable();
    CFArrayAppendValue(item, CFNumberCreateInt(std::min(a, b)));
    CFArrayAppendValue(item, CFNumberCreateInt(std::max(a, b)));
    return item;
}

bool PageNumKeyFilterEx(UniChar32 key, const TextInfo* info, const CFStringRef& current, CFIndex index) {
    if (!UnicodeKeyFilterWithTextInfo(key, info)) return false;
    const std::u16string text = CFStringGetUTF16(current);
    const CFIndex length = CFIndex(text.size());
    // An index outside the text is taken as its start or end, which keeps the accesses to
    // text[index - 1] below in bounds.
    index = std::clamp<CFIndex>(index, 0, length);
    const bool separatorKey = key == u',' || key == u'-';
    // No leading separator, no two separators in a row, no number beginning with 0.
    if ((index == 0 || IsSeparator(text[size_t(index - 1)])) && (separatorKey || key == u'0')) return false;
    // A comma ends the number before it and cannot make one longer, so it needs no digit count.
    if (text.empty() || key == u',') return true;

    // Counts the digits between the insertion point and the separator to its left, which the new
    // key would extend.
    CFIndex before = 0;
    for (CFIndex i = index - 1; i >= 0 && !IsSeparator(text[size_t(i)]); --i)
        if (IsDigit(text[size_t(i)])) ++before;
    if (key == u'-') {
        // Searches back to the comma that opens the item; a hyphen on the way means it already has
        // two ends.
        for (CFIndex i = index - 1; i >= 0 && text[size_t(i)] != u','; --i)
            if (text[size_t(i)] == u'-') return false;  // the item is a range already
    }
    CFIndex after = 0;
    for (CFIndex i = index; i < length && !IsSeparator(text[size_t(i)]); ++i)
        if (IsDigit(text[size_t(i)])) ++after;
    const CFIndex typed = (key >= u'0' && key <= u'9') ? 1 : 0;
    if (before + typed > kPageNumMaxDigits) return false;
    // A digit joins both sides into one number: a 5 typed in the middle of "1234" gives 2 + 1 + 2
    // = 5 digits to test. A hyphen splits them instead, so the sum does not apply to it.
    return before + typed + after <= kPageNumMaxDigits || key == u'-';
}

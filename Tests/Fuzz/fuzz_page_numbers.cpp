// Page-number lists with the text rules: the first byte picks the rule (page
// text type and page limit), the rest is the text (UTF-8, else ISO Latin 1).
// A list that reads prints back as text that reads as the same list; the key
// filter takes every character at every place.
#include "FuzzSupport.h"
#include "PDEPageNumList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static const SInt16 kTypes[] = {kTextTypeChapter, kTextTypePageNum, kTextTypePageNum2, kTextTypeDigit};
    TextInfo info;
    info.TextType = kTypes[data[0] & 3];
    info.MaxPageCount = SInt16((data[0] >> 2) * 4);
    info.MaxLength = 255;
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    CFStringRef text = CFStringCreateWithBytes(bytes, size - 1, kCFStringEncodingUTF8);
    if (!text) text = CFStringCreateWithBytes(bytes, size - 1, kCFStringEncodingISOLatin1);
    if (!text) return 0;

    SInt32 error = 0;
    CFStringRef message;
    CFMutableArrayRef list = PageNumListCreateWithBundle(text, &info, &error, &message, nullptr);
    FUZZ_CHECK(bool(list) == (error == kPageNumNoErr));
    if (list) {
        SInt32 last = 0;
        for (CFIndex i = 0; i < CFArrayGetCount(list); ++i) {
            CFArrayRef item = PageNumListGetItemAtIndex(list, i);
            const SInt32 first = PageNumItemGetFirstPage(item), end = PageNumItemGetLastPage(item);
            FUZZ_CHECK(first >= kPageNumFirstPage && first <= end && end <= kPageNumLastPage && first > last);
            last = end;
        }
        CFStringRef packaged = PageNumListCreatePackagedString(list);
        (void)PageNumListCreateExtendedString(list);
        if (packaged) {
            SInt32 again = 0;
            CFMutableArrayRef back = PageNumListCreateWithBundle(packaged, &info, &again, &message, nullptr);
            FUZZ_CHECK(back && CFEqual(back, list));
        }
    }
    const std::u16string units = CFStringGetUTF16(text);
    for (CFIndex i = 0; i <= CFIndex(units.size()) && i < 64; ++i)
        for (UniChar32 key : {UniChar32('1'), UniChar32('-'), UniChar32(','), UniChar32(units.empty() ? 'x' : units[0])})
            (void)PageNumKeyFilterEx(key, &info, text, i);
    return 0;
}

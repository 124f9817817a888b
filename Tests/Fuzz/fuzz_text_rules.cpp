// TextInfo dictionaries and the text rules: any bytes as a property list;
// every "TextInfo" dictionary in it (and the root) becomes a rule record,
// which is copied and checks and trims every string of the list.
#include "CF/PropertyList.h"
#include "FuzzSupport.h"
#include "PDETextInfo.h"

#include <vector>

namespace {

// Recurses through dictionary and array values and stops at everything else. A "TextInfo"
// dictionary is recorded as a rule and then walked like other values, so its own strings join
// texts and rules nested inside it are found too. Keys are not collected.
void Collect(const CFTypeRef& v, std::vector<CFDictionaryRef>* rules, std::vector<CFStringRef>* texts) {
    if (CFStringRef s = CFAsString(v)) {
        if (texts->size() < 64) texts->push_back(s);
    } else if (CFDictionaryRef d = CFAsDictionary(v)) {
        for (const auto& [key, value] : d->items) {
            if (key == "TextInfo") {
                if (CFDictionaryRef rule = CFAsDictionary(value); rule && rules->size() < 16) rules->push_back(rule);
            }
            Collect(value, rules, texts);
        }
    } else if (CFArrayRef a = CFAsArray(v)) {
        for (const CFTypeRef& e : a->items) Collect(e, rules, texts);
    }
}

void Apply(const TextInfo* info, const std::vector<CFStringRef>& texts) {
    for (const CFStringRef& text : texts) {
        UniChar32 code = 0;
        (void)MyCheckCFString(text, info, &code);
        for (SInt32 width : {-1, 0, 1, 8, 64}) {
            // The call may replace the handle through the pointer, so each width starts again from
            // the full text.
            CFStringRef trimmed = text;
            if (MyValidateCFString(&trimmed, info, width)) {
                FUZZ_CHECK(trimmed);
                if (width >= 0) FUZZ_CHECK(CFStringGetEastAsianWidth(trimmed) <= width);
            }
        }
        (void)MyGetCFStringTextByteSize(text);
        (void)MyCopyCFStringWithIndent(text, 2, true);
        const std::u16string units = CFStringGetUTF16(text);
        for (CFIndex i = 0; i < CFIndex(units.size());) {
            // next starts at i, so a call that leaves it alone counts as no progress. That is
            // accepted only with a zero character, and the loop then ends instead of spinning.
            CFIndex next = i;
            const UniChar32 c = UCFindComposedCharAtIndex(reinterpret_cast<const UniChar*>(units.data()),
                                                          CFIndex(units.size()), i, &next);
            if (c) (void)UCCreateCFStringFrom32BitCode(c);
            FUZZ_CHECK(next > i || c == 0);
            if (next <= i) break;
            i = next;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const PListReadResult read = CFPropertyListCreateFromXMLData(std::string(reinterpret_cast<const char*>(data), size));
    if (read.status != PListReadStatus::Ok) return 0;
    std::vector<CFDictionaryRef> rules;
    std::vector<CFStringRef> texts;
    // The root goes in first and takes one of the 16 places Collect allows. With 64 texts, two
    // records per rule and five widths, one input makes at most 16 * 2 * 64 * 5 = 10240 trims.
    if (CFDictionaryRef root = CFAsDictionary(read.value)) rules.push_back(root);
    Collect(read.value, &rules, &texts);
    for (const CFDictionaryRef& rule : rules) {
        TextInfo* info = CreateTextInfoWithDictionary(rule);
        if (!info) continue;
        TextInfo copy;
        CopyTextInfo(info, &copy);
        Apply(info, texts);
        Apply(&copy, texts);
        // The copy on the stack is only cleared; the record that was created is deleted.
        ClearTextInfo(&copy);
        DeleteTextInfo(info);
    }
    return 0;
}

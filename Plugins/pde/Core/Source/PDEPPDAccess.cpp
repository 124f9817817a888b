/*
 * Reads what the panes need from a PPD: the open file's reference, its nickname, its text
 * encoding, its constraints and the state of its installable options. The reference comes out of
 * the print session as a raw pointer, and most of the other functions work on such a pointer.
 * Texts and keywords are converted to CF objects, so the results do not point into the PPD's own
 * memory.
 */
#include "PDEPPDAccess.h"

#include <cstring>
#include <string.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/ppd.h>
#pragma GCC diagnostic pop

// Fetches the PPD pointer kept in the session. A caller may pass null for ppd to test whether a
// usable reference is there.
OSStatus GetPPDReference(PMPrintSession session, ppd_file_t** ppd) {
    if (ppd) *ppd = nullptr;
    CFTypeRef data;
    OSStatus err = PMSessionGetDataFromSession(session, kPMPPDReferenceKey, &data);
    if (err != kPMNoError) return err;
    CFDataRef bytes = CFAsData(data);
    // The data holds the bytes of the pointer itself, not the PPD's contents, so its size has to
    // be exactly that of a pointer before it is copied. The caller gets the shared ppd_file_t, not
    // a copy.
    if (!bytes || bytes->bytes.size() != sizeof(ppd_file_t*)) return kPDEParamErr;
    if (ppd) std::memcpy(ppd, bytes->bytes.data(), sizeof(ppd_file_t*));
    return kPDENoErr;
}

CFStringRef CreateNickNameCFStringFromPPDArgument(PMPrintSession session) {
    ppd_file_t* ppd = nullptr;
    // The error can be ignored, because ppd stays null on failure and the next test covers it.
    GetPPDReference(session, &ppd);
    if (!ppd || !ppd->nickname) return nullptr;
    return CFStringCreateWithCString(ppd->nickname, kCFStringEncodingUTF8);
}

// Maps the PPD's encoding word to a CF encoding. MacRoman is set first and stays for a null PPD, a
// missing word or one that is not in the table.
void GetCFStringEncodingFromPPD(ppd_file_t* ppd, CFStringEncoding* encoding) {
    if (!encoding) return;
    *encoding = kCFStringEncodingMacRoman;
    if (!ppd) return;
    // The PPD library reports every PPD as "UTF-8" in lang_encoding, since it
    // converts the texts to UTF-8; the file's own word stays in the
    // LanguageEncoding attribute.
    const char* word = ppd->lang_encoding;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (ppd_attr_t* attr = ppdFindAttr(ppd, "LanguageEncoding", nullptr); attr && attr->value) word = attr->value;
#pragma GCC diagnostic pop
    if (!word) return;
    const struct {
        const char* word;
        CFStringEncoding encoding;
    } table[] = {
        {"ISOLatin1", kCFStringEncodingISOLatin1},
        {"WindowsANSI", kCFStringEncodingWindowsLatin1},
        {"JIS83-RKSJ", kCFStringEncodingMacJapanese},
        {"UTF-8", kCFStringEncodingUTF8},
        {"UTF8", kCFStringEncodingUTF8},
    };
    for (const auto& row : table) {
        // The match is exact and case-sensitive: "JIS83-RKSJ" gives MacJapanese, while
        // "jis83-rksj" keeps MacRoman.
        if (std::strcmp(word, row.word) == 0) {
            *encoding = row.encoding;
            return;
        }
    }
}

CFStringRef PDECreatePPDTextString(const char* text, size_t maxBytes) {
    if (!text) return nullptr;
    // The search for the end stops at maxBytes, so a fixed-size field that is filled without a
    // terminating zero is not read past its end.
    const size_t length = strnlen(text, maxBytes);
    if (CFStringRef s = CFStringCreateWithBytes(text, length, kCFStringEncodingUTF8)) return s;
    return CFStringCreateWithBytes(text, length, kCFStringEncodingISOLatin1);
}

namespace {
// A keyword field of a PPD record (ASCII); none when it is not ASCII.
CFStringRef KeywordString(const char (&field)[PPD_MAX_NAME]) {
    // The field is taken as a reference to an array, so sizeof gives its full PPD_MAX_NAME bytes;
    // for a plain pointer it would give the size of the pointer.
    return CFStringCreateWithBytes(field, strnlen(field, sizeof field), kCFStringEncodingASCII);
}
}  // namespace

// Lists the constraints as dictionaries of two option and choice pairs. The result is null when
// the PPD has none, but an empty array when all of them were skipped.
CFArrayRef CreatePPDConstraintsArray(ppd_file_t* ppd) {
    if (!ppd || ppd->num_consts <= 0 || !ppd->consts) return nullptr;
    CFMutableArrayRef constraints = CFArrayCreateMutable();
    for (int i = 0; i < ppd->num_consts; ++i) {
        const ppd_const_t& c = ppd->consts[i];
        CFStringRef fields[4] = {KeywordString(c.option1), KeywordString(c.choice1), KeywordString(c.option2),
                                 KeywordString(c.choice2)};
        if (!fields[0] || !fields[1] || !fields[2] || !fields[3]) continue;  // not ASCII: not a PPD keyword
        CFMutableDictionaryRef entry = CFDictionaryCreateMutable();
        CFDictionarySetValue(entry, "option1", fields[0]);
        CFDictionarySetValue(entry, "choice1", fields[1]);
        CFDictionarySetValue(entry, "option2", fields[2]);
        CFDictionarySetValue(entry, "choice2", fields[3]);
        CFArrayAppendValue(constraints, entry);
    }
    return constraints;
}

CFDictionaryRef CreatePPDInstallableOptionDict(ppd_file_t* ppd) {
    if (!ppd || !ppd->groups) return nullptr;
    for (int g = 0; g < ppd->num_groups; ++g) {
        const ppd_group_t& group = ppd->groups[g];
        // The bound is the size of the name field, which is longer than the word, so the whole
        // name has to match and not just its beginning.
        if (std::strncmp(group.name, "InstallableOptions", sizeof group.name) != 0) continue;
        if (group.num_options <= 0 || !group.options) return nullptr;
        CFMutableDictionaryRef installed = CFDictionaryCreateMutable();
        for (int o = 0; o < group.num_options; ++o) {
            ppd_option_t* option = &group.options[o];
            CFStringRef keyword = KeywordString(option->keyword);
            if (!keyword) continue;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
            ppd_choice_t* marked = ppdFindMarkedChoice(ppd, option->keyword);
#pragma GCC diagnostic pop
            // The marked choice is the current one; an option without a mark falls back to the
            // PPD's default. An option is left out if the choice picked here is not ASCII.
            CFStringRef choice = marked ? KeywordString(marked->choice) : KeywordString(option->defchoice);
            if (choice) CFDictionarySetValue(installed, keyword->text, choice);
        }
        // The first group of that name settles the result; later groups are not looked at.
        return installed;
    }
    return nullptr;
}

/*
 * Converts the texts of an opened PPD, in place, to what they say when the file's bytes are read
 * as Mac Roman. PFPPDReadTextsInLanguageEncoding decides from the LanguageEncoding word whether
 * that is needed and which decoding by libcups must be undone, then walks the nickname, groups,
 * attributes and custom parameters. It should run once per opened file, as a second run would
 * convert texts already converted.
 */
#include "Print/PPDTexts.h"

#include "CF/CFBase.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/ppd.h>
#pragma GCC diagnostic pop

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace {

// Whether the print system reads a LanguageEncoding word as libcups does.
bool ReadAlike(const char* word) {
    // A missing word counts as read differently, and the comparison is exact, including case.
    if (!word) return false;
    for (const char* same : {"ISOLatin1", "WindowsANSI", "JIS83-RKSJ", "UTF-8", "UTF8", "MacStandard"})
        if (std::strcmp(word, same) == 0) return true;
    return false;
}

// The encoding libcups read the texts in, for a word the print system reads
// as Mac Roman; none when libcups kept the file's bytes.
std::optional<CFStringEncoding> LibraryEncoding(const char* word) {
    if (!word) return kCFStringEncodingISOLatin1;
    if (std::strcmp(word, "ISOLatin2") == 0) return kCFStringEncodingISOLatin2;
    if (std::strcmp(word, "ISOLatin5") == 0) return kCFStringEncodingISOLatinCyrillic;
    return std::nullopt;
}

// The text read again as Mac Roman; none when its bytes cannot be had back.
std::optional<std::string> Reread(std::string_view text, const std::optional<CFStringEncoding>& library) {
    // With a library encoding the text is first turned back into the file's bytes. Byte 8E read as
    // ISO Latin 1 became C2 8E in UTF-8; encoding it back gives 8E, which is "é" in Mac Roman, so
    // the result is C3 A9.
    std::string bytes(text);
    if (library) {
        CFStringRef decoded = CFStringCreateWithBytes(text.data(), text.size(), kCFStringEncodingUTF8);
        std::optional<std::string> back = decoded ? CFStringToEncoding(decoded, *library, false) : std::nullopt;
        if (!back) return std::nullopt;
        bytes = std::move(*back);
    }
    CFStringRef mac = CFStringCreateWithBytes(bytes.data(), bytes.size(), kCFStringEncodingMacRoman);
    if (!mac) return std::nullopt;
    return CFStringUTF8(mac);
}

// The UTF-8 text cut to at most maxBytes without splitting a character.
std::string Fit(std::string text, size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    size_t n = maxBytes;
    while (n > 0 && (uint8_t(text[n]) & 0xC0) == 0x80) --n;
    // For the bytes 61 C3 A9 and a limit of 2, n steps back from A9, a continuation byte, to C3,
    // and only 61 is kept.
    text.resize(n);
    return text;
}

// For texts held in fixed arrays. One byte can become two or three in UTF-8, so the result is cut
// to N - 1 bytes, leaving room for the terminator. If the conversion fails, the field stays as it
// was.
template <size_t N>
void RereadField(char (&field)[N], const std::optional<CFStringEncoding>& library) {
    const size_t length = strnlen(field, N);
    if (length == 0) return;
    std::optional<std::string> text = Reread(std::string_view(field, length), library);
    if (!text) return;
    const std::string fitted = Fit(std::move(*text), N - 1);
    std::memcpy(field, fitted.data(), fitted.size());
    field[fitted.size()] = '\0';
}

void RereadString(char** text, const std::optional<CFStringEncoding>& library) {
    if (!*text || !**text) return;
    std::optional<std::string> again = Reread(*text, library);
    if (!again) return;
    // The copy is made before the old text is freed, so a failed allocation leaves the old one in
    // place.
    char* copy = strdup(again->c_str());
    if (!copy) return;
    std::free(*text);
    *text = copy;
}

// Covers the group's own text, its options and their choices, then calls itself for nested groups.
void RereadGroup(ppd_group_t& group, const std::optional<CFStringEncoding>& library) {
    RereadField(group.text, library);
    for (int o = 0; o < group.num_options; ++o) {
        ppd_option_t& option = group.options[o];
        RereadField(option.text, library);
        for (int c = 0; c < option.num_choices; ++c) RereadField(option.choices[c].text, library);
    }
    for (int s = 0; s < group.num_subgroups; ++s) RereadGroup(group.subgroups[s], library);
}

}  // namespace

void PFPPDReadTextsInLanguageEncoding(ppd_file_t* ppd) {
    if (!ppd) return;
    ppd_attr_t* attribute = ppdFindAttr(ppd, "LanguageEncoding", nullptr);
    const char* word = attribute && attribute->value ? attribute->value : nullptr;
    if (ReadAlike(word)) return;
    const std::optional<CFStringEncoding> library = LibraryEncoding(word);
    RereadString(&ppd->nickname, library);
    for (int g = 0; g < ppd->num_groups; ++g) RereadGroup(ppd->groups[g], library);
    for (int a = 0; a < ppd->num_attrs; ++a) RereadField(ppd->attrs[a]->text, library);
    // cupsArrayFirst and cupsArrayNext keep their position inside the array, so the inner walk,
    // over a different array, does not disturb the outer one.
    for (auto* custom = static_cast<ppd_coption_t*>(cupsArrayFirst(ppd->coptions)); custom;
         custom = static_cast<ppd_coption_t*>(cupsArrayNext(ppd->coptions))) {
        for (auto* param = static_cast<ppd_cparam_t*>(cupsArrayFirst(custom->params)); param;
             param = static_cast<ppd_cparam_t*>(cupsArrayNext(custom->params)))
            RereadField(param->text, library);
    }
}

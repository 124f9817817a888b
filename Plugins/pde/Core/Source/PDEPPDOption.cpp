/*
 * Reads one option of a PPD into a record holding its choices, their display texts, the default
 * and marked positions and, for "PageSize", the paper dimensions. The setup functions find the
 * option through the CUPS PPD library; the lookups then work on the filled record alone. The
 * readers and the custom and wide paper tests build such a record on the stack, ask it one
 * question and let it go, so they hand out copies or flags, not strings borrowed from it. A lookup
 * without a match gives -1 or none, and the index lookups accept that -1 and turn it into none.
 */
#include "PDEPPDOption.h"

#include "CFHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/ppd.h>
#pragma GCC diagnostic pop

// The empty name in the last row ends the table: IsWidePaper stops there, so a new name has to go
// before it and the row count in the header has to grow with it.
const PDEWidePaper Vaq2WidePapers[kVaq2WidePaperRows] = {
    {"A3Wide"}, {"A4Wide"},     {"A5Wide"},       {"B4Wide"},        {"B5Wide"},
    {"12x18Wide"}, {"11x17Wide"}, {"8.5x11Wide"}, {"5.5x8.5Wide"}, {""},
};

namespace {

constexpr const char* kPageSizeKeyword = "PageSize";

// Copies a NUL-terminated field of at most sourceSize bytes into a buffer,
// cut to fit and always terminated.
template <size_t N>
void CopyField(char (&destination)[N], const char* source, size_t sourceSize) {
    // The length stops at N - 1 to leave room for the NUL, and strnlen keeps the read inside the
    // source field even when that field has no terminator. A null source gives length 0 and so an
    // empty string.
    const size_t length = source ? strnlen(source, std::min(sourceSize, N - 1)) : 0;
    if (length) std::memcpy(destination, source, length);
    destination[length] = '\0';
}

// Ignores case, while SetupPPDUIOption attaches sizes only when the PPD spells the keyword exactly
// "PageSize".
bool IsPageSizeOption(const PPDUIOption* option) {
    return option && option->keyword && CFStringEqualsIgnoringCase(option->keyword->text, kPageSizeKeyword);
}

// Tests against the vector itself, so the -1 of a failed lookup or of a cleared record is refused
// like any index past the end.
bool ValidIndex(const PPDUIOption* option, CFIndex index) {
    return option && index >= 0 && index < CFIndex(option->items.size());
}

// The option and its marked choice, found through the PPD library.
ppd_option_t* FindOption(ppd_file_t* ppd, const char* keyword) {
    if (!ppd || !keyword) return nullptr;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    return ppdFindOption(ppd, keyword);
#pragma GCC diagnostic pop
}

// None when the option has no marked choice; the setup functions then fall back to the default.
ppd_choice_t* FindMarkedChoice(ppd_file_t* ppd, const char* keyword) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    return ppdFindMarkedChoice(ppd, keyword);
#pragma GCC diagnostic pop
}

// Compares whole keywords with regard to case: "A4" and "A4Wide" differ at the third byte, where
// one has its NUL and the other a "W".
bool SameKeyword(const char* a, const char* b) { return std::strncmp(a, b, PPD_MAX_NAME) == 0; }

// Option keyword of a reader: at most 41 bytes in UTF-8.
bool ReaderKeyword(const CFStringRef& keyword, char (&buffer)[kPPDTinyKeywordSize]) {
    // A keyword that does not fit the buffer makes the conversion fail, so it is refused and never
    // looked up in a shortened form.
    return keyword && CFStringGetCString(keyword, buffer, sizeof buffer, kCFStringEncodingUTF8);
}

// The readers need the copy because the record that lent the string is gone when they return.
CFStringRef CopyOrNone(const CFStringRef& s) { return s ? CFStringCreateCopy(s) : nullptr; }

}  // namespace

// ------------------------------------------------------------------ records

bool SetupPPDUIOption(PPDUIOption* option, ppd_file_t* ppd, const char* keyword) {
    if (!option) return false;
    // Clearing comes before the lookup, so a record set up earlier does not keep its old choices
    // when the new option cannot be found.
    ClearPPDUIOption(option);
    ppd_option_t* found = FindOption(ppd, keyword);
    // The indexes and the count are SInt16, so an option with more than 32767 choices is refused
    // rather than cut short.
    if (!found || found->num_choices <= 0 || !found->choices || found->num_choices > INT16_MAX) return false;
    option->keyword = PDECreatePPDTextString(found->keyword, sizeof found->keyword);
    option->text = PDECreatePPDTextString(found->text, sizeof found->text);
    try {
        option->items.resize(size_t(found->num_choices));
    } catch (const std::bad_alloc&) {
        return false;
    }
    option->itemCount = SInt16(found->num_choices);
    // Must run before the loop: the marked choice is matched by its keyword against each choice
    // below, which turns the library's pointer into an index.
    ppd_choice_t* marked = FindMarkedChoice(ppd, found->keyword);
    for (int i = 0; i < found->num_choices; ++i) {
        const ppd_choice_t& choice = found->choices[i];
        PPDUIOptionItem& item = option->items[size_t(i)];
        item.keyword = PDECreatePPDTextString(choice.choice, sizeof choice.choice);
        item.text = PDECreatePPDTextString(choice.text, sizeof choice.text);
        // The back pointer holds the record's address, which is why the record cannot be copied.
        item.owner = option;
        // The loop does not stop at a match, so of two choices with the same keyword the later one
        // sets the index.
        if (SameKeyword(choice.choice, found->defchoice)) option->defaultIndex = SInt16(i);
        // The whole keyword: "A4" is not the marked choice when "A4Wide" is.
        if (marked && SameKeyword(choice.choice, marked->choice)) option->markedIndex = SInt16(i);
    }
    // The default has to be settled first, since the marked index may borrow it. With three
    // choices, a default that names none of them and nothing marked, both go from -1 to 0, the
    // first choice.
    if (option->defaultIndex < 0) option->defaultIndex = 0;
    if (option->markedIndex < 0) option->markedIndex = option->defaultIndex;
    // The result is ignored on purpose: a "PageSize" record without any dimensions is still a
    // usable list of choices.
    if (std::strncmp(found->keyword, kPageSizeKeyword, sizeof found->keyword) == 0) SetupPPDPageSize(option, ppd);
    return true;
}

bool SetupPPDUIOptionWithCFKey(PPDUIOption* option, ppd_file_t* ppd, const CFStringRef& keyword) {
    char buffer[PPD_MAX_NAME];  // 40 bytes and a NUL
    // A keyword too long for the buffer fails here, before the record is cleared, so the record
    // keeps what it held.
    if (!option || !keyword || !CFStringGetCString(keyword, buffer, sizeof buffer, kCFStringEncodingUTF8)) return false;
    return SetupPPDUIOption(option, ppd, buffer);
}

// The caller owns the result and releases it with DeletePPDUIOption or holds it in a
// PPDUIOptionPtr. None stands for lack of memory as well as for a failed setup, in which case the
// half-filled record is deleted here.
PPDUIOption* CreatePPDUIOption(ppd_file_t* ppd, const char* keyword) {
    PPDUIOption* option = new (std::nothrow) PPDUIOption;
    if (option && !SetupPPDUIOption(option, ppd, keyword)) {
        DeletePPDUIOption(option);
        return nullptr;
    }
    return option;
}

PPDUIOption* CreatePPDUIOptionWithCFKey(ppd_file_t* ppd, const CFStringRef& keyword) {
    PPDUIOption* option = new (std::nothrow) PPDUIOption;
    if (option && !SetupPPDUIOptionWithCFKey(option, ppd, keyword)) {
        DeletePPDUIOption(option);
        return nullptr;
    }
    return option;
}

void ClearPPDUIOption(PPDUIOption* option) {
    if (!option) return;
    option->keyword.reset();
    option->text.reset();
    // Destroying the items also frees the paper sizes they own. Count and indexes are reset with
    // them, so that no index outlives its item.
    option->items.clear();
    option->itemCount = 0;
    option->defaultIndex = -1;
    option->markedIndex = -1;
}

void DeletePPDUIOption(PPDUIOption* option) { delete option; }

bool SetupPPDUIOptionTiny(PPDUIOptionTiny* option, ppd_file_t* ppd, const char* keyword) {
    if (!option) return false;
    ppd_option_t* found = FindOption(ppd, keyword);
    if (!found || found->num_choices <= 0 || !found->choices || found->num_choices > INT16_MAX) return false;
    // All refusals and the allocation come before the first write to the record, so a failed call
    // leaves it as it was.
    if (!found->keyword[0] || !found->text[0]) return false;
    PPDUIOptionTinyItem* items = new (std::nothrow) PPDUIOptionTinyItem[size_t(found->num_choices)];
    if (!items) return false;
    // Overwrites the items pointer without freeing it, so an array still held by the record would
    // be lost; this is why it must come in zeroed or cleared.
    std::memset(option, 0, sizeof *option);
    CopyField(option->keyword, found->keyword, sizeof found->keyword);
    CopyField(option->text, found->text, sizeof found->text);
    option->items = items;
    option->itemCount = SInt16(found->num_choices);
    option->defaultIndex = -1;
    option->markedIndex = -1;
    ppd_choice_t* marked = FindMarkedChoice(ppd, found->keyword);
    for (int i = 0; i < found->num_choices; ++i) {
        const ppd_choice_t& choice = found->choices[i];
        CopyField(items[i].keyword, choice.choice, sizeof choice.choice);
        CopyField(items[i].text, choice.text, sizeof choice.text);
        // The items point at the caller's record, so it has to stay at this address while they are
        // in use.
        items[i].owner = option;
        if (SameKeyword(choice.choice, found->defchoice)) option->defaultIndex = SInt16(i);
        if (marked && SameKeyword(choice.choice, marked->choice)) option->markedIndex = SInt16(i);
    }
    // Same order as in SetupPPDUIOption: the default first, then the marked index that may fall
    // back on it.
    if (option->defaultIndex < 0) option->defaultIndex = 0;
    if (option->markedIndex < 0) option->markedIndex = option->defaultIndex;
    return true;
}

void ClearPPDUIOptionTiny(PPDUIOptionTiny* option) {
    if (!option) return;
    // The pointer is set to null afterwards, so a second call does nothing more. Keyword, text and
    // the two indexes keep their values.
    delete[] option->items;
    option->items = nullptr;
    option->itemCount = 0;
}

bool SetupPPDPageSize(PPDUIOption* option, ppd_file_t* ppd) {
    if (!ppd || !IsPageSizeOption(option)) return false;
    bool attached = false;
    for (PPDUIOptionItem& item : option->items) {
        char name[PPD_MAX_NAME];
        // An item without a keyword, or with one too long for the buffer, is passed over and keeps
        // whatever size it had.
        if (!item.keyword || !CFStringGetCString(item.keyword, name, sizeof name, kCFStringEncodingUTF8)) continue;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        ppd_size_t* size = ppdPageSize(ppd, name);
#pragma GCC diagnostic pop
        // The size of the paper of this very name, not the one at the same
        // position in the PPD's list.  A paper the PPD gives no dimensions
        // for (a size record the library made from its ImageableArea or
        // PageSize lines alone) has no size.
        if (!size || size->width <= 0 || size->length <= 0) continue;
        PPDPaperSize* paper = new (std::nothrow) PPDPaperSize;
        // When memory runs out the sizes attached so far stay, and the result tells whether there
        // were any.
        if (!paper) return attached;
        paper->width = size->width;
        paper->length = size->length;
        paper->top = size->top;
        paper->left = size->left;
        paper->bottom = size->bottom;
        paper->right = size->right;
        // Replaces and frees an earlier size, so the function can run again on the same record.
        item.paperSize.reset(paper);
        attached = true;
    }
    return attached;
}

bool PPDUIOptionAppendItemsWithStrings(PPDUIOption* option, CFIndex count, const CFStringRef keywords[],
                                       const CFStringRef texts[]) {
    // Nothing to append counts as success, and so does a missing record.
    if (!option || !keywords || count <= 0) return true;
    try {
        // With room for all new items reserved here, push_back in the loop does not have to
        // reallocate, and running out of memory shows before anything is appended.
        option->items.reserve(option->items.size() + size_t(count));
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (CFIndex i = 0; i < count; ++i) {
        const CFStringRef& keyword = keywords[i];
        if (!keyword) continue;
        bool present = false;
        // Looks through the items added earlier in this call too, so a keyword listed twice in the
        // input goes in once.
        for (const PPDUIOptionItem& item : option->items) present = present || CFStringEqualTo(item.keyword, keyword, true);
        if (present) continue;
        if (option->items.size() >= size_t(INT16_MAX)) return false;  // the count is an SInt16
        PPDUIOptionItem item;
        item.keyword = CFStringCreateCopy(keyword);
        item.text = texts && texts[i] ? CFStringCreateCopy(texts[i]) : CFSTR("");
        item.owner = option;
        option->items.push_back(std::move(item));
        // Updated after each item, so the count is right even when the size limit ends the loop
        // early; items appended before that stay.
        option->itemCount = SInt16(option->items.size());
    }
    return true;
}

// ------------------------------------------------------------------ lookups

SInt16 PPDUIOptionKeyToIndex(const PPDUIOption* option, const CFStringRef& keyword) {
    if (!option || !keyword) return -1;
    // Runs from the end so that the last equal item wins: with "A4", "Letter", "a4" the keyword
    // "A4" gives 2, not 0.
    for (CFIndex i = CFIndex(option->items.size()) - 1; i >= 0; --i)
        if (CFStringEqualTo(option->items[size_t(i)].keyword, keyword, false)) return SInt16(i);
    return -1;
}

CFStringRef PPDUIOptionKeyToAlias(const PPDUIOption* option, const CFStringRef& keyword) {
    // An unknown keyword becomes index -1, which the index lookup answers with none.
    return PPDUIOptionIndexToAlias(option, PPDUIOptionKeyToIndex(option, keyword));
}

CFStringRef PPDUIOptionAliasToKey(const PPDUIOption* option, const CFStringRef& text) {
    if (!option || !text) return nullptr;
    for (CFIndex i = CFIndex(option->items.size()) - 1; i >= 0; --i)
        if (CFStringEqualTo(option->items[size_t(i)].text, text, false)) return option->items[size_t(i)].keyword;
    return nullptr;
}

CFStringRef PPDUIOptionIndexToKey(const PPDUIOption* option, CFIndex index) {
    return ValidIndex(option, index) ? option->items[size_t(index)].keyword : nullptr;
}

CFStringRef PPDUIOptionIndexToAlias(const PPDUIOption* option, CFIndex index) {
    return ValidIndex(option, index) ? option->items[size_t(index)].text : nullptr;
}

CFStringRef PPDUIOptionGetDefaultKey(const PPDUIOption* option) {
    return option ? PPDUIOptionIndexToKey(option, option->defaultIndex) : nullptr;
}

CFStringRef PPDUIOptionGetDefaultAlias(const PPDUIOption* option) {
    return option ? PPDUIOptionIndexToAlias(option, option->defaultIndex) : nullptr;
}

// ------------------------------------------------------------------ readers

CFStringRef PDECustomGetPPDDefaultItem(const CFStringRef& optionKeyword, ppd_file_t* ppd) {
    char keyword[kPPDTinyKeywordSize];
    PPDUIOption option;
    // The keyword is checked first; the record is only set up, and the PPD only searched, when it
    // fits.
    if (!ReaderKeyword(optionKeyword, keyword) || !SetupPPDUIOption(&option, ppd, keyword)) return nullptr;
    return CopyOrNone(PPDUIOptionGetDefaultKey(&option));
}

// The index counts the option's choices from 0 in the PPD's order; one out of range gives none.
CFStringRef PDECustomGetJobTicketPPDDictByValue(const CFStringRef& optionKeyword, ppd_file_t* ppd, CFIndex index) {
    char keyword[kPPDTinyKeywordSize];
    PPDUIOption option;
    if (!ReaderKeyword(optionKeyword, keyword) || !SetupPPDUIOption(&option, ppd, keyword)) return nullptr;
    return CopyOrNone(PPDUIOptionIndexToKey(&option, index));
}

CFStringRef PDECustomGetPPDKeyItemByIndex(const CFStringRef& optionKeyword, CFIndex index, ppd_file_t* ppd) {
    return PDECustomGetJobTicketPPDDictByValue(optionKeyword, ppd, index);
}

CFStringRef PDECustomGetPPDAliasItem(const CFStringRef& optionKeyword, const CFStringRef& choiceKeyword,
                                     ppd_file_t* ppd) {
    char keyword[kPPDTinyKeywordSize];
    PPDUIOption option;
    if (!choiceKeyword || !ReaderKeyword(optionKeyword, keyword) || !SetupPPDUIOption(&option, ppd, keyword))
        return nullptr;
    // Goes forward, so the first equal choice wins, whereas PPDUIOptionKeyToAlias takes the last.
    for (const PPDUIOptionItem& item : option.items)
        if (CFStringEqualTo(item.keyword, choiceKeyword, false)) return CopyOrNone(item.text);
    return nullptr;
}

CFStringRef PDECustomGetPPDAliasKey(const CFStringRef& optionKeyword, ppd_file_t* ppd) {
    char keyword[kPPDTinyKeywordSize];
    PPDUIOption option;
    if (!ReaderKeyword(optionKeyword, keyword) || !SetupPPDUIOption(&option, ppd, keyword)) return nullptr;
    return CopyOrNone(option.text);
}

// ------------------------------------------------------------------ paper

bool PPDPaperSizeFindAdjustedPMRect(const PPDUIOption* option, const PMRect* rect, SInt32 orientation,
                                    CFStringRef* keyword) {
    if (keyword) *keyword = nullptr;
    if (!rect || !IsPageSizeOption(option)) return false;
    const bool landscape = orientation == kPDELandscape || orientation == kPDEReverseLandscape;
    // Absolute differences make the result independent of which corner the rectangle names first.
    const double across = std::fabs(rect->right - rect->left);
    const double down = std::fabs(rect->bottom - rect->top);
    // The rectangle is rounded to single precision because the PPD's sizes come from floats:
    // 595.276 as a double does not equal the same number stored as a float, but both round to one
    // float. In landscape, a rectangle 842 across and 595 down is compared as width 595 and length
    // 842.
    const float width = float(landscape ? down : across);
    const float length = float(landscape ? across : down);
    for (const PPDUIOptionItem& item : option->items) {
        if (!item.paperSize) continue;
        // Equality is exact after rounding, with no tolerance; 595 does not match 595.276.
        if (float(item.paperSize->width) == width && float(item.paperSize->length) == length) {
            // Lent by the record's item; the caller copies it if it has to outlast the record.
            if (keyword) *keyword = item.keyword;
            return true;
        }
    }
    return false;
}

OSStatus IsCustomPaper(PMPrintSession session, const CFStringRef& paper, const PMRect* rect, SInt32 orientation,
                       Boolean matchByRect, Boolean* custom) {
    if (custom) *custom = false;
    ppd_file_t* ppd = nullptr;
    // The status is not looked at, since a PPD that stayed null says the same and ends the test
    // below.
    GetPPDReference(session, &ppd);
    PPDUIOption sizes;
    if (!ppd || !SetupPPDUIOption(&sizes, ppd, kPageSizeKeyword)) return kPDENoErr;
    // A name the PPD knows settles the question, whatever the rectangle says; the rectangle is
    // tried only for a missing or unknown name, and only on request.
    bool ppdSize = paper && PPDUIOptionKeyToIndex(&sizes, paper) >= 0;
    if (!ppdSize && matchByRect && rect) ppdSize = PPDPaperSizeFindAdjustedPMRect(&sizes, rect, orientation, nullptr);
    if (custom) *custom = !ppdSize;
    return kPDENoErr;
}

OSStatus IsWidePaper(PMPrintSession session, const CFStringRef& paper, const PMRect* /*unusedRect*/,
                     SInt32 /*unusedOrientation*/, Boolean* wide) {
    if (wide) *wide = false;
    ppd_file_t* ppd = nullptr;
    GetPPDReference(session, &ppd);
    PPDUIOption sizes;
    if (!paper || !ppd || !SetupPPDUIOption(&sizes, ppd, kPageSizeKeyword)) return kPDENoErr;
    // A name from the wide table does not count unless this queue's PPD offers it as well.
    if (PPDUIOptionKeyToIndex(&sizes, paper) < 0) return kPDENoErr;
    for (int i = 0; i < kVaq2WidePaperRows && Vaq2WidePapers[i].name[0]; ++i) {
        if (CFStringEqualsIgnoringCase(paper->text, Vaq2WidePapers[i].name)) {
            if (wide) *wide = true;
            break;
        }
    }
    return kPDENoErr;
}

// PPD option records: one option of the queue's PPD prepared for a control,
// with its choices in the PPD's own words, the default and marked choice,
// and for "PageSize" the size of each paper; lookups between choice keyword,
// index and display text; the paper tests built on them.
#pragma once

#include "PDEPPDAccess.h"

#include <memory>
#include <vector>

struct PPDUIOption;

// Paper size in points (the PPD's single-precision values).
struct PPDPaperSize {
    double width = 0;
    double length = 0;
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
};

struct PPDUIOptionItem {
    CFStringRef keyword;                      // choice keyword (UTF-8)
    CFStringRef text;                         // choice text
    std::unique_ptr<PPDPaperSize> paperSize;  // only items of "PageSize"
    PPDUIOption* owner = nullptr;
};

struct PPDUIOption {
    PPDUIOption() = default;
    PPDUIOption(const PPDUIOption&) = delete;  // items point back at their record
    PPDUIOption& operator=(const PPDUIOption&) = delete;

    CFStringRef keyword;  // option keyword (UTF-8)
    CFStringRef text;     // option text
    SInt16 defaultIndex = -1;
    SInt16 markedIndex = -1;
    SInt16 itemCount = 0;                // == items.size()
    std::vector<PPDUIOptionItem> items;
};

inline constexpr size_t kPPDTinyKeywordSize = 42;  // 41 bytes and a NUL
inline constexpr size_t kPPDTinyTextSize = 124;    // 123 bytes and a NUL

struct PPDUIOptionTiny;

struct PPDUIOptionTinyItem {
    char keyword[kPPDTinyKeywordSize];
    char text[kPPDTinyTextSize];
    PPDUIOptionTiny* owner;
};

// The fixed-buffer form, for code that wants no CoreFoundation objects; the
// texts are the PPD's bytes as the PPD library hands them over.
struct PPDUIOptionTiny {
    char keyword[kPPDTinyKeywordSize];
    char text[kPPDTinyTextSize];
    SInt16 defaultIndex;
    SInt16 markedIndex;
    SInt16 itemCount;
    PPDUIOptionTinyItem* items;  // owned; freed by ClearPPDUIOptionTiny
};

// Fills the record from the PPD; false when the option is missing, has no
// choices, or memory runs out.  Whatever the record held is released first.
bool SetupPPDUIOption(PPDUIOption* option, ppd_file_t* ppd, const char* keyword);
// The keyword must fit 40 bytes in UTF-8.
bool SetupPPDUIOptionWithCFKey(PPDUIOption* option, ppd_file_t* ppd, const CFStringRef& keyword);
PPDUIOption* CreatePPDUIOption(ppd_file_t* ppd, const char* keyword);
PPDUIOption* CreatePPDUIOptionWithCFKey(ppd_file_t* ppd, const CFStringRef& keyword);
// Releases what the record owns and keeps the record.
void ClearPPDUIOption(PPDUIOption* option);
void DeletePPDUIOption(PPDUIOption* option);

// An option record owned by its holder.
struct PPDUIOptionDeleter {
    void operator()(PPDUIOption* option) const { DeletePPDUIOption(option); }
};
using PPDUIOptionPtr = std::unique_ptr<PPDUIOption, PPDUIOptionDeleter>;

// Refuses options whose keyword or text is empty.  The record must be zeroed
// or cleared.
bool SetupPPDUIOptionTiny(PPDUIOptionTiny* option, ppd_file_t* ppd, const char* keyword);
void ClearPPDUIOptionTiny(PPDUIOptionTiny* option);

// Gives each choice of a "PageSize" record the PPD's size of the paper of
// that name; true when any size was attached.
bool SetupPPDPageSize(PPDUIOption* option, ppd_file_t* ppd);
// Appends choices whose keyword the record does not hold yet (texts may be
// none: empty texts).  False when memory runs out.
bool PPDUIOptionAppendItemsWithStrings(PPDUIOption* option, CFIndex count, const CFStringRef keywords[],
                                       const CFStringRef texts[]);

// Lookups, answers borrowed from the record.  Keywords and texts compare
// without regard to case; the last equal item wins.
SInt16 PPDUIOptionKeyToIndex(const PPDUIOption* option, const CFStringRef& keyword);
CFStringRef PPDUIOptionKeyToAlias(const PPDUIOption* option, const CFStringRef& keyword);
CFStringRef PPDUIOptionAliasToKey(const PPDUIOption* option, const CFStringRef& text);
CFStringRef PPDUIOptionIndexToKey(const PPDUIOption* option, CFIndex index);
CFStringRef PPDUIOptionIndexToAlias(const PPDUIOption* option, CFIndex index);
CFStringRef PPDUIOptionGetDefaultKey(const PPDUIOption* option);
CFStringRef PPDUIOptionGetDefaultAlias(const PPDUIOption* option);

// Readers over a temporary record; new strings or none.  Option keywords
// must fit 41 bytes in UTF-8.
CFStringRef PDECustomGetPPDDefaultItem(const CFStringRef& optionKeyword, ppd_file_t* ppd);
CFStringRef PDECustomGetJobTicketPPDDictByValue(const CFStringRef& optionKeyword, ppd_file_t* ppd, CFIndex index);
CFStringRef PDECustomGetPPDKeyItemByIndex(const CFStringRef& optionKeyword, CFIndex index, ppd_file_t* ppd);
// The text of a choice (the first item of that keyword, without regard to case).
CFStringRef PDECustomGetPPDAliasItem(const CFStringRef& optionKeyword, const CFStringRef& choiceKeyword,
                                     ppd_file_t* ppd);
// The option's own text.
CFStringRef PDECustomGetPPDAliasKey(const CFStringRef& optionKeyword, ppd_file_t* ppd);

// Orientations of the page format.
enum : SInt32 {
    kPDEPortrait = 1,
    kPDELandscape = 2,
    kPDEReversePortrait = 3,
    kPDEReverseLandscape = 4,
};

// The first "PageSize" choice whose size equals the paper rectangle (width
// and length swapped for landscape orientations).
bool PPDPaperSizeFindAdjustedPMRect(const PPDUIOption* option, const PMRect* rect, SInt32 orientation,
                                    CFStringRef* keyword);

// Wide paper sizes of this driver.
struct PDEWidePaper {
    char name[44];
};
inline constexpr int kVaq2WidePaperRows = 10;
extern const PDEWidePaper Vaq2WidePapers[kVaq2WidePaperRows];

// *custom is true when the paper is not one of the PPD's sizes (by keyword,
// or by rectangle when matchByRect).  False without a PPD or "PageSize".  0.
OSStatus IsCustomPaper(PMPrintSession session, const CFStringRef& paper, const PMRect* rect, SInt32 orientation,
                       Boolean matchByRect, Boolean* custom);
// *wide is true when the paper is a "PageSize" choice and a wide size.  0.
OSStatus IsWidePaper(PMPrintSession session, const CFStringRef& paper, const PMRect* unusedRect,
                     SInt32 unusedOrientation, Boolean* wide);

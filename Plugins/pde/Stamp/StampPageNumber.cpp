// The page-number dialog ("PageNumber", form "1M", window "PageNumber"): the
// first numbered page and its number (both stored encoded; a number above 1
// fixes the start page at 1), cover numbering with its printer argument,
// colour (a list of colour chips over the colour pop-up) and position.
#include "CFHelpers.h"
#include "PDECoreFrame.h"
#include "PDEControlData.h"
#include "PDEControlToolkit.h"
#include "StampCustomize.h"
#include "StampDialogs.h"
#include "StampIcons.h"
#include "StampKeys.h"

namespace {

// kPositionIcon has no row in kControlTable; Refresh alone uses it, as the ID handed over with the
// position icon.
enum : SInt32 {
    kStartPage = 8100, kStartPageArrows = 8101, kStartNumber = 8102, kStartNumberArrows = 8103,
    kColourList = 8200, kColour = 8290, kCoverSet = 8300, kNoShow = 8301, kCover = 8402, kPosition = 8404,
    kPositionIcon = 8800,
};
// The same string as the PageNumber row's dontShowKey in kStampGroups. Created, SaveData and the
// cancel salvage all pass this constant, so they work on one entry; a change here has to be made
// in that row too.
constexpr std::string_view kFlagKey = "PageSaveSettingsDontShow";
constexpr std::string_view kStartPageKey = "PageNumStartPage", kStartNumberKey = "PageNumStartNum";
constexpr std::string_view kCoverArgument = "PageCoverOption_01";
// The keys SaveData drops from the ticket before it writes them anew. kCoverArgument is derived
// from the cover choice, so no row of kControlTable names it.
constexpr std::string_view kOwnKeys[] = {kCoverArgument, kStartPageKey, kStartNumberKey};
// The start page's controls, which a start number above 1 disables.
constexpr SInt32 kStartPageGroup[] = {8000, 8006, kStartPage, kStartPageArrows};

// The eight labels and group boxes carry no record number; the other thirteen rows use 0 to 12,
// each once. The arrows have no key because they follow their text fields, and the do-not-show box
// has none because its state is kept under kFlagKey.
constexpr PDEControlRow kControlTable[] = {
    {.controlID = 8000, .kind = kStampStaticText},
    {.controlID = 8001, .kind = kStampStaticText},
    {.controlID = 8003, .kind = kStampStaticText},
    {.controlID = 8004, .kind = kStampStaticText},
    {.controlID = 8006, .kind = kStampStaticText},
    {.controlID = 8007, .kind = kStampStaticText},
    {.controlID = 8005, .kind = kStampGroupBox},
    {.controlID = 8008, .kind = kStampGroupBox},
    {.controlID = kStartPage, .record = 3, .kind = kStampEditText, .key = "PageNumStartPage"},
    {.controlID = kStartPageArrows, .record = 4, .kind = kStampArrows},
    {.controlID = kStartNumber, .record = 5, .kind = kStampEditText, .key = "PageNumStartNum"},
    {.controlID = kStartNumberArrows, .record = 6, .kind = kStampArrows},
    {.controlID = kColourList, .record = 10, .kind = kStampList},
    {.controlID = kColour, .record = 11, .kind = kStampPopup, .key = "PageColorOption"},
    {.controlID = kCoverSet, .record = 7, .kind = kStampCheckBox, .key = "PageCoverSet"},
    {.controlID = kNoShow, .record = 8, .kind = kStampCheckBox},
    {.controlID = kCover, .record = 9, .kind = kStampPopup, .key = "PageCoverOption"},
    {.controlID = kPosition, .record = 12, .kind = kStampPopup, .key = "PagePositionOption"},
    {.controlID = 8900, .record = 0, .kind = kStampPush},
    {.controlID = 8901, .record = 1, .kind = kStampPush},
    {.controlID = 8902, .record = 2, .kind = kStampPush},
};
// Eight rows without a record number and thirteen with one; adding or removing a row means
// changing this count as well.
static_assert(std::size(kControlTable) == 21);

// Covers not numbered: the cover numbering is "All" and greyed out.
constexpr SInt32 kOneCondition[] = {IDENT_NONE};
constexpr ConstraintOption kGreyOut[] = {{O_OPE_GOUT, 0}};
constexpr Feature kNone = {"", "", 0, IDENT_NONE};
constexpr Feature kCoversOff[] = {{"PageCoverSet", "False", 0, IDENT_EQU}};
// kPageNumberForm passes this table without a count, so the MAIN_OPERATOR_MIN row marks its end
// and has to stay last. The rule before it depends on "PageCoverSet" being "False".
const ConstraintRule cstDefinitionPageNumber[] = {
    {M_OPE_VRCHG, 0, 1, kCoversOff, 0, kOneCondition, {"PageCoverOption", "All", -1, IDENT_EVENT},
     {"PageCoverOption", "All", -1, IDENT_NONE}, 1, kGreyOut},
    {MAIN_OPERATOR_MIN, 0, 0, nullptr, 0, nullptr, kNone, kNone, 0, nullptr},
};

// The list description takes a function for the pop-up's ID; this dialog has one colour pop-up, so
// the record makes no difference.
SInt32 ColourPopup(PDEDialogRecord*) { return kColour; }
constexpr StampColourListControls kList = {kColourList, ColourPopup};

PDEDialogRecord* Rec(PMPrintSession session) {
    return StampPluginGetDialogRecordArgument(session, kStampGroupPageNumber);
}

// A start number above 1 fixes the start page at 1 and disables its
// controls; exactly 1 enables them; anything less leaves them.
void StartPageRule(PDEDialogRecord* record) {
    WindowRef window = record->window;
    ControlRef number = window ? PDEFindPaneControl(window, kStartNumber) : nullptr;
    CFStringRef text;
    // An empty field, as while a number is being retyped, changes nothing: the start page keeps
    // its text and its enabled state.
    if (!number || CopyEditTextCFString(number, &text) != 0 || CFStringIsEmpty(text)) return;
    // Text that does not begin with a number reads as 0 and leaves at the n < 1 test below.
    const SInt32 n = CFStringGetIntValue(text);
    // With 5 typed, the start page's text becomes "1", its arrows go to 1 and the four controls of
    // kStartPageGroup are disabled. Going back to 1 enables them again, but the page stays at 1:
    // the earlier page is not kept anywhere.
    if (n > 1) {
        if (ControlRef page = PDEFindPaneControl(window, kStartPage)) SetEditTextCFString(page, CFSTR("1"), true);
        if (ControlRef arrows = PDEFindPaneControl(window, kStartPageArrows)) SetControl32BitValue(arrows, 1);
    }
    if (n < 1) return;
    for (SInt32 id : kStartPageGroup)
        if (ControlRef control = PDEFindPaneControl(window, id)) {
            // n is at least 1 here, so the other branch means exactly 1.
            if (n > 1) DisableControl(control);
            else EnableControl(control);
        }
}

void Created(PDEDialogRecord* record) { StampLoadDontShow(record, kNoShow, "PageNumber", kFlagKey); }

// The PPD fill comes before the colour list opens, because the list stands over the colour pop-up.
void Opened(PDEDialogRecord* record) {
    StampFillFromPPD(record);
    StampColourListOpen(record, record->window, kList);
}

// The arrows have no stored value of their own. They are set from the two texts, so the texts have
// to be in place first.
void SetControlValues(PDEDialogRecord* record) {
    PDEDialogSetControlValues(record);
    StampArrowsFromText(record, kStartPage, kStartPageArrows);
    StampArrowsFromText(record, kStartNumber, kStartNumberArrows);
}

// Sits in the form's getControlValues slot but reads no control; it only shuts the colour list.
// The reading of the controls is done by CheckOK.
void Closing(PDEDialogRecord* record) { StampColourListClose(record->window, kList); }

void Refresh(PDEDialogRecord* record, WindowRef window) {
    StampColourListRefresh(record, window, kList);
    PDEControlData* position = PDEDialogRecordFor(record, kPosition);
    // Without a position record or control the value is 0, and the icon type is looked up for
    // that.
    const SInt32 value = position && position->control ? GetControl32BitValue(position->control) : 0;
    updateStampIconsArgument(record, window, CFSTR("PagePositionOption"), CFSTR("PageNumber"),
                             kStampPositionIcons.type(value), kPositionIcon, true, true, record->session);
    // Applied at each refresh as well as on typing, so a start number that came from stored data
    // also locks the start page.
    StartPageRule(record);
}

// Keeps each number's text and arrows in step in both directions: the one that changed is the
// source, the other is rewritten. The number cases return without PDEDialogUpdate; the choices and
// the do-not-show box go through it.
OSStatus Changed(PDEDialogRecord* record, WindowRef window, PDEControlData* data) {
    switch (StampControlIDOf(data)) {
    case kStartPage: StampArrowsFromText(record, kStartPage, kStartPageArrows); return kPDENoErr;
    case kStartPageArrows: StampTextFromArrows(record, kStartPage, kStartPageArrows); return kPDENoErr;
    case kStartNumber:
        StampArrowsFromText(record, kStartNumber, kStartNumberArrows);
        // Runs for the text and for the arrows alike, since either can take the number across the
        // limit of 1.
        StartPageRule(record);
        return kPDENoErr;
    case kStartNumberArrows:
        StampTextFromArrows(record, kStartNumber, kStartNumberArrows);
        StartPageRule(record);
        return kPDENoErr;
    case kCoverSet:
    case kCover:
    // The choice is written before the update runs, so the update finds the new value. kNoShow
    // enters below this step because it has no key to write a choice under.
    case kPosition: StampWriteChoice(record, data); [[fallthrough]];
    case kNoShow: return PDEDialogUpdate(record, window ? window : record->window);
    default: return kPDENoErr;
    }
}

// The start page first, then the start number.
Boolean CheckOK(PDEDialogRecord* record) {
    // Reads the controls first, so the checks see what is typed now. The second check runs only if
    // the first one passes, so a wrong start page is dealt with before the start number is looked
    // at.
    PDEDialogReadControls(record);
    return StampCheckStartNumber(record, kStartPage, "PageNumber_BeginningPageKey") &&
           StampCheckStartNumber(record, kStartNumber, "PageNumber_BeginningNumberKey");
}

// Removes the dialog's old entries first and then writes the present ones, so a value that is no
// longer set does not survive from an earlier save. A save is not refused here: refused is cleared
// even when there is no dictionary to write to.
OSStatus SaveData(PDEDialogRecord* record, const CFMutableDictionaryRef& dict, SInt32, Boolean* refused) {
    if (refused) *refused = false;
    if (!dict) return kPDENoErr;
    StampDropFromTicket(record->session, dict, kOwnKeys);
    StampRemoveTableKeys(record, dict);
    StampSaveDontShow(record, dict, kNoShow, kFlagKey);
    StampSaveStartNumber(record, dict, kStartPage, kStartPageKey);
    StampSaveStartNumber(record, dict, kStartNumber, kStartNumberKey);
    // The argument is set again only if the present cover choice converts to one. Removing it
    // first keeps the argument of an earlier choice from staying beside a new choice that has
    // none.
    CFDictionaryRemoveValue(dict, kCoverArgument);
    CFStringRef choice = PDEControlDataGetPPDValueString(PDEDialogRecordFor(record, kCover));
    CFStringRef argument;
    if (choice && StampPpdToPjlArgument(CFSTR("PageCoverOption"), choice, &argument, record->session))
        CFDictionarySetValue(dict, kCoverArgument, argument);
    StampStoreChoices(record, dict);
    return kPDENoErr;
}

// Stored start numbers load within their limits, as the other dialogs'
// do: a value out of range would otherwise reach the ticket by a reload.
OSStatus LoadData(PDEDialogRecord* record, const CFMutableDictionaryRef& dict, SInt32) {
    // The two numbers are stored encoded, so they take a path of their own instead of going
    // through StampLoadChoices.
    StampLoadStartNumber(record, dict, kStartPage, kStartPageKey);
    StampLoadStartNumber(record, dict, kStartNumber, kStartNumberKey);
    StampLoadChoices(record, dict);
    return kPDENoErr;
}

// The number as the summary shows it, normalised through its integer value: "007" gives "7". A
// missing record or an empty text gives the localised "NoSetting" text.
CFStringRef NumberText(PDEDialogRecord* record, SInt32 id) {
    PDEControlData* text = PDEDialogRecordFor(record, id);
    if (!text || CFStringIsEmpty(text->currentText)) return StampLocalized("NoSetting");
    return CFStringCreateWithIntValue(CFStringGetIntValue(text->currentText));
}

OSStatus GetSummary(PDEDialogRecord* record, const CFMutableArrayRef& titles, const CFMutableArrayRef& values,
                    SInt32 mode) {
    PMPrintSession session = record->session;
    auto row = [&](std::string_view label, SInt32 indent, bool colon, const CFStringRef& value) {
        StampAppendSummary(titles, values, StampSummaryTitle(label, indent, colon), value);
    };
    auto alias = [&](std::string_view key) { return StampCopyPpdAliasArgument(key, session); };
    // Mode 2 is the short form: three rows with a colon and no indent, without the cover and
    // colour rows.
    if (mode == 2) {
        row("PageNumber_BeginningPageKey", 0, true, NumberText(record, kStartPage));
        row("PageNumber_BeginningNumberKey", 0, true, NumberText(record, kStartNumber));
        row("PageNumber_PositionOptionKey", 0, true, alias("PagePositionOption"));
        return kPDENoErr;
    }
    // Mode 0 indents its rows by 4 and other modes by 0. The cover option goes 4 deeper, to 8 in
    // mode 0, as a detail of the cover setting above it.
    const SInt32 b = mode == 0 ? 4 : 0;
    row("PageNumber_BeginningPageKey", b, false, NumberText(record, kStartPage));
    row("PageNumber_BeginningNumberKey", b, false, NumberText(record, kStartNumber));
    row("PageNumber_CoverSetKey", b, false, alias("PageCoverSet"));
    // The cover option is listed only while covers are numbered; otherwise the rule table holds it
    // at "All" and the row would tell nothing.
    if (StampSettingIs(session, "PageCoverSet", "True"))
        row("PageNumber_CoverOptionKey", b + 4, false, alias("PageCoverOption"));
    row("PageNumber_ColorOptionKey", b, false, alias("PageColorOption"));
    row("PageNumber_PositionOptionKey", b, false, alias("PagePositionOption"));
    return kPDENoErr;
}

// The do-not-show box's flag is the whole answer; the start numbers and choices play no part.
Boolean IsSaved(PDEDialogRecord* record) { return PDEDialogFlag(record, kNoShow); }

// Ties the functions above to the dialog: they are reached through these slots, not by name from
// elsewhere. The table, rules and flag handling of this dialog meet here.
const PDEDialogForm kPageNumberForm = {
    .groupName = "PageNumber",
    .table = PDEControlTable(kControlTable),
    .rules = cstDefinitionPageNumber,
    .keys = StampPaneKeyTable(),
    .keyCount = kStampKeyTableCount,
    .titleKey = "PageNumber_Title",
    .created = Created,
    .refresh = Refresh,
    .setControlValues = SetControlValues,
    .getControlValues = Closing,
    .changed = Changed,
    .checkOK = CheckOK,
    .saveData = SaveData,
    .loadData = LoadData,
    .getSummary = GetSummary,
    .isSaved = IsSaved,
    .opened = Opened,
};

}  // namespace

// The form is a template argument, so the operation table is made for this dialog alone.
const DialogVTable* PageNumberDlgQueryInterface() { return PDEDialogShapeVTable<kPageNumberForm>(); }

void PageNumberDlgSalvageDataFromJobTicketArgument(PMPrintSession session) { StampSalvageRecord(Rec(session)); }

void PageNumberDlgOnCancelSalvageDataFromJobTicketArgument(PMPrintSession session) {
    // Passes the same box, group and flag key as Created, so a cancel brings the do-not-show state
    // back from where it was first loaded.
    StampCancelSalvage(Rec(session), kNoShow, "PageNumber", kFlagKey);
}

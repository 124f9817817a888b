// The header-and-footer dialog ("HeaderFooter", form "1M", window "Header"):
// the stored setting to recall, header and footer, the numbering with its
// start number (stored encoded) and its printer argument, pages and colour.
#include "CFHelpers.h"
#include "PDECoreFrame.h"
#include "PDEControlData.h"
#include "PDECustomTicket.h"
#include "PDEPPDOption.h"
#include "StampCustomize.h"
#include "StampDialogs.h"
#include "StampKeys.h"
#include "StampStoredValues.h"

#include <cstdio>

namespace {

// Supplies the callbacks and control table that the shared dialog shape runs for this form.
// Choices go into the model dictionary as soon as they change, while the start number, the printer
// argument and the do-not-show flag wait for the save. The start number lives in an edit text that
// the arrows and the sample follow, and it has its own save and load steps because it is stored
// encoded. Summaries read mostly from the model dictionary.
enum : SInt32 {
    kRecall = 9100, kPages = 9102, kHeader = 9200, kFooter = 9201, kNoShow = 9205, kNumbering = 9300,
    kStart = 9400, kArrows = 9401, kColourList = 9500, kColour = 9501, kSample = 9601,
};
// The box's control row has no key, so the flag is stored and loaded by the do-not-show helpers
// under this one.
constexpr std::string_view kFlagKey = "HFSaveSettingsDontShow";
constexpr std::string_view kStartKey = "HeaderFooterStartNum";
constexpr std::string_view kNumberingArgument = "HFNumberingOption_01";
// The keys of a save that no PPD option has.
constexpr std::string_view kOwnKeys[] = {kNumberingArgument, kStartKey};

// Rows with a record number are bound to the dialog's record, numbered 0 to 13 without gaps. Those
// that also have a key take part in the shared storing and loading, except the edit text.
constexpr PDEControlRow kControlTable[] = {
    {.controlID = 9000, .kind = kStampStaticText},
    {.controlID = 9001, .kind = kStampStaticText},
    {.controlID = 9002, .kind = kStampStaticText},
    {.controlID = 9003, .kind = kStampStaticText},
    {.controlID = 9004, .kind = kStampStaticText},
    {.controlID = 9005, .kind = kStampGroupBox},
    {.controlID = 9006, .kind = kStampGroupBox},
    {.controlID = 9007, .kind = kStampStaticText},
    {.controlID = kRecall, .record = 3, .kind = kStampPopup, .key = "HFRecallOption"},
    {.controlID = kPages, .record = 4, .kind = kStampPopup, .key = "HFPageOption"},
    {.controlID = kHeader, .record = 5, .kind = kStampCheckBox, .key = "HFPrintInHeaderSet"},
    {.controlID = kFooter, .record = 6, .kind = kStampCheckBox, .key = "HFPrintInFooterSet"},
    {.controlID = kNoShow, .record = 7, .kind = kStampCheckBox},
    {.controlID = kNumbering, .record = 8, .kind = kStampRadioGroup, .key = "HFNumberingOption"},
    {.controlID = kStart, .record = 9, .kind = kStampEditText, .key = "HeaderFooterStartNum"},
    {.controlID = kArrows, .record = 10, .kind = kStampArrows},
    {.controlID = kColourList, .record = 11, .kind = kStampList},
    {.controlID = kColour, .record = 12, .kind = kStampPopup, .key = "HFColorOption"},
    {.controlID = kSample, .record = 13, .kind = kStampStaticText},
    {.controlID = 9900, .record = 0, .kind = kStampPush},
    {.controlID = 9901, .record = 1, .kind = kStampPush},
    {.controlID = 9902, .record = 2, .kind = kStampPush},
};
// Eight labels and group boxes without a record, plus fourteen rows with records 0 to 13, make 22.
static_assert(std::size(kControlTable) == 22);

constexpr Feature kNone = {"", "", 0, IDENT_NONE};
const ConstraintRule cstDefinitionHeaderFooter[] = {
    {MAIN_OPERATOR_MIN, 0, 0, nullptr, 0, nullptr, kNone, kNone, 0, nullptr},
};

// The list helper asks through a function which pop-up it mirrors; here the answer is fixed.
SInt32 ColourPopup(PDEDialogRecord*) { return kColour; }
constexpr StampColourListControls kList = {kColourList, ColourPopup};

PDEDialogRecord* Rec(PMPrintSession session) {
    return StampPluginGetDialogRecordArgument(session, kStampGroupHeaderFooter);
}

void DrawNumbering(PDEDialogRecord* record) { StampDrawNumbering(record, kStart, kNumbering, kSample); }

void Created(PDEDialogRecord* record) { StampLoadDontShow(record, kNoShow, "HeaderFooter", kFlagKey); }

void Opened(PDEDialogRecord* record) {
    // The pop-ups are filled first, since the colour list makes one row per item of its pop-up.
    StampFillFromPPD(record);
    StampColourListOpen(record, record->window, kList);
}

void SetControlValues(PDEDialogRecord* record) {
    // The text must hold its value before the arrows can take it over.
    PDEDialogSetControlValues(record);
    StampArrowsFromText(record, kStart, kArrows);
}

// Sits in the form's getControlValues slot but reads no controls; CheckOK does that itself.
void Closing(PDEDialogRecord* record) { StampColourListClose(record->window, kList); }

void Refresh(PDEDialogRecord* record, WindowRef window) {
    StampColourListRefresh(record, window, kList);
    DrawNumbering(record);
}

OSStatus Changed(PDEDialogRecord* record, WindowRef window, PDEControlData* data) {
    switch (StampControlIDOf(data)) {
    case kStart:
        // Typing moves the arrows and redraws the sample. The model dictionary is not touched
        // until the save.
        StampArrowsFromText(record, kStart, kArrows);
        DrawNumbering(record);
        return kPDENoErr;
    case kArrows:
        // The opposite direction: arrows at 12 put "12" in the text, and the sample shows 00000012
        // when the first numbering choice is on, else 12.
        StampTextFromArrows(record, kStart, kArrows);
        DrawNumbering(record);
        return kPDENoErr;
    case kRecall:
    case kPages:
    case kHeader:
    case kFooter:
    case kNumbering:
    case kColour:
        // Written before the update, so that anything the update reads from the model dictionary
        // is already the new choice.
        StampWriteChoice(record, data);
        return PDEDialogUpdate(record, window ? window : record->window);
    // The do-not-show box ends here too; its state is picked up at the save.
    default: return kPDENoErr;
    }
}

Boolean CheckOK(PDEDialogRecord* record) {
    // The record must take the controls' present contents first, or the check could judge an older
    // text.
    PDEDialogReadControls(record);
    return StampCheckStartNumber(record, kStart, "HeaderFooter_BeginningNumberKey");
}

// The numbering's printer argument, when the map has one for its choice.
CFStringRef NumberingArgument(PDEDialogRecord* record) {
    CFStringRef choice = PDEControlDataGetPPDValueString(PDEDialogRecordFor(record, kNumbering));
    CFStringRef argument;
    // The argument is unset until the map call succeeds, so it is returned only after that.
    if (!choice || !StampPpdToPjlArgument(CFSTR("HFNumberingOption"), choice, &argument, record->session))
        return nullptr;
    return argument;
}

OSStatus SaveData(PDEDialogRecord* record, const CFMutableDictionaryRef& dict, SInt32, Boolean* refused) {
    // This save does not refuse, and a missing dictionary counts as success with nothing written.
    if (refused) *refused = false;
    if (!dict) return kPDENoErr;
    StampDropFromTicket(record->session, dict, kOwnKeys);
    // Must come before the stores below: the start number's key is in the table too, so a later
    // removal would wipe what was just saved.
    StampRemoveTableKeys(record, dict);
    StampSaveDontShow(record, dict, kNoShow, kFlagKey);
    StampSaveStartNumber(record, dict, kStart, kStartKey);
    // Clearing the key first keeps an earlier choice's argument from surviving when the present
    // choice has none.
    CFDictionaryRemoveValue(dict, kNumberingArgument);
    if (CFStringRef argument = NumberingArgument(record)) CFDictionarySetValue(dict, kNumberingArgument, argument);
    // Edit texts are left out of this step, so the encoded start number is not overwritten with
    // plain text.
    StampStoreChoices(record, dict);
    return kPDENoErr;
}

OSStatus LoadData(PDEDialogRecord* record, const CFMutableDictionaryRef& dict, SInt32) {
    StampLoadStartNumber(record, dict, kStart, kStartKey);
    StampLoadChoices(record, dict);
    // Drawn last because the sample depends on both the loaded number and the loaded numbering
    // choice.
    DrawNumbering(record);
    return kPDENoErr;
}

// The start number's text as "%d", or the no-setting text.
CFStringRef StartNumberText(PDEDialogRecord* record) {
    PDEControlData* start = PDEDialogRecordFor(record, kStart);
    if (!start || CFStringIsEmpty(start->currentText)) return StampLocalized("NoSetting");
    // Going through an integer drops leading zeros: "007" is shown as 7.
    return CFStringCreateWithIntValue(CFStringGetIntValue(start->currentText));
}

OSStatus GetSummary(PDEDialogRecord* record, const CFMutableArrayRef& titles, const CFMutableArrayRef& values,
                    SInt32 mode) {
    PMPrintSession session = record->session;
    auto row = [&](std::string_view label, SInt32 indent, bool colon, const CFStringRef& value) {
        // A row without a value is dropped by the append. A choice with no PPD text therefore
        // leaves no row, and heading rows pass an empty string to be kept.
        StampAppendSummary(titles, values, StampSummaryTitle(label, indent, colon), value);
    };
    auto alias = [&](std::string_view key) { return StampCopyPpdAliasArgument(key, session); };
    const bool header = StampSettingIs(session, "HFPrintInHeaderSet", "True");
    const bool footer = StampSettingIs(session, "HFPrintInFooterSet", "True");
    const bool on = header || footer;
    // The short form: with header and footer both off it ends after the recall row.
    if (mode == 2) {
        row("HeaderFooter_RecallOptionKey", 0, true, alias("HFRecallOption"));
        if (!on) return kPDENoErr;
        row("HeaderFooter_DistributionKey", 0, true, CFSTR(""));
        if (header) row("HeaderFooter_PrintToHeaderKey", 4, false, CFSTR(""));
        if (footer) row("HeaderFooter_PrintToFooterKey", 4, false, CFSTR(""));
        row("HeaderFooter_BeginningNumberKey", 0, true, CFSTR(""));
        CFTypeRef stored = CFDictionaryGetValue(PDECoreGetModelDictionary(session), kStartKey);
        if (CFStringRef text = CFAsString(stored)) {
            // The dictionary holds the encoded text, so it is decoded before it is read as a
            // number.
            const SInt32 n = CFStringGetIntValue(StampCreateDecodedStartNumber(CFSTR(kStartKey), text, session));
            char shown[32];
            // With "Fixed", 12 becomes 00000012, otherwise 12. An int needs at most 11 characters,
            // so 32 bytes are ample.
            std::snprintf(shown, sizeof shown, StampSettingIs(session, "HFNumberingOption", "Fixed") ? "%08d" : "%d",
                          int(n));
            // The number goes in as an indented title with an empty value, which places it under
            // its heading.
            StampAppendSummary(titles, values, MyCopyCFStringWithIndent(CFSTR(shown), 4, false), CFSTR(""));
        }
        return kPDENoErr;
    }
    // Mode 0 shifts the whole block by 4: the distribution row is at 4, header and footer at 8,
    // and the numbering rows at 12. Other modes use 0, 4 and 8.
    const SInt32 b = mode == 0 ? 4 : 0;
    row("HeaderFooter_RecallOptionKey", b, false, alias("HFRecallOption"));
    row("HeaderFooter_DistributionKey", b, false, CFSTR(""));
    row("HeaderFooter_PrintToHeaderKey", b + 4, false, alias("HFPrintInHeaderSet"));
    row("HeaderFooter_PrintToFooterKey", b + 4, false, alias("HFPrintInFooterSet"));
    if (on) {
        row("HeaderFooter_StartPageRadioGroupKey", b + 8, false, alias("HFNumberingOption"));
        // Taken from the record's text, unlike the short form, which decodes the stored value.
        row("HeaderFooter_BeginningNumberKey", b + 8, false, StartNumberText(record));
    }
    row("HeaderFooter_PageOptionKey", b, false, alias("HFPageOption"));
    row("HeaderFooter_ColorOptionKey", b, false, alias("HFColorOption"));
    return kPDENoErr;
}

// Answers with the do-not-show box's state in the record, not with a look at the stored file.
Boolean IsSaved(PDEDialogRecord* record) { return PDEDialogFlag(record, kNoShow); }

const PDEDialogForm kHeaderFooterForm = {
    .groupName = "HeaderFooter",
    .table = PDEControlTable(kControlTable),
    .rules = cstDefinitionHeaderFooter,
    .keys = StampPaneKeyTable(),
    .keyCount = kStampKeyTableCount,
    .titleKey = "HeaderFooter_Title",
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

const DialogVTable* HeaderFooterDlgQueryInterface() { return PDEDialogShapeVTable<kHeaderFooterForm>(); }

void HeaderFooterDlgSalvageDataFromJobTicketArgument(PMPrintSession session) { StampSalvageRecord(Rec(session)); }

void HeaderFooterDlgOnCancelSalvageDataFromJobTicketArgument(PMPrintSession session) {
    // Uses the same group name and flag key as Created, so the box returns to the same stored
    // value or default.
    StampCancelSalvage(Rec(session), kNoShow, "HeaderFooter", kFlagKey);
}

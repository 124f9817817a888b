// The date-and-time dialog ("DateTime", form "1M", window "Date"): the date
// and time formats, the pages that carry the stamp, its colour (a list of
// colour chips over the colour pop-up) and its position (with its picture).
#include "CFHelpers.h"
#include "PDECoreFrame.h"
#include "PDEControlData.h"
#include "StampDialogs.h"
#include "StampIcons.h"
#include "StampKeys.h"

namespace {

// The handlers below tell controls apart by these numbers, which also stand in the control table,
// so a new number must be given here and not in a table row.
enum : SInt32 { kDate = 7101, kTime = 7102, kPages = 7103, kPosition = 7104, kNoShow = 7300, kColour = 7290 };
enum : SInt32 { kColourList = 7200, kPositionIcon = 7800 };
constexpr std::string_view kFlagKey = "DtstpSaveSettingsDontShow";

// A row's key ties its control to a PPD option. The shared load, store and salvage steps visit
// rows with a key only, so the colour list and the do-not-show box are handled by code of their
// own.
constexpr PDEControlRow kControlTable[] = {
    {.controlID = 7000, .kind = kStampStaticText},
    {.controlID = 7001, .kind = kStampStaticText},
    {.controlID = 7002, .kind = kStampStaticText},
    {.controlID = 7003, .kind = kStampStaticText},
    {.controlID = 9004, .kind = kStampStaticText},
    {.controlID = 7004, .kind = kStampGroupBox},
    {.controlID = 7006, .kind = kStampGroupBox},
    {.controlID = kDate, .record = 3, .kind = kStampPopup, .key = "DtstpDateOption"},
    {.controlID = kTime, .record = 4, .kind = kStampPopup, .key = "DtstpTimeOption"},
    {.controlID = kPages, .record = 5, .kind = kStampPopup, .key = "DtstpPageOption"},
    {.controlID = kPosition, .record = 8, .kind = kStampPopup, .key = "DtstpPositionOption"},
    {.controlID = kNoShow, .record = 9, .kind = kStampCheckBox},
    {.controlID = kColourList, .record = 6, .kind = kStampList},
    {.controlID = kColour, .record = 7, .kind = kStampPopup, .key = "DtstpColorOption"},
    {.controlID = 7900, .record = 0, .kind = kStampPush},
    {.controlID = 7901, .record = 1, .kind = kStampPush},
    {.controlID = 7902, .record = 2, .kind = kStampPush},
};
// A row added to or taken from the table must change this count too, or the build stops.
static_assert(std::size(kControlTable) == 17);

constexpr Feature kNone = {"", "", 0, IDENT_NONE};
const ConstraintRule cstDefinitionDateTime[] = {
    {MAIN_OPERATOR_MIN, 0, 0, nullptr, 0, nullptr, kNone, kNone, 0, nullptr},
};

// The list asks for its pop-up through a function of the record; here the answer is the same for
// every record.
SInt32 ColourPopup(PDEDialogRecord*) { return kColour; }
constexpr StampColourListControls kList = {kColourList, ColourPopup};

PDEDialogRecord* Rec(PMPrintSession session) {
    return StampPluginGetDialogRecordArgument(session, kStampGroupDateTime);
}

void Created(PDEDialogRecord* record) { StampLoadDontShow(record, kNoShow, "DateTime", kFlagKey); }

// The order matters: the pop-ups get their items first, because the colour list takes its number
// of rows from the colour pop-up's menu.
void Opened(PDEDialogRecord* record) {
    StampFillFromPPD(record);
    StampColourListOpen(record, record->window, kList);
}

void Closing(PDEDialogRecord* record) { StampColourListClose(record->window, kList); }

// Brings the list's selection in line with the colour pop-up, then picks the position picture from
// the position pop-up's value, with 0 when that pop-up has no control.
void Refresh(PDEDialogRecord* record, WindowRef window) {
    StampColourListRefresh(record, window, kList);
    PDEControlData* position = PDEDialogRecordFor(record, kPosition);
    const SInt32 value = position && position->control ? GetControl32BitValue(position->control) : 0;
    updateStampIconsArgument(record, window, CFSTR("DtstpPositionOption"), CFSTR("DateTime"),
                             kStampPositionIcons.type(value), kPositionIcon, true, true, record->session);
}

OSStatus Changed(PDEDialogRecord* record, WindowRef window, PDEControlData* data) {
    // The four pop-ups write their choice to the job ticket at once. The do-not-show box only
    // updates the dialog, and other controls, the colour pop-up among them, leave here with
    // nothing done.
    const SInt32 id = StampControlIDOf(data);
    if (id == kDate || id == kTime || id == kPages || id == kPosition) StampWriteChoice(record, data);
    else if (id != kNoShow) return kPDENoErr;
    return PDEDialogUpdate(record, window ? window : record->window);
}

// Accepts whatever is set. Its work is to read the controls into the records, which SaveData
// stores from.
Boolean CheckOK(PDEDialogRecord* record) {
    PDEDialogReadControls(record);
    return true;
}

OSStatus SaveData(PDEDialogRecord* record, const CFMutableDictionaryRef& dict, SInt32, Boolean* refused) {
    if (refused) *refused = false;
    if (!dict) return kPDENoErr;
    // Removal comes first: a record that is not enabled is passed over by StampStoreChoices, and
    // its key from an earlier save would otherwise stay.
    StampRemoveTableKeys(record, dict);
    StampSaveDontShow(record, dict, kNoShow, kFlagKey);
    StampStoreChoices(record, dict);
    return kPDENoErr;
}

// Leaves the do-not-show flag alone; StampCancelSalvage loads that in a separate step.
OSStatus LoadData(PDEDialogRecord* record, const CFMutableDictionaryRef& dict, SInt32) {
    StampLoadChoices(record, dict);
    return kPDENoErr;
}

OSStatus GetSummary(PDEDialogRecord* record, const CFMutableArrayRef& titles, const CFMutableArrayRef& values,
                    SInt32 mode) {
    PMPrintSession session = record->session;
    // A heading passes an empty key and gets an empty string as its value, since
    // StampAppendSummary drops a row whose value is null. For the same reason an option with no
    // value in the ticket gives no row.
    auto row = [&](std::string_view label, SInt32 indent, std::string_view key, bool colon) {
        StampAppendSummary(titles, values, StampSummaryTitle(label, indent, colon),
                           key.empty() ? CFSTR("") : StampCopyPpdAliasArgument(key, session));
    };
    // Mode 2 is the short form: three rows, no indent, with colons.
    if (mode == 2) {
        row("DateTime_DateOptionKey", 0, "DtstpDateOption", true);
        row("DateTime_TimeOptionKey", 0, "DtstpTimeOption", true);
        row("DateTime_PositionOptionKey", 0, "DtstpPositionOption", true);
        return kPDENoErr;
    }
    // Mode 0 indents the rows by 4 and the date and time below their heading by 8; other modes use
    // 0 and 4.
    const SInt32 indent = mode == 0 ? 4 : 0;
    row("DateTime_FormatLabelKey", indent, "", false);
    row("DateTime_DateOptionKey", indent + 4, "DtstpDateOption", false);
    row("DateTime_TimeOptionKey", indent + 4, "DtstpTimeOption", false);
    row("DateTime_PageOptionKey", indent, "DtstpPageOption", false);
    row("DateTime_ColorOptionKey", indent, "DtstpColorOption", false);
    row("DateTime_PositionOptionKey", indent, "DtstpPositionOption", false);
    return kPDENoErr;
}

// The answer is the state of the do-not-show box, not a comparison of settings.
Boolean IsSaved(PDEDialogRecord* record) { return PDEDialogFlag(record, kNoShow); }

// Closing sits in the getControlValues entry, so the colour list is let go when that step runs.
const PDEDialogForm kDateTimeForm = {
    .groupName = "DateTime",
    .table = PDEControlTable(kControlTable),
    .rules = cstDefinitionDateTime,
    .keys = StampPaneKeyTable(),
    .keyCount = kStampKeyTableCount,
    .titleKey = "DateTime_Title",
    .created = Created,
    .refresh = Refresh,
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

const DialogVTable* DateTimeDlgQueryInterface() { return PDEDialogShapeVTable<kDateTimeForm>(); }

// Refreshes the records from the job ticket; controls and dictionaries are not touched here.
void DateTimeDlgSalvageDataFromJobTicketArgument(PMPrintSession session) { StampSalvageRecord(Rec(session)); }

// Goes back to the user's stored settings and, through SaveData, writes them into the model
// dictionary again.
void DateTimeDlgOnCancelSalvageDataFromJobTicketArgument(PMPrintSession session) {
    StampCancelSalvage(Rec(session), kNoShow, "DateTime", kFlagKey);
}

// The list-edit dialog "1M": one per-page list's name and rows.  The rows
// (the body-start row, the page rows, the body-end row) are the current
// list of the pane's table, edited in place; the settings area shows the
// selected row's pages, print type, paper source, punch, staple and finish
// stapling.  A row's pages are checked against the other rows before the
// selection, Up, Down, Add or OK can leave it; a row that a rule of
// PDECustomize.CST.plist flags asks before its rule's changes apply.  OK
// stores the list into the per-user file; a save for the model dictionary
// writes the numbered per-page ticket keys.
#include "FolioPlugin.h"

#include "CF/Bundle.h"
#include "CFHelpers.h"
#include "FolioPageChecks.h"
#include "FolioRowRules.h"
#include "FolioTicketKeys.h"
#include "PDEConstraintTable.h"
#include "PDEControlToolkit.h"
#include "PDECoreContext.h"
#include "PDECustomControlTicket.h"
#include "PDECustomTicket.h"
#include "PDEDialogShape.h"
#include "PDEPPDAccess.h"
#include "PDEPPDOption.h"
#include "PDEPanelShape.h"
#include "PDEPlugin.h"
#include "PDEPreferences.h"

#include <cups/ppd.h>

namespace {

constexpr OSType kPush = kControlKindPushButton;
constexpr OSType kText = kControlKindStaticText;
constexpr OSType kPopup = kControlKindPopupButton;
constexpr OSType kBox = kControlKindCheckBox;

enum : SInt32 {
    kNameID = 3001,
    kPunchButtonID = 3002,
    kPunchTextID = 3003,
    kStapleButtonID = 3004,
    kStapleTextID = 3005,
    kRowsID = 3006,
    kUpID = 3007,
    kDownID = 3008,
    kAddID = 3009,
    kDeleteID = 3010,
    kPreviewPagesID = 3101,
    kAreaID = 3200,
    kPagesID = 3202,
    kPrintTypeID = 3205,
    kSourceID = 3207,
    kPunchID = 3209,
    kStapleID = 3215,
    kFinishID = 3216,
    kOKID = 3300,
    kCancelID = 3301,
};

// The record number is the control's index in record->records, and the loops below skip rows whose
// number is negative before they index. The key names the option and ticket entry of a control;
// rows without a key are passed over when menus are filled and when the settings are written to
// the ticket.
constexpr PDEControlRow kControlTable[] = {
    {.controlID = 3000, .kind = kText},
    {.controlID = kNameID, .record = 0, .kind = kControlKindEditUnicodeText, .key = "PP-ListName"},
    {.controlID = kPunchButtonID, .record = 1, .kind = kPush, .key = "PP-PunchOption"},
    {.controlID = kPunchTextID, .record = 2, .kind = kText},
    {.controlID = kStapleButtonID, .record = 3, .kind = kPush, .key = "PP-StapleOption"},
    {.controlID = kStapleTextID, .record = 4, .kind = kText},
    {.controlID = kRowsID, .record = 5, .kind = kControlKindDataBrowser},
    {.controlID = kUpID, .record = 6, .kind = kPush},
    {.controlID = kDownID, .record = 7, .kind = kPush},
    {.controlID = kAddID, .record = 8, .kind = kPush},
    {.controlID = kDeleteID, .record = 9, .kind = kPush},
    {.controlID = 3011, .record = 10, .kind = kPush},
    {.controlID = 3100, .record = 11, .kind = kControlKindGroupBox},
    {.controlID = kPreviewPagesID, .record = 12, .kind = kText},
    {.controlID = 3102, .kind = kText},
    {.controlID = 3103, .kind = kText},
    {.controlID = 3104, .record = 13, .kind = kControlKindPicture},
    {.controlID = kAreaID, .record = 14, .kind = kControlKindGroupBox},
    {.controlID = 3201, .kind = kText},
    {.controlID = kPagesID, .record = 15, .kind = kControlKindEditUnicodeText, .key = "PP-PageNumber"},
    {.controlID = 3203, .kind = kText},
    {.controlID = 3204, .record = 16, .kind = kText},
    {.controlID = kPrintTypeID, .record = 17, .kind = kPopup, .key = "PP-PrintType"},
    {.controlID = 3206, .record = 18, .kind = kText},
    {.controlID = kSourceID, .record = 19, .kind = kPopup, .key = "PP-InputSlot"},
    {.controlID = 3208, .record = 20, .kind = kText},
    {.controlID = kPunchID, .record = 21, .kind = kPopup, .key = "PP-PunchSet"},
    {.controlID = 3210, .record = 22, .kind = kBox},
    {.controlID = 3211, .record = 23, .kind = kPopup},
    {.controlID = 3212, .record = 24, .kind = kBox},
    {.controlID = 3213, .record = 25, .kind = kPush},
    {.controlID = 3214, .record = 26, .kind = kText},
    {.controlID = kStapleID, .record = 27, .kind = kPopup, .key = "PP-StapleSet"},
    {.controlID = kFinishID, .record = 28, .kind = kBox, .key = "PP-FinishStapling"},
    {.controlID = 3217, .record = 29, .kind = kBox, .key = "PP-Constraints"},
    {.controlID = kOKID, .record = 30, .kind = kPush},
    {.controlID = kCancelID, .record = 31, .kind = kPush},
    {.controlID = 3302, .record = 32, .kind = kControlKindIcon},
    {.controlID = 3303, .kind = kText},
};
// Six of the 39 controls are static texts without a record, which leaves the 33 records numbered 0
// to 32. A new row has to keep the numbers continuous and both figures in step, or the build stops
// here.
static_assert(std::size(kControlTable) == 39);
static_assert(PDEControlTable(kControlTable).recordCount() == 33);

// The form brings no rules of its own. The conflicts of the rows come from the session's rule
// table, which FlaggingChanges and ListEdit1MDlgUpdate read.
constexpr ConstraintRule kNoRules[] = {{MAIN_OPERATOR_MIN, 0, 0, nullptr, 0, nullptr, {}, {}, 0, nullptr}};

// The five settings of a page row: control, the row's choice and display
// text, and the option a body row's choice belongs to.
struct RowSetting {
    // The two pointers to members let one loop serve all five settings: row.*setting.choice reads
    // or writes the field that belongs to the control.
    SInt32 controlID;
    CFStringRef FolioRow::*choice;
    CFStringRef FolioRow::*text;
    std::string_view column;      // the browser column
    std::string_view pageOption;  // the option of a page row's choice
    std::string_view bodyOption;  // ... and of a body row's
};
// Print type and finish stapling use the same option for both kinds of row. The other three
// differ: a page row's staple choice is looked up under "PP-StapleSet", a body row's under
// "StapleOption".
constexpr RowSetting kSettings[] = {
    {kPrintTypeID, &FolioRow::printType, &FolioRow::printTypeText, "type", "PP-PrintType", "PP-PrintType"},
    {kSourceID, &FolioRow::paperSource, &FolioRow::paperSourceText, "sour", "PP-InputSlot", "OVInputSlot"},
    {kStapleID, &FolioRow::staple, &FolioRow::stapleText, "stpl", "PP-StapleSet", "StapleOption"},
    {kPunchID, &FolioRow::punch, &FolioRow::punchText, "hole", "PP-PunchSet", "PunchSet"},
    {kFinishID, &FolioRow::finishStapling, &FolioRow::finishStaplingText, "fini", "PP-FinishStapling",
     "PP-FinishStapling"},
};

// Packs the first four characters into one number, first character highest: "type" becomes
// 0x74797065. The text must have at least four characters, and the UInt8 casts keep a negative
// char from spreading its sign over the higher bytes.
constexpr DataBrowserPropertyID Property(std::string_view p) {
    return DataBrowserPropertyID(UInt32(UInt8(p[0])) << 24 | UInt32(UInt8(p[1])) << 16 | UInt32(UInt8(p[2])) << 8 |
                                 UInt32(UInt8(p[3])));
}
constexpr DataBrowserPropertyID kPageProperty = FourCC("page");

// The browser's columns, made here: the pages with the row's icon, then one
// column a setting.
struct Column {
    std::string_view property;
    std::string_view titleKey;
    UInt16 width;
    std::string_view enableKey;  // "ListEdit"/<key>/"Enable" false: no title, width 0
};
// The property names after "page" are the column names in kSettings; the item-data callback
// matches the two, so a column added here needs a setting there.
constexpr Column kColumns[] = {
    {"page", "ListEdit1M_ColumnPages", 188, ""},
    {"type", "ListEdit1M_ColumnPrintType", 84, ""},
    {"sour", "ListEdit1M_ColumnPaperSource", 92, ""},
    {"stpl", "ListEdit1M_ColumnStaple", 96, "PP-StapleSet"},
    {"hole", "ListEdit1M_ColumnPunch", 64, "PP-PunchSet"},
    {"fini", "ListEdit1M_ColumnFinishStapling", 68, "PP-FinishStapling"},
};

PDEDialogRecord* Rec(void* data) { return static_cast<PDEDialogRecord*>(data); }
// Gives null for a missing record and for a session whose pane is not the Folio pane, which is why
// the callers test the result before using it.
FolioPaneState* State(PDEDialogRecord* record) {
    return record ? FolioPluginGetStateArgument(record->session) : nullptr;
}
CFStringRef Localized(std::string_view key, std::string_view table = "Localizable") {
    return CFBundleCopyLocalizedString(PDECoreGetBundle(), std::string(key), std::string(table));
}
ppd_file_t* PPD(PMPrintSession session) {
    ppd_file_t* ppd = nullptr;
    GetPPDReference(session, &ppd);
    return ppd;
}
ControlRef Control(PDEDialogRecord* record, SInt32 id) {
    PDEControlData* data = PDEDialogRecordFor(record, id);
    return data ? data->control : nullptr;
}

// A row that was just added has kFolioNewRowPage and counts as a page row, although its pages are
// still to be typed.
bool IsPageRow(const FolioRow& row) { return row.startPage >= 0 && row.startPage <= kFolioNewRowPage; }
bool IsBodyRow(const FolioRow& row) {
    return row.startPage == kFolioBodyStartPage || row.startPage == kFolioBodyEndPage;
}

SInt32 ItemCount(ControlRef browser) {
    UInt32 count = 0;
    if (browser) GetDataBrowserItemCount(browser, kDataBrowserNoItem, false, kDataBrowserItemAnyState, &count);
    return SInt32(count);
}
// Items are numbered from 1, so 0 stands for no selection. The list is set to allow one selected
// row, which makes the first anchor sufficient.
SInt32 SelectedItem(ControlRef browser) {
    DataBrowserItemID first = 0, last = 0;
    if (browser) GetDataBrowserSelectionAnchor(browser, &first, &last);
    return SInt32(first);
}

// The row of an item (item k is row k - 1), or none.
FolioRow* RowOf(FolioPaneState* state, SInt32 item) {
    std::span<FolioRow> rows = state->lists->CurrentRows();
    // The item is tested against 1 before the cast, so a zero or negative number is not turned
    // into a huge index. Both the size of the list and kFolioMaxRows bound it.
    return item >= 1 && size_t(item) <= std::min(rows.size(), size_t(kFolioMaxRows)) ? &rows[size_t(item - 1)]
                                                                                      : nullptr;
}

bool Enabled(const CFDictionaryRef& group, std::string_view key) {
    CFDictionaryRef entry = CFAsDictionary(CFDictionaryGetValue(group, std::string(key)));
    CFTypeRef enable = entry ? CFDictionaryGetValue(entry, "Enable") : CFTypeRef();
    // A missing entry or a missing "Enable" counts as enabled; a setting is switched off by an
    // explicit false.
    return !enable || CFBooleanGetValue(CFAsBoolean(enable));
}

CFDictionaryRef PaneGroup(PMPrintSession session) {
    return CFAsDictionary(MyEntryPListCreateCustomDictionaryArgument(PDECoreGetPPDProductNameArgument(session), session));
}

// ------------------------------------------------------------ rows

// A body row takes the job's settings, each only when the model dictionary
// has it; display texts are the PPD's.
void SetJobTicketToBodyItemArgument(FolioRow& row, PMPrintSession session) {
    ppd_file_t* ppd = PPD(session);
    auto job = [&](const char* key) {
        CFStringRef value;
        // A failed read and an absent value both come back as null, so the ifs below leave the
        // row's field as it was.
        return PDECustomGetJobTicketPPDDict(session, CFSTR(key), &value) == 0 && value ? value : CFStringRef();
    };
    auto alias = [&](const char* key, const CFStringRef& choice) {
        CFStringRef text = PDECustomGetPPDAliasItem(CFSTR(key), choice, ppd);
        // Where the PPD has no display text, the choice keyword itself is shown.
        return text ? text : choice;
    };
    if (CFStringRef v = job("OVDuplex")) {
        row.printType = v;
        row.printTypeText = alias("OVDuplex", v);
    }
    if (CFStringRef v = job("OVInputSlot")) {
        row.paperSource = v;
        row.paperSourceText = alias("OVInputSlot", v);
    }
    if (CFStringRef set = job("StapleSet")) {
        // Two keys decide together: when "StapleSet" is "True" the actual choice is in
        // "StapleOption"; if that is absent, the row keeps its earlier staple setting.
        if (CFStringEqualsIgnoringCase(CFStringUTF8(set), "True")) {
            if (CFStringRef v = job("StapleOption")) {
                row.staple = v;
                row.stapleText = alias("StapleOption", v);
            }
        } else {
            // Without stapling the row stores the fixed choice "None", while its text is looked up
            // from the "StapleSet" value. Punch below differs: it stores the "PunchSet" value
            // itself, for example "False".
            row.staple = CFSTR("None");
            row.stapleText = alias("StapleSet", set);
        }
    }
    if (CFStringRef set = job("PunchSet")) {
        if (CFStringEqualsIgnoringCase(CFStringUTF8(set), "True")) {
            if (CFStringRef v = job("PunchOption")) {
                row.punch = v;
                row.punchText = alias("PunchOption", v);
            }
        } else {
            row.punch = set;
            row.punchText = alias("PunchSet", set);
        }
    }
}

void NewListRows(FolioPaneState* state, PMPrintSession session) {
    FolioLists& lists = *state->lists;
    // Whatever the current list held is cleared first. A new list then consists of two rows, body
    // start at index 0 and body end at index 1.
    MyBrowserTableClearArgument(lists);
    std::span<FolioRow> rows = lists.CurrentRows();
    if (rows.size() < 2) return;
    const FolioListDefaults defaults = FolioCreateListDefaults(session);
    for (SInt32 i = 0; i < 2; ++i) {
        FolioRow& row = rows[size_t(i)];
        row.used = true;
        row.startPage = i == 0 ? kFolioBodyStartPage : kFolioBodyEndPage;
        row.pageText = i == 0 ? defaults.bodyStartText : defaults.bodyEndText;
        row.printType = defaults.printType.bodyValue;
        row.printTypeText = defaults.printType.bodyText;
        row.paperSource = defaults.paperSource.bodyValue;
        row.paperSourceText = defaults.paperSource.bodyText;
        row.staple = defaults.staple.bodyValue;
        row.stapleText = defaults.staple.bodyText;
        row.punch = defaults.punch.bodyValue;
        row.punchText = defaults.punch.bodyText;
        row.finishStapling = row.finishStaplingText = CFSTR("");
        row.textOnTab = row.textOnTabText = row.indexPrint = row.indexPrintText = CFSTR("");
        // Runs last because it overwrites just the settings the job has; the defaults filled in
        // above remain for the rest.
        SetJobTicketToBodyItemArgument(row, session);
    }
}

// ------------------------------------------------------------ the browser

void Redraw(ControlRef browser) {
    // No item, a count of 0 and a null array stand for the whole list, and likewise no property
    // for all its columns.
    if (browser)
        UpdateDataBrowserItems(browser, kDataBrowserNoItem, 0, nullptr, kDataBrowserItemNoProperty,
                               kDataBrowserItemNoProperty);
}

// The preview of the selected row; nothing once the dialog has closed.
void UpdatePreview(PDEDialogRecord* record, FolioPaneState* state) {
    // An alert or an update can end the dialog while a caller is still running, so the window and
    // the preview are tested here for all callers.
    if (!record->window || !state->listEdit.preview) return;
    LEPaperViewUpdate(state->listEdit.preview.get(), &state->listEdit.drawn, *state->lists,
                      SelectedItem(Control(record, 3006)), record->window, record->session);
}

// The items carry nothing but the numbers 1 to n; the callbacks look up the row behind a number.
// After rows are moved, added or deleted, refilling the list is therefore enough to show them.
void AddItems(ControlRef browser, SInt32 n) {
    RemoveDataBrowserItems(browser, kDataBrowserNoItem, 0, nullptr, kDataBrowserItemNoProperty);
    std::vector<DataBrowserItemID> items;
    for (SInt32 i = 1; i <= n; ++i) items.push_back(DataBrowserItemID(i));
    if (!items.empty())
        AddDataBrowserItems(browser, kDataBrowserNoItem, UInt32(items.size()), items.data(), kPageProperty);
}

void Select(PDEDialogRecord* record, SInt32 item) {
    ControlRef browser = Control(record, kRowsID);
    if (!browser || item < 1) return;
    const DataBrowserItemID id = DataBrowserItemID(item);
    // The browser answers a changed selection with notifications, so MyBrowserNotification can run
    // SelectRow, with its alert and update, before this call returns. Callers must expect the row,
    // the flags and even the window to have changed.
    SetDataBrowserSelectedItems(browser, 1, &id, kDataBrowserItemsAssign);
    RevealDataBrowserItem(browser, id, kPageProperty, true);
}

// The icon of a row: a flagged row's warning; a body row the job's duplex;
// a page row its print type's ("Same": the body's).
std::pair<const char*, UInt8> RowIcon(const FolioRow& row, const FolioRow& body, PMPrintSession session) {
    // The conflict mark is tested first and so hides the print type's icon.
    if (row.conflict) return {"Warning.icns", 0x98};
    auto byType = [](const std::string& type) -> std::pair<const char*, UInt8> {
        if (type == "Single") return {"pp/body_simplex.icns", 0x92};
        if (type == "Double") return {"pp/body_duplex.icns", 0x93};
        return {nullptr, 0};
    };
    if (IsBodyRow(row)) {
        CFStringRef duplex;
        if (PDECustomGetJobTicketPPDDict(session, CFSTR("OVDuplex"), &duplex) != 0) return {nullptr, 0};
        return byType(CFStringUTF8(duplex));
    }
    const std::string& type = CFStringUTF8(row.printType);
    if (type == "Blank") return {"pp/body_brank.icns", 0x91};
    // "Same" takes the print type of the body row passed in: with a body of "Double" the row gets
    // the duplex icon. A type that is neither "Single" nor "Double" gets no icon.
    if (type == "Same") return byType(CFStringUTF8(body.printType));
    return byType(type);
}

CFStringRef CellText(const FolioRow& row, const RowSetting& setting, PMPrintSession session) {
    const std::string_view option = IsPageRow(row) ? setting.pageOption : setting.bodyOption;
    // The text is looked up afresh in the PPD from the stored choice; the text saved in the row is
    // the fallback for an empty choice or one the PPD has no text for.
    if (CFStringRef choice = row.*setting.choice; choice && CFStringGetLength(choice) > 0)
        if (CFStringRef alias = PDECustomGetPPDAliasItem(CFSTR(option), choice, PPD(session))) return alias;
    return row.*setting.text;
}

OSStatus MyBrowserSetGetItemData(ControlRef browser, DataBrowserItemID item, DataBrowserPropertyID property,
                                 DataBrowserItemDataRef itemData, Boolean setValue) {
    // The control's reference holds the dialog record. ListEdit1MDlgClose sets it to 0, after
    // which State gives null and the callback leaves without touching a row.
    PDEDialogRecord* record = Rec(reinterpret_cast<void*>(GetControlReference(browser)));
    FolioPaneState* state = State(record);
    FolioRow* row = state ? RowOf(state, SInt32(item)) : nullptr;
    // Requests to store a value are ignored; the rows are changed through the settings area.
    if (!row || setValue) return kPDENoErr;
    PMPrintSession session = record->session;
    if (property == kPageProperty) {
        // Item 1, the body-start row, is passed along for page rows of type "Same". It exists here
        // because a row was found, so the list is not empty.
        const auto [file, type] = RowIcon(*row, *RowOf(state, 1), session);
        if (file)
            if (IconRef icon = GetPPIconRefArgument(CFSTR(file), FolioIconType(type), session)) {
                SetDataBrowserItemDataIcon(itemData, icon);
                // GetPPIconRefArgument hands over a reference, which is given back once the cell
                // has been filled.
                ReleaseIconRef(icon);
            }
        CFStringRef text = row->pageText;
        if (row->startPage == kFolioBodyStartPage || row->startPage == kFolioBodyEndPage) {
            CFStringRef body = Localized(row->startPage == kFolioBodyStartPage ? "ListEdit1M_Body1" : "ListEdit1M_BodyEnd");
            // A body row shows the label in the current language; the stored text stays when it
            // differs from that label in letter case alone.
            if (!CFStringEqualsIgnoringCase(CFStringUTF8(body), CFStringUTF8(text))) text = body;
        }
        if (text) SetDataBrowserItemDataText(itemData, text);
        return kPDENoErr;
    }
    for (const RowSetting& setting : kSettings)
        if (property == Property(setting.column)) {
            if (CFStringRef text = CellText(*row, setting, session)) SetDataBrowserItemDataText(itemData, text);
            return kPDENoErr;
        }
    // Lets the browser know that a property is not one of the page or setting columns, which it
    // may ask for on its own account.
    return errDataBrowserPropertyNotSupported;
}

// By start page, signed: the body-start row first, new rows before the
// body-end row; equal start pages compare false both ways.
Boolean MyBrowserItemComparison(ControlRef browser, DataBrowserItemID a, DataBrowserItemID b,
                                DataBrowserPropertyID property) {
    PDEDialogRecord* record = Rec(reinterpret_cast<void*>(GetControlReference(browser)));
    FolioPaneState* state = State(record);
    FolioRow* ra = state ? RowOf(state, SInt32(a)) : nullptr;
    FolioRow* rb = state ? RowOf(state, SInt32(b)) : nullptr;
    // The comparison has to be strict, since a sort needs two equal rows to be less neither way
    // round. Without both rows, or for another property, the item numbers decide.
    if (property == kPageProperty && ra && rb) return ra->startPage < rb->startPage;
    return a < b;
}

void MyBrowserNotification(ControlRef browser, DataBrowserItemID item, DataBrowserItemNotification message);

// ------------------------------------------------------------ the settings area

void ShowPageText(PDEDialogRecord* record, const CFStringRef& text) {
    // Brings the field, its record and the preview's caption to the same text; a null text is
    // shown as empty.
    const CFStringRef shown = text ? text : CFSTR("");
    if (ControlRef pages = Control(record, kPagesID)) SetEditTextCFString(pages, shown, true);
    // The record gets its own mutable copy, so later typing into the record does not alter the
    // row's string.
    if (PDEControlData* data = PDEDialogRecordFor(record, kPagesID)) data->currentText = CFStringCreateMutableCopy(shown);
    if (ControlRef caption = Control(record, kPreviewPagesID)) SetStaticTextCFString(caption, shown, true);
}

// The page field empties (its record keeps its text) and the five settings
// take their PPD defaults.
void vDefaultAndDisableForSettingArea(PDEDialogRecord* record) {
    if (ControlRef pages = Control(record, kPagesID)) SetEditTextCFString(pages, CFSTR(""), true);
    for (const RowSetting& setting : kSettings) {
        PDEControlData* data = PDEDialogRecordFor(record, setting.controlID);
        if (!data || !data->option) continue;
        PDEControlDataSetDefaultSetting(data);
        PDEControlDataUpdateControl(data);
        if (data->control) Draw1Control(data->control);
    }
}

// The row's five choices into their records and controls.
void ShowRowChoices(PDEDialogRecord* record, const FolioRow& row) {
    for (const RowSetting& setting : kSettings) {
        PDEControlData* data = PDEDialogRecordFor(record, setting.controlID);
        CFStringRef choice = row.*setting.choice;
        // An empty choice leaves the control at its present value; it does not reset it.
        if (!data || !choice || CFStringGetLength(choice) == 0) continue;
        PDEControlDataSetPPDValueString(data, choice);
        PDEControlDataUpdateControl(data);
    }
}

// Writes the settings controls of the table into the model dictionary.
void SetToJobTicketValueAtSettingPart(PDEDialogRecord* record) {
    // 3210, 3211 and 3212 have no key in the table, so the test below passes over them. The values
    // are read from the controls, which means the controls must be filled before this is called.
    for (SInt32 id : {3205, 3207, 3209, 3210, 3211, 3212, 3215, 3216}) {
        const PDEControlRow* row = record->form->table.find(id);
        PDEControlData* data = PDEDialogRecordFor(record, id);
        if (!row || !data || !data->control || row->key.empty()) continue;
        const CFStringRef key = PDEControlRowKey(*row);
        if (row->kind == kBox)
            PDECustomSetJobTicketWithCheckboxArgument(key, data->control, data->option, record->session);
        else if (row->kind == kPopup)
            PDECustomSetJobTicketWithPopupButtonArgument(key, data->control, data->option, record->session);
    }
}

void ListEdit1MDlgSetControlEnableDisable(PDEDialogRecord* record) {
    FolioPaneState* state = State(record);
    ControlRef browser = Control(record, kRowsID);
    if (!state || !browser) return;
    // The first and last items are the body rows, so a page row is an item with 1 < a < n. The
    // tests below all follow from this.
    const SInt32 n = ItemCount(browser), a = SelectedItem(browser);
    auto enable = [&](SInt32 id, bool on) {
        if (ControlRef c = Control(record, id)) on ? EnableControl(c) : DisableControl(c);
    };
    enable(kAddID, a == 0 || n < kFolioMaxRows);
    const bool page = a > 1 && a < n;
    enable(kDeleteID, page);
    // Moves stay between the body rows. With n = 5 the page rows are 2, 3 and 4: Up works for 3
    // and 4, Down for 2 and 3. With n = 3 there is one page row and neither works.
    enable(kUpID, n > 3 && a >= 3 && a <= n - 1);
    enable(kDownID, n > 3 && a >= 2 && a <= n - 2);
    const FolioRow* row = RowOf(state, state->selectedRow);
    // A flagged row whose changes were refused has its settings reset to defaults and the area
    // disabled, until another selection clears declinedRow.
    if (page && row && row->conflict && state->selectedRow == state->declinedRow) {
        vDefaultAndDisableForSettingArea(record);
        enable(kAreaID, false);
    } else {
        enable(kAreaID, page);
    }
    // These come last so that an option that is not installed ends up disabled whatever was
    // enabled before.
    if (!state->listEdit.punchAvailable) {
        enable(kPunchButtonID, false);
        enable(kPunchTextID, false);
    }
    if (!state->listEdit.stapleAvailable) {
        enable(kStapleButtonID, false);
        enable(kStapleTextID, false);
    }
}

// ------------------------------------------------------------ page checks

const TextInfo* PageRule(PDEDialogRecord* record) {
    PDEControlData* data = PDEDialogRecordFor(record, kPagesID);
    return data ? data->textInfo : nullptr;
}

void ShowAlert(PDEDialogRecord* record, const CFStringRef& message) {
    if (message)
        MyShowAlertForActEvtArgument(kAlertCautionAlert, message, CFStringRef(), 1, 1, CFStringRef(), CFStringRef(),
                                     CFStringRef(), false, record->session);
}

void FocusPages(PDEDialogRecord* record, const FolioRow* row) {
    // A flagged row does not get the keyboard focus, as its settings area may be disabled.
    if (row && row->conflict) return;
    if (ControlRef pages = Control(record, kPagesID)) SetKeyboardFocus(record->window, pages, 1);
}

// The selected row's pages, when they changed: checked, and on success
// stored in their normal form with their start page.  0, or -50 after the
// alert.
OSStatus ListEdit1MDlgEditPageNumber(PDEDialogRecord* record) {
    FolioPaneState* state = State(record);
    if (!state) return kPDENoErr;
    FolioRow* row = RowOf(state, state->selectedRow);
    // The field's text first: what an input method still holds is in the
    // field, not yet in the row.
    PDEControlData* field = PDEDialogRecordFor(record, kPagesID);
    if (field && field->control) {
        PDEControlDataUpdateSetting(field);
        if (row && IsPageRow(*row) && field->currentText) row->pageText = CFStringCreateCopy(CFStringRef(field->currentText));
    }
    // pageChanged saves repeated checks: callers that need one regardless set it before the call.
    // Body rows have no pages to check.
    if (!state->pageChanged || !row || !IsPageRow(*row)) return kPDENoErr;
    CFStringRef normalized, message;
    // Items count from 1 and the rows from 0, hence the - 1. The whole list is passed because the
    // pages are compared with those of the other rows.
    const SInt32 err = FolioCheckRowPages(state->lists->CurrentRows(), state->selectedRow - 1, row->pageText,
                                          PageRule(record), &normalized, &message);
    if (err != 0) {
        ShowAlert(record, message);
        // pageChanged stays set and the row keeps the refused text, so the next attempt to leave
        // is checked again.
        return kPDEParamErr;
    }
    row->pageText = normalized;
    // The start page is what the browser sorts by; it has to be renewed together with the text.
    row->startPage = MyBrowserGetStartPage(normalized);
    ShowPageText(record, normalized);
    Redraw(Control(record, kRowsID));
    state->pageChanged = false;
    return kPDENoErr;
}

// A click on Up, Down, Add or OK while a page row is selected checks its
// pages first; a failed check stops the click.
OSStatus ListEdit1MDlgControlClickEvent(EventHandlerCallRef, EventRef event, void* userData) {
    PDEDialogRecord* record = Rec(userData);
    FolioPaneState* state = State(record);
    ControlRef control = nullptr;
    GetEventParameter(event, kEventParamDirectObject, typeControlRef, nullptr, sizeof control, nullptr, &control);
    ControlRef browser = Control(record, kRowsID);
    // Returning "not handled" lets the click go on to the button. The kPDENoErr at the end claims
    // the event instead, which is how a failed check stops the click.
    if (!state || !control || !browser || !IsControlEnabled(control)) return kPDEEventNotHandled;
    const SInt32 a = SelectedItem(browser), n = ItemCount(browser);
    if (a <= 1 || a >= n) return kPDEEventNotHandled;
    // Forces the check, which would otherwise be skipped for a row without new typing.
    state->pageChanged = true;
    if (ListEdit1MDlgEditPageNumber(record) == kPDENoErr) return kPDEEventNotHandled;
    FocusPages(record, RowOf(state, a));
    RevealDataBrowserItem(browser, DataBrowserItemID(a), kPageProperty, true);
    return kPDENoErr;
}

// Leaving a page row checks its stored pages; a failure selects it again
// (without checking again) after the alert.
void CheckOnLeave(PDEDialogRecord* record, SInt32 item) {
    FolioPaneState* state = State(record);
    FolioRow* row = state ? RowOf(state, item) : nullptr;
    // Works on the row's stored text, not the page field, because the field may already belong to
    // the newly selected row. checkOnLeave is off while the code itself moves the selection.
    if (!row || !state->checkOnLeave || !IsPageRow(*row)) return;
    CFStringRef normalized, message;
    const SInt32 err = FolioCheckRowPages(state->lists->CurrentRows(), item - 1, row->pageText, PageRule(record),
                                          &normalized, &message);
    ControlRef browser = Control(record, kRowsID);
    if (err == 0) {
        row->pageText = normalized;
        row->startPage = MyBrowserGetStartPage(normalized);
        Redraw(browser);
        return;
    }
    ShowAlert(record, message);
    // The alert lets other events run, so the dialog may have closed in the meantime.
    if (!record->window || !browser) return;
    // Selecting the row again deselects another one, which would start this check a second time;
    // the flag prevents that. The selection flags are relaxed for the step and then put back to
    // one row, never empty.
    state->checkOnLeave = false;
    SetDataBrowserSelectionFlags(browser, kDataBrowserResetSelection);
    Select(record, item);
    SetDataBrowserSelectionFlags(browser, kDataBrowserSelectOnlyOne | kDataBrowserNeverEmptySelectionSet);
    state->checkOnLeave = true;
    FocusPages(record, row);
}

// ------------------------------------------------------------ conflict alert

struct RuleChange {
    std::string key, value;
};

// The changes the row's flagging rules ask for, in order, at most 30.
std::vector<RuleChange> FlaggingChanges(const FolioRow& row, PMPrintSession session) {
    std::vector<RuleChange> changes;
    const CSTHelpTable* table = PDECoreGetCSTHelpTablePtrArgument(session);
    if (!table) return changes;
    // The row's rule numbers end at the first -1 or after kFolioRulesKept entries.
    for (SInt32 i = 0; i < kFolioRulesKept && row.rules[size_t(i)] != -1; ++i) {
        const SInt32 n = row.rules[size_t(i)];
        // The number indexes the session's rule table, so numbers outside it and empty places are
        // passed over.
        if (n < 0 || n >= table->ruleCount || !table->rules[size_t(n)]) continue;
        const Feature& change = table->rules[size_t(n)]->rule.Change;
        // The names lie in arrays of fixed size; strnlen stops at the array's end when a name
        // fills it without a terminating zero.
        changes.push_back({std::string(change.FeatureName, strnlen(change.FeatureName, sizeof change.FeatureName)),
                           std::string(change.FeatureItem, strnlen(change.FeatureItem, sizeof change.FeatureItem))});
    }
    return changes;
}

CFStringRef OldValue(const FolioRow& row, std::string_view key) {
    if (key == "PP-PrintType") return row.printType;
    if (key == "PP-InputSlot") return row.paperSource;
    if (key == "PP-PunchSet") return row.punch;
    if (key == "PP-StapleSet") return row.staple;
    // For other keys the old value is unknown here, and the alert's line has nothing before the
    // arrow.
    return CFStringRef();
}

// The alert's text: its first line, then "[option] old => new" a change.
CFStringRef ConflictText(const FolioRow& row, const std::vector<RuleChange>& changes, PMPrintSession session) {
    ppd_file_t* ppd = PPD(session);
    std::string text = CFStringUTF8(Localized("ListEditAlert")) + "\n";
    for (const RuleChange& change : changes) {
        const CFStringRef key = CFSTR(change.key);
        auto alias = [&](const CFStringRef& choice) {
            CFStringRef a = choice ? PDECustomGetPPDAliasItem(key, choice, ppd) : CFStringRef();
            return a ? CFStringUTF8(a) : std::string();
        };
        CFStringRef option = PDECustomGetPPDAliasKey(key, ppd);
        // With an option shown as "Staple" and texts "A" and "B" the line reads "[Staple] A => B".
        // A missing text leaves its place empty and keeps the rest of the line.
        text += "\n[" + (option ? CFStringUTF8(option) : std::string()) + "] " + alias(OldValue(row, change.key)) +
                " => " + alias(CFSTR(change.value));
    }
    return CFSTR(text);
}

// The accepted changes: the row's mark cleared, each key's new value into
// the row (or the list's options, also into the model dictionary).
void vOKButtonAtCstAlertWindows(FolioPaneState* state, FolioRow& row, const std::vector<RuleChange>& changes,
                                PMPrintSession session) {
    row.conflict = false;
    ppd_file_t* ppd = PPD(session);
    // The clamp keeps the index inside the array even when no list is current and current is
    // negative.
    FolioList& list = state->lists->lists[size_t(std::clamp<SInt32>(state->lists->current, 0, kFolioMaxLists - 1))];
    for (const RuleChange& change : changes) {
        const CFStringRef value = CFSTR(change.value);
        auto take = [&](CFStringRef FolioRow::*choice, CFStringRef FolioRow::*text) {
            // A row field without a choice is left alone, so a change does not give a row a
            // setting it lacked. The display text is replaced if the row has one and the PPD knows
            // the new value.
            if (!(row.*choice)) return;
            row.*choice = value;
            if (row.*text)
                if (CFStringRef alias = PDECustomGetPPDAliasItem(CFSTR(change.key), value, ppd)) row.*text = alias;
        };
        const std::string& k = change.key;
        if (k == "PP-PrintType") take(&FolioRow::printType, &FolioRow::printTypeText);
        else if (k == "PP-InputSlot") take(&FolioRow::paperSource, &FolioRow::paperSourceText);
        else if (k == "PP-StapleSet") take(&FolioRow::staple, &FolioRow::stapleText);
        else if (k == "PP-FinishStapling") take(&FolioRow::finishStapling, &FolioRow::finishStaplingText);
        else if (k == "PP-PunchSet") take(&FolioRow::punch, &FolioRow::punchText);
        else if (k == "PP-TextOnTab") take(&FolioRow::textOnTab, &FolioRow::textOnTabText);
        else if (k == "PP-IndexPrint") take(&FolioRow::indexPrint, &FolioRow::indexPrintText);
        else if (k == "PP-TabPosition") take(&FolioRow::tabPosition, &FolioRow::tabPositionText);
        else if (k == "PP-PunchOption" && list.punchOption) {
            list.punchOption = value;
            PDECustomSetJobTicketPPDDict(session, CFSTR("PP-PunchOption"), value);
        } else if (k == "PP-StapleOption" && list.stapleOption) {
            list.stapleOption = value;
            PDECustomSetJobTicketPPDDict(session, CFSTR("PP-StapleOption"), value);
        }
    }
}

// ------------------------------------------------------------ update

OSStatus ListEdit1MDlgUpdate(PDEDialogData data, WindowRef window);

// Update, and whether the window is still there afterwards.
bool UpdateStays(PDEDialogRecord* record) {
    // The window is remembered beforehand because ListEdit1MDlgUpdate can close the dialog; a
    // different record->window afterwards tells the caller to stop.
    WindowRef window = record->window;
    if (!window) return false;
    ListEdit1MDlgUpdate(record, window);
    return record->window == window;
}

void SelectRow(PDEDialogRecord* record, FolioPaneState* state, SInt32 item) {
    FolioRow* row = RowOf(state, item);
    if (!row) return;
    state->selectedRow = item;
    // Cleared with each selection, so a flagged row that was refused asks again the next time it
    // is selected.
    state->declinedRow = 0;
    ControlRef browser = Control(record, kRowsID);
    if (row->conflict) {
        const std::vector<RuleChange> changes = FlaggingChanges(*row, record->session);
        // The alert runs its own event loop, in which this dialog may be closed. If the window
        // changed, the function returns without using the row or the controls again.
        WindowRef window = record->window;
        const SInt16 answer =
            MyShowAlertForActEvtArgument(kAlertCautionAlert, ConflictText(*row, changes, record->session),
                                         CFStringRef(), 2, 1, CFStringRef(), CFStringRef(), CFStringRef(), false,
                                         record->session);
        if (record->window != window || !window) return;
        if (answer != 1) {
            // Remembered for ListEdit1MDlgSetControlEnableDisable, which keeps the settings area
            // disabled for this row. The return below comes before the ticket is written, and the
            // row keeps its values and its mark.
            state->declinedRow = item;
            vDefaultAndDisableForSettingArea(record);
            Redraw(browser);
            UpdatePreview(record, state);
            return;
        }
        vOKButtonAtCstAlertWindows(state, *row, changes, record->session);
    }
    // A page row fills the controls with its own pages and choices; a body row is not edited here,
    // so the area goes back to defaults.
    if (IsPageRow(*row)) {
        ShowPageText(record, row->pageText);
        ShowRowChoices(record, *row);
    } else {
        vDefaultAndDisableForSettingArea(record);
        UpdatePreview(record, state);
    }
    // Follows the filling of the controls because it reads them; the update after it then works
    // with a ticket that matches the selected row.
    SetToJobTicketValueAtSettingPart(record);
    UpdateStays(record);
}

void MyBrowserNotification(ControlRef browser, DataBrowserItemID item, DataBrowserItemNotification message) {
    PDEDialogRecord* record = Rec(reinterpret_cast<void*>(GetControlReference(browser)));
    FolioPaneState* state = State(record);
    // Notifications also arrive while the dialog is closing, when there is no window to work with.
    if (!state || !record->window) return;
    switch (message) {
    case kDataBrowserItemSelected:
        // The range is tested before the cast, since item numbers are unsigned and may lie beyond
        // the rows a list can hold.
        if (item >= 1 && item <= UInt32(kFolioMaxRows)) SelectRow(record, state, SInt32(item));
        break;
    case kDataBrowserItemDeselected:
        CheckOnLeave(record, SInt32(item));
        break;
    case kDataBrowserSelectionSetChanged:
        // Up, Down, Add and Delete depend on the position of the selected row, so they are set
        // again whenever the selection changes.
        ListEdit1MDlgSetControlEnableDisable(record);
        UpdatePreview(record, state);
        break;
    default:
        break;
    }
}

// The option texts beside the punch and staple buttons.
void UpdateOptionTexts(PDEDialogRecord* record) {
    PMPrintSession session = record->session;
    CFDictionaryRef listEdit = CFAsDictionary(CFDictionaryGetValue(PaneGroup(session), "ListEdit"));
    ppd_file_t* ppd = PPD(session);
    // The job's choice, its PPD default while the ticket has none yet.
    auto job = [&](const char* key) {
        CFStringRef value;
        if (PDECustomGetJobTicketPPDDict(session, CFSTR(key), &value) == 0 && value) return value;
        return ppd ? PDECustomGetPPDDefaultItem(CFSTR(key), ppd) : CFStringRef();
    };
    auto show = [&](SInt32 id, const char* key, const CFStringRef& choice) {
        ControlRef text = Control(record, id);
        CFStringRef alias = choice ? PDECustomGetPPDAliasItem(CFSTR(key), choice, ppd) : CFStringRef();
        // Without a display text the control keeps its former one and is not emptied.
        if (text && alias) SetStaticTextCFString(text, alias, true);
    };
    if (Enabled(listEdit, "PP-PunchOption")) {
        // The text follows whoever decides about punching: "False" for the job shows the list's
        // own "PP-PunchOption", "True" shows the job's "PunchOption". Any other value changes
        // nothing.
        const std::string set = CFStringUTF8(job("PunchSet"));
        if (set == "False") show(kPunchTextID, "PP-PunchOption", job("PP-PunchOption"));
        else if (set == "True") show(kPunchTextID, "PunchOption", job("PunchOption"));
    }
    // While the job staples, the text keeps what it showed.
    if (Enabled(listEdit, "PP-StapleOption") && CFStringUTF8(job("StapleSet")) == "False")
        show(kStapleTextID, "PP-StapleOption", job("PP-StapleOption"));
}

OSStatus ListEdit1MDlgUpdate(PDEDialogData data, WindowRef window) {
    PDEDialogRecord* record = Rec(data);
    FolioPaneState* state = State(record);
    if (!record || !window || !state || !PDECoreGetContextArgument(record->session)) return kPDENoErr;
    PMPrintSession session = record->session;
    // Another print dialog saved the lists: this one ends as cancelled, and
    // nothing of it may run on.
    if (PDECoreIsUserPListUpdated(session)) {
        // The window is compared so that the cancel reaches the dialog this update was called for.
        if (CoreDialog* dialog = FolioPluginGetDialogArgument(session, kFolioListEditGroup);
            dialog && dialog->window == window) {
            dialog->result = kCoreDialogResultCancel;
            CoreDialogClose(dialog);
        }
        return kPDENoErr;
    }
    if (FolioRow* row = RowOf(state, state->selectedRow); row && IsPageRow(*row)) {
        // Visible controls are enabled first; the dialog update and
        // ListEdit1MDlgSetControlEnableDisable below then disable those that must not be used. In
        // the other order this loop would undo their work.
        for (SInt32 id : {SInt32(kPagesID), SInt32(kPrintTypeID), SInt32(kSourceID), SInt32(kPunchID), SInt32(kStapleID), SInt32(kFinishID), SInt32(3217)})
            if (ControlRef c = Control(record, id); c && IsControlVisible(c)) EnableControl(c);
        ShowPageText(record, row->pageText);
        ShowRowChoices(record, *row);
        SetToJobTicketValueAtSettingPart(record);
    }
    PDEDialogUpdate(record, window);
    UpdateOptionTexts(record);
    ControlRef browser = Control(record, kRowsID);
    const CSTHelpTable* table = PDECoreGetCSTHelpTablePtrArgument(session);
    if (table && table->ruleCount > 0) {
        // The rules set and clear the rows' conflict marks, so they run before the redraw that
        // shows the warning icons and before the buttons are set, which also read the marks.
        oPPCstUpdateUIConstraintsArgument(*state->lists, session);
        Redraw(browser);
    }
    ListEdit1MDlgSetControlEnableDisable(record);
    // A finish-stapling value a rule wrote into the ticket reaches the row.
    CFStringRef finish;
    FolioRow* row = RowOf(state, state->selectedRow);
    // The row's choice was written to the ticket above, so a different value here comes from the
    // steps in between. Comparing first avoids a needless redraw.
    if (row && IsPageRow(*row) && PDECustomGetJobTicketPPDDict(session, CFSTR("PP-FinishStapling"), &finish) == 0 &&
        finish && CFStringUTF8(finish) != CFStringUTF8(row->finishStapling)) {
        row->finishStapling = finish;
        if (CFStringRef alias = PDECustomGetPPDAliasItem(CFSTR("PP-FinishStapling"), finish, PPD(session)))
            row->finishStaplingText = alias;
        Redraw(browser);
    }
    return kPDENoErr;
}

// ------------------------------------------------------------ changes

bool Recheck(PDEDialogRecord* record, FolioPaneState* state, SInt32 a) {
    FolioRow* row = RowOf(state, a);
    // With no selection or a body row there is nothing to check, and the caller may go on.
    if (!row || !IsPageRow(*row)) return true;
    state->pageChanged = true;
    if (ListEdit1MDlgEditPageNumber(record) == kPDENoErr) return true;
    FocusPages(record, row);
    RevealDataBrowserItem(Control(record, kRowsID), DataBrowserItemID(a), kPageProperty, true);
    return false;
}

void MoveRow(PDEDialogRecord* record, FolioPaneState* state, SInt32 step) {
    ControlRef browser = Control(record, kRowsID);
    const SInt32 a = SelectedItem(browser), n = ItemCount(browser);
    // The check comes before the swap, while item a still is the row whose text stands in the page
    // field.
    if (!Recheck(record, state, a)) return;
    const SInt32 b = a + step;
    // This tests the ends of the list alone. Keeping page rows from changing places with the body
    // rows is left to the enabling of the buttons, so a new caller has to observe those limits
    // itself.
    if (a < 1 || b < 1 || b > n) return;
    // Whole rows change places, so pages, settings and conflict mark travel together. For a = 3
    // and step -1 items 3 and 2 are exchanged and item 2 is selected afterwards.
    std::swap(*RowOf(state, a), *RowOf(state, b));
    AddItems(browser, n);
    Select(record, step < 0 ? std::max(1, b) : std::min(n, b));
}

void AddRow(PDEDialogRecord* record, FolioPaneState* state) {
    ControlRef browser = Control(record, kRowsID);
    const SInt32 n = ItemCount(browser);
    // Fewer than two items means there are no body rows to insert between, and a full list has no
    // place for the body-end row to move to.
    if (!Recheck(record, state, SelectedItem(browser)) || n < 2 || n >= kFolioMaxRows) return;
    // The body-end row moves down one place and the new row takes its old one: with n = 4 the end
    // row goes from item 4 to item 5, and item 4 becomes the new row.
    FolioRow* end = RowOf(state, n);
    FolioRow* next = RowOf(state, n + 1);
    if (!end || !next) return;
    *next = *end;
    FolioRow& row = *end;
    // The place still holds the old body-end row; everything in it is reset before the new values
    // go in.
    row = FolioRow{};
    row.used = true;
    row.pageText = CFSTR("");
    row.startPage = kFolioNewRowPage;
    for (const RowSetting& setting : kSettings) {
        PDEControlData* data = PDEDialogRecordFor(record, setting.controlID);
        if (!data) continue;
        // Each control's record is put back to its default, and the row takes its choice and text
        // from there, so the new row and the settings area agree.
        PDEControlDataSetDefaultSetting(data);
        row.*setting.choice = PDEControlDataGetPPDValueString(data);
        row.*setting.text = PDEControlDataGetPPDAliasString(data);
    }
    AddItems(browser, n + 1);
    Select(record, n);
    // Set here as well, so the focus and the typing that follows refer to the new row whatever the
    // notification did.
    state->selectedRow = n;
    FocusPages(record, &row);
    // The new row has no pages yet; the mark makes the next check look at it even if nothing is
    // typed.
    state->pageChanged = true;
}

void DeleteRow(PDEDialogRecord* record, FolioPaneState* state) {
    ControlRef browser = Control(record, kRowsID);
    const SInt32 a = SelectedItem(browser), n = ItemCount(browser);
    FolioRow* row = RowOf(state, a);
    // Cleared at the start so that unfinished pages do not hold up the deletion of their own row.
    state->pageChanged = false;
    if (!row || !IsPageRow(*row)) return;
    std::span<FolioRow> rows = state->lists->CurrentRows();
    // Closes the gap from above: with n = 5 and a = 3, rows[3] moves to rows[2] and rows[4] to
    // rows[3], and rows[4] is then emptied.
    for (SInt32 i = a - 1; i + 1 < n; ++i) rows[size_t(i)] = rows[size_t(i) + 1];
    rows[size_t(n - 1)] = FolioRow{};
    // The following row takes the place: leaving the deleted one checks
    // nothing.
    state->checkOnLeave = false;
    AddItems(browser, n - 1);
    // Item a still exists in the shorter list: a page row has a < n, so at the latest it is now
    // the body-end row.
    Select(record, a);
    state->checkOnLeave = true;
    state->selectedRow = a;
    SetKeyboardFocus(record->window, browser, 1);
    state->pageChanged = false;
}

// Cancel: edits dropped (the list read again, or a new list's rows
// cleared), the committed options back in the model dictionary, and the
// main panel's list chosen again.
void CancelEdits(PDEDialogRecord* record, FolioPaneState* state) {
    FolioLists& lists = *state->lists;
    // An existing list is read again from its stored form; a new one has no stored form and is
    // emptied.
    if (lists.editing)
        MyListEditBrowserLoadDataArgument(lists, record->session);
    else
        MyBrowserTableClearArgument(lists);
    state->pageChanged = false;
    FolioWriteListOptions(record->session, state->punchOption, state->stapleOption);
    // The committed options are the list's again, whatever the punch and
    // staple dialogs chose meanwhile.
    if (lists.editing && lists.current >= 0 && lists.current < kFolioMaxLists) {
        FolioList& list = lists.lists[size_t(lists.current)];
        if (state->punchOption) list.punchOption = state->punchOption;
        if (state->stapleOption) list.stapleOption = state->stapleOption;
    }
    // This step comes last because it changes lists.current; the steps above still need it to
    // point at the edited list.
    ControlRef main = PDEFindPaneControl(PDECoreGetRootWindowArgument(record->session), 1001);
    if (const SInt32 item = SelectedItem(main); item > 0) {
        RevealDataBrowserItem(main, DataBrowserItemID(item), FourCC("name"), true);
        lists.current = item - 1;
    }
}

OSStatus ListEdit1MDlgOnChangedItem(PDEDialogRecord* record, WindowRef window, PDEControlData* data) {
    FolioPaneState* state = State(record);
    ControlID id{0, 0};
    if (!state || !data->control) return kPDENoErr;
    GetControlID(data->control, &id);
    PMPrintSession session = record->session;
    switch (id.id) {
    case kPunchButtonID:
        // The click is passed on to the other dialog, whose result reaches the list by way of that
        // dialog; nothing of the row changes here.
        if (CoreDialog* punch = FolioPluginGetDialogArgument(session, kFolioPunchGroup))
            CoreDialogOpenArgument(punch, 0, nullptr, session);
        return kPDENoErr;
    case kStapleButtonID:
        if (CoreDialog* staple = FolioPluginGetDialogArgument(session, kFolioStapleGroup))
            CoreDialogOpenArgument(staple, 0, nullptr, session);
        return kPDENoErr;
    case kUpID: MoveRow(record, state, -1); return kPDENoErr;
    case kDownID: MoveRow(record, state, +1); return kPDENoErr;
    case kAddID: AddRow(record, state); return kPDENoErr;
    case kDeleteID: DeleteRow(record, state); return kPDENoErr;
    case kCancelID: CancelEdits(record, state); return kPDENoErr;
    case kPagesID: {
        // Typing: the row's text follows the field; its start page waits for
        // a check.
        FolioRow* row = RowOf(state, state->selectedRow);
        // Moves the typed text from the control into its record, from which the row's copy is
        // taken.
        PDEControlDataUpdateSetting(data);
        if (!row || !IsPageRow(*row) || !data->currentText) return kPDENoErr;
        row->pageText = CFStringCreateCopy(CFStringRef(data->currentText));
        Redraw(Control(record, kRowsID));
        if (!row->conflict)
            if (ControlRef caption = Control(record, kPreviewPagesID))
                SetStaticTextCFString(caption, row->pageText, true);
        // The start page is now out of date, and this mark is what brings the check in
        // ListEdit1MDlgEditPageNumber to renew it.
        state->pageChanged = true;
        return kPDENoErr;
    }
    default:
        break;
    }
    for (const RowSetting& setting : kSettings) {
        if (setting.controlID != id.id) continue;
        // A new print type has the pages checked again although their text is the same.
        if (id.id == kPrintTypeID) state->pageChanged = true;
        FolioRow* row = RowOf(state, state->selectedRow);
        PDEControlDataUpdateSetting(data);
        CFStringRef text = PDEControlDataGetPPDAliasString(data);
        CFStringRef choice = PDEControlDataGetPPDValueString(data);
        if (!row || (!text && !choice)) return kPDENoErr;
        // Text and choice are stored separately, so one that is missing does not wipe out the
        // row's former value.
        if (text) row->*setting.text = text;
        if (choice) row->*setting.choice = choice;
        Redraw(Control(record, kRowsID));
        const PDEControlRow* tableRow = record->form->table.find(id.id);
        // Finish stapling is the one check box among the five settings; the others are popup menus
        // and use the other ticket call.
        if (tableRow->kind == kBox)
            PDECustomSetJobTicketWithCheckboxArgument(PDEControlRowKey(*tableRow), data->control, data->option, session);
        else
            PDECustomSetJobTicketWithPopupButtonArgument(PDEControlRowKey(*tableRow), data->control, data->option,
                                                         session);
        // An update that ended the dialog leaves nothing to draw.
        ListEdit1MDlgUpdate(record, window);
        // The update may have closed the dialog, so the window is compared first. A change of
        // finish stapling does not redraw the preview.
        if (record->window == window && choice && id.id != kFinishID) UpdatePreview(record, state);
        return kPDENoErr;
    }
    return kPDENoErr;
}

// ------------------------------------------------------------ open and close

// The default choice of an installed option, or none.
CFStringRef GetPpdOption(ppd_file_t* ppd, const char* keyword) {
    if (!ppd) return CFStringRef();
    for (int g = 0; g < ppd->num_groups; ++g) {
        const ppd_group_t& group = ppd->groups[g];
        // The search is confined to the "InstallableOptions" group, so an option of the same
        // keyword elsewhere in the PPD does not count. An empty default choice is treated as not
        // found.
        if (std::string_view(group.name) != "InstallableOptions") continue;
        for (int o = 0; o < group.num_options; ++o)
            if (std::string_view(group.options[o].keyword) == keyword && group.options[o].defchoice[0])
                return CFSTR(std::string(group.options[o].defchoice));
    }
    return CFStringRef();
}

void ReadInstalledOptions(PDEDialogRecord* record, FolioPaneState* state) {
    ppd_file_t* ppd = PPD(record->session);
    CFDictionaryRef group = PaneGroup(record->session);
    CFDictionaryRef listEdit = CFAsDictionary(CFDictionaryGetValue(group, "ListEdit"));
    // Just the exact default "None" means that the unit is absent.
    auto none = [&](const char* keyword) { return CFStringUTF8(GetPpdOption(ppd, keyword)) == "None"; };
    bool punch = true, staple = true;
    CFDictionaryRef stapleEntry = listEdit ? CFAsDictionary(CFDictionaryGetValue(listEdit, "PP-StapleOption")) : CFDictionaryRef();
    CFTypeRef enable = stapleEntry ? CFDictionaryGetValue(stapleEntry, "Enable") : CFTypeRef();
    // Two ways of finding the equipment: with a "PjlArgument" entry and "PP-StapleOption"
    // explicitly enabled, "MultiFolder" decides about punch and "Finisher" about staple. Otherwise
    // "OVPunchUnit" decides about punch, and staple stays available.
    if (CFDictionaryGetValue(group, "PjlArgument") && listEdit && enable && CFBooleanGetValue(CFAsBoolean(enable))) {
        punch = !none("MultiFolder");
        staple = !none("Finisher");
    } else {
        punch = !none("OVPunchUnit");
    }
    state->listEdit.punchAvailable = punch;
    state->listEdit.stapleAvailable = staple;
}

// Records to controls: the name, the pages and the five settings, their
// menus from the PPD first.
void ListEdit1MDlgSetControlValues(PDEDialogRecord* record) {
    for (const PDEControlRow& row : record->form->table.rows()) {
        // Menus and boxes with a key get their items here. This precedes the loop below because a
        // menu can show a value only once it has the item for it.
        if (row.record < 0 || row.key.empty() || (row.kind != kPopup && row.kind != kBox)) continue;
        PDEControlData& data = record->records[size_t(row.record)];
        if (data.control)
            PDECustomSetPPDItemsForControlArgument(PDEControlRowKey(row), row.kind, data.control, data.option,
                                                   record->session);
    }
    for (SInt32 id : {kNameID, kPagesID, kPrintTypeID, kSourceID, kPunchID, kStapleID, kFinishID})
        if (PDEControlData* data = PDEDialogRecordFor(record, id)) PDEControlDataUpdateControl(data);
}

OSStatus ListEdit1MDlgActivatedEventHandler(EventHandlerCallRef, EventRef, void* userData) {
    PDEDialogRecord* record = Rec(userData);
    // Coming back to this window is the moment to notice that another dialog saved the lists; the
    // update then ends this one as cancelled.
    if (record && record->window && PDECoreIsUserPListUpdated(record->session))
        ListEdit1MDlgUpdate(record, record->window);
    // The event is passed on, so the window's other handlers still see the activation.
    return kPDEEventNotHandled;
}

void AddColumns(ControlRef browser, PMPrintSession session) {
    CFDictionaryRef listEdit = CFAsDictionary(CFDictionaryGetValue(PaneGroup(session), "ListEdit"));
    for (const Column& column : kColumns) {
        const DataBrowserPropertyID property = Property(column.property);
        UInt16 width = 0;
        // A width that can be read means the column is already there, so it is not added a second
        // time.
        if (GetDataBrowserTableViewNamedColumnWidth(browser, property, &width) == kUINoErr) continue;
        // A setting the customisation leaves out keeps its column, without
        // title or width.
        const bool hidden = !column.enableKey.empty() && listEdit && !Enabled(listEdit, column.enableKey);
        const UInt16 shown = hidden ? 0 : column.width;
        DataBrowserListViewColumnDesc desc{
            property, property == kPageProperty ? kDataBrowserIconAndTextType : kDataBrowserTextType, 0, shown, shown,
            hidden ? CFStringRef() : Localized(column.titleKey)};
        AddDataBrowserListViewColumn(browser, &desc, UInt32(-1));
        // The width is set explicitly too, so a hidden column really takes no space: 0 for a
        // disabled setting, otherwise the table's figure such as 188 for the pages.
        SetDataBrowserTableViewNamedColumnWidth(browser, property, shown);
    }
}

OSStatus ListEdit1MDlgOpen(PDEDialogData data, WindowRef window, SInt32 parameter) {
    PDEDialogRecord* record = Rec(data);
    FolioPaneState* state = State(record);
    if (!record || !window || !state || !PDECoreGetContextArgument(record->session)) return kPDENoErr;
    PMPrintSession session = record->session;
    FolioLists& lists = *state->lists;
    static constexpr EventTypeSpec kActivated[] = {{kEventClassWindow, kEventWindowActivated}};
    state->listEdit.activated =
        ScopedEventHandler(GetWindowEventTarget(window), ListEdit1MDlgActivatedEventHandler, kActivated, record);
    state->listEdit.drawn = FolioPreviewDrawn{};
    // A stored list is loaded before the dialog's controls are opened; a new list gets its rows
    // further down in NewListRows.
    if (lists.editing) MyListEditBrowserLoadDataArgument(lists, session);
    OSStatus err = PDEDialogShapeOpen(data, window, parameter);
    // Opening the shape can itself end or replace the window, in which case none of the steps
    // below may run.
    if (err != kPDENoErr || record->window != window) return err;
    state->listEdit.preview = LEPaperViewInitialize(window, session);
    // The note's icon is the rows' warning icon.
    if (ControlRef note = Control(record, 3302))
        PDECoreSetIconArgument(CFSTR("Warning.icns"), note, FolioIconType(0x98), session);

    ControlRef browser = Control(record, kRowsID);
    if (!browser) return kPDENoErr;
    // The callbacks find the dialog record through this reference, so it has to be set before they
    // are installed.
    SetControlReference(browser, reinterpret_cast<SRefCon>(record));
    AddColumns(browser, session);
    DataBrowserCallbacks callbacks;
    InitDataBrowserCallbacks(&callbacks);
    callbacks.itemDataCallback = MyBrowserSetGetItemData;
    callbacks.itemCompareCallback = MyBrowserItemComparison;
    callbacks.itemNotificationCallback = MyBrowserNotification;
    if ((err = SetDataBrowserCallbacks(browser, &callbacks)) != kUINoErr) return err;
    // The rows are ordered by MyBrowserItemComparison, which uses the start page for this
    // property.
    SetDataBrowserSortProperty(browser, kPageProperty);
    SInt32 n = 0;
    if (lists.editing) {
        n = GetDetailCountArgument(lists);
        if (n >= 1) {
            // The body rows of a stored list take the present job's settings, not the ones saved
            // with the list. They are items 1 and n, and with a single row both calls reach the
            // same one.
            SetJobTicketToBodyItemArgument(*RowOf(state, 1), session);
            SetJobTicketToBodyItemArgument(*RowOf(state, n), session);
        }
    } else {
        NewListRows(state, session);
        // A new list without a name shows no items, though its two rows are already in the table.
        if (lists.currentName) n = 2;
    }
    AddItems(browser, n);

    if (PDEControlData* name = PDEDialogRecordFor(record, kNameID)) {
        name->currentText = CFStringCreateMutableCopy(lists.currentName ? lists.currentName : CFSTR(""));
        PDEControlDataUpdateControl(name);
        if (name->control) SetKeyboardFocus(window, name->control, 1);
    }
    for (const PDEControlRow& row : kControlTable) {
        // The name was filled in above and the browser has its own contents; every other control
        // with a record starts from its default, which also goes into the ticket.
        if (row.record < 0 || row.controlID == kNameID || row.controlID == kRowsID) continue;
        PDEControlData& other = record->records[size_t(row.record)];
        PDEControlDataSetDefaultSetting(&other);
        PDEControlDataUpdateControl(&other);
        UpdateTicketWithPDEControl(session, &other);
    }
    SetDataBrowserSelectionFlags(browser, kDataBrowserSelectOnlyOne | kDataBrowserNeverEmptySelectionSet);
    // The row, the check flag and the selection flags are set before the first selection, because
    // that selection runs the notification code that reads them.
    state->selectedRow = 1;
    state->checkOnLeave = true;
    Select(record, 1);
    // The notifications of this selection can end the dialog, for example after an alert.
    if (record->window != window) return kPDENoErr;
    Redraw(browser);
    ListEdit1MDlgSetControlEnableDisable(record);

    static constexpr EventTypeSpec kClick[] = {{kEventClassControl, kEventControlClick}};
    // Delete and Cancel are left out, so a row with unusable pages can still be removed and the
    // dialog can still be left.
    const SInt32 clickIDs[] = {kUpID, kDownID, kAddID, kOKID};
    for (size_t i = 0; i < std::size(clickIDs); ++i)
        if (ControlRef c = Control(record, clickIDs[i]))
            state->listEdit.clicks[i] =
                ScopedEventHandler(GetControlEventTarget(c), ListEdit1MDlgControlClickEvent, kClick, record);
    // Has to precede the final update, which disables the punch and staple buttons according to
    // these two flags.
    ReadInstalledOptions(record, state);
    if (ControlRef area = Control(record, kAreaID)) {
        ControlFontStyleRec style{};
        style.flags = kControlUseFontMask;
        style.font = kControlFontMiniSystemFont;
        SetControlFontStyle(area, &style);
    }
    ListEdit1MDlgUpdate(record, window);
    return kPDENoErr;
}

OSStatus ListEdit1MDlgClose(PDEDialogData data, WindowRef window) {
    PDEDialogRecord* record = Rec(data);
    FolioPaneState* state = State(record);
    if (record)
        if (ControlRef browser = Control(record, kRowsID)) {
            // Fresh callbacks and a zero reference cut the browser off from the record, so a late
            // request finds neither our functions nor the record.
            DataBrowserCallbacks callbacks;
            InitDataBrowserCallbacks(&callbacks);
            SetDataBrowserCallbacks(browser, &callbacks);
            SetControlReference(browser, 0);
        }
    if (state) {
        // These handlers carry the record as their user data and are removed before the shape
        // closes the dialog.
        for (ScopedEventHandler& handler : state->listEdit.clicks) handler.reset();
        state->listEdit.activated.reset();
        state->listEdit.preview.reset();
        // Puts the committed options into the model dictionary. After OK they are the list's own,
        // taken over in ListEdit1MDlgCommitOK; after Cancel they are those from before the edit.
        FolioWriteListOptions(record->session, state->punchOption, state->stapleOption);
    }
    return PDEDialogShapeClose(data, window);
}

// ------------------------------------------------------------ OK and saving

bool NameTaken(const FolioLists& lists, const CFStringRef& name) {
    for (SInt32 i = 0; i < kFolioMaxLists; ++i) {
        const CFStringRef other = lists.lists[size_t(i)].name;
        if (!other) continue;
        // While a list is edited, an entry bearing its present name is passed over, so the list
        // can keep its name. Names are compared without regard to case: "Tabs" clashes with
        // "tabs".
        if (lists.editing && lists.currentName &&
            CFStringEqualsIgnoringCase(CFStringUTF8(other), CFStringUTF8(lists.currentName)))
            continue;
        if (CFStringEqualsIgnoringCase(CFStringUTF8(other), CFStringUTF8(name))) return true;
    }
    return false;
}

Boolean ListEdit1MDlgCheckOK(PDEDialogRecord* record) {
    FolioPaneState* state = State(record);
    if (!state) return true;
    state->needRefresh = true;
    PMPrintSession session = record->session;
    // Takes over what still stands in the controls, so the checks below judge the latest input and
    // not the last reported change.
    for (SInt32 id : {kNameID, kPagesID, kPrintTypeID, kSourceID, kPunchID, kStapleID, kFinishID})
        if (PDEControlData* data = PDEDialogRecordFor(record, id); data && data->control)
            PDEControlDataUpdateSetting(data);
    PDEControlData* name = PDEDialogRecordFor(record, kNameID);
    // The refused name is selected whole, to be typed over.
    auto focusName = [&] {
        if (!name || !name->control) return;
        SetKeyboardFocus(record->window, name->control, 1);
        SetEditTextSelection(name->control, 0, SInt16(CFStringGetLength(CFStringRef(name->currentText))));
    };
    // The order of the checks is name rules, pages of the selected row, then duplicate names. The
    // first failure shows its alert, moves the focus to its field and keeps the dialog open.
    if (name && !PDEControlDataCheckTextAndShowAlertArgument(name, Localized("ListEdit1M_ListName"), 0, 0, session)) {
        focusName();
        return false;
    }
    ControlRef browser = Control(record, kRowsID);
    const SInt32 a = SelectedItem(browser), n = ItemCount(browser);
    if (a >= 2 && a < n) {
        // Forces the check of the selected page row. The other rows were checked when the
        // selection left them.
        state->pageChanged = true;
        if (ListEdit1MDlgEditPageNumber(record) != kPDENoErr) {
            FocusPages(record, RowOf(state, a));
            RevealDataBrowserItem(browser, DataBrowserItemID(a), kPageProperty, true);
            return false;
        }
    }
    const CFStringRef typed = name && name->currentText ? CFStringRef(name->currentText) : CFSTR("");
    if (NameTaken(*state->lists, typed)) {
        ShowAlert(record, CFStringCreateWithFormat(CFStringUTF8(Localized("ListEdit1M_DuplicatedAlert", "Core")), typed));
        focusName();
        return false;
    }
    return true;
}

// The list's options become the committed ones.
OSStatus ListEdit1MDlgCommitOK(PDEDialogRecord* record) {
    FolioPaneState* state = State(record);
    if (!state) return kPDENoErr;
    const FolioLists& lists = *state->lists;
    if (lists.current >= 0 && lists.current < kFolioMaxLists) {
        const FolioList& list = lists.lists[size_t(lists.current)];
        // An option the list does not have leaves the committed one unchanged. ListEdit1MDlgClose
        // later writes these values to the model dictionary.
        if (list.punchOption) state->punchOption = list.punchOption;
        if (list.stapleOption) state->stapleOption = list.stapleOption;
    }
    state->listEdit.okAccepted = true;
    return kPDENoErr;
}

// Target 2 with the dialog's window: the list into the per-user dictionary,
// then the panel's browser with the stored list chosen.  Target 1: the
// numbered ticket keys.
OSStatus ListEdit1MDlgSaveData(PDEDialogData data, WindowRef window, const CFMutableDictionaryRef& dict,
                               SInt32 target) {
    PDEDialogRecord* record = Rec(data);
    FolioPaneState* state = State(record);
    if (!state || !dict) return kPDENoErr;
    PMPrintSession session = record->session;
    // Only the closing dialog stores the list: a save of the whole pane
    // leaves the stored lists alone.
    if (target == kPDETargetUserPList && window) {
        PDEControlData* name = PDEDialogRecordFor(record, kNameID);
        if (name && name->control) PDEControlDataUpdateSetting(name);
        // The name is copied out of the record because the record's string changes with further
        // typing. Without a name the text is null, and the store is told so by kPDEParamErr.
        CFStringRef text = name && name->currentText ? CFStringCreateCopy(CFStringRef(name->currentText)) : CFStringRef();
        FolioList& list = state->lists->lists[size_t(std::clamp<SInt32>(state->lists->current, 0, kFolioMaxLists - 1))];
        // A list that has no punch or staple option of its own is stored with the committed one.
        if (!list.punchOption) list.punchOption = state->punchOption;
        if (!list.stapleOption) list.stapleOption = state->stapleOption;
        const FolioStoreResult stored = ListEditStoreCurrentList(*state->lists, dict, text,
                                                                 text ? kPDENoErr : kPDEParamErr,
                                                                 FolioCreateListDefaults(session));
        // The store reports where the list ended up, and the main panel's browser selects that
        // position.
        FolioMain1MUpdateBrowserArgument(stored.position, session);
        state->needRefresh = true;
        return kPDENoErr;
    }
    if (target == kPDETargetModelDictionary)
        return FolioWriteTicketKeysArgument(*state->lists, &state->trays, state->folioSetting, dict, session);
    return kPDENoErr;
}

// Nothing is loaded here; ListEdit1MDlgOpen reads the stored list or makes the rows of a new one.
OSStatus ListEdit1MDlgLoadData(PDEDialogData, WindowRef, const CFMutableDictionaryRef&, SInt32) { return kPDENoErr; }

// Leaves both arrays as they are, so this dialog adds no lines to the summary.
OSStatus NoSummary(PDEDialogRecord*, const CFMutableArrayRef&, const CFMutableArrayRef&, SInt32) { return kPDENoErr; }
Boolean OKAccepted(PDEDialogRecord* record) {
    FolioPaneState* state = State(record);
    return state && state->listEdit.okAccepted;
}
void ListEdit1MDlgReset(PDEDialogRecord* record) {
    for (PDEControlData& data : record->records) {
        // The default goes from the record to the control and then to the ticket, in this order,
        // so all three agree afterwards.
        PDEControlDataSetDefaultSetting(&data);
        PDEControlDataUpdateControl(&data);
        UpdateTicketWithPDEControl(record->session, &data);
    }
}

const PDEDialogForm kListEdit1MForm = {
    .groupName = "ListEdit",
    .table = PDEControlTable(kControlTable),
    .rules = kNoRules,
    .keys = SetupPPDKeyTableFolioMain1M,
    .keyCount = iCountSetupPPDKeyTableFolioMain1M,
    .titleKey = "ListEdit1M_Title",
    .plistPass = false,
    .setControlValues = ListEdit1MDlgSetControlValues,
    .changed = ListEdit1MDlgOnChangedItem,
    .checkOK = ListEdit1MDlgCheckOK,
    .commitOK = ListEdit1MDlgCommitOK,
    .reset = ListEdit1MDlgReset,
    .getSummary = NoSummary,
    .isSaved = OKAccepted,
};

// Starts from the shared table for this form and replaces the entries this dialog handles itself;
// a null ShowHelp leaves it without a help function. The Open, Close and Update put in here still
// call their shared counterparts, so that work must not be repeated.
constexpr DialogVTable kListEdit1MVTable = [] {
    DialogVTable vtable = kPDEDialogShapeVTable<kListEdit1MForm>;
    vtable.Open = ListEdit1MDlgOpen;
    vtable.Close = ListEdit1MDlgClose;
    vtable.Update = ListEdit1MDlgUpdate;
    vtable.ShowHelp = nullptr;
    vtable.SaveData = ListEdit1MDlgSaveData;
    vtable.LoadData = ListEdit1MDlgLoadData;
    return vtable;
}();

}  // namespace

// The table is a constant that lasts as long as the plug-in is loaded; the caller does not release
// it.
const DialogVTable* ListEdit1MDlgQueryInterface() { return &kListEdit1MVTable; }

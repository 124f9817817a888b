// The staple and punch dialogs, one implementation over two tables: each
// chooses the current list's option ("PP-StapleOption", "PP-PunchOption")
// for the rows that staple or punch while the job itself does not, and
// shows the job's own choice for reference.  And the index dialog, which
// has buttons only.  None has flag boxes or summary rows; they save and
// load only the model dictionary.
#include "FolioPlugin.h"

#include "PDEControlToolkit.h"
#include "PDECoreContext.h"
#include "PDECustomControlTicket.h"
#include "PDECustomTicket.h"
#include "PDEDialogShape.h"
#include "PDEPPDAccess.h"
#include "PDEPPDOption.h"

namespace {

constexpr OSType kPush = kControlKindPushButton;
constexpr OSType kText = kControlKindStaticText;

// What tells the two dialogs apart.
struct FolioOptionDialog {
    SInt32 base;                   // 4000 staple, 5000 punch
    std::string_view optionKey;    // the list's option
    std::string_view jobKey;       // the job's own option, shown in base + 4
    bool missingLoadsDefault;      // a load without the option puts the default back
    CFStringRef FolioList::*listOption;
};
constexpr FolioOptionDialog kStaple{4000, "PP-StapleOption", "StapleOption", false, &FolioList::stapleOption};
constexpr FolioOptionDialog kPunch{5000, "PP-PunchOption", "PunchOption", true, &FolioList::punchOption};

template <const FolioOptionDialog& D>
constexpr PDEControlRow kRows[] = {
    {.controlID = D.base + 0, .kind = kText},
    {.controlID = D.base + 1, .record = 0, .kind = kControlKindPopupButton, .key = D.optionKey},
    {.controlID = D.base + 2, .kind = kText},
    {.controlID = D.base + 3, .kind = kControlKindGroupBox},
    {.controlID = D.base + 4, .kind = kText},
    {.controlID = D.base + 5, .record = 1, .kind = kControlKindCheckBox,
     .key = D.base == 4000 ? std::string_view("PP-StapleOptOff") : std::string_view("PP-PunchOptOff")},
    {.controlID = D.base + 100, .record = 2, .kind = kPush},
    {.controlID = D.base + 101, .record = 3, .kind = kPush},
    {.controlID = D.base + 103, .record = 4, .kind = kPush},
};
static_assert(std::size(kRows<kStaple>) == 9 && std::size(kRows<kPunch>) == 9);

constexpr ConstraintRule kNoRules[] = {{MAIN_OPERATOR_MIN, 0, 0, nullptr, 0, nullptr, {}, {}, 0, nullptr}};

FolioList* CurrentList(PMPrintSession session) {
    FolioPaneState* state = FolioPluginGetStateArgument(session);
    if (!state) return nullptr;
    const SInt32 current = state->lists->current;
    return current >= 0 && current < kFolioMaxLists ? &state->lists->lists[size_t(current)] : nullptr;
}

// The pop-up and the box get their menus and values from the PPD, then every
// record is shown and written to the ticket.
void ShowRecords(PDEDialogRecord* record) {
    for (const PDEControlRow& row : record->form->table.rows()) {
        if (row.record < 0 || row.key.empty()) continue;
        PDEControlData& data = record->records[size_t(row.record)];
        if (data.control)
            PDECustomSetPPDItemsForControlArgument(PDEControlRowKey(row), row.kind, data.control, data.option,
                                                   record->session);
    }
    PDEDialogSetControlValues(record);
}

// Once the controls are bound: the current list's option, written into the
// model dictionary before the window's values are kept (so that they hold
// it), and the job's own choice for reference.
template <const FolioOptionDialog& D>
void OptionOpened(PDEDialogRecord* record) {
    PDEControlData* popup = PDEDialogRecordFor(record, D.base + 1);
    const FolioList* list = CurrentList(record->session);
    if (popup && list && list->*D.listOption) {
        PDEControlDataSetPPDValueString(popup, list->*D.listOption);
        PDECustomSetJobTicketPPDDict(record->session, CFSTR(D.optionKey), list->*D.listOption);
    }
    CFStringRef job;
    if (ControlRef text = PDEFindPaneControl(record->window, D.base + 4))
        if (PDECustomGetJobTicketPPDDict(record->session, CFSTR(D.jobKey), &job) == 0 && job) {
            ppd_file_t* ppd = nullptr;
            GetPPDReference(record->session, &ppd);
            if (CFStringRef alias = PDECustomGetPPDAliasItem(CFSTR(D.jobKey), job, ppd))
                SetStaticTextCFString(text, alias, true);
        }
}

// OK's button writes the chosen option into the model dictionary; every
// change runs the passes.
template <const FolioOptionDialog& D>
OSStatus OptionChanged(PDEDialogRecord* record, WindowRef window, PDEControlData* data) {
    ControlID id{0, 0};
    if (data->control) GetControlID(data->control, &id);
    if (id.id == D.base + 100)
        if (PDEControlData* popup = PDEDialogRecordFor(record, D.base + 1); popup && popup->control)
            PDECustomSetJobTicketWithPopupButtonArgument(CFSTR(D.optionKey), popup->control, popup->option,
                                                         record->session);
    return PDEDialogUpdate(record, window);
}

template <const FolioOptionDialog& D>
Boolean OptionCheckOK(PDEDialogRecord* record) {
    if (PDEControlData* popup = PDEDialogRecordFor(record, D.base + 1); popup && popup->control)
        PDEControlDataUpdateSetting(popup);
    return true;
}

// The choice becomes the current list's option; the committed options
// change only at the list-edit dialog's OK.
template <const FolioOptionDialog& D>
OSStatus OptionCommitOK(PDEDialogRecord* record) {
    PDEControlData* popup = PDEDialogRecordFor(record, D.base + 1);
    FolioList* list = CurrentList(record->session);
    if (popup && list)
        if (CFStringRef choice = PDEControlDataGetPPDValueString(popup)) list->*D.listOption = CFStringCreateCopy(choice);
    return kPDENoErr;
}

// Only the model dictionary: both keys removed, then each record's choice.
OSStatus OptionSaveData(PDEDialogRecord* record, const CFMutableDictionaryRef& dict, SInt32 target, Boolean*) {
    if (target != kPDETargetModelDictionary || !dict) return kPDENoErr;
    for (const PDEControlRow& row : record->form->table.rows())
        if (!row.key.empty()) CFDictionaryRemoveValue(dict, row.key);
    for (const PDEControlRow& row : record->form->table.rows()) {
        if (row.key.empty() || row.record < 0) continue;
        if (CFStringRef value = PDEControlDataGetPPDValueString(&record->records[size_t(row.record)]))
            CFDictionarySetValue(dict, row.key, CFStringCreateCopy(value));
    }
    return kPDENoErr;
}

template <const FolioOptionDialog& D>
OSStatus OptionLoadData(PDEDialogRecord* record, const CFMutableDictionaryRef& dict, SInt32 target) {
    if (target != kPDETargetModelDictionary) return kPDENoErr;
    for (const PDEControlRow& row : record->form->table.rows()) {
        if (row.key.empty() || row.record < 0) continue;
        PDEControlData& data = record->records[size_t(row.record)];
        CFStringRef value = CFAsString(CFDictionaryGetValue(dict, row.key));
        if (value && CFStringGetLength(value) > 0)
            PDEControlDataSetPPDValueString(&data, value);
        else if (D.missingLoadsDefault)
            PDEControlDataSetDefaultSetting(&data);
    }
    return kPDENoErr;
}

OSStatus NoSummary(PDEDialogRecord*, const CFMutableArrayRef&, const CFMutableArrayRef&, SInt32) { return kPDENoErr; }
Boolean NeverSaved(PDEDialogRecord*) { return false; }

template <const FolioOptionDialog& D>
const PDEDialogForm kOptionForm = {
    .groupName = D.base == 4000 ? std::string_view("Staple") : std::string_view("Punch"),
    .table = PDEControlTable(kRows<D>),
    .rules = kNoRules,
    .keys = SetupPPDKeyTableFolioMain1M,
    .keyCount = iCountSetupPPDKeyTableFolioMain1M,
    .titleKey = D.base == 4000 ? std::string_view("Staple1M_Title") : std::string_view("Punch1M_Title"),
    .plistPass = false,
    .setControlValues = ShowRecords,
    .changed = OptionChanged<D>,
    .checkOK = OptionCheckOK<D>,
    .commitOK = OptionCommitOK<D>,
    .saveData = OptionSaveData,
    .loadData = OptionLoadData<D>,
    .getSummary = NoSummary,
    .isSaved = NeverSaved,
    .opened = OptionOpened<D>,
};

// ---------------------------------------------------------------- index

constexpr PDEControlRow kIndexRows[] = {
    {.controlID = 6100, .record = 0, .kind = kPush},
    {.controlID = 6101, .record = 1, .kind = kPush},
    {.controlID = 6103, .record = 2, .kind = kPush},
};

// From the first OK on, IsSaved answers true for the rest of the print
// dialog (the shape's confirmed mark, which only CreateData clears).
OSStatus IndexCommitOK(PDEDialogRecord*) { return kPDENoErr; }
Boolean IndexIsSaved(PDEDialogRecord* record) { return record->confirmed; }
OSStatus IndexNoData(PDEDialogRecord*, const CFMutableDictionaryRef&, SInt32, Boolean*) { return kPDENoErr; }
OSStatus IndexNoLoad(PDEDialogRecord*, const CFMutableDictionaryRef&, SInt32) { return kPDENoErr; }
void IndexReset(PDEDialogRecord* record) {
    for (PDEControlData& data : record->records) PDEControlDataSetDefaultSetting(&data);
}

const PDEDialogForm kIndexForm = {
    .groupName = "Index",
    .table = PDEControlTable(kIndexRows),
    .rules = kNoRules,
    .keys = SetupPPDKeyTableFolioMain1M,
    .keyCount = iCountSetupPPDKeyTableFolioMain1M,
    .titleKey = "Index1M_Title",
    .plistPass = false,
    .commitOK = IndexCommitOK,
    .saveData = IndexNoData,
    .loadData = IndexNoLoad,
    .reset = IndexReset,
    .getSummary = NoSummary,
    .isSaved = IndexIsSaved,
};

}  // namespace

const DialogVTable* Staple1MDlgQueryInterface() { return PDEDialogShapeVTable<kOptionForm<kStaple>>(); }
const DialogVTable* Punch1MDlgQueryInterface() { return PDEDialogShapeVTable<kOptionForm<kPunch>>(); }
const DialogVTable* Index1MDlgQueryInterface() { return PDEDialogShapeVTable<kIndexForm>(); }

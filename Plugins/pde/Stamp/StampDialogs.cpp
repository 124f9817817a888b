/*
 * Gives the stamp dialogs their common steps, driven by each dialog's control table. Choices pass
 * between three places: controls on screen, the dialog's records, and the dictionaries or job
 * ticket that keep them; most functions here move values along one of these legs. Rows with a key
 * name a PPD option and are handled in a loop, while start numbers and do-not-show flags have
 * their own functions. A colour list is a second view of a pop-up: it must be opened after the
 * pop-up's menu is filled, and closed to free what it keeps.
 */
#include "StampDialogs.h"

#include "CF/Bundle.h"
#include "CFHelpers.h"
#include "PDEControlToolkit.h"
#include "PDECustomControlTicket.h"
#include "PDECustomTicket.h"
#include "PDEPPDAccess.h"
#include "PDEPPDOption.h"
#include "PDEPlugin.h"
#include "PDEPreferences.h"
#include "PDETextInfo.h"
#include "StampColorList.h"
#include "StampCustomize.h"
#include "StampIcons.h"
#include "StampStoredValues.h"
#include "UI/UIDataBrowser.h"

#include <cstdio>

namespace {

constexpr DataBrowserPropertyID kColourProperty = FourCC("colr");

// Stays null when no PPD is handed back, so callers have to allow for that.
ppd_file_t* PPD(PMPrintSession session) {
    ppd_file_t* ppd = nullptr;
    GetPPDReference(session, &ppd);
    return ppd;
}

bool IsChoiceKind(OSType kind) {
    return kind == kStampCheckBox || kind == kStampPopup || kind == kStampRadioGroup;
}

// Pairs each table row with its record and passes over rows without a key, such as labels and
// buttons.
template <typename F>
void ForEachKeyed(PDEDialogRecord* record, F&& f) {
    PDEControlTableForEach(record->form->table, record->records, [&](const PDEControlRow& row, PDEControlData& data) {
        if (!row.key.empty()) f(row, &data);
    });
}

ControlRef ControlOf(PDEDialogRecord* record, SInt32 id) {
    PDEControlData* data = PDEDialogRecordFor(record, id);
    return data ? data->control : nullptr;
}

// ---- colour lists

// The list's record and the controls it was opened with, kept on the list.
struct ColourListBinding {
    PDEDialogRecord* record = nullptr;
    StampColourListControls controls{};
};

// The control's reference value owns this object: StampColourListOpen creates it, and a reopening
// or StampColourListClose deletes it. It is null for a list that is not open.
ColourListBinding* BindingOf(ControlRef list) {
    return reinterpret_cast<ColourListBinding*>(GetControlReference(list));
}

PDEControlData* PopupOf(const ColourListBinding* binding) {
    if (!binding || !binding->record) return nullptr;
    // Asked anew each time, so a dialog may switch the list to another pop-up while it is open.
    return PDEDialogRecordFor(binding->record, binding->controls.popupID(binding->record));
}

// Supplies a row's text, icon and active state from the pop-up behind the list. Row ids equal menu
// item numbers, both counting from 1.
OSStatus ColourItemData(ControlRef list, DataBrowserItemID item, DataBrowserPropertyID property,
                        DataBrowserItemDataRef itemData, Boolean setValue) {
    if (setValue) return kPDENoErr;
    const ColourListBinding* binding = BindingOf(list);
    PDEControlData* popup = PopupOf(binding);
    if (!popup || !popup->control) return kPDENoErr;
    MenuRef menu = GetControlPopupMenuHandle(popup->control);
    if (property == kDataBrowserItemIsActiveProperty) {
        // Only a disabled menu item needs an answer; other rows keep the list's default.
        if (menu && !IsMenuItemEnabled(menu, MenuItemIndex(item))) SetDataBrowserItemDataBooleanValue(itemData, false);
        return kPDENoErr;
    }
    if (property != kColourProperty) return kPDENoErr;
    CFStringRef text;
    if (menu && CopyMenuItemTextAsCFString(menu, MenuItemIndex(item), &text) == 0 && text)
        SetDataBrowserItemDataText(itemData, text);
    PMPrintSession session = binding->record->session;
    // Option choices count from 0 and rows from 1, so row 3 is choice 2. The text is already set
    // by now, so a row without a choice or icon still shows its name.
    CFStringRef choice = popup->option ? PPDUIOptionIndexToKey(popup->option, CFIndex(item) - 1) : CFStringRef();
    if (!choice) return kPDENoErr;
    CFStringRef file = getColorIconFileNameArgument(choice, session);
    if (!file) return kPDENoErr;
    if (IconRef icon = GetStampIconRefArgument(file, session)) {
        SetDataBrowserItemDataIcon(itemData, icon);
        // Gives back the reference obtained above, once the list has been handed the icon.
        ReleaseIconRef(icon);
    }
    return kPDENoErr;
}

void ColourNotification(ControlRef list, DataBrowserItemID item, DataBrowserItemNotification message) {
    if (message != kDataBrowserItemSelected) return;
    PDEControlData* popup = PopupOf(BindingOf(list));
    // Stops here when the record already has this value, as when StampColourListRefresh selects
    // the row that matches the pop-up.
    if (!popup || popup->currentValue == SInt32(item)) return;
    // Record and pop-up change together, so a later save stores the clicked colour. The job ticket
    // is not written here.
    popup->currentValue = SInt32(item);
    if (popup->control) {
        SetControl32BitValue(popup->control, popup->currentValue);
        Draw1Control(popup->control);
    }
}

}  // namespace

// ---------------------------------------------------------------- texts and summaries

CFStringRef StampLocalized(std::string_view key) {
    return CFBundleCopyLocalizedString(PDECoreGetBundle(), std::string(key), "Localizable");
}

// Gives the localized name of the ticket's choice, or null when the ticket has no value or an
// empty one. Summary rows rely on that null to drop out.
CFStringRef StampCopyPpdAliasArgument(std::string_view key, PMPrintSession session) {
    CFStringRef value;
    if (PDECustomGetJobTicketPPDDict(session, CFSTR(key), &value) != 0 || CFStringIsEmpty(value)) return nullptr;
    CFStringRef alias = PDECustomGetPPDAliasItem(CFSTR(key), value, PPD(session));
    return alias ? StampLocalized(CFStringUTF8(alias)) : CFStringRef();
}

// Falls back to the PPD default where the function above gives null, and returns the PPD's own
// name for the choice without localizing it.
CFStringRef StampCopyPpdTextOrDefaultArgument(std::string_view key, PMPrintSession session) {
    ppd_file_t* ppd = PPD(session);
    CFStringRef value;
    if (PDECustomGetJobTicketPPDDict(session, CFSTR(key), &value) != 0 || CFStringIsEmpty(value))
        value = ppd ? PDECustomGetPPDDefaultItem(CFSTR(key), ppd) : CFStringRef();
    if (CFStringIsEmpty(value)) return nullptr;
    return PDECustomGetPPDAliasItem(CFSTR(key), value, ppd);
}

void StampAppendSummary(const CFMutableArrayRef& titles, const CFMutableArrayRef& values, const CFStringRef& title,
                        const CFStringRef& value) {
    // Both arrays grow together or not at all, so a title and its value keep the same index.
    if (!titles || !values || !title || !value) return;
    CFArrayAppendValue(titles, title);
    CFArrayAppendValue(values, value);
}

CFStringRef StampSummaryTitle(std::string_view key, SInt32 indent, bool colon) {
    return MyCopyCFStringWithIndent(StampLocalized(key), indent, colon);
}

// Compares exactly, with case. A setting missing from the ticket equals nothing, not even "".
Boolean StampSettingIs(PMPrintSession session, std::string_view key, std::string_view value) {
    CFStringRef setting;
    return PDECustomGetJobTicketPPDDict(session, CFSTR(key), &setting) == 0 && setting &&
           CFStringUTF8(setting) == value;
}

// ---------------------------------------------------------------- the road of a change

SInt32 StampControlIDOf(const PDEControlData* data) {
    // 0 stands for no record, no control or no id, so callers compare with real ids and need no
    // check of their own.
    ControlID id{0, 0};
    if (!data || !data->control || GetControlID(data->control, &id) != 0) return 0;
    return id.id;
}

void StampWriteChoice(PDEDialogRecord* record, PDEControlData* data) {
    // The key and the kind come from the table row. Kinds other than check box, pop-up and radio
    // group, edit texts for instance, write nothing.
    const PDEControlRow* row = PDEDialogRowOf(record, data);
    if (!row || row->key.empty() || !data->control) return;
    const CFStringRef key = PDEControlRowKey(*row);
    if (row->kind == kStampCheckBox)
        PDECustomSetJobTicketWithCheckboxArgument(key, data->control, data->option, record->session);
    else if (row->kind == kStampPopup)
        PDECustomSetJobTicketWithPopupButtonArgument(key, data->control, data->option, record->session);
    else if (row->kind == kStampRadioGroup)
        PDECustomSetJobTicketWithRadioButtonArgument(key, data->control, data->option, record->session);
}

// ---------------------------------------------------------------- salvage

void StampSalvageRecord(PDEDialogRecord* record) {
    if (!record) return;
    ForEachKeyed(record, [&](const PDEControlRow& row, PDEControlData* data) {
        // Records that are not enabled keep what they hold, and so does a record whose ticket
        // value is missing or empty.
        if (!data->enabled || !IsChoiceKind(row.kind)) return;
        CFStringRef value;
        if (PDECustomGetJobTicketPPDDict(record->session, PDEControlRowKey(row), &value) == 0 &&
            !CFStringIsEmpty(value))
            PDEControlDataSetPPDValueString(data, value);
    });
}

CFMutableDictionaryRef StampUserSettingsArgument(PMPrintSession session) {
    CFMutableDictionaryRef user = CreateUserPListDictionaryArgument(session);
    // Never null: without stored settings the caller gets an empty dictionary and can read from it
    // in the same way.
    return user ? user : CFDictionaryCreateMutable();
}

// ---------------------------------------------------------------- do not show

void StampLoadDontShow(PDEDialogRecord* record, SInt32 boxID, std::string_view group, std::string_view flagKey) {
    // A form without this box is left alone; otherwise the stored flag becomes 1 or 0 in the
    // record.
    if (PDEControlData* box = PDEDialogRecordFor(record, boxID))
        box->currentValue = LoadDontShowArgument(CFSTR(group), CFSTR(flagKey), record->session) ? 1 : 0;
}

void StampSaveDontShow(PDEDialogRecord* record, const CFMutableDictionaryRef& dict, SInt32 boxID,
                       std::string_view flagKey) {
    if (!dict) return;
    CFDictionaryRemoveValue(dict, flagKey);
    // Written for both states, so an unticked box is stored as false rather than left out.
    CFDictionarySetValue(dict, flagKey, CFBooleanCreate(PDEDialogFlag(record, boxID)));
}

// ---------------------------------------------------------------- keys of a save

void StampDropFromTicket(PMPrintSession session, const CFMutableDictionaryRef& dict,
                         std::span<const std::string_view> keys) {
    // Acts only when the dictionary being saved is the session's model dictionary. A save to
    // another target, such as the user's settings, must leave the job ticket as it is.
    if (!dict || dict != PDECoreGetModelDictionary(session)) return;
    PMTicketRef settings = 0;
    CFMutableDictionaryRef ticketPPD;
    if (GetTicket(session, kPMPrintSettingsTicketKey, &settings) != kPDENoErr || !settings) return;
    PMTicketGetPPDDict(settings, &ticketPPD);
    if (!ticketPPD) return;
    for (std::string_view key : keys) CFDictionaryRemoveValue(ticketPPD, key);
}

void StampRemoveTableKeys(PDEDialogRecord* record, const CFMutableDictionaryRef& dict) {
    if (!record || !dict) return;
    // Walks the table instead of the records, so keys of disabled controls go too.
    for (const PDEControlRow& row : record->form->table.rows())
        if (!row.key.empty()) CFDictionaryRemoveValue(dict, row.key);
}

void StampStoreChoices(PDEDialogRecord* record, const CFMutableDictionaryRef& dict) {
    if (!record || !dict) return;
    ForEachKeyed(record, [&](const PDEControlRow& row, PDEControlData* data) {
        // Edit texts are left out because their numbers are stored in a converted form by
        // StampSaveStartNumber.
        if (row.kind == kStampEditText || !data->enabled) return;
        if (CFStringRef value = PDEControlDataGetPPDValueString(data))
            CFDictionarySetValue(dict, row.key, CFStringCreateCopy(value));
    });
}

void StampLoadChoices(PDEDialogRecord* record, const CFMutableDictionaryRef& dict) {
    if (!record) return;
    ForEachKeyed(record, [&](const PDEControlRow& row, PDEControlData* data) {
        if (row.kind == kStampEditText || !data->enabled) return;
        CFStringRef value = CFAsString(CFDictionaryGetValue(dict, row.key));
        // A missing or empty value leaves the record's present choice in place instead of clearing
        // it.
        if (!CFStringIsEmpty(value)) PDEControlDataSetPPDValueString(data, value);
    });
}

// ---------------------------------------------------------------- start numbers

void StampSaveStartNumber(PDEDialogRecord* record, const CFMutableDictionaryRef& dict, SInt32 textID,
                          std::string_view key) {
    if (!dict) return;
    // Removed before the checks, so a missing or disabled field, or a number that gives no stored
    // form, leaves no old value behind.
    CFDictionaryRemoveValue(dict, key);
    PDEControlData* text = PDEDialogRecordFor(record, textID);
    if (!text || !text->enabled) return;
    if (CFStringRef stored = StampCreateStoredStartNumber(CFSTR(key), text->currentText, record->session))
        CFDictionarySetValue(dict, key, stored);
}

void StampLoadStartNumber(PDEDialogRecord* record, const CFMutableDictionaryRef& dict, SInt32 textID,
                          std::string_view key) {
    PDEControlData* text = PDEDialogRecordFor(record, textID);
    CFStringRef stored = CFAsString(CFDictionaryGetValue(dict, key));
    // Without a stored string the field keeps its present text.
    if (!text || !stored) return;
    CFStringRef decoded = StampCreateDecodedStartNumber(CFSTR(key), stored, record->session);
    // The decoded number passes through the field's minimum, maximum and default before it becomes
    // the record's text. The control itself is not changed here.
    text->currentText = CFStringCreateMutableCopy(
        StampStartNumberForLoad(decoded, text->minimum, text->maximum, text->defaultText));
}

Boolean StampCheckStartNumber(PDEDialogRecord* record, SInt32 textID, std::string_view labelKey) {
    PDEControlData* text = PDEDialogRecordFor(record, textID);
    // A missing or disabled field passes, so it cannot hold up the dialog.
    if (!text || !text->enabled) return true;
    // A label without a text of its own is checked under its key.
    return PDEControlDataCheckTextAndShowAlertArgument(text, StampLocalized(labelKey), 0, 0, record->session);
}

void StampArrowsFromText(PDEDialogRecord* record, SInt32 textID, SInt32 arrowsID) {
    PDEControlData* text = PDEDialogRecordFor(record, textID);
    ControlRef arrows = ControlOf(record, arrowsID);
    if (!text || !arrows) return;
    // The range is set before the value, because a control holds its value within the range it has
    // at that moment.
    SetControl32BitMinimum(arrows, text->minimum);
    SetControl32BitMaximum(arrows, text->maximum);
    CFStringRef shown;
    // What is typed in the field counts first; the record's text is used when there is no control
    // or its text cannot be read.
    if (!text->control || CopyEditTextCFString(text->control, &shown) != 0 || !shown) shown = text->currentText;
    SetControl32BitValue(arrows, CFStringGetIntValue(shown));
}

void StampTextFromArrows(PDEDialogRecord* record, SInt32 textID, SInt32 arrowsID) {
    ControlRef text = ControlOf(record, textID);
    ControlRef arrows = ControlOf(record, arrowsID);
    if (!text || !arrows) return;
    // The opposite way to StampArrowsFromText. Only the control changes, and the record still has
    // its earlier text until the controls are read.
    SetEditTextCFString(text, CFStringCreateWithIntValue(GetControl32BitValue(arrows)), true);
}

void StampDrawNumbering(PDEDialogRecord* record, SInt32 textID, SInt32 radioID, SInt32 sampleID) {
    ControlRef text = ControlOf(record, textID);
    ControlRef sample = record && record->window ? PDEFindPaneControl(record->window, sampleID) : nullptr;
    CFStringRef typed;
    if (!text || !sample || CopyEditTextCFString(text, &typed) != 0 || !typed) return;
    PDEControlData* radio = PDEDialogRecordFor(record, radioID);
    // Brings the record up to date before its value is tested below.
    if (radio) PDEControlDataUpdateSetting(radio);
    char shown[32];
    // The first radio choice pads to eight digits: 42 shows as "00000042", and as "42" with
    // another choice or no radio record.
    std::snprintf(shown, sizeof shown, radio && radio->currentValue == 1 ? "%08d" : "%d",
                  int(CFStringGetIntValue(typed)));
    SetStaticTextCFString(sample, CFSTR(shown), true);
}

// ---------------------------------------------------------------- colour lists

OSStatus StampColourListOpen(PDEDialogRecord* record, WindowRef window, const StampColourListControls& controls) {
    ControlRef list = window ? PDEFindPaneControl(window, controls.listID) : nullptr;
    if (!record || !list) return kPDENoErr;
    // Opening a list again replaces its binding, and the earlier one is freed here.
    delete BindingOf(list);
    SetControlReference(list, reinterpret_cast<SRefCon>(new ColourListBinding{record, controls}));
    UInt16 width = 0;
    // The width can be read only if the column exists, so a list that is opened again does not get
    // a second column.
    if (GetDataBrowserTableViewNamedColumnWidth(list, kColourProperty, &width) != kUINoErr) {
        Rect bounds{0, 0, 0, 0};
        GetControlBounds(list, &bounds);
        // Takes the list's width less 16, but no less than 16: a list 200 wide gets a column of
        // 184, and one 20 wide a column of 16.
        DataBrowserListViewColumnDesc column{kColourProperty, kDataBrowserIconAndTextType, 0,
                                             UInt16(std::max(16, bounds.right - bounds.left - 16)), 0, CFStringRef()};
        AddDataBrowserListViewColumn(list, &column, UInt32(-1));
    }
    DataBrowserCallbacks callbacks;
    InitDataBrowserCallbacks(&callbacks);
    callbacks.itemDataCallback = ColourItemData;
    callbacks.itemNotificationCallback = ColourNotification;
    // Set after the binding and before the rows, as the callbacks find their pop-up through the
    // binding as soon as the list asks for row data.
    OSStatus err = SetDataBrowserCallbacks(list, &callbacks);
    if (err) return err;
    // Clears rows from an earlier opening, so that the ids added below are not there twice.
    RemoveDataBrowserItems(list, kDataBrowserNoItem, 0, nullptr, kDataBrowserItemNoProperty);
    PDEControlData* popup = PDEDialogRecordFor(record, controls.popupID(record));
    MenuRef menu = popup && popup->control ? GetControlPopupMenuHandle(popup->control) : nullptr;
    const SInt32 rows = StampColourListRowCount(menu ? SInt32(CountMenuItems(menu)) : 0);
    std::vector<DataBrowserItemID> ids;
    // Ids start at 1 to match the menu's item numbers; 0 is kDataBrowserNoItem and cannot name a
    // row.
    for (SInt32 i = 1; i <= rows; ++i) ids.push_back(DataBrowserItemID(i));
    if (!ids.empty()) err = AddDataBrowserItems(list, kDataBrowserNoItem, UInt32(ids.size()), ids.data(), 0);
    if (err) return err;
    err = SetDataBrowserSelectionFlags(list, kStampColourListSelectionFlags);
    if (err) return err;
    return SetDataBrowserTableViewRowHeight(list, kStampColourListRowHeight);
}

void StampColourListRefresh(PDEDialogRecord* record, WindowRef window, const StampColourListControls& controls) {
    ControlRef list = window ? PDEFindPaneControl(window, controls.listID) : nullptr;
    if (!record || !list) return;
    SetDataBrowserScrollPosition(list, 0, 0);
    PDEControlData* popup = PDEDialogRecordFor(record, controls.popupID(record));
    const SInt32 value = popup && popup->control ? GetControl32BitValue(popup->control) : 0;
    // A value of 0 means no pop-up, no control or no choice, and the selection then stays as it
    // is.
    if (value > 0) {
        const DataBrowserItemID row = DataBrowserItemID(value);
        // Assigning replaces the old selection instead of adding to it.
        SetDataBrowserSelectedItems(list, 1, &row, kDataBrowserItemsAssign);
        RevealDataBrowserItem(list, row, kColourProperty, 0);
    }
    // Has every row ask for its data again, which picks up menu items that were enabled or
    // disabled since.
    UpdateDataBrowserItems(list, kDataBrowserNoItem, 0, nullptr, kDataBrowserItemNoProperty,
                           kDataBrowserItemNoProperty);
}

void StampColourListClose(WindowRef window, const StampColourListControls& controls) {
    ControlRef list = window ? PDEFindPaneControl(window, controls.listID) : nullptr;
    if (!list) return;
    DataBrowserCallbacks callbacks;
    InitDataBrowserCallbacks(&callbacks);
    // The callbacks are taken off before the binding is deleted, so that none can run with a freed
    // pointer.
    SetDataBrowserCallbacks(list, &callbacks);
    delete BindingOf(list);
    // With the reference at 0, closing twice or opening again finds no old binding to delete.
    SetControlReference(list, 0);
}

// ---------------------------------------------------------------- forms

void StampCancelSalvage(PDEDialogRecord* record, SInt32 noShowBoxID, std::string_view group,
                        std::string_view flagKey) {
    // Both handlers are needed: the settings are first loaded into the records and then saved from
    // them.
    if (!record || !record->form->loadData || !record->form->saveData) return;
    PMPrintSession session = record->session;
    record->form->loadData(record, StampUserSettingsArgument(session), kPDETargetUserPList);
    // Comes before the save, because a form's saveData may write the flag from the box's record,
    // as the date-and-time dialog does.
    StampLoadDontShow(record, noShowBoxID, group, flagKey);
    if (CFMutableDictionaryRef model = PDECoreGetModelDictionary(session))
        record->form->saveData(record, model, kPDETargetModelDictionary, nullptr);
}

void StampFillFromPPD(PDEDialogRecord* record) {
    if (!record) return;
    PDEControlTableForEach(record->form->table, record->records, [&](const PDEControlRow& row, PDEControlData& data) {
        // Only pop-ups and check boxes that have a control and a key are set up from the PPD.
        // Radio groups are passed over.
        if (!data.control || row.key.empty() || (row.kind != kStampPopup && row.kind != kStampCheckBox)) return;
        PDECustomSetPPDItemsForControlArgument(PDEControlRowKey(row), row.kind, data.control, data.option,
                                               record->session);
    });
}

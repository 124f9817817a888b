// The profile-management dialog: for one profile type at a time, the
// printer's profiles not registered yet and the user's registered profiles
// side by side; register one or all, a new entry of the user's own, delete,
// and the edit area of the selected entry (file name typed or browsed,
// profile name, location).  It takes its records and their binding from
// the dialog shape, but runs no constraint pass of the core: its own rules
// ("ProfileManage"/"FixedCST") grey out, hint and hold the focus in the
// entry being edited.  The printer is read when it opens; OK writes the
// registered profiles into the per-user file.  Without a profile context
// its lists stay empty and nothing it does reaches a table.
#include "CF/Bundle.h"
#include "CFHelpers.h"
#include "PDEPreferences.h"
#include "PDEControlData.h"
#include "PDEControlEventBridge.h"
#include "PDEControlToolkit.h"
#include "PDECoreContext.h"
#include "PDECustomControlTicket.h"
#include "PDEDialogShape.h"
#include "PDEEditTextAccess.h"
#include "PDEPlugin.h"
#include "PDETextInfo.h"
#include "TonalPlugin.h"
#include "UI/UIDataBrowser.h"
#include "UI/UINavigation.h"

namespace {

constexpr OSType kPopup = kControlKindPopupButton;
constexpr OSType kList = kControlKindDataBrowser;
constexpr OSType kPush = kControlKindPushButton;
constexpr OSType kText = kControlKindStaticText;
constexpr OSType kEdit = kControlKindEditUnicodeText;

// Each row ties a control ID to the index of its data record, and the indexes run from 0 to 18
// without a gap. The rows with a key are the two pop-ups and the two text fields; ProfileSaveData
// names the same four keys again, so a key added or renamed here has to be changed there too.
constexpr PDEControlRow kControlTable[] = {
    {.controlID = kProfileTypePopup, .record = 0, .kind = kPopup, .key = "ProfileList"},
    {.controlID = kProfilePrinterList, .record = 1, .kind = kList},
    {.controlID = kProfileRegisteredList, .record = 2, .kind = kList},
    {.controlID = kProfileNewButton, .record = 3, .kind = kPush},
    {.controlID = kProfileDeleteButton, .record = 4, .kind = kPush},
    {.controlID = kProfileRegisterButton, .record = 5, .kind = kPush},
    {.controlID = kProfileRegisterAllButton, .record = 6, .kind = kPush},
    {.controlID = kProfileHintIcon, .record = 7, .kind = kControlKindIcon},
    {.controlID = kProfileHintText, .record = 8, .kind = kText},
    {.controlID = kProfileEditBox, .record = 9, .kind = kControlKindGroupBox},
    {.controlID = kProfileFileNameLabel, .record = 10, .kind = kText},
    {.controlID = kProfileFileNameField, .record = 11, .kind = kEdit, .key = "EditFileName"},
    {.controlID = kProfileBrowseButton, .record = 12, .kind = kPush},
    {.controlID = kProfileNameLabel, .record = 13, .kind = kText},
    {.controlID = kProfileNameField, .record = 14, .kind = kEdit, .key = "EditProfileName"},
    {.controlID = kProfileLocationLabel, .record = 15, .kind = kText},
    {.controlID = kProfileLocationPopup, .record = 16, .kind = kPopup, .key = "ProfileLocation"},
    {.controlID = kProfileCancelButton, .record = 17, .kind = kPush},
    {.controlID = kProfileOKButton, .record = 18, .kind = kPush},
};
// A row added to or dropped from the table stops the build here until the count is adjusted as
// well.
static_assert(std::size(kControlTable) == 19);

// The property IDs name the list columns in three places that have to agree: SetUpList creates the
// columns with them, ListItemData chooses an entry's text by them, and FillList and Reselect
// reveal a row at the file name column.
constexpr DataBrowserPropertyID kColumnFileName = FourCC("fnam");
constexpr DataBrowserPropertyID kColumnProfileName = FourCC("pnam");
constexpr DataBrowserPropertyID kColumnLocation = FourCC("loca");
constexpr std::string_view kProfilesFolder = "/Library/Printers/QUORVEL/Profiles";
// Serves twice: as the one item of the location pop-up when no locations are offered, and as the
// location of a new entry when the pop-up has no value.
constexpr std::string_view kDefaultLocation = "Disk";

// The form takes a rule table, and this one carries no rule: after the operator, its single row
// holds nothing but null, empty or zero fields.
const ConstraintRule kNoRules[] = {
    {MAIN_OPERATOR_MIN, 0, 0, nullptr, 0, nullptr, {}, {}, 0, nullptr},
};

CFStringRef Localized(std::string_view key) {
    return CFBundleCopyLocalizedString(PDECoreGetBundle(), std::string(key), "Localizable");
}

// ---------------------------------------------------------------- access

TonalPaneState::ProfileDialog* DialogState(PDEDialogRecord* record) {
    // Both the record and the pane state may be missing, so callers test the result before they
    // touch the focus, the outcome or the handlers.
    TonalPaneState* state = record ? ImagePluginGetStateArgument(record->session) : nullptr;
    return state ? &state->profileDialog : nullptr;
}

ProfileContext* Profiles(PDEDialogRecord* record) {
    return record ? ImagePluginGetProfileContext(record->session) : nullptr;
}

PDEControlData* Rec(PDEDialogRecord* record, SInt32 id) { return PDEDialogRecordFor(record, id); }

ControlRef Control(PDEDialogRecord* record, SInt32 id) {
    PDEControlData* data = Rec(record, id);
    return data ? data->control : nullptr;
}

// A null control and a control whose ID can't be read both give 0, so callers can switch on the
// result without a test of their own.
SInt32 IdOf(ControlRef control) {
    ControlID id{0, 0};
    return control && GetControlID(control, &id) == kPDENoErr ? id.id : 0;
}

// The type both lists show: the type pop-up's choice.
SInt32 CurrentType(PDEDialogRecord* record) {
    // The comparison ignores case, so "simulation" is taken as Simulation. No choice, or a keyword
    // other than the two tested here, counts as RGBColor.
    const CFStringRef choice = PDEControlDataGetPPDValueString(Rec(record, kProfileTypePopup));
    if (choice && CFStringEqualsIgnoringCase(CFStringUTF8(choice), "Simulation")) return kProfileTypeSimulation;
    if (choice && CFStringEqualsIgnoringCase(CFStringUTF8(choice), "Destination")) return kProfileTypeDestination;
    return kProfileTypeRGBColor;
}

// The type is looked up again at each call, so the table returned changes as soon as the type
// pop-up's record takes a new value. A pointer from before a type change belongs to the old type;
// don't keep it across one.
UserProfileTable* Usable(PDEDialogRecord* record) {
    return ProfileContextGetUsableProfileTable(Profiles(record), CurrentType(record));
}
UserProfileTable* Registered(PDEDialogRecord* record) {
    return ProfileContextGetDriverProfileTable(Profiles(record), CurrentType(record));
}

UInt32 ItemCount(ControlRef list) {
    // The count starts at 0 and stays 0 for a null list, which makes the range checks built on it
    // reject whatever row they are given.
    UInt32 count = 0;
    if (list) GetDataBrowserItemCount(list, kDataBrowserNoItem, false, kDataBrowserItemAnyState, &count);
    return count;
}

SInt32 Anchor(ControlRef list) {
    // The selection is reported as a first and a last item, and just the first is used. 0 stands
    // for no list or a failed call; since rows are numbered from 1, it can't be mistaken for a
    // row.
    DataBrowserItemID first = 0, last = 0;
    if (!list || GetDataBrowserSelectionAnchor(list, &first, &last) != kPDENoErr) return 0;
    return SInt32(first);
}

// The registered list's selected entry (its place + 1), 0 for none.
SInt32 SelectedItem(PDEDialogRecord* record) {
    ControlRef list = Control(record, kProfileRegisteredList);
    const SInt32 anchor = Anchor(list);
    // The anchor is checked against the rows now present, so an anchor that no longer fits isn't
    // used as a table index. With 3 rows, an anchor of 3 is returned as it is, while 0 or 4 gives
    // 0.
    return anchor >= 1 && UInt32(anchor) <= ItemCount(list) ? anchor : 0;
}

UserProfile* SelectedEntry(PDEDialogRecord* record) {
    const SInt32 item = SelectedItem(record);
    // Rows count from 1 and table places from 0, hence the minus one: row 1 is place 0. The
    // pointer leads to the entry in the table itself, and ValidateSelectedItem changes the table
    // by writing through it. Don't use it after an item of that table has been deleted.
    return item ? UserProfileTableGetItem(Registered(record), item - 1) : nullptr;
}

void RedrawRow(ControlRef list, SInt32 item) {
    if (!list || item < 1) return;
    // Updating the row makes the browser ask for its data again, which leads back to ListItemData.
    // The entry has to be changed before this call, or the old text is drawn once more.
    const DataBrowserItemID id = DataBrowserItemID(item);
    UpdateDataBrowserItems(list, kDataBrowserNoItem, 1, &id, kDataBrowserItemNoProperty, kDataBrowserItemNoProperty);
}

CFStringRef FieldText(PDEDialogRecord* record, SInt32 id) {
    CFStringRef text;
    // A missing control leaves the text null, and the return turns that into an empty string, so
    // callers can compare and store the result without a null test.
    if (ControlRef control = Control(record, id)) CopyEditTextCFString(control, &text);
    return text ? text : CFSTR("");
}

// ---------------------------------------------------------------- lists

// The list shows the table's entries in use as items 1 to n, the first
// selected.
void FillList(const UserProfileTable* table, ControlRef list, SInt32 select = 1) {
    if (!list) return;
    // The list is emptied and rebuilt rather than patched, because an item ID is the entry's place
    // plus 1 and a deletion shifts the places behind it. Old IDs would then point at the wrong
    // entries.
    RemoveDataBrowserItems(list, kDataBrowserNoItem, 0, nullptr, kDataBrowserItemNoProperty);
    const SInt32 n = UserProfileTableGetCount(table);
    std::vector<DataBrowserItemID> items;
    for (SInt32 i = 1; i <= n; ++i) items.push_back(DataBrowserItemID(i));
    if (!items.empty()) AddDataBrowserItems(list, kDataBrowserNoItem, UInt32(items.size()), items.data(), kDataBrowserItemNoProperty);
    if (n > 0) {
        // The clamp lets callers pass a row that may be gone. After row 4 of 4 is removed, select
        // is 4 and n is 3, so row 3 is chosen; a failed add with place -1 passes 0 and gets row 1.
        // An empty table never reaches the clamp, whose upper bound would otherwise lie below its
        // lower one.
        const DataBrowserItemID id = DataBrowserItemID(std::clamp<SInt32>(select, 1, n));
        SetDataBrowserSelectedItems(list, 1, &id, kDataBrowserItemsAssign);
        RevealDataBrowserItem(list, id, kColumnFileName, 0);
    }
}

void FillBothLists(PDEDialogRecord* record) {
    FillList(Usable(record), Control(record, kProfilePrinterList));
    FillList(Registered(record), Control(record, kProfileRegisteredList));
}

void ShowEntryInEditArea(PDEDialogRecord* record, const UserProfile* entry) {
    // With no entry the area keeps what it shows; emptying it is the work of ClearEditArea.
    if (!entry) return;
    if (ControlRef field = Control(record, kProfileFileNameField)) SetEditTextCFString(field, entry->fileName, true);
    if (ControlRef field = Control(record, kProfileNameField)) SetEditTextCFString(field, entry->profileName, true);
    // Setting a field's text changes the control alone. This step carries the text into the
    // record, from which the rules later check validity.
    for (SInt32 id : {kProfileFileNameField, kProfileNameField})
        if (PDEControlData* data = Rec(record, id); data && data->control) PDEControlDataUpdateSetting(data);
    // The location goes the other way round from the two names: the record takes the value first
    // and the pop-up is then set from it.
    if (PDEControlData* location = Rec(record, kProfileLocationPopup)) {
        PDEControlDataSetPPDValueString(location, entry->location);
        PDEControlDataUpdateControl(location);
    }
}

// The edit area back to its defaults.
void ClearEditArea(PDEDialogRecord* record) {
    // Only the controls and their records are reset here; the selected entry in the table keeps
    // its texts. Callers that add an entry afterwards thus read the default location from the
    // pop-up's record, not that of the entry shown before.
    for (SInt32 id : {kProfileFileNameField, kProfileNameField, kProfileLocationPopup}) {
        PDEControlData* data = Rec(record, id);
        if (!data) continue;
        PDEControlDataSetDefaultSetting(data);
        PDEControlDataUpdateControl(data);
    }
    if (ControlRef location = Control(record, kProfileLocationPopup)) Draw1Control(location);
}

// The selected entry's texts without the characters their fields' rules
// reject; the fields follow when asked.
void ValidateSelectedItem(PDEDialogRecord* record, bool showInFields, bool redraw) {
    UserProfile* entry = SelectedEntry(record);
    if (!entry) return;
    bool changed = false;
    // The pairs hold the addresses of the entry's own strings, so the assignment in the loop
    // changes the registered table directly.
    const std::pair<SInt32, CFStringRef*> texts[] = {{kProfileFileNameField, &entry->fileName},
                                                      {kProfileNameField, &entry->profileName}};
    for (const auto& [id, text] : texts) {
        PDEControlData* data = Rec(record, id);
        CFStringRef value = *text;
        // A field without a record, or a text the check leaves alone, is passed over. That keeps a
        // clean text from being set into its field again at each update.
        if (!data || !MyValidateCFString(&value, data->textInfo, -1)) continue;
        *text = value;
        changed = true;
        if (showInFields && data->control) {
            SetEditTextCFString(data->control, value, true);
            PDEControlDataUpdateSetting(data);
        }
    }
    // The row is redrawn once after both names are done, and not at all if neither changed.
    if (changed && redraw) RedrawRow(Control(record, kProfileRegisteredList), SelectedItem(record));
}

// ---------------------------------------------------------------- the rules

ProfileTextLengths Lengths(const PDEControlData* data) {
    // A field without text rules gets the default lengths of the struct, so the rules can be run
    // even if a record is missing.
    if (!data || !data->textInfo) return {};
    return {.minimum = data->textInfo->MinLength, .maximum = data->textInfo->MaxLength};
}

// Gathers all that Profile1MDlgApplyFixedConstraints looks at into one value: list counts and
// selections, both tables, the names with their validity, and the focus. The rules then need no
// control of the dialog.
ProfileDialogState CurrentState(PDEDialogRecord* record) {
    TonalPaneState::ProfileDialog* dialog = DialogState(record);
    ControlRef printer = Control(record, kProfilePrinterList);
    ControlRef registered = Control(record, kProfileRegisteredList);
    PDEControlData* fileName = Rec(record, kProfileFileNameField);
    PDEControlData* profileName = Rec(record, kProfileNameField);
    // The fields are read into their records first, because the validity checks below work on the
    // records while the texts come from the controls. Without this step the two could describe
    // different texts.
    for (PDEControlData* field : {fileName, profileName})
        if (field && field->control) PDEControlDataUpdateSetting(field);
    ProfileDialogState state{
        .printerItems = SInt32(ItemCount(printer)),
        .printerSelection = Anchor(printer),
        .registeredItems = SInt32(ItemCount(registered)),
        .registeredSelection = SelectedItem(record),
        .usable = Usable(record),
        .registered = Registered(record),
        .fileName = FieldText(record, kProfileFileNameField),
        .profileName = FieldText(record, kProfileNameField),
        .fileNameFocused = dialog && fileName && fileName->control && dialog->rememberedFocus == fileName->control,
        .fileNameValid = PDEControlDataCheckTextEx(fileName, nullptr, 0, 0, nullptr) == kPDETextCheckOK,
        .profileNameValid = PDEControlDataCheckTextEx(profileName, nullptr, 0, 0, nullptr) == kPDETextCheckOK,
        .fileNameLengths = Lengths(fileName),
        .profileNameLengths = Lengths(profileName),
        .profileTypeValue = Rec(record, kProfileTypePopup) ? Rec(record, kProfileTypePopup)->currentValue : 1,
    };
    MenuRef menu = nullptr;
    if (ControlRef location = Control(record, kProfileLocationPopup);
        location && GetPopupButtonMenuRef(location, &menu) == kPDENoErr && menu) {
        // The count is set to 0 only once a menu is at hand. Without a pop-up or menu the struct's
        // own initial value stands, so the rules can tell "no menu" from "nothing enabled" as far
        // as that value differs from 0.
        state.locationEnabledItems = 0;
        for (UInt16 i = 1; i <= CountMenuItems(menu); ++i)
            if (IsMenuItemEnabled(menu, i)) ++state.locationEnabledItems;
    }
    return state;
}

void ShowHint(PDEDialogRecord* record, const ProfileHint& hint) {
    if (ControlRef icon = Control(record, kProfileHintIcon)) ShowControl(icon);
    if (ControlRef text = Control(record, kProfileHintText)) {
        SetStaticTextCFString(text, Profile1MDlgCopyHintText(hint), true);
        ShowControl(text);
    }
}

// Every update: what the rules may grey out is enabled, then the rules
// decide afresh; the default hint unless a rule showed one.
void ApplyRules(PDEDialogRecord* record) {
    // The order matters: the texts are cleaned first, then the controls are enabled, then the
    // state is taken, and only then do the rules disable. The outcome is kept at the end because
    // FocusRefuses and ListNotification judge by it until the next update.
    TonalPaneState::ProfileDialog* dialog = DialogState(record);
    ValidateSelectedItem(record, true, true);
    // The rules only ever name controls to disable, so enabling has to happen here first or a
    // control would stay grey after its reason has gone. A control that a new rule may disable
    // therefore belongs in kProfileRuleControls.
    for (SInt32 id : kProfileRuleControls)
        if (ControlRef control = Control(record, id)) EnableControl(control);
    MenuRef types = nullptr;
    ControlRef typePopup = Control(record, kProfileTypePopup);
    // The items of the type menu are enabled again for the same reason: an earlier pass may have
    // left a single one enabled.
    if (typePopup && GetPopupButtonMenuRef(typePopup, &types) == kPDENoErr && types)
        for (UInt16 i = 1; i <= CountMenuItems(types); ++i) EnableMenuItem(types, i);
    const ProfileDialogState state = CurrentState(record);
    FixedCSTOutcome outcome =
        Profile1MDlgApplyFixedConstraints(dialog && dialog->rules ? &*dialog->rules : nullptr, state);
    for (SInt32 id : outcome.disabled)
        if (ControlRef control = Control(record, id)) DisableControl(control);
    // A positive value is the menu item that stays enabled, and the others are disabled. With 3
    // types and a value of 2, items 1 and 3 go grey; 0 leaves the whole menu usable.
    if (outcome.typeItemKept > 0 && types)
        for (UInt16 i = 1; i <= CountMenuItems(types); ++i)
            if (SInt32(i) != outcome.typeItemKept) DisableMenuItem(types, i);
    ShowHint(record, outcome.hint ? *outcome.hint : ProfileHint{std::string(kProfileDefaultHintKey), {}});
    if (dialog) dialog->outcome = std::move(outcome);
}

// Whether the focus limit refuses an action on the control: then its
// message is shown and the focus goes back to the file name.
bool FocusRefuses(PDEDialogRecord* record, SInt32 controlID) {
    // The answer rests on the outcome of the last ApplyRules, not on a fresh run of the rules.
    // Code that changes entries or focus has to end in ProfileUpdate, or the next refusal is
    // decided on old facts. A caller that gets true must give up its action.
    TonalPaneState::ProfileDialog* dialog = DialogState(record);
    if (!dialog) return false;
    ValidateSelectedItem(record, true, true);
    if (!Profile1MDlgIsFocusLimited(dialog->outcome, controlID)) return false;
    // The message is optional. Without one the action is still refused and the focus still moves,
    // just with no alert.
    if (dialog->outcome.limitMessage)
        MyShowAlertArgument(kAlertCautionAlert, Profile1MDlgCopyHintText(*dialog->outcome.limitMessage), nullptr, 1,
                            1, nullptr, nullptr, nullptr, false, record->session);
    if (ControlRef field = Control(record, kProfileFileNameField); field && record->window)
        SetKeyboardFocus(record->window, field, kControlEditTextPart);
    return true;
}

OSStatus ProfileUpdate(PDEDialogData data, WindowRef window) {
    auto* record = static_cast<PDEDialogRecord*>(data);
    // Either window will do, the one passed or the record's own. With neither, there are no
    // controls on screen to judge and the call ends as a success.
    if (!record || !(window ? window : record->window)) return kPDENoErr;
    ApplyRules(record);
    return kPDENoErr;
}

void ProfileRefresh(PDEDialogRecord* record, WindowRef window) { ProfileUpdate(record, window); }

// ---------------------------------------------------------------- list callbacks

struct ListTag {
    PDEDialogRecord* record;
    bool registered;
};

// Supplies the text and icon of one cell. The browser's callback arrives as a bridge event, and
// the handler itself returns success in every case; the real result travels back in the event's
// answer parameter, so a new branch has to set answer rather than return early.
OSStatus ListItemData(EventHandlerCallRef, EventRef event, void* userData) {
    auto* record = static_cast<PDEDialogRecord*>(userData);
    PDEDBItemDataRecord item{};
    OSStatus answer = kPDENoErr;
    // Requests to store a value are let through with a success answer and no effect, since entries
    // are edited in the edit area and not in the list.
    if (GetEventParameter(event, kEventParamDirectObject, kPDEBridgeTypeItemData, nullptr, sizeof item, nullptr,
                          &item) == kPDENoErr &&
        !item.setValue && record) {
        // One handler serves both lists, and the browser that asks decides which table is read.
        // Item 1 is place 0 there, as in FillList.
        const bool registered = IdOf(item.browser) == kProfileRegisteredList;
        const UserProfileTable* table = registered ? Registered(record) : Usable(record);
        const UserProfile* entry = UserProfileTableGetItem(table, SInt32(item.item) - 1);
        if (!entry || IsEmptyUserProfile(entry)) {
            answer = errDataBrowserItemNotFound;
        } else if (item.property == kColumnFileName) {
            SetDataBrowserItemDataText(item.itemData, entry->fileName);
            // Only entries of the found kind carry an icon, and only in the registered list, whose
            // file name column SetUpList creates with room for one.
            if (registered && entry->kind == kUserProfileKindFound)
                if (IconRef icon =
                        GetIQIconRefArgument(CFSTR(kIconPathProfileFound), kIconTypeProfileFound, record->session)) {
                    SetDataBrowserItemDataIcon(item.itemData, icon);
                    // The icon reference obtained above is given back here once the item data has
                    // been handed the icon; without this, each redraw of the row would keep one
                    // more.
                    ReleaseIconRef(icon);
                }
        } else if (item.property == kColumnProfileName) {
            SetDataBrowserItemDataText(item.itemData, entry->profileName);
        } else if (item.property == kColumnLocation) {
            // The stored location is a keyword, so it is localized just for display. An empty one
            // is shown through the text of kProfileNoLocation, and the entry itself stays empty.
            SetDataBrowserItemDataText(item.itemData, Localized(CFStringIsEmpty(entry->location)
                                                                    ? kProfileNoLocation
                                                                    : std::string_view(CFStringUTF8(entry->location))));
        } else {
            answer = errDataBrowserPropertyNotSupported;
        }
    }
    SetEventParameter(event, kPDEBridgeParamAnswer, typeSInt32, sizeof answer, &answer);
    return kPDENoErr;
}

// A refused deselection selects the entry again; the list's flags then
// come back whole (reset-on-click included).
void Reselect(PDEDialogRecord* record, ControlRef list, DataBrowserItemID item) {
    TonalPaneState::ProfileDialog* dialog = DialogState(record);
    // Selecting by program can raise the same notifications as a click. While this flag is up
    // ListNotification ignores them, so a refused deselection doesn't start another one from
    // inside itself.
    if (dialog) dialog->reselecting = true;
    // With these flags the assignment replaces the selection; the list's usual flags are put back
    // right after it, before the flag above is dropped.
    SetDataBrowserSelectionFlags(list, kDataBrowserResetSelection);
    SetDataBrowserSelectedItems(list, 1, &item, kDataBrowserItemsAssign);
    SetDataBrowserSelectionFlags(list, kProfileListSelectionFlags);
    RevealDataBrowserItem(list, item, kColumnFileName, 0);
    if (dialog) dialog->reselecting = false;
}

OSStatus ListNotification(EventHandlerCallRef, EventRef event, void* userData) {
    auto* record = static_cast<PDEDialogRecord*>(userData);
    PDEDBNotificationRecord note{};
    if (!record || GetEventParameter(event, kEventParamDirectObject, kPDEBridgeTypeNotification, nullptr, sizeof note,
                                     nullptr, &note) != kPDENoErr)
        return kPDENoErr;
    if (IdOf(note.browser) != kProfileRegisteredList) return kPDENoErr;  // the printer list tells nothing
    TonalPaneState::ProfileDialog* dialog = DialogState(record);
    if (dialog && dialog->reselecting) return kPDENoErr;
    switch (note.message) {
    case kDataBrowserSelectionSetChanged:
        // Runs once the selection has changed as a whole, so the rules see the new row and not a
        // moment between deselecting and selecting.
        ProfileUpdate(record, record->window);
        break;
    case kDataBrowserItemSelected:
        // The item number is checked against the table's capacity before it is turned into a
        // place, so item 0 can't become place -1.
        if (note.item >= 1 && note.item <= DataBrowserItemID(kUserProfileTableCapacity))
            ShowEntryInEditArea(record, UserProfileTableGetItem(Registered(record), SInt32(note.item) - 1));
        break;
    case kDataBrowserItemDeselected:
        // Leaving an entry the rules still hold is undone here. Its texts are cleaned, the message
        // is shown with the focus set to the file name, and the row is then selected again, so
        // that the edit area and the list keep showing the same entry.
        if (dialog && Profile1MDlgIsFocusLimited(dialog->outcome, kProfileRegisteredList)) {
            ValidateSelectedItem(record, false, true);
            FocusRefuses(record, kProfileRegisteredList);
            Reselect(record, note.browser, note.item);
        }
        break;
    default:
        break;
    }
    return kPDENoErr;
}

void SetUpList(PDEDialogRecord* record, ControlRef list, bool registered) {
    if (!list) return;
    TonalPaneState::ProfileDialog* dialog = DialogState(record);
    UInt16 width = 0;
    // Being able to read the width of the file name column means the columns exist already, so a
    // list that is set up again doesn't get them twice.
    if (GetDataBrowserTableViewNamedColumnWidth(list, kColumnFileName, &width) != kPDENoErr) {
        Rect bounds{0, 0, 0, 0};
        GetControlBounds(list, &bounds);
        // The columns share the list's width less 16 in equal parts. A list 316 wide gives (316 -
        // 16) / 3 = 100 for each; a very narrow one is held at 16.
        const UInt16 third = UInt16(std::max(16, (bounds.right - bounds.left - 16) / 3));
        const std::pair<DataBrowserPropertyID, std::string_view> columns[] = {
            {kColumnFileName, "ManageProfile1M_FileName"},
            {kColumnProfileName, "ManageProfile1M_ProfileName"},
            {kColumnLocation, "ManageProfile1M_Location"}};
        for (const auto& [property, title] : columns) {
            DataBrowserListViewColumnDesc column{
                property, registered && property == kColumnFileName ? kDataBrowserIconAndTextType : kDataBrowserTextType,
                0, third, third, Localized(title)};
            AddDataBrowserListViewColumn(list, &column, UInt32(-1));
        }
    }
    // The handlers get the plain record pointer as user data, so they must be gone before the
    // record is. They are collected in the dialog state for that reason, and ProfileClosing clears
    // them.
    if (dialog) {
        static constexpr EventTypeSpec kItemData[] = {{kPDEBridgeEventClass, kPDEBridgeItemData}};
        static constexpr EventTypeSpec kNotification[] = {{kPDEBridgeEventClass, kPDEBridgeNotification}};
        dialog->handlers.emplace_back(GetControlEventTarget(list), ListItemData, kItemData, record);
        dialog->handlers.emplace_back(GetControlEventTarget(list), ListNotification, kNotification, record);
    }
    DataBrowserCallbacks callbacks;
    InitDataBrowserCallbacks(&callbacks);
    // The two callbacks only send the bridge events, and the handlers installed above do the work.
    // They go in first so that they are in place when the list begins to ask for data.
    callbacks.itemDataCallback = DBSendItemDataEventCallback;
    callbacks.itemNotificationCallback = DBSendNotificationEventCallback;
    SetDataBrowserCallbacks(list, &callbacks);
    DataBrowserSelectionFlags flags = 0;
    GetDataBrowserSelectionFlags(list, &flags);
    SetDataBrowserSelectionFlags(list, flags | kProfileListSelectionFlags);
}

// ---------------------------------------------------------------- focus, clicks, keys

OSStatus ControlEvent(EventHandlerCallRef, EventRef event, void* userData) {
    auto* record = static_cast<PDEDialogRecord*>(userData);
    TonalPaneState::ProfileDialog* dialog = DialogState(record);
    if (!record || !dialog) return kPDEEventNotHandled;
    ControlRef control = nullptr;
    GetEventParameter(event, kEventParamDirectObject, typeControlRef, nullptr, sizeof control, nullptr, &control);
    const SInt32 id = IdOf(control);
    // Clicks are looked at before the busy test, so a refusal doesn't depend on a focus change in
    // progress. ProfileOpened registers the click event just for the type pop-up and OK, the two
    // controls tested here.
    if (GetEventKind(event) == kEventControlClick) {
        // A disabled control is left to the normal handling, so clicking it brings up no alert.
        // Stopping the click here keeps the type menu from opening at all; ProfileChanged asks
        // again for changes that arrive another way.
        if ((id == kProfileTypePopup || id == kProfileOKButton) && IsControlEnabled(control) &&
            FocusRefuses(record, id))
            return kPDENoErr;  // the click is swallowed
        return kPDEEventNotHandled;
    }
    if (GetEventKind(event) != kEventControlSetFocusPart || dialog->busy) return kPDEEventNotHandled;
    // ProfileUpdate disables controls, which can move the focus and send this event again. The
    // flag makes the nested event pass through without touching rememberedFocus.
    dialog->busy = true;
    ControlPartCode part = kControlFocusNoPart;
    GetEventParameter(event, kEventParamControlPart, typeControlPartCode, nullptr, sizeof part, nullptr, &part);
    ControlRef fileName = Control(record, kProfileFileNameField);
    // The remembered control is cleared only when it gets part 0, -1 or -2 itself. If the file
    // name field is remembered and receives part 0, nothing is remembered afterwards; the same
    // part on another control makes that one the remembered control.
    if ((part != 0 && part != -1 && part != -2) || control != dialog->rememberedFocus) {
        dialog->rememberedFocus = control;
        // The file name field is the only one whose focus the rules look at, through
        // fileNameFocused, so just its gain or loss calls for an update. rememberedFocus is set
        // before, as CurrentState compares against it.
        if (control == fileName) ProfileUpdate(record, record->window);
    } else {
        dialog->rememberedFocus = nullptr;
        if (control == fileName) ProfileUpdate(record, record->window);
    }
    dialog->busy = false;
    // The event is reported as not handled, so the control still carries out the focus change
    // itself.
    return kPDEEventNotHandled;
}

// Each key typed in a name field is the selected entry's name at once.
void TextChanged(PDEDialogRecord* record, SInt32 id) {
    if (!record) return;
    // Runs on key-up, when the field already holds the new character. With no entry selected there
    // is nothing to write to, and only the record takes the text.
    if (UserProfile* entry = SelectedEntry(record)) {
        const CFStringRef text = FieldText(record, id);
        // The whole entry is written back with one name replaced. A key in the file name field
        // passes the typed text as file name and the entry's present profile name, kind and
        // location unchanged.
        UserProfileTableSetItemWithParam(Registered(record), SelectedItem(record) - 1, entry->kind,
                                         id == kProfileFileNameField ? text : entry->fileName,
                                         id == kProfileNameField ? text : entry->profileName, entry->location);
        RedrawRow(Control(record, kProfileRegisteredList), SelectedItem(record));
    }
    if (PDEControlData* data = Rec(record, id)) PDEControlDataUpdateSetting(data);
}

OSStatus FileNameTextChange(EventHandlerCallRef, EventRef, void* userData) {
    TextChanged(static_cast<PDEDialogRecord*>(userData), kProfileFileNameField);
    // Reported as not handled so that the key event goes on to others that listen for it.
    return kPDEEventNotHandled;
}

OSStatus ProfileNameTextChange(EventHandlerCallRef, EventRef, void* userData) {
    TextChanged(static_cast<PDEDialogRecord*>(userData), kProfileNameField);
    return kPDEEventNotHandled;
}

// ---------------------------------------------------------------- commands

void NewEntry(PDEDialogRecord* record) {
    // Clearing comes first so that the location read below is the default one, and the fields
    // don't keep the names of the entry selected before.
    ClearEditArea(record);
    UserProfileTable* table = Registered(record);
    // A full table takes no further entry, yet the focus still moves to the file name field below.
    if (table && UserProfileTableGetCount(table) < kUserProfileTableCapacity) {
        const CFStringRef location = PDEControlDataGetPPDValueString(Rec(record, kProfileLocationPopup));
        const SInt32 place = UserProfileTableAddItemWithParam(table, kUserProfileKindRegistered, CFSTR(""), CFSTR(""),
                                                              location ? location : CFSTR(kDefaultLocation));
        // The list is rebuilt with the new entry selected: an entry added at place 3 is row 4.
        // What the user types next then goes into that entry, because TextChanged writes to the
        // selected row.
        FillList(table, Control(record, kProfileRegisteredList), place + 1);
    }
    if (ControlRef field = Control(record, kProfileFileNameField); field && record->window)
        SetKeyboardFocus(record->window, field, kControlEditTextPart);
}

void DeleteEntry(PDEDialogRecord* record) {
    UserProfileTable* table = Registered(record);
    const SInt32 item = SelectedItem(record);
    // The entry points into the registered table, so its kind is read and its copy to the
    // printer's table made before UserProfileTableDeleteItem removes it.
    UserProfile* entry = SelectedEntry(record);
    if (!table || !entry) return;
    if (entry->kind == kUserProfileKindFound) {  // back to the printer's list
        UserProfileTable* usable = Usable(record);
        const SInt32 place = UserProfileTableAddItem(usable, entry);
        if (place >= 0) FillList(usable, Control(record, kProfilePrinterList), place + 1);
    }
    ClearEditArea(record);
    // The entry may be the very one the focus limit holds. With the old outcome in place, a
    // deselection raised while the list is rebuilt would be refused and the deleted row selected
    // again, so the outcome is emptied first. ProfileChanged runs the rules anew afterwards.
    if (TonalPaneState::ProfileDialog* dialog = DialogState(record)) dialog->outcome = FixedCSTOutcome{};
    UserProfileTableDeleteItem(table, item - 1);
    ControlRef list = Control(record, kProfileRegisteredList);
    FillList(table, list);
    const SInt32 n = UserProfileTableGetCount(table);
    // FillList selects and reveals the first row; this scrolls back to where the deletion happened
    // without changing the selection. Deleting row 5 of 5 reveals row 4, deleting row 2 reveals
    // the row that has moved up to 2.
    if (n > 0) RevealDataBrowserItem(list, DataBrowserItemID(std::min(item, n)), kColumnFileName, 0);
}

void RegisterSelected(PDEDialogRecord* record) {
    ClearEditArea(record);
    UserProfileTable* table = Registered(record);
    UserProfileTable* usable = Usable(record);
    if (!table || UserProfileTableGetCount(table) >= kUserProfileTableCapacity) return;
    ControlRef printer = Control(record, kProfilePrinterList);
    const SInt32 chosen = Anchor(printer);
    // The printer list's anchor gets the same range check that SelectedItem makes for the
    // registered list. An empty list or no selection leads to a null source and so to the branch
    // that adds an empty entry.
    const UserProfile* source = chosen >= 1 && UInt32(chosen) <= ItemCount(printer)
                                    ? UserProfileTableGetItem(usable, chosen - 1)
                                    : nullptr;
    SInt32 place = -1;
    if (source && !IsEmptyUserProfile(source)) {
        // The entry is added to the registered table before it is deleted from the printer's,
        // since source points into the latter. Turning the two around would read an entry that is
        // no longer there.
        place = UserProfileTableAddItem(table, source);
        UserProfileTableDeleteItem(usable, chosen - 1);
        // The same row number is selected again, which is now the next profile, so pressing the
        // button repeatedly walks down the list. If the last row was taken, the clamp in FillList
        // steps back by one.
        FillList(usable, printer, chosen);
    } else {
        // With no printer profile chosen the button acts like New and adds an entry with empty
        // names, but it leaves the focus where it is.
        const CFStringRef location = PDEControlDataGetPPDValueString(Rec(record, kProfileLocationPopup));
        place = UserProfileTableAddItemWithParam(table, kUserProfileKindRegistered, CFSTR(""), CFSTR(""),
                                                 location ? location : CFSTR(kDefaultLocation));
    }
    FillList(table, Control(record, kProfileRegisteredList), place + 1);
}

void RegisterAll(PDEDialogRecord* record) {
    UserProfileTable* table = Registered(record);
    UserProfileTable* usable = Usable(record);
    if (!table || !usable) return;
    // The number is fixed before the loop because both counts change inside it. With 5 profiles on
    // the printer and room for 3, n is 3 and the last two stay in the printer's list; a full table
    // gives 0.
    const SInt32 n = std::min(UserProfileTableGetCount(usable), kUserProfileTableCapacity - UserProfileTableGetCount(table));
    for (SInt32 i = 0; i < n; ++i) {
        // Place 0 is taken each time: deleting it lets the next profile move up. Counting upwards
        // with i would skip every second one.
        UserProfileTableAddItem(table, UserProfileTableGetItem(usable, 0));
        UserProfileTableDeleteItem(usable, 0);
    }
    // The registered list ends on its last entry, which is the last one moved when there was room.
    FillList(table, Control(record, kProfileRegisteredList), UserProfileTableGetCount(table));
    FillList(usable, Control(record, kProfilePrinterList));
}

void ChooserEvent(UInt32 message, NavCBRec* params, void*) {
    // The start message comes when the chooser opens, and only then is the folder set, so the user
    // can move elsewhere afterwards without being brought back.
    if (message != kNavCBStart || !params) return;
    std::string folder(kProfilesFolder);
    NavCustomControl(params->context, kNavCtlSetLocation, &folder);
}

// The get-file dialog; the chosen file's name (without its folder) is the
// selected entry's file name.  Cancel changes nothing.
bool Browse(PDEDialogRecord* record) {
    NavDialogCreationOptions options;
    NavGetDefaultDialogCreationOptions(&options);
    options.optionFlags = 0x2065;
    options.clientName = CFSTR("Tonal");
    options.windowTitle = Localized("ManageProfile1M_Choise");
    options.actionButtonLabel = options.windowTitle;
    NavDialogRef chooser = nullptr;
    if (NavCreateGetFileDialog(&options, nullptr, ChooserEvent, nullptr, nullptr, record, &chooser) != kPDENoErr ||
        !chooser)
        return false;
    bool chosen = false;
    // The reply is looked at only after a run that ended in Choose and holds a non-empty path.
    // With Cancel the conditions stop earlier, and the field, entry and record keep their values.
    NavReplyRecord reply{};
    if (NavDialogRun(chooser) == kPDENoErr && NavDialogGetUserAction(chooser) == kNavUserActionChoose &&
        NavDialogGetReply(chooser, &reply) == kPDENoErr && reply.validRecord && !reply.path.empty()) {
        // Everything up to the last slash is cut off: "/Profiles/Matte/gloss.icc" becomes
        // "gloss.icc". A path without a slash is taken whole.
        const size_t slash = reply.path.find_last_of('/');
        const CFStringRef name = CFSTR(slash == std::string::npos ? reply.path : reply.path.substr(slash + 1));
        if (ControlRef field = Control(record, kProfileFileNameField)) SetEditTextCFString(field, name, true);
        // FileNameTextChange listens for key-ups, and setting the text by program sends none. The
        // entry, its row and the record are therefore brought up to date here, as TextChanged
        // would do it.
        if (UserProfile* entry = SelectedEntry(record)) {
            UserProfileTableSetItemWithParam(Registered(record), SelectedItem(record) - 1, entry->kind, name,
                                             entry->profileName, entry->location);
            RedrawRow(Control(record, kProfileRegisteredList), SelectedItem(record));
        }
        if (PDEControlData* data = Rec(record, kProfileFileNameField)) PDEControlDataUpdateSetting(data);
        chosen = true;
        NavDisposeReply(&reply);
    }
    NavDialogDispose(chooser);
    return chosen;
}

// Carries out the command of one control and then has the rules run. The cases that return early
// have refused or found nothing to do, so they leave the remembered focus and the stored outcome
// as they are.
OSStatus ProfileChanged(PDEDialogRecord* record, WindowRef window, PDEControlData* data) {
    const SInt32 id = IdOf(data ? data->control : nullptr);
    bool update = true;
    switch (id) {
    case kProfileTypePopup: {
        // The record still holds the old type while the control shows the new one. That difference
        // tells a real change from choosing the same item again, and it lets a refusal put the old
        // value back.
        const SInt32 before = data->currentValue;
        if (GetControl32BitValue(data->control) == before) return kPDENoErr;
        if (FocusRefuses(record, id)) {
            PDEControlDataUpdateControl(data);  // the old type again
            return kPDENoErr;
        }
        // The new type has to reach the record before the lists are filled, because Usable and
        // Registered choose their tables by it. Filled earlier, the lists would show the old
        // type's profiles again.
        PDEControlDataUpdateSetting(data);
        ClearEditArea(record);
        FillBothLists(record);
        break;
    }
    case kProfileNewButton:
        if (FocusRefuses(record, id)) return kPDENoErr;
        NewEntry(record);
        break;
    case kProfileDeleteButton:
        // Delete isn't put to FocusRefuses like New, Register and Register All, so an entry held
        // by the focus limit can still be got rid of.
        DeleteEntry(record);
        break;
    case kProfileRegisterButton:
        if (FocusRefuses(record, id)) return kPDENoErr;
        RegisterSelected(record);
        break;
    case kProfileRegisterAllButton:
        if (FocusRefuses(record, id)) return kPDENoErr;
        RegisterAll(record);
        break;
    case kProfileFileNameField:
    case kProfileNameField:
        PDEControlDataUpdateSetting(data);
        break;
    case kProfileBrowseButton:
        Browse(record);
        break;
    case kProfileLocationPopup: {
        PDEControlDataUpdateSetting(data);
        const CFStringRef choice = PDEControlDataGetPPDValueString(data);
        // Without a value in the pop-up the entry isn't touched, and there is nothing new for the
        // rules to judge.
        update = choice != nullptr;
        if (UserProfile* entry = SelectedEntry(record); entry && choice) {
            UserProfileTableSetItemWithParam(Registered(record), SelectedItem(record) - 1, entry->kind,
                                             entry->fileName, entry->profileName, choice);
            RedrawRow(Control(record, kProfileRegisteredList), SelectedItem(record));
        }
        break;
    }
    default:
        update = false;
        break;
    }
    // Commands and alerts may have moved the focus, so it is read from the window again before the
    // update. fileNameFocused in CurrentState depends on this value.
    if (TonalPaneState::ProfileDialog* dialog = DialogState(record); dialog && record->window) {
        ControlRef focus = nullptr;
        GetKeyboardFocus(record->window, &focus);
        dialog->rememberedFocus = focus;
    }
    if (update) ProfileUpdate(record, window ? window : record->window);
    return kPDENoErr;
}

// ---------------------------------------------------------------- the form's steps

// A pop-up whose items are the offered strings, each its own keyword and
// its text localized; it replaces the record's option only with an item.
void InitPopupListData(PDEControlData* data, std::string_view key, const CFArrayRef& offered,
                       std::initializer_list<std::string_view> fallback) {
    if (!data) return;
    std::vector<CFStringRef> keywords, texts;
    // Empty strings are dropped, and both arrays grow together so that a keyword and its text keep
    // the same index.
    auto add = [&](const CFStringRef& s) {
        if (CFStringIsEmpty(s)) return;
        keywords.push_back(s);
        texts.push_back(Localized(CFStringUTF8(s)));
    };
    // The fallback is used only when there is no array at all. An array that is present but has no
    // usable string leaves the keywords empty, and the record then keeps the option it had.
    if (offered)
        for (const CFTypeRef& item : offered->items) add(CFAsString(item));
    else
        for (std::string_view s : fallback) add(CFSTR(s));
    if (keywords.empty()) return;
    auto* option = new PPDUIOption;
    option->keyword = CFSTR(key);
    option->text = Localized(key);
    // The new option is built completely before the old one is deleted. If filling it fails, it is
    // freed here and the record still has a working option.
    if (!PPDUIOptionAppendItemsWithStrings(option, CFIndex(keywords.size()), keywords.data(), texts.data())) {
        DeletePPDUIOption(option);
        return;
    }
    // The first item is the default: with the fallback types that is RGBColor, with offered ones
    // whichever string comes first.
    option->defaultIndex = 0;
    // The record owns its option, so the one replaced has to be freed here.
    if (data->option) DeletePPDUIOption(data->option);
    data->option = option;
}

OSStatus ProfileCreateData(PDEDialogData* out, PMPrintSession session);

// Rows are shown, never written: the type, name and location fields are
// the dialog's own, no setting of the job.
void ShowRows(PDEDialogRecord* record) {
    for (PDEControlData& data : record->records) PDEControlDataUpdateControl(&data);
}

void ProfileReset(PDEDialogRecord* record) {
    for (PDEControlData& data : record->records) {
        // The default goes into the record first, as the control is then set from it. Neither
        // profile table is touched, so registered entries survive a reset.
        PDEControlDataSetDefaultSetting(&data);
        PDEControlDataUpdateControl(&data);
    }
}

// Brings up the dialog in an order the steps depend on: menus and handlers, stored values, printer
// profiles, list setup, and the filling of the lists last, when tables, columns and callbacks are
// all in place.
void ProfileOpened(PDEDialogRecord* record, WindowRef window) {
    TonalPaneState::ProfileDialog* dialog = DialogState(record);
    for (SInt32 id : {kProfileTypePopup, kProfileLocationPopup}) {
        PDEControlData* data = Rec(record, id);
        // The menus are built from the options before ShowRows sets any values, since a value can
        // be shown only if its item exists.
        if (data && data->control) RebuildPopupMenuWithPPDOption(data->control, data->option);
    }
    if (ControlRef icon = Control(record, kProfileHintIcon))
        if (IconRef hint = GetIQIconRefArgument(CFSTR(kIconPathProfileHint), kIconTypeProfileHint, record->session)) {
            ControlButtonContentInfo info{kControlContentIconRef, hint, nullptr};
            SetControlData(icon, 0, kControlIconContentTag, sizeof info, &info);
            ReleaseIconRef(hint);
        }
    if (dialog) {
        // Handlers from an earlier opening go first, otherwise an event could be handled twice.
        // SetUpList adds its own to the same collection further down, so clearing must stay ahead
        // of it.
        dialog->handlers.clear();
        static constexpr EventTypeSpec kFocus[] = {{kEventClassControl, kEventControlSetFocusPart}};
        static constexpr EventTypeSpec kFocusAndClick[] = {{kEventClassControl, kEventControlSetFocusPart},
                                                           {kEventClassControl, kEventControlClick}};
        static constexpr EventTypeSpec kKeyUp[] = {{kEventClassKeyboard, kEventRawKeyUp}};
        for (const PDEControlRow& row : kControlTable) {
            ControlRef control = Control(record, row.controlID);
            if (!control) continue;
            // Only these two controls listen for clicks, because a refusal there has to come
            // before the control reacts. The buttons are refused later, in ProfileChanged.
            const bool clicks = row.controlID == kProfileTypePopup || row.controlID == kProfileOKButton;
            if (clicks)
                dialog->handlers.emplace_back(GetControlEventTarget(control), ControlEvent, kFocusAndClick, record);
            else
                dialog->handlers.emplace_back(GetControlEventTarget(control), ControlEvent, kFocus, record);
            if (row.controlID == kProfileFileNameField)
                dialog->handlers.emplace_back(GetControlEventTarget(control), FileNameTextChange, kKeyUp, record);
            if (row.controlID == kProfileNameField)
                dialog->handlers.emplace_back(GetControlEventTarget(control), ProfileNameTextChange, kKeyUp, record);
        }
        dialog->rememberedFocus = nullptr;
        dialog->busy = false;
    }
    // Without a user dictionary nothing is loaded, and the records keep the defaults they got in
    // ProfileCreateData.
    if (CFMutableDictionaryRef user = CreateUserPListDictionaryArgument(record->session))
        PDEDialogShapeLoadData(record, nullptr, user, kPDETargetUserPList);
    ShowRows(record);
    // Follows ShowRows so that the edit area starts from defaults whatever the loading step
    // brought; selecting the first registered entry later fills it.
    ClearEditArea(record);
    if (ProfileContext* profiles = Profiles(record)) {
        // The wait message covers the reading of the printer, and it is ended before the lists are
        // set up. Without a profile context neither happens.
        WindowRef wait = WaitMessageStart(nullptr);
        ProfileContextReadPrinterArgument(profiles, record->session);
        WaitMessageEnd(wait);
    }
    if (ControlRef box = Control(record, kProfileEditBox); box && GetSystemVersion() > 0x102F) {
        ControlFontStyleRec style{};
        style.flags = kControlUseFontMask;
        style.font = kControlFontMiniSystemFont;
        SetControlFontStyle(box, &style);
    }
    SetUpList(record, Control(record, kProfilePrinterList), false);
    SetUpList(record, Control(record, kProfileRegisteredList), true);
    // Comes last because filling the lists makes them ask for cell data, which needs the columns,
    // the callbacks and the tables just read.
    FillBothLists(record);
    (void)window;
}

void ProfileClosing(PDEDialogRecord* record) {
    // The controls are read while the window and its handlers are still there; the steps after it
    // take the connection apart.
    PDEDialogReadControls(record);
    for (SInt32 id : {kProfilePrinterList, kProfileRegisteredList})
        if (ControlRef list = Control(record, id)) {
            // Empty callbacks replace those set in SetUpList, so the lists send no more bridge
            // events while the window goes away.
            DataBrowserCallbacks none;
            InitDataBrowserCallbacks(&none);
            SetDataBrowserCallbacks(list, &none);
        }
    if (TonalPaneState::ProfileDialog* dialog = DialogState(record)) {
        dialog->handlers.clear();
        // The remembered control belongs to this window, so the reference isn't carried over to
        // the next opening.
        dialog->rememberedFocus = nullptr;
    }
}

// OK: unless the focus limit refuses it (-1, the window stays), every row
// takes its control's value.
OSStatus ProfileOnOK(PDEDialogData data, WindowRef) {
    auto* record = static_cast<PDEDialogRecord*>(data);
    if (!record) return kPDENoErr;
    ControlRef ok = Control(record, kProfileOKButton);
    // A disabled OK button isn't put to the focus limit, so no alert comes up for it. The refusal
    // returns before the controls are read, and the records stay as they were.
    if (ok && IsControlEnabled(ok) && FocusRefuses(record, kProfileOKButton)) return -1;
    PDEDialogReadControls(record);
    return kPDENoErr;
}

// The dialog's keys are never stored; the registered profiles are, into
// the per-user file, only when the window closes with OK.
OSStatus ProfileSaveData(PDEDialogData data, WindowRef window, const CFMutableDictionaryRef& dict, SInt32 target) {
    auto* record = static_cast<PDEDialogRecord*>(data);
    if (!record || !dict) return kPDENoErr;
    for (const char* key : {"ProfileList", "EditFileName", "EditProfileName", "ProfileLocation"})
        CFDictionaryRemoveValue(dict, key);
    // Both conditions count: a call without a window, or one for another target, only strips the
    // dialog's keys and leaves the registered profiles unwritten.
    if (window && target == kPDETargetUserPList) ProfileContextSaveDictionary(Profiles(record), dict);
    return kPDENoErr;
}

OSStatus NoSummary(PDEDialogRecord*, const CFMutableArrayRef&, const CFMutableArrayRef&, SInt32) { return kPDENoErr; }

const ppd_const_t* NoPPDConstraints(PMPrintSession, SInt32* count) {
    // The count is set along with the null table, so a caller that loops over the count doesn't
    // touch the pointer.
    if (count) *count = 0;
    return nullptr;
}

// Plugs this dialog's functions into the general dialog shape. The summary and the PPD constraints
// are filled with functions that report nothing, since what is edited here is a table of profiles
// and not the job.
const PDEDialogForm kProfile1MForm = {
    .groupName = "ProfileManage",
    .table = PDEControlTable(kControlTable),
    .rules = kNoRules,
    .titleKey = "ManageProfile1M_Title",
    .plistPass = false,  // its own rules stand in for the core's passes
    .ppdConstraints = NoPPDConstraints,
    .refresh = ProfileRefresh,
    .setControlValues = ShowRows,
    .getControlValues = ProfileClosing,
    .changed = ProfileChanged,
    .reset = ProfileReset,
    .getSummary = NoSummary,
    .shown = ProfileOpened,
};

OSStatus ProfileCreateData(PDEDialogData* out, PMPrintSession session) {
    // The shape makes the records first; the options and rules below are hung on them. An error or
    // a missing record ends the call before any of that.
    OSStatus err = PDEDialogCreateData(&kProfile1MForm, out, session);
    auto* record = out ? static_cast<PDEDialogRecord*>(*out) : nullptr;
    if (err || !record) return err;
    // The context may be null, and the pop-ups are then built from the fallback lists, so the
    // dialog still has its choices.
    ProfileContext* profiles = ImagePluginGetProfileContext(session);
    InitPopupListData(Rec(record, kProfileTypePopup), "ProfileList", profiles ? profiles->offeredTypes : CFArrayRef(),
                      {"RGBColor", "Simulation", "Destination"});
    InitPopupListData(Rec(record, kProfileLocationPopup), "ProfileLocation",
                      profiles ? profiles->offeredLocations : CFArrayRef(), {kDefaultLocation});
    // The rules are read anew each time the data is created and kept in the pane state, where
    // ApplyRules finds them.
    if (TonalPaneState* state = ImagePluginGetStateArgument(session))
        state->profileDialog.rules =
            Profile1MDlgReadFixedCST(PDEDialogCopyGroupDictionary(session, "ProfileManage"));
    // Has to follow the two InitPopupListData calls, because a pop-up's default comes from its
    // option. Run earlier, the type and location would take their defaults from whatever option
    // the records had before.
    for (PDEControlData& data : record->records) PDEControlDataSetDefaultSetting(&data);
    return kPDENoErr;
}

constexpr DialogVTable ProfileVTable() {
    // Starts from the shape's table for this form and replaces only the entries where the dialog
    // differs; the others keep the shape's behaviour.
    DialogVTable vtable = kPDEDialogShapeVTable<kProfile1MForm>;
    vtable.CreateData = ProfileCreateData;
    vtable.Update = ProfileUpdate;
    vtable.OnOK = ProfileOnOK;
    vtable.SaveData = ProfileSaveData;
    vtable.IsSaved = nullptr;
    return vtable;
}
constexpr DialogVTable kProfile1MDlgVTable = ProfileVTable();

}  // namespace

// The table is a constant with static lifetime, so callers may keep the pointer and must not free
// it.
const DialogVTable* Profile1MDlgQueryInterface() { return &kProfile1MDlgVTable; }

// The Folio pane's main panel "1M" on the panel shape: the switch for
// per-page printing, the browser of the queue's stored lists with Up, Down,
// New, Delete and Edit, the chosen list's name and its punch and staple
// options.  New and Edit open the list-edit dialog; the print-time check
// asks before printing with a list whose rows break a rule, and records the
// chosen list.
#include "FolioPlugin.h"

#include "CF/Bundle.h"
#include "CFHelpers.h"
#include "FolioRowRules.h"
#include "PDEConstraintTable.h"
#include "PDEControlToolkit.h"
#include "PDECoreContext.h"
#include "PDECoreContextRecord.h"
#include "PDECoreFrame.h"
#include "PDECustomControlTicket.h"
#include "PDECustomTicket.h"
#include "PDEPanelShape.h"
#include "PDEPlugin.h"
#include "PDEPreferences.h"

#include <sys/stat.h>

namespace {

constexpr OSType kCheckBox = kControlKindCheckBox;
constexpr OSType kPopup = kControlKindPopupButton;
constexpr OSType kPush = kControlKindPushButton;

// These numbers tie the rows of kControlTable, the key table and the switch in ButtonChanged
// together. A control that changes its number has to change it in the pane's window as well,
// because the records are looked up by it.
enum : SInt32 {
    kBoxID = 1000,
    kBrowserID = 1001,
    kUpID = 1002,
    kDownID = 1003,
    kNewID = 1004,
    kDeleteID = 1005,
    kEditID = 1006,
    kNameID = 1007,
    kPunchID = 1200,
    kStapleID = 1201,
};
// The browser's single column and its items share this property. MyBrowserSetGetItemData answers
// requests for any other property with no data.
constexpr DataBrowserPropertyID kNameProperty = FourCC("name");

// The record numbers run from 0 in the order of the rows. A row with a key takes part when
// FolioMain1MLoadData puts the stored settings back; the browser and the five push buttons have no
// key because they hold no setting of their own.
constexpr PDEControlRow kControlTable[] = {
    {.controlID = kBoxID, .record = 0, .kind = kCheckBox, .key = "FolioSetting"},
    {.controlID = kBrowserID, .record = 1, .kind = kControlKindDataBrowser},
    {.controlID = kUpID, .record = 2, .kind = kPush},
    {.controlID = kDownID, .record = 3, .kind = kPush},
    {.controlID = kNewID, .record = 4, .kind = kPush},
    {.controlID = kDeleteID, .record = 5, .kind = kPush},
    {.controlID = kEditID, .record = 6, .kind = kPush},
    {.controlID = kNameID, .record = 7, .kind = kControlKindEditUnicodeText, .key = "FolioListName"},
    {.controlID = kPunchID, .record = 8, .kind = kPopup, .key = "PP-PunchOption"},
    {.controlID = kStapleID, .record = 9, .kind = kPopup, .key = "PP-StapleOption"},
};
static_assert(std::size(kControlTable) == 10);

// Makes an array of control numbers and a list that carries its length, so the count can't drift
// from the numbers. FOLIO_RELATED(PageNumber, 3201, 3203) gives kPageNumber with two elements and
// kPageNumberList holding 2 and a pointer to them.
#define FOLIO_RELATED(name, ...)                    \
    constexpr SInt32 k##name[] = {__VA_ARGS__};     \
    constexpr RelatedControlList k##name##List{SInt32(std::size(k##name)), k##name}
FOLIO_RELATED(ListName, 3000);
FOLIO_RELATED(PageNumber, 3201, 3203);
FOLIO_RELATED(PrintType, 3204);
FOLIO_RELATED(InputSlot, 3206);
FOLIO_RELATED(PunchSet, 3208);
FOLIO_RELATED(TextOnTab, 3213);
FOLIO_RELATED(StapleSet, 3214);
FOLIO_RELATED(StapleOption, 4000);
FOLIO_RELATED(PunchOption, 5000);
#undef FOLIO_RELATED

// The box is the one summary row given by table. The list name is added by FolioMain1MGetSummary,
// because it depends on the box and on the text.
constexpr PDEPanelSummaryRow kSummaryKeyTable[] = {{kBoxID, "Folio_FolioSetting"}};
// The dialogs brought back over the print window (the index dialog is never
// open).
constexpr SInt32 kWindowGroups[] = {kFolioListEditGroup, kFolioPunchGroup, kFolioStapleGroup};

}  // namespace

// The panel's and the four dialogs' keys, for the passes of every form of
// the pane.
constexpr SetupPPDKeyEntry SetupPPDKeyTableFolioMain1M[] = {
    {"FolioSetting", kBoxID, nullptr},
    {"PP-PunchOption", kPunchID, nullptr},
    {"PP-StapleOption", kStapleID, nullptr},
    {"PP-ListName", 3001, &kListNameList},
    {"PP-PageNumber", 3202, &kPageNumberList},
    {"PP-PrintType", 3205, &kPrintTypeList},
    {"PP-InputSlot", 3207, &kInputSlotList},
    {"PP-PunchSet", 3209, &kPunchSetList},
    {"PP-IndexPrint", 3210, nullptr},
    {"PP-TabPosition", 3211, nullptr},
    {"PP-TextOnTab", 3212, &kTextOnTabList},
    {"PP-StapleSet", 3215, &kStapleSetList},
    {"PP-FinishStapling", 3216, &kStapleSetList},
    {"PP-StapleOption", 4001, &kStapleOptionList},
    {"PP-StapleOptOff", 4005, nullptr},
    {"PP-PunchOption", 5001, &kPunchOptionList},
    {"PP-PunchOptOff", 5005, nullptr},
    {"", 0, nullptr},
};
// The closing row with the empty key is not part of the count that the form passes on, hence the +
// 1. A new key row therefore needs the count constant raised too, or the build stops here.
static_assert(std::size(SetupPPDKeyTableFolioMain1M) == iCountSetupPPDKeyTableFolioMain1M + 1);

namespace {

// Passes a missing panel on as a missing state, so callbacks that look their panel up afresh need
// to test only the state.
FolioPaneState* State(PDEPanelData* panel) { return panel ? FolioPluginGetStateArgument(panel->session) : nullptr; }

// Null when the panel has no such record or when the record has no control at the moment. Callers
// must expect both, since some of the operations also run while the pane has no controls.
ControlRef Control(PDEPanelData* panel, SInt32 id) {
    PDEControlData* data = PDEPanelDataFor(panel, id);
    return data ? data->control : nullptr;
}

CFStringRef Localized(std::string_view key, std::string_view table = "Localizable") {
    return CFBundleCopyLocalizedString(PDECoreGetBundle(), std::string(key), std::string(table));
}

// Named lists among the first entries, up to the first without a name.
SInt32 NamedLists(const FolioLists& lists) {
    // The bound keeps the spare eleventh entry out of the count. Lists lie without gaps, so the
    // result is also the index of the first free entry: names in entries 0, 1 and 2 and none in 3
    // give 3.
    SInt32 n = 0;
    while (n < kFolioMaxLists && lists.lists[size_t(n)].name) ++n;
    return n;
}

SInt32 ItemCount(ControlRef browser) {
    UInt32 count = 0;
    if (browser) GetDataBrowserItemCount(browser, kDataBrowserNoItem, false, kDataBrowserItemAnyState, &count);
    return SInt32(count);
}

// Item numbers are list indexes plus one: item 3 is lists[2]. Without a browser or a selection the
// answer stays 0, which callers treat as nothing chosen. The browser allows a single selected
// item, so the first end of the selection is enough.
SInt32 SelectedItem(ControlRef browser) {
    DataBrowserItemID first = 0, last = 0;
    if (browser) GetDataBrowserSelectionAnchor(browser, &first, &last);
    return SInt32(first);
}

// With a control, the value goes to the control first, then from it into the ticket and the
// record, so the three agree. Without one, just the record takes the value. If there is no record
// at all, the state keeps its old setting too.
void SetBox(PDEPanelData* panel, FolioPaneState* state, bool on) {
    PDEControlData* box = PDEPanelDataFor(panel, kBoxID);
    if (!box) return;
    if (box->control) {
        SetControl32BitValue(box->control, on ? 1 : 0);
        PDECustomSetJobTicketWithCheckboxArgument(CFSTR("FolioSetting"), box->control, box->option, panel->session);
        PDEControlDataUpdateSetting(box);
    } else {
        box->currentValue = on ? 1 : 0;
    }
    state->folioSetting = on;
}

// ------------------------------------------------------------ states

void FolioMain1MSetControlEnableDisable(PDEPanelData* panel, FolioPaneState* state) {
    // The states are worked out from broad to narrow: box off disables the browser and the
    // buttons, box on enables them, and the later cases take single buttons away again. The
    // pop-ups stay usable in every case. Call this after the selection is set, because the last
    // cases depend on the selected item.
    ControlRef browser = Control(panel, kBrowserID);
    auto enable = [&](SInt32 id, bool on) {
        if (ControlRef c = Control(panel, id)) on ? EnableControl(c) : DisableControl(c);
    };
    enable(kPunchID, true);
    enable(kStapleID, true);
    // The panel's setting or the control's own value is enough to count as on, so the buttons are
    // right even while one of the two has not yet followed the other.
    const bool boxOn = PDEPanelChecked(panel, kBoxID) ||
                       (Control(panel, kBoxID) && GetControl32BitValue(Control(panel, kBoxID)) != 0);
    const SInt32 lists = NamedLists(*state->lists);
    if (!boxOn) {
        if (browser) {
            DisableControl(browser);
            DeactivateControl(browser);
        }
        for (SInt32 id : {kUpID, kDownID, kNewID, kDeleteID, kEditID}) enable(id, false);
        return;
    }
    if (browser) {
        EnableControl(browser);
        ActivateControl(browser);
    }
    for (SInt32 id : {kUpID, kDownID, kNewID, kDeleteID, kEditID}) enable(id, true);
    // Without lists there is nothing to print by, so the box is switched off as well. New goes off
    // with the rest; the way to a first list is switching the box on, where BoxChanged opens the
    // list-edit dialog for an empty browser.
    if (lists == 0) {
        for (SInt32 id : {kUpID, kDownID, kNewID, kDeleteID, kEditID}) enable(id, false);
        SetBox(panel, state, false);
        return;
    }
    // A single list can't be moved, whatever is selected. New, Delete and Edit keep the enabled
    // state set above.
    if (lists == 1) {
        enable(kUpID, false);
        enable(kDownID, false);
        return;
    }
    // With four lists, item 1 loses Up, item 4 loses Down, and items 2 and 3 keep both. New goes
    // off at ten lists, the number a user may keep.
    const SInt32 a = SelectedItem(browser);
    if (a > 0) {
        if (a == 1)
            enable(kUpID, false);
        else if (a == ItemCount(browser))
            enable(kDownID, false);
        if (lists >= kFolioMaxLists) enable(kNewID, false);
    } else {
        // These four buttons act on the selected item. New does not need one and stays enabled.
        for (SInt32 id : {kUpID, kDownID, kDeleteID, kEditID}) enable(id, false);
    }
}

// ------------------------------------------------------------ the browser

void TakeListOptions(PDEPanelData* panel, FolioPaneState* state);
void ShowListOptions(PDEPanelData* panel, FolioPaneState* state);

// The browser calls this to draw an item. The text and icon come straight from the table, so a
// change in the table needs only a browser update to be seen. The control's reference is the print
// session, and the panel is looked up from it on every call, so a late call after the panel has
// gone ends at the state test.
OSStatus MyBrowserSetGetItemData(ControlRef browser, DataBrowserItemID item, DataBrowserPropertyID property,
                                 DataBrowserItemDataRef itemData, Boolean setValue) {
    PDEPanelData* panel = PDEPanelGetArgument(reinterpret_cast<PMPrintSession>(GetControlReference(browser)));
    FolioPaneState* state = State(panel);
    if (!state || setValue || property != kNameProperty || item < 1 || item > UInt32(kFolioMaxLists))
        return kPDENoErr;
    const FolioList& list = state->lists->lists[item - 1];
    // The mark is set by the constraint pass that FolioMain1MOnUpdate and FolioMain1MOnOK run. A
    // missing icon is no error: the item then shows its name alone. The icon reference obtained
    // here has to be released here.
    if (list.conflict)
        if (IconRef icon = GetPPIconRefArgument(CFSTR("X_Hint_L.icns"), FolioIconType(0x97), panel->session)) {
            SetDataBrowserItemDataIcon(itemData, icon);
            ReleaseIconRef(icon);
        }
    if (list.name) SetDataBrowserItemDataText(itemData, list.name);
    return kPDENoErr;
}

void MyBrowserNotification(ControlRef browser, DataBrowserItemID item, DataBrowserItemNotification message) {
    PDEPanelData* panel = PDEPanelGetArgument(reinterpret_cast<PMPrintSession>(GetControlReference(browser)));
    FolioPaneState* state = State(panel);
    if (!state) return;
    FolioLists& lists = *state->lists;
    // Item 0 stands for no item, so the lower bound must be tested before item - 1 is used as an
    // index.
    if (message == kDataBrowserItemSelected && item >= 1 && item <= UInt32(kFolioMaxLists)) {
        const FolioList& list = lists.lists[item - 1];
        if (PDEControlData* name = PDEPanelDataFor(panel, kNameID); name && name->control) {
            SetEditTextCFString(name->control, list.name ? list.name : CFSTR(""), true);
            PDEControlDataUpdateSetting(name);
        }
        // The current index has to be set before TakeListOptions, which reads the options of
        // lists.current. In the other order the pop-ups would show, and the ticket would take, the
        // options of the list chosen before.
        lists.current = SInt32(item) - 1;
        lists.currentName = list.name ? CFStringCreateCopy(list.name) : CFStringRef();
        // The pop-ups show the chosen list's options, not the first list's.
        TakeListOptions(panel, state);
        ShowListOptions(panel, state);
    } else if (message == kDataBrowserSelectionSetChanged) {
        FolioMain1MSetControlEnableDisable(panel, state);
    }
}

void AddItems(ControlRef browser, const FolioLists& lists) {
    // No container, a count of 0 and no item array together mean every item. Clearing first lets
    // this function be called again whenever the table has changed, without doubling items.
    RemoveDataBrowserItems(browser, kDataBrowserNoItem, 0, nullptr, kDataBrowserItemNoProperty);
    std::vector<DataBrowserItemID> items;
    // Numbering starts at 1 because 0 is kDataBrowserNoItem. Three named lists become items 1, 2
    // and 3.
    for (SInt32 i = 0; i < NamedLists(lists); ++i) items.push_back(DataBrowserItemID(i + 1));
    if (!items.empty())
        AddDataBrowserItems(browser, kDataBrowserNoItem, UInt32(items.size()), items.data(), kNameProperty);
}

void SelectItem(ControlRef browser, SInt32 item) {
    const DataBrowserItemID id = DataBrowserItemID(item);
    // Assign replaces the former selection instead of adding to it. The reveal then scrolls the
    // item into view.
    SetDataBrowserSelectedItems(browser, 1, &id, kDataBrowserItemsAssign);
    RevealDataBrowserItem(browser, id, kNameProperty, true);
}

// The first named list whose name equals the text without regard to case,
// 1-based; 0 for none.
SInt32 FindList(const FolioLists& lists, const CFStringRef& name) {
    if (!name) return 0;
    for (SInt32 i = 0; i < NamedLists(lists); ++i)
        if (CFStringEqualsIgnoringCase(CFStringUTF8(lists.lists[size_t(i)].name), CFStringUTF8(name))) return i + 1;
    return 0;
}

// The list options follow the current list: its own options when it has
// them, written into the model dictionary; without lists, the PPD's
// defaults, written nowhere.
void TakeListOptions(PDEPanelData* panel, FolioPaneState* state) {
    // Call this once lists.current names the wanted list. An option that the list doesn't have
    // leaves the state's value and the dictionary's entry as they were.
    FolioLists& lists = *state->lists;
    if (NamedLists(lists) > 0) {
        // The clamp keeps the index within the ten real entries: -1 reads entry 0 and 10 reads
        // entry 9.
        const FolioList& list = lists.lists[size_t(std::clamp<SInt32>(lists.current, 0, kFolioMaxLists - 1))];
        if (list.punchOption) {
            state->punchOption = CFStringCreateCopy(list.punchOption);
            PDECustomSetJobTicketPPDDict(panel->session, CFSTR("PP-PunchOption"), state->punchOption);
        }
        if (list.stapleOption) {
            state->stapleOption = CFStringCreateCopy(list.stapleOption);
            PDECustomSetJobTicketPPDDict(panel->session, CFSTR("PP-StapleOption"), state->stapleOption);
        }
    } else {
        const FolioListDefaults defaults = FolioCreateListDefaults(panel->session);
        state->punchOption = defaults.punchOption;
        state->stapleOption = defaults.stapleOption;
    }
}

// The pop-ups show the list options and write them into the model
// dictionary.
void ShowListOptions(PDEPanelData* panel, FolioPaneState* state) {
    // The value travels from the record to the control and from there into the ticket, so the
    // order of the calls matters: the ticket call reads the control. Without an option nothing
    // changes, and without a control just the record is set.
    auto show = [&](SInt32 id, const CFStringRef& option, const char* key) {
        PDEControlData* data = PDEPanelDataFor(panel, id);
        if (!data || !option) return;
        PDEControlDataSetPPDValueString(data, option);
        PDEControlDataUpdateControl(data);
        if (data->control)
            PDECustomSetJobTicketWithPopupButtonArgument(CFSTR(key), data->control, data->option, panel->session);
    };
    show(kPunchID, state->punchOption, "PP-PunchOption");
    show(kStapleID, state->stapleOption, "PP-StapleOption");
}

// Selects the list to show: by name while the box is on, else the first.
void SelectCurrent(PDEPanelData* panel, FolioPaneState* state, const CFStringRef& name) {
    // Leaves the selection and the current list alone when there are no lists, so the index item -
    // 1 below always meets a named entry. A name that is no longer there falls back to item 1. If
    // the name belongs to the third list, item becomes 3 and lists.current 2.
    ControlRef browser = Control(panel, kBrowserID);
    FolioLists& lists = *state->lists;
    const SInt32 n = NamedLists(lists);
    if (!browser || n == 0) return;
    SInt32 item = 1;
    if (name && PDEPanelChecked(panel, kBoxID))
        if (SInt32 found = FindList(lists, name)) item = found;
    SetDataBrowserScrollPosition(browser, 0, 0);
    SelectItem(browser, item);
    lists.current = item - 1;
    lists.currentName = CFStringCreateCopy(lists.lists[size_t(item - 1)].name);
}

// Another print dialog saved the file: the lists and their rows again, the
// same list selected by name, the list options as at opening (the pop-ups
// stay).
void MyBrowserSynchronismReloadPP(PDEPanelData* panel, FolioPaneState* state) {
    ControlRef browser = Control(panel, kBrowserID);
    FolioLists& lists = *state->lists;
    // The name is kept rather than the index, because the other dialog may have moved, added or
    // removed lists. It is taken before the reload and the new selection, which set the current
    // name anew.
    const CFStringRef remembered = lists.currentName;
    if (browser) {
        RemoveDataBrowserItems(browser, kDataBrowserNoItem, 0, nullptr, kDataBrowserItemNoProperty);
        // The flags are lifted while the browser is empty and restored once the items are back,
        // since the never-empty rule can't hold for a browser without items.
        SetDataBrowserSelectionFlags(browser, 0);
    }
    // MyBrowserTableClearArgument works on the current list, so the index is borrowed for each of
    // the eleven entries and put back. The clearing matters because FolioLoadRows leaves rows past
    // the stored count alone: a list that went from eight rows to five would otherwise risk
    // keeping three old ones.
    for (SInt32 i = 0; i < kFolioListEntries; ++i) {
        const SInt32 keep = lists.current;
        lists.current = i;
        MyBrowserTableClearArgument(lists);
        lists.current = keep;
    }
    MyListEditBrowserLoadDataAllArgument(lists, panel->session);
    state->rowsLoaded = true;
    if (browser) {
        AddItems(browser, lists);
        SetDataBrowserSelectionFlags(browser, kDataBrowserSelectOnlyOne | kDataBrowserNeverEmptySelectionSet);
        if (remembered) SelectCurrent(panel, state, remembered);
        UpdateDataBrowserItems(browser, kDataBrowserNoItem, 0, nullptr, kDataBrowserItemNoProperty,
                               kDataBrowserItemNoProperty);
    }
    // Both calls come after SelectCurrent: the button states depend on the selected item, and the
    // options on lists.current.
    FolioMain1MSetControlEnableDisable(panel, state);
    TakeListOptions(panel, state);
}

// ------------------------------------------------------------ the list-edit dialog

// Opens the list-edit dialog for the current list (editing) or a new one.
void OpenListEdit(PDEPanelData* panel) {
    // The dialog works from the shared table, so the caller must have set editing, current and
    // currentName, and the state's options, before coming here.
    CoreDialog* dialog = FolioPluginGetDialogArgument(panel->session, kFolioListEditGroup);
    if (!dialog) return;
    CoreDialogOpenArgument(dialog, 0, nullptr, panel->session);
}

// What follows a change that opened the dialog: the box into its record and
// the core's update.
void AfterListEdit(PDEPanelData* panel, FolioPaneState* state) {
    // The control decides here: the state and the record both take its value before the core's
    // update runs.
    if (PDEControlData* box = PDEPanelDataFor(panel, kBoxID); box && box->control) {
        state->folioSetting = GetControl32BitValue(box->control) != 0;
        PDEControlDataUpdateSetting(box);
    }
    PDECoreUpdateArgument(1, panel->session);
}

// With always set, both options restart from the PPD defaults, as for the very first list. Without
// it, just an option the state lacks is filled in, so New and Edit keep the options already in the
// state.
void DefaultOptionsWhenMissing(PDEPanelData* panel, FolioPaneState* state, bool always) {
    const FolioListDefaults defaults = FolioCreateListDefaults(panel->session);
    if (always || !state->punchOption) state->punchOption = defaults.punchOption;
    if (always || !state->stapleOption) state->stapleOption = defaults.stapleOption;
}

// Switching the box on needs at least one list, so with an empty browser it leads straight to the
// dialog for a new one. With lists present, or when switching off, just the state follows the
// control.
Boolean BoxChanged(PDEPanelData* panel, PDEControlData* data, SInt32 id) {
    FolioPaneState* state = State(panel);
    if (id != kBoxID || !state || !data->control) return false;
    const bool on = GetControl32BitValue(data->control) != 0;
    state->folioSetting = on;
    ControlRef browser = Control(panel, kBrowserID);
    if (on && ItemCount(browser) == 0 && FolioPluginGetDialogArgument(panel->session, kFolioListEditGroup)) {
        FolioLists& lists = *state->lists;
        lists.editing = false;
        // The first list goes into entry 0. As no names are taken yet, the proposed name is the
        // base text followed by 01.
        lists.current = 0;
        lists.currentName = FolioMain1MGetNewListName(lists, FolioCreateListDefaults(panel->session).listNameBase);
        DefaultOptionsWhenMissing(panel, state, true);
        OpenListEdit(panel);
    }
    return false;  // the box goes into the ticket and its record as any box
}

void NewList(PDEPanelData* panel, FolioPaneState* state) {
    // Without the dialog there is no way to finish a list, so the table is left untouched.
    if (!FolioPluginGetDialogArgument(panel->session, kFolioListEditGroup)) return;
    FolioLists& lists = *state->lists;
    lists.editing = false;
    CFStringRef name = FolioMain1MGetNewListName(lists, FolioCreateListDefaults(panel->session).listNameBase);
    // There is no name to propose when the ten numbered names are all taken, and no dialog opens
    // then.
    if (!name) return;
    lists.currentName = name;
    // The item count is the index of the entry after the last list: with three lists in 0 to 2 the
    // new one gets 3. Even ten lists give 10, which still lies inside the table, as it has eleven
    // entries.
    lists.current = ItemCount(Control(panel, kBrowserID));
    DefaultOptionsWhenMissing(panel, state, false);
    OpenListEdit(panel);
    AfterListEdit(panel, state);
}

void EditList(PDEPanelData* panel, FolioPaneState* state) {
    FolioLists& lists = *state->lists;
    const SInt32 item = SelectedItem(Control(panel, kBrowserID));
    if (item < 1 || !FolioPluginGetDialogArgument(panel->session, kFolioListEditGroup)) return;
    // GetDetailCountArgument counts the rows of the current list, so the index must be moved
    // first.
    lists.current = item - 1;
    // A list needs at least its body-start and body-end rows. With fewer used rows there is
    // nothing the dialog could edit, and it stays closed.
    if (GetDetailCountArgument(lists) < 2) return;
    lists.editing = true;
    lists.currentName = CFStringCreateCopy(lists.lists[size_t(item - 1)].name);
    DefaultOptionsWhenMissing(panel, state, false);
    OpenListEdit(panel);
    AfterListEdit(panel, state);
}

// Step is -1 for Up and +1 for Down. Moving item 3 of 4 up gives a = 3 and b = 2: entries 2 and 1
// change places with their rows, lists.current becomes 1, and item 2 is selected, so the selection
// travels with the list. The range test makes Up on the first item and Down on the last do
// nothing.
void MoveList(PDEPanelData* panel, FolioPaneState* state, SInt32 step) {
    ControlRef browser = Control(panel, kBrowserID);
    FolioLists& lists = *state->lists;
    const SInt32 a = SelectedItem(browser), n = ItemCount(browser);
    const SInt32 b = a + step;
    if (a < 1 || b < 1 || b > n) return;
    FolioExchangeLists(lists, a - 1, b - 1);
    lists.current = b - 1;
    // The items are rebuilt after the exchange because they are drawn from the table.
    // MyBrowserSaveSortedList also takes its order from the table, so it has to come after the
    // exchange as well.
    AddItems(browser, lists);
    SelectItem(browser, b);
    MyBrowserSaveSortedList(lists, panel->session);
    // The save gives the file a new stamp. Taking that stamp over here keeps the next update from
    // treating this dialog's own write as another dialog's and loading the lists again.
    PDECoreSyncUserPListTimeStamp(panel->session);
}

void DeleteList(PDEPanelData* panel, FolioPaneState* state, PDEControlData* data) {
    ControlRef browser = Control(panel, kBrowserID);
    FolioLists& lists = *state->lists;
    const SInt32 item = SelectedItem(browser);
    if (item < 1) return;
    CFStringRef format = Localized("Folio_DeleteAlert", "Core");
    CFStringRef name = lists.lists[size_t(item - 1)].name;
    CFStringRef message = CFStringCreateWithFormat(CFStringUTF8(format), name ? name : CFSTR(""));
    const SInt16 answer = MyShowAlertForActEvtArgument(kAlertCautionAlert, message, CFStringRef(), 2, 1, CFStringRef(),
                                                       CFStringRef(), CFStringRef(), false, panel->session);
    // Only answer 1 deletes. With any other answer the table and the file stay as they are, and
    // the list is scrolled back into view.
    if (answer != 1) {
        RevealDataBrowserItem(browser, DataBrowserItemID(item), kNameProperty, true);
        return;
    }
    // The table follows the file whatever it still held of the list.
    const SInt32 position = FolioDeleteListArgument(lists, item - 1, panel->session);
    // Must come before PDECoreUpdateArgument below: the update compares stamps and would otherwise
    // reload the lists because of the deletion just written.
    PDECoreSyncUserPListTimeStamp(panel->session);
    // The position is 1-based, and the list that moved up into the gap gets selected. A result of
    // 0 (not in the file) or -1 (not written) is turned into 1, because the browser is refilled
    // only for a position above 0, and the table has been loaded again in those cases too.
    FolioMain1MUpdateBrowserArgument(position > 0 ? position : 1, panel->session);
    // The lists came fresh from the file, so the conflict marks have to be worked out again in the
    // next update.
    state->needRefresh = true;
    if (data->control) PDEControlDataUpdateSetting(data);
    PDECoreUpdateArgument(1, panel->session);
}

void ButtonChanged(PDEPanelData* panel, PDEControlData* data, SInt32 id) {
    FolioPaneState* state = State(panel);
    // Once the job is printed the buttons do nothing, so the stored lists can't change behind it.
    if (!state || PDECoreIsPrintedArgument(panel->session)) return;
    switch (id) {
    case kUpID: MoveList(panel, state, -1); break;
    case kDownID: MoveList(panel, state, +1); break;
    case kNewID: NewList(panel, state); break;
    case kDeleteID: DeleteList(panel, state, data); break;
    case kEditID: EditList(panel, state); break;
    default: break;
    }
}

// A second double click in a row on Up or Down is swallowed.
OSStatus FolioMain1MControlHitEvent(EventHandlerCallRef, EventRef event, void* userData) {
    FolioPaneState* state = FolioPluginGetStateArgument(static_cast<PMPrintSession>(userData));
    if (!state) return kPDEEventNotHandled;
    // The start value of 1 stands when the event carries no click count, so such an event counts
    // as a single click.
    UInt32 count = 1;
    GetEventParameter(event, kEventParamClickCount, typeUInt32, nullptr, sizeof count, nullptr, &count);
    // Up and Down share the remembered count. Counts 1, 2, 2 let the first two clicks through and
    // swallow the third; 1, 2, 1, 2 all pass. A swallowed click leaves the remembered count at 2,
    // so further double clicks are swallowed until another count arrives. Answering kPDENoErr ends
    // the event here, while not handled passes it on to the button.
    if (count == 2 && state->lastClickCount == 2) return kPDENoErr;
    state->lastClickCount = SInt32(count);
    return kPDEEventNotHandled;
}

// The print window activated: when another print dialog saved the lists
// meanwhile (and no alert of the core is up), the update loads them again.
OSStatus FolioMainWindowActivatedEventHandler(EventHandlerCallRef, EventRef, void* userData) {
    auto session = static_cast<PMPrintSession>(userData);
    // The alert test matters for callers such as DeleteList, which holds an item number while its
    // question is up: a reload in between could put another list at that number.
    if (PDECoreGetContextArgument(session) && FolioPluginGetStateArgument(session) &&
        PDECoreIsUserPListUpdated(session) && !PDECoreGetAlertWindowArgument(session)) {
        // The update comes first, because FolioMain1MOnUpdate must still see the stamp as changed
        // in order to reload. Syncing before it would lose the other dialog's changes.
        PDECoreUpdateArgument(0, session);
        PDECoreSyncUserPListTimeStamp(session);
    }
    // The activation is only observed, so other handlers still get it.
    return kPDEEventNotHandled;
}

// ------------------------------------------------------------ the operations

PDEPanelData* Panel(PDEPanelRecord record) { return static_cast<PDEPanelData*>(record); }

// Brings the controls and the ticket in line with the records, then lets the table follow the
// restored list name. It is used after settings have been loaded into an embedded pane.
void FolioMain1MSetControlValues(PDEPanelData* panel) {
    FolioPaneState* state = State(panel);
    for (const PDEControlRow& row : kControlTable) {
        PDEControlData* data = PDEPanelDataFor(panel, row.controlID);
        if (!data) continue;
        PDEControlDataUpdateControl(data);
        UpdateTicketWithPDEControl(panel->session, data);
    }
    if (!state) return;
    FolioLists& lists = *state->lists;
    PDEControlData* name = PDEPanelDataFor(panel, kNameID);
    CFStringRef text = name ? CFStringRef(name->currentText) : CFStringRef();
    // This comparison is exact, unlike FindList, which ignores case. When the restored text
    // differs from the current name, the list of that name becomes current. If no list has it, the
    // index stays but the current name still takes the text.
    if (lists.currentName && text && CFStringUTF8(lists.currentName) != CFStringUTF8(text)) {
        for (SInt32 i = 0; i < kFolioMaxLists; ++i)
            if (lists.lists[size_t(i)].name && CFStringUTF8(lists.lists[size_t(i)].name) == CFStringUTF8(text)) {
                lists.current = i;
                break;
            }
        lists.currentName = CFStringCreateCopy(text);
    }
    state->folioSetting = PDEPanelChecked(panel, kBoxID);
}

OSStatus FolioMain1MOnEmbed(PDEPanelRecord record, ControlRef paneArea, ControlRef detailGroup) {
    // The shape's embedding comes first, since the browser control is looked up after it. On
    // failure, or without a browser, its result is returned unchanged.
    OSStatus err = PDEPanelShapeOnEmbed(record, paneArea, detailGroup);
    PDEPanelData* panel = Panel(record);
    FolioPaneState* state = State(panel);
    ControlRef browser = Control(panel, kBrowserID);
    if (err != kPDENoErr || !state || !browser) return err;
    // The browser names the print session, not the record: a callback that
    // comes after the record went finds no panel.
    SetControlReference(browser, reinterpret_cast<SRefCon>(panel->session));
    Rect bounds{0, 0, 0, 0};
    GetControlBounds(browser, &bounds);
    // The size must be remembered before the browser is shrunk below; FolioMain1MOnOpen gives it
    // back from these two fields.
    state->browserWidth = SInt16(bounds.right - bounds.left);
    state->browserHeight = SInt16(bounds.bottom - bounds.top);
    // The one column, made here: the list's icon and name.
    DataBrowserListViewColumnDesc column{kNameProperty, kDataBrowserIconAndTextType, 0,
                                         UInt16(std::max(16, state->browserWidth - 16)), 0, CFStringRef()};
    // The position -1 appends the column. Its width is 16 less than the browser's but never under
    // 16: a browser 200 wide gets a column of 184, one 20 wide a column of 16.
    AddDataBrowserListViewColumn(browser, &column, UInt32(-1));
    // Until the pane opens and the items are loaded, the browser stays hidden at a size of 1 by 1.
    HideControl(browser);
    SizeControl(browser, 1, 1);
    return kPDENoErr;
}

OSStatus FolioMain1MOnOpen(PDEPanelRecord record, SInt32 value) {
    PDEPanelData* panel = Panel(record);
    FolioPaneState* state = State(panel);
    OSStatus err = PDEPanelShapeOnOpen(record, value);
    if (!state) return err;
    PMPrintSession session = panel->session;
    // The handlers are kept in the state and removed in FolioMain1MOnClose. They get the session
    // instead of the panel, so each event looks up what still exists.
    if (ControlRef up = Control(panel, kUpID)) {
        static constexpr EventTypeSpec kClick[] = {{kEventClassControl, kEventControlClick}};
        state->upClick = ScopedEventHandler(GetControlEventTarget(up), FolioMain1MControlHitEvent, kClick, session);
        if (ControlRef down = Control(panel, kDownID))
            state->downClick =
                ScopedEventHandler(GetControlEventTarget(down), FolioMain1MControlHitEvent, kClick, session);
    }
    if (WindowRef print = PDECoreGetRootWindowArgument(session)) {
        static constexpr EventTypeSpec kActivated[] = {{kEventClassWindow, kEventWindowActivated}};
        state->windowActivated = ScopedEventHandler(GetWindowEventTarget(print), FolioMainWindowActivatedEventHandler,
                                                    kActivated, session);
    }
    ControlRef browser = Control(panel, kBrowserID);
    FolioLists& lists = *state->lists;
    if (browser) {
        DataBrowserCallbacks callbacks;
        InitDataBrowserCallbacks(&callbacks);
        callbacks.itemDataCallback = MyBrowserSetGetItemData;
        callbacks.itemNotificationCallback = MyBrowserNotification;
        // The callbacks are in place before items are added, as the browser needs them to get each
        // item's text and to report selections.
        SetDataBrowserCallbacks(browser, &callbacks);
        RemoveDataBrowserItems(browser, kDataBrowserNoItem, 0, nullptr, kDataBrowserItemNoProperty);
        SetDataBrowserSelectionFlags(browser, 0);
    }
    CFStringRef select;
    MyMainBrowserLoadDataArgument(lists, &select, session);
    // The names are read at each opening, but the rows only once for this state. Later changes by
    // another dialog arrive through MyBrowserSynchronismReloadPP.
    if (!state->rowsLoaded) {
        MyListEditBrowserLoadDataAllArgument(lists, session);
        state->rowsLoaded = true;
    }
    if (browser) {
        AddItems(browser, lists);
        const SInt32 n = NamedLists(lists);
        if (n > 0) {
            SInt32 item = 1;
            // The stored choice counts only while the box is on. With the box off, or with a
            // stored name that no list has, the first list is selected.
            if (select && PDEPanelChecked(panel, kBoxID))
                if (SInt32 found = FindList(lists, select)) item = found;
            SetDataBrowserScrollPosition(browser, 0, 0);
            SelectItem(browser, item);
            lists.current = item - 1;
            lists.currentName = CFStringCreateCopy(lists.lists[size_t(item - 1)].name);
        }
        // The never-empty rule is set only now that the items and the selection exist.
        SetDataBrowserSelectionFlags(browser, kDataBrowserSelectOnlyOne | kDataBrowserNeverEmptySelectionSet);
        state->printed = false;
        UpdateDataBrowserItems(browser, kDataBrowserNoItem, 0, nullptr, kDataBrowserItemNoProperty,
                               kDataBrowserItemNoProperty);
    }
    // The states and options depend on the selection made above, and the options must be taken
    // into the state before ShowListOptions shows them below.
    FolioMain1MSetControlEnableDisable(panel, state);
    TakeListOptions(panel, state);
    if (browser) {
        SizeControl(browser, state->browserWidth, state->browserHeight);
        ShowControl(browser);
    }
    ShowListOptions(panel, state);
    // Reading the names cleared the conflict marks, so the next update has to work them out again.
    state->needRefresh = true;
    return err;
}

OSStatus FolioMain1MOnClose(PDEPanelRecord record) {
    PDEPanelData* panel = Panel(record);
    if (FolioPaneState* state = State(panel)) {
        state->upClick.reset();
        state->downClick.reset();
        state->windowActivated.reset();
        if (ControlRef browser = Control(panel, kBrowserID)) {
            // A freshly initialised set without this panel's functions replaces the ones set at
            // opening, so the browser no longer calls into a closed pane. This happens before the
            // shape's own closing.
            DataBrowserCallbacks callbacks;
            InitDataBrowserCallbacks(&callbacks);
            SetDataBrowserCallbacks(browser, &callbacks);
            HideControl(browser);
            SizeControl(browser, 1, 1);
        }
    }
    return PDEPanelShapeOnClose(record);
}

OSStatus FolioMain1MOnUpdate(PDEPanelRecord record, int flag) {
    PDEPanelData* panel = Panel(record);
    FolioPaneState* state = State(panel);
    if (!state || !PDECoreGetContextArgument(panel->session)) return kPDENoErr;
    PMPrintSession session = panel->session;
    // A closed pane doesn't reload here; FolioMain1MOnOpen reads the names again in any case. The
    // stamp is taken over after the reload, so the same change isn't loaded twice.
    if (panel->open && PDECoreIsUserPListUpdated(session) && !PDECoreGetAlertWindowArgument(session)) {
        MyBrowserSynchronismReloadPP(panel, state);
        PDECoreSyncUserPListTimeStamp(session);
        state->needRefresh = true;
    }
    // The full constraint pass runs only when something asked for it, such as opening, a deletion,
    // a reload or loaded settings. Without a rule table the marks stay as they are, and the
    // request is cleared all the same. The browser is redrawn after the pass because its icons
    // show the marks.
    if (state->needRefresh) {
        const CSTHelpTable* table = PDECoreGetCSTHelpTablePtrArgument(session);
        if (table && table->ruleCount > 0) {
            oPPCstUpdateUIConstraintsFullArgument(*state->lists, session);
            if (ControlRef browser = Control(panel, kBrowserID))
                UpdateDataBrowserItems(browser, kDataBrowserNoItem, 0, nullptr, kDataBrowserItemNoProperty,
                                       kDataBrowserItemNoProperty);
        }
        state->needRefresh = false;
    }
    // The shape's update comes last, so it works with the reloaded lists and fresh marks.
    return PDEPanelShapeOnUpdate(record, flag);
}

// The detail view and the buttons' states, after the passes while open.
void RefreshOpenPanel(PDEPanelData* panel) {
    if (FolioPaneState* state = State(panel)) {
        FolioDetailViewUpdateArgument(state, panel->session);
        FolioMain1MSetControlEnableDisable(panel, state);
    }
}

// Stores the name field's text as "PP-Select" of the per-user dictionary.
void StoreSelect(PDEPanelData* panel, const CFMutableDictionaryRef& user) {
    PDEControlData* name = PDEPanelDataFor(panel, kNameID);
    if (!user || !name) return;
    // The record is refreshed from the control first, so text not yet taken over is stored too.
    // When there is no text at all, a stored "PP-Select" is left as it is.
    if (name->control) PDEControlDataUpdateSetting(name);
    if (!name->currentText) return;
    CFDictionarySetValue(user, "PP-Select", CFStringCreateCopy(CFStringRef(name->currentText)));
}

bool UserFileExists(PMPrintSession session) {
    PDECoreContext* core = PDECoreGetContextArgument(session);
    CFStringRef path = core ? CreateUserPListPathString(core->modelKey, core->printerID) : CFStringRef();
    struct stat info {};
    // Only a regular file counts; a folder of that name or a failing stat means there is none.
    // FolioMain1MOnOK uses this so that recording a choice never creates the file.
    return path && stat(CFStringUTF8(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

OSStatus FolioMain1MOnOK(PDEPanelData* panel) {
    FolioPaneState* state = State(panel);
    if (!state) return kPDENoErr;
    PMPrintSession session = panel->session;
    FolioLists& lists = *state->lists;
    const CSTHelpTable* table = PDECoreGetCSTHelpTablePtrArgument(session);
    // The marks are brought up to date right before they are tested, since the rows may have
    // changed after the last update.
    if (table && table->ruleCount > 0) oPPCstUpdateUIConstraintsFullArgument(lists, session);
    OSStatus result = kPDENoErr;
    const SInt32 current = std::clamp<SInt32>(lists.current, 0, kFolioMaxLists - 1);
    // A conflict matters only when the job prints by the list, so with the box off no question is
    // asked. Answer 1 goes on with printing; any other makes the result -1.
    if (PDEPanelChecked(panel, kBoxID) && lists.lists[size_t(current)].conflict) {
        const SInt16 answer =
            MyShowAlertForActEvtArgument(kAlertCautionAlert, Localized("FolioMain1MOnOK"), CFStringRef(), 2, 1,
                                         CFStringRef(), CFStringRef(), CFStringRef(), false, session);
        if (answer != 1) result = -1;
    }
    // The chosen list is recorded whatever the answer, in a per-user file
    // that exists.
    if (UserFileExists(session)) {
        CFMutableDictionaryRef user = CreateUserPListDictionaryArgument(session);
        PDEControlData* name = PDEPanelDataFor(panel, kNameID);
        if (user && name && (name->control || name->currentText)) {
            StoreSelect(panel, user);
            // The file is written only when there is a choice to record, and the stamp is taken
            // over only after a successful write, so that this write isn't mistaken for another
            // dialog's.
            if (CFDictionaryGetValue(user, "PP-Select") && WriteUserPlistDictionaryArgument(session, user))
                PDECoreSyncUserPListTimeStamp(session);
        }
    }
    state->printed = true;
    return result;
}

void FolioMain1MAfterSave(PDEPanelData* panel, const CFMutableDictionaryRef& dict, int target) {
    FolioPaneState* state = State(panel);
    if (!state) return;
    // The chosen name goes into the dictionary handed in and is not written to the file here. The
    // setting below is read again from the ticket for every target.
    if (target == kPDETargetUserPList) StoreSelect(panel, dict);
    state->folioSetting = PDEPanelSettingIs(panel->session, CFSTR("FolioSetting"), CFSTR("True"));
}

OSStatus FolioMain1MLoadData(PDEPanelRecord record, const CFMutableDictionaryRef&, int target) {
    PDEPanelData* panel = Panel(record);
    if (!panel) return kPDENoErr;
    // The stored choices come back through the update's reread of the
    // ticket; the name follows the chosen list.
    if (target == kPDETargetModelDictionary)
        for (const PDEControlRow& row : kControlTable)
            if (!row.key.empty())
                if (PDEControlData* data = PDEPanelDataFor(panel, row.controlID)) PDEControlDataSetDefaultSetting(data);
    // Without embedded controls only the records change. With them, the controls and the ticket
    // follow at once, and a new constraint pass is requested for the loaded choices.
    if (PDECoreIsEmbededArgument(panel->session)) {
        if (FolioPaneState* state = State(panel)) state->needRefresh = true;
        FolioMain1MSetControlValues(panel);
    }
    return kPDENoErr;
}

OSStatus FolioMain1MOnReset(PDEPanelRecord record) {
    OSStatus err = PDEPanelShapeOnReset(record);
    PDEPanelData* panel = Panel(record);
    // The reset may have switched the box, so the buttons have to follow it.
    if (FolioPaneState* state = State(panel)) FolioMain1MSetControlEnableDisable(panel, state);
    return err;
}

OSStatus FolioMain1MGetSummary(PDEPanelRecord record, const CFMutableArrayRef& titles,
                               const CFMutableArrayRef& values) {
    OSStatus err = PDEPanelShapeGetSummary(record, titles, values);
    PDEPanelData* panel = Panel(record);
    PDEControlData* name = PDEPanelDataFor(panel, kNameID);
    // The list name is added only when its record is enabled, the ticket holds a name, the box
    // setting is True and the text isn't empty. In the other cases the shape's summary stands
    // alone.
    if (!name || !name->enabled || !titles || !values) return err;
    CFStringRef stored;
    if (PDECustomGetJobTicketPPDDict(panel->session, CFSTR("FolioListName"), &stored) != 0 || !stored) return err;
    if (!PDEPanelSettingIs(panel->session, CFSTR("FolioSetting"), CFSTR("True"))) return err;
    if (name->control) PDEControlDataUpdateSetting(name);
    if (!name->currentText || CFStringGetLength(CFStringRef(name->currentText)) == 0) return err;
    // Title and value are appended as a pair, so that entry i of one array keeps belonging to
    // entry i of the other.
    CFArrayAppendValue(titles, Localized("Folio_ListName"));
    CFArrayAppendValue(values, CFStringCreateCopy(CFStringRef(name->currentText)));
    return err;
}

// Designated initialisers must follow the order of the members in PDEPanelForm, so a further hook
// has to go in at its member's place. The form must be a constant with a fixed address, as the
// function table below is built from it at compile time.
const PDEPanelForm kFolioMain1MForm = {
    .windowName = "Folio1M",
    .table = PDEControlTable(kControlTable),
    .summary = kSummaryKeyTable,
    .titleKey = "Folio_Title",
    .keys = SetupPPDKeyTableFolioMain1M,
    .keyCount = iCountSetupPPDKeyTableFolioMain1M,
    .windowGroups = kWindowGroups,
    .detailWindowFirst = false,
    .changesWhenPrinted = false,
    .changed = ButtonChanged,
    .onOK = FolioMain1MOnOK,
    .afterSave = FolioMain1MAfterSave,
    .paneDetail = RefreshOpenPanel,
    .keyedChange = BoxChanged,
};

// A CreateData without its arguments makes no record, and that is no
// failure of the pane.
OSStatus FolioMain1MCreateData(PDEPanelRecord* out, PMPrintSession session) {
    if (!out || !session) return kPDENoErr;
    return PDEPanelCreateData(&kFolioMain1MForm, out, session);
}

// Starts from the shape's table and replaces eight entries; the others stay the shape's own. Most
// replacements call the shape's function themselves and add to it. FolioMain1MLoadData does not,
// so a new step in the shape's loading won't reach this pane by itself.
constexpr MainPanelVTable kFolioMain1MVTable = [] {
    MainPanelVTable vtable = kPDEPanelShapeVTable<kFolioMain1MForm>;
    vtable.CreateData = FolioMain1MCreateData;
    vtable.OnEmbed = FolioMain1MOnEmbed;
    vtable.OnOpen = FolioMain1MOnOpen;
    vtable.OnClose = FolioMain1MOnClose;
    vtable.OnUpdate = FolioMain1MOnUpdate;
    vtable.OnReset = FolioMain1MOnReset;
    vtable.LoadData = FolioMain1MLoadData;
    vtable.GetSummary = FolioMain1MGetSummary;
    return vtable;
}();

}  // namespace

// The table is a constant of the plug-in, so the caller must not free it.
const MainPanelVTable* FolioMain1MQueryInterface() { return &kFolioMain1MVTable; }

// A position above 0 refills the browser from the table and selects that item, counted from 1.
// With 0 or less, only the button states are refreshed.
void FolioMain1MUpdateBrowserArgument(SInt32 position, PMPrintSession session) {
    PDEPanelData* panel = PDEPanelGetArgument(session);
    FolioPaneState* state = State(panel);
    if (!state) return;
    ControlRef browser = Control(panel, kBrowserID);
    FolioLists& lists = *state->lists;
    if (position > 0 && browser) {
        AddItems(browser, lists);
        const SInt32 n = NamedLists(lists);
        if (n > 0) {
            // After the third of four lists is deleted, position 3 selects the former fourth.
            // After the fourth is deleted, position 4 is cut to 3, the new last list.
            const SInt32 item = std::min(position, n);
            SelectItem(browser, item);
            lists.current = item - 1;
            lists.currentName = CFStringCreateCopy(lists.lists[size_t(item - 1)].name);
        }
        UpdateDataBrowserItems(browser, kDataBrowserNoItem, 0, nullptr, kDataBrowserItemNoProperty,
                               kDataBrowserItemNoProperty);
    }
    FolioMain1MSetControlEnableDisable(panel, state);
}

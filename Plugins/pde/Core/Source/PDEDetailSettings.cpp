/*
 * Lists the settings of a pane's dialogs in two data browsers: a tree in a modal window, from
 * which a dialog can be opened, and a flat list in the print window. Both ask each dialog for its
 * title and summary and number the rows as group id times 100 plus a place, so a row id alone
 * leads back to its dialog. The browsers hold only ids and fetch texts through callbacks, which
 * reach the record through the control's reference. A record must therefore stay at its address
 * while its list or handlers are in use.
 */
#include "PDEDetailSettings.h"

#include "CFHelpers.h"
#include "PDEControlToolkit.h"
#include "PDECoreContext.h"
#include "PDECoreFrame.h"
#include "PDEPaneShell.h"
#include "PDEPlugin.h"
#include "PDETextInfo.h"

#include <algorithm>
#include <array>

namespace {

constexpr DataBrowserPropertyID kNameProperty = FourCC("name");
constexpr DataBrowserPropertyID kValueProperty = FourCC("valu");
constexpr DataBrowserPropertyID kDataProperty = FourCC("data");

// Row ids: a dialog's rows stay within its hundred.
constexpr SInt32 kGroupRowStep = 100;
// In the view, group 3 has its title at 300, its first label and value at 301 and 302, the second
// pair at 303 and 304, and the separator at 399.
constexpr SInt32 kSeparatorRow = 99;
// The tree has room for 99 setting rows per dialog, the view for 49
// labelled rows (two ids each, 99 being the separator).
constexpr SInt32 kMaxTreeRows = kGroupRowStep - 1;
// (99 - 1) / 2 = 49: the last pair gets ids 97 and 98, just below the separator.
constexpr SInt32 kMaxViewRows = (kSeparatorRow - 1) / 2;

// The kinds that get a hit handler when the window is set up; the data browser reports through its
// own callbacks instead.
bool TakesHits(OSType kind) {
    return kind == kControlKindPushButton || kind == kControlKindRoundButton || kind == kControlKindRadioButton ||
           kind == kControlKindCheckBox || kind == kControlKindPopupButton || kind == kControlKindRadioGroup;
}

CFStringRef StringAt(const CFArrayRef& array, CFIndex index) {
    return CFAsString(CFArrayGetValueAtIndex(array, index));
}

// Adds a column when the browser does not have it yet.
void EnsureColumn(ControlRef browser, DataBrowserPropertyID property, UInt16 width) {
    // Asking for the width fails when the column is absent, which serves as the test. An existing
    // column keeps its width, so setting up the same browser again adds no duplicates.
    UInt16 current = 0;
    if (GetDataBrowserTableViewNamedColumnWidth(browser, property, &current) == kUINoErr) return;
    DataBrowserListViewColumnDesc column{property, kDataBrowserTextType, 0, width, 0, CFStringRef()};
    AddDataBrowserListViewColumn(browser, &column, UInt32(-1));
}

UInt16 BrowserWidth(ControlRef browser) {
    Rect bounds{0, 0, 0, 0};
    GetControlBounds(browser, &bounds);
    // A browser 300 wide gives 284; one of 32 or less gives 16, so the result never reaches zero
    // or turns negative before the conversion to unsigned.
    return UInt16(std::max(16, bounds.right - bounds.left - 16));
}

// Valid only for the tree's browser, whose reference DetailSetDlgInitDialog sets. The view's
// browser refers to a DetailViewRecord and must not come through here.
DetailSetDlgRecord* RecordOf(ControlRef browser) {
    return reinterpret_cast<DetailSetDlgRecord*>(GetControlReference(browser));
}

CoreDialog* DialogOf(const PDEDetailSettingsParams* params, PMPrintSession session, SInt32 groupID) {
    // A pane's own lookup replaces the shell's entirely: when it answers null, the shell is not
    // asked.
    if (params && params->dialogOf) return params->dialogOf(session, groupID);
    return PDEPaneShellGetDialogArgument(session, groupID);
}

// Without parameters the capacity is 0 and nothing is listed.
SInt32 Capacity(const PDEDetailSettingsParams* params) { return params ? std::max<SInt32>(params->groupCapacity, 0) : 0; }

DataBrowserItemID ItemID(const DBItem& item) { return DataBrowserItemID(item.itemID); }

std::vector<DataBrowserItemID> IDsOf(std::span<const DBItem> items) {
    std::vector<DataBrowserItemID> ids;
    for (const DBItem& item : items) ids.push_back(ItemID(item));
    return ids;
}

OSStatus MyBrowserAddItem(ControlRef browser, DataBrowserItemID container, std::span<const DBItem> items) {
    std::vector<DataBrowserItemID> ids = IDsOf(items);
    if (ids.empty()) return kPDENoErr;
    return AddDataBrowserItems(browser, container, UInt32(ids.size()), ids.data(), kDataBrowserItemNoProperty);
}

// The top row of an item: the item itself, or its parent.
DBItem* GroupRowOf(DetailSetDlgRecord* record, DBItem* item) {
    if (!item) return nullptr;
    // The tree has two levels, so the parent of a setting row is already a top row.
    return item->parentID ? MyDBItemFindItem(record->top, DataBrowserItemID(item->parentID)) : item;
}

void FreeTopRows(DetailSetDlgRecord* record) {
    for (DBItem& item : record->top) MyClearDBItem(&item);
    record->top.clear();
}

// ---------------------------------------------------------------- browser callbacks

OSStatus MyBrowserSetGetItemData(ControlRef browser, DataBrowserItemID itemID, DataBrowserPropertyID property,
                                 DataBrowserItemDataRef itemData, Boolean setValue) {
    // The list is read-only: requests to store a value are accepted and ignored.
    if (setValue) return kPDENoErr;
    DetailSetDlgRecord* record = RecordOf(browser);
    DBItem* item = record ? MyDBItemFindItem(record->top, itemID) : nullptr;
    // A row the record does not know is answered without text and without an error.
    if (!item) return kPDENoErr;
    switch (property) {
        case kNameProperty:
            if (item->name) SetDataBrowserItemDataText(itemData, item->name);
            return kPDENoErr;
        case kValueProperty:
            if (item->value) SetDataBrowserItemDataText(itemData, item->value);
            return kPDENoErr;
        case kDataBrowserItemIsContainerProperty:
            // A dialog whose summary is empty is no container and so cannot be opened in the tree.
            SetDataBrowserItemDataBooleanValue(itemData, !item->children.empty());
            return kPDENoErr;
        // The browser also asks for properties this list has no opinion on; this answer makes it
        // use its own defaults.
        default: return errDataBrowserPropertyNotSupported;
    }
}

void MyBrowserOnDoubleClickItem(ControlRef browser, DataBrowserItemID itemID);

void SelectWholeGroup(DetailSetDlgRecord* record, ControlRef browser) {
    DataBrowserItemID anchor = record->anchor;
    // A click leaves its row in the record; when the selection changes in another way the field is
    // 0 and the browser's own anchor is used.
    if (!anchor) GetDataBrowserSelectionAnchor(browser, &anchor, nullptr);
    DBItem* group = GroupRowOf(record, MyDBItemFindItem(record->top, anchor));
    if (group) {
        std::vector<DataBrowserItemID> add;
        // Rows that are selected already are left out, so the add covers only what is missing from
        // the group.
        if (!IsDataBrowserItemSelected(browser, ItemID(*group))) add.push_back(ItemID(*group));
        for (const DBItem& child : group->children)
            if (!IsDataBrowserItemSelected(browser, ItemID(child))) add.push_back(ItemID(child));
        if (!add.empty()) SetDataBrowserSelectedItems(browser, UInt32(add.size()), add.data(), kDataBrowserItemsAdd);
    }
    // Cleared so that a later change without a click does not return to this group.
    record->anchor = 0;
}

// A click always selects exactly one whole dialog: its top row and every
// one of its rows.
void MyBrowserNotification(ControlRef browser, DataBrowserItemID itemID, DataBrowserItemNotification message) {
    DetailSetDlgRecord* record = RecordOf(browser);
    if (!record) return;
    switch (message) {
        case kDataBrowserItemSelected: {
            if (!MyDBItemFindItem(record->top, itemID)) {
                // A row without an item in the record belongs to no dialog, so it is taken out of
                // the selection again.
                SetDataBrowserSelectedItems(browser, 1, &itemID, kDataBrowserItemsRemove);
                return;
            }
            if (record->selecting) return;
            // Selecting works in two steps. A click on 302 stores 302 as the anchor and empties
            // the selection; the selection change reported next finds top row 300 and adds it with
            // all its children.
            record->anchor = itemID;
            SetDataBrowserSelectedItems(browser, 0, nullptr, kDataBrowserItemsAssign);
            return;
        }
        case kDataBrowserSelectionSetChanged:
            if (record->selecting) return;
            // Adding rows raises these same notifications. Without the flag each added row would
            // count as a click and empty the selection again.
            record->selecting = true;
            SelectWholeGroup(record, browser);
            record->selecting = false;
            DetailSetDlgUpdate(record);
            return;
        case kDataBrowserItemAdded: {
            DBItem* item = MyDBItemFindItem(record->top, itemID);
            // Rows reach the browser only when their group is opened, so those of a selected group
            // join the selection at that moment.
            if (item && item->parentID && IsDataBrowserItemSelected(browser, DataBrowserItemID(item->parentID)) &&
                !IsDataBrowserItemSelected(browser, itemID))
                SetDataBrowserSelectedItems(browser, 1, &itemID, kDataBrowserItemsAdd);
            return;
        }
        case kDataBrowserContainerOpened: {
            DBItem* item = MyDBItemFindItem(record->top, itemID);
            if (!item) return;
            // The flag mirrors the browser's state; the refresh after a dialog uses it to decide
            // whether new rows are added at once or at the next opening.
            item->opened = true;
            MyBrowserAddItem(browser, itemID, item->children);
            return;
        }
        case kDataBrowserContainerClosed:
            if (DBItem* item = MyDBItemFindItem(record->top, itemID)) item->opened = false;
            return;
        case kDataBrowserItemDoubleClicked: {
            // Copied beforehand, so the update needs nothing from the record once the dialog has
            // run.
            const PMPrintSession session = record->session;
            MyBrowserOnDoubleClickItem(browser, itemID);
            PDECoreUpdateArgument(1, session);
            return;
        }
        default: return;
    }
}

bool TreeState(const DetailSetDlgRecord* record) {
    // A pane without this hook always reads as false, so its tree is never rebuilt after a dialog.
    return record->params && record->params->treeState && record->params->treeState(record->session);
}

// Opens the dialog of the item's group; its rows are refreshed afterwards,
// and the whole tree is rebuilt when the dialog changed the pane's tree
// state (which decides what the tree lists).
void MyBrowserOnDoubleClickItem(ControlRef browser, DataBrowserItemID itemID) {
    DetailSetDlgRecord* record = RecordOf(browser);
    if (!record) return;
    DBItem* group = GroupRowOf(record, MyDBItemFindItem(record->top, itemID));
    if (!group) return;
    // Plain ids are kept because a rebuild frees the top rows and leaves the group pointer
    // dangling; the group is looked up again by this id below. Row 302 leads to top row 300 and so
    // to group 3.
    const SInt32 groupRowID = group->itemID;
    const SInt32 groupID = groupRowID / kGroupRowStep;
    const PMPrintSession session = record->session;
    const PDEDetailSettingsParams* params = record->params;
    if (params && params->treeOpens && !params->treeOpens(session, groupID)) return;
    CoreDialog* dialog = DialogOf(params, session, groupID);
    if (!dialog) return;

    // Taken before the dialog opens, to be compared with the number of rows afterwards.
    const size_t childCount = group->children.size();
    const bool state = TreeState(record);
    CoreDialogOpenArgument(dialog, 0, CFStringRef(), session);

    if (TreeState(record) != state) {
        const std::vector<SInt32> list = record->list;
        DetailSetDlgInitDialog(record, record->window, list.data(), SInt32(list.size()));
        if (record->browser) {
            RemoveDataBrowserItems(record->browser, kDataBrowserNoItem, 0, nullptr, kDataBrowserItemNoProperty);
            MyBrowserAddItem(record->browser, kDataBrowserNoItem, record->top);
        }
        // The rebuild looks the controls up anew, so the browser passed in is replaced by the one
        // just found.
        browser = record->browser;
    }
    group = MyDBItemFindItem(record->top, DataBrowserItemID(groupRowID));
    // The changed state may have removed this group from the tree; then no rows are left to
    // refresh.
    if (!group || !browser) return;
    if (!MySetupDBSubItemsWithDialog(group, dialog)) return;
    const DataBrowserItemID container = DataBrowserItemID(groupRowID);
    // With the same count the row ids are the same and only their texts are asked again. If four
    // rows, 301 to 304, become five, the old ones are removed and the new set is added.
    if (group->children.size() == childCount) {
        std::vector<DataBrowserItemID> rows = IDsOf(group->children);
        UpdateDataBrowserItems(browser, container, UInt32(rows.size()), rows.data(), kDataBrowserItemNoProperty,
                               kDataBrowserItemNoProperty);
    } else {
        RemoveDataBrowserItems(browser, container, 0, nullptr, kDataBrowserItemNoProperty);
        // A closed group shows its new rows when it is opened.
        if (group->opened) MyBrowserAddItem(browser, container, group->children);
    }
}

// ---------------------------------------------------------------- window events

OSStatus DetailSetDlgCommandEvent(EventHandlerCallRef, EventRef event, void* userData) {
    auto* record = static_cast<DetailSetDlgRecord*>(userData);
    if (!record || !UICommandCloses(UIGetEventCommand(event))) return kPDEEventNotHandled;
    // Only ends the modal loop; the window is taken down by DetailSetDlgOpenDialog after the loop
    // returns.
    QuitAppModalLoopForWindow(record->window);
    return kPDENoErr;
}

OSStatus DetailSetDlgControlHitEvent(EventHandlerCallRef, EventRef event, void* userData) {
    auto* record = static_cast<DetailSetDlgRecord*>(userData);
    ControlRef control = nullptr;
    if (!record || GetEventParameter(event, kEventParamDirectObject, typeControlRef, nullptr, sizeof control, nullptr,
                                     &control) != kUINoErr)
        return kPDEEventNotHandled;
    ControlID id{0, 0};
    GetControlID(control, &id);
    const PMPrintSession session = record->session;
    ControlRef browser = record->browser;
    // A control whose id is not in the pane's table keeps this role: its hit runs only the update
    // at the end.
    PDEDetailControlRole role = PDEDetailControlRole::other;
    for (const PDEDetailControl& row : record->params->controls)
        if (row.controlID == id.id) role = row.role;
    switch (role) {
        case PDEDetailControlRole::openAll:
        case PDEDetailControlRole::closeAll: {
            const std::vector<DataBrowserItemID> rows = IDsOf(record->top);
            for (DataBrowserItemID row : rows) {
                if (role == PDEDetailControlRole::openAll) OpenDataBrowserContainer(browser, row);
                else CloseDataBrowserContainer(browser, row);
            }
            break;
        }
        case PDEDetailControlRole::setButton: {
            std::vector<DataBrowserItemID> selected;
            GetDataBrowserItems(browser, kDataBrowserNoItem, true, kDataBrowserItemIsSelected, &selected);
            // A selection covers one whole group, so the first selected row leads to the same
            // dialog as the others.
            if (!selected.empty()) MyBrowserOnDoubleClickItem(browser, selected.front());
            break;
        }
        default: break;
    }
    PDECoreUpdateArgument(1, session);
    // Answered as not handled so that the control's standard handling still takes place.
    return kPDEEventNotHandled;
}

// ---------------------------------------------------------------- the detail view

OSStatus DetailViewItemData(ControlRef browser, DataBrowserItemID itemID, DataBrowserPropertyID property,
                            DataBrowserItemDataRef itemData, Boolean setValue) {
    if (setValue) return kPDENoErr;
    if (property != kDataProperty) return errDataBrowserPropertyNotSupported;
    const auto* view = reinterpret_cast<const DetailViewRecord*>(GetControlReference(browser));
    if (!view || !view->ready) return kPDENoErr;
    // The id is taken apart again: 304 gives place 4 in group row 300 and reads value 4 / 2 - 1 =
    // 1, the second; 303 reads label (3 - 1) / 2 = 1, its partner.
    const SInt32 n = SInt32(itemID), r = n % kGroupRowStep, groupRow = n - r;
    // The position in the list is also the index into titles, labels and values, so the four must
    // stay parallel. A group that is not listed leaves k at -1 and gives no text.
    SInt32 k = SInt32(view->list.size()) - 1;
    while (k >= 0 && view->list[size_t(k)] != groupRow) --k;
    if (k < 0) return kPDENoErr;

    CFStringRef text;
    if (r == 0) {
        text = StringAt(view->titles, k);
    } else if (r == kSeparatorRow) {
        text = CFSTR("----------------");
    } else if (r % 2 == 1) {
        const SInt32 row = (r - 1) / 2;
        // The pane may decide per group id and row, counted from 0, whether a label gets a colon;
        // without a hook each label asks for one.
        const Boolean colon =
            !view->params || !view->params->labelColon || view->params->labelColon(groupRow / kGroupRowStep, row);
        text = MyCopyCFStringWithIndent(StringAt(CFAsArray(CFArrayGetValueAtIndex(view->labels, k)), row), 4, colon);
    } else {
        text = MyCopyCFStringWithIndent(StringAt(CFAsArray(CFArrayGetValueAtIndex(view->values, k)), r / 2 - 1), 8,
                                        false);
    }
    if (!CFStringIsEmpty(text)) SetDataBrowserItemDataText(itemData, text);
    return kPDENoErr;
}

// DetailViewFill only appends, so the arrays must be renewed before each fill; leftovers would
// shift the indexes against the list.
void ResetViewArrays(DetailViewRecord* record) {
    record->titles = CFArrayCreateMutable();
    record->labels = CFArrayCreateMutable();
    record->values = CFArrayCreateMutable();
}

// The browser's rows from the listed groups: per dialog that gives a title
// and a summary, its title, its labelled rows and a separator.
void DetailViewFill(DetailViewRecord* record, std::span<const SInt32> groups, PMPrintSession session) {
    ControlRef browser = record->browser;
    // Kept before the rows are rebuilt, for the comparison that decides whether the browser's rows
    // can stay.
    const std::vector<DataBrowserItemID> shown = record->rows;
    record->list.clear();
    for (SInt32 groupID : groups) {
        CoreDialog* dialog = DialogOf(record->params, session, groupID);
        CFStringRef title;
        // A dialog is skipped before anything of it is appended, so the arrays and the list keep
        // the same length.
        if (!dialog || CoreDialogGetTitle(dialog, &title) != kPDENoErr || CFStringIsEmpty(title)) continue;
        CFMutableArrayRef labels = CFArrayCreateMutable();
        CFMutableArrayRef values = CFArrayCreateMutable();
        if (CoreDialogGetSummary(dialog, labels, values, 2) != kPDENoErr) continue;
        CFArrayAppendValue(record->titles, title);
        CFArrayAppendValue(record->labels, labels);
        CFArrayAppendValue(record->values, values);
        record->list.push_back(groupID * kGroupRowStep);
    }

    record->rows.clear();
    for (size_t k = 0; k < record->list.size(); ++k) {
        const SInt32 g = record->list[k];
        CFArrayRef labels = CFAsArray(CFArrayGetValueAtIndex(record->labels, CFIndex(k)));
        CFArrayRef values = CFAsArray(CFArrayGetValueAtIndex(record->values, CFIndex(k)));
        // The longer array counts here, because a row may have only a label or only a value; the
        // tree takes the shorter one.
        const SInt32 count = SInt32(
            std::min<CFIndex>(std::max(CFArrayGetCount(labels), CFArrayGetCount(values)), CFIndex(kMaxViewRows)));
        record->rows.push_back(DataBrowserItemID(g));
        for (SInt32 l = 1; l <= count; ++l) {
            // Ids follow the position, not the number of rows shown, so the text callback can
            // compute its index. Group 3 with labels A and none and values x and y gives 300, 301,
            // 302, 304 and 399.
            if (!CFStringIsEmpty(StringAt(labels, l - 1))) record->rows.push_back(DataBrowserItemID(g + 2 * l - 1));
            if (!CFStringIsEmpty(StringAt(values, l - 1))) record->rows.push_back(DataBrowserItemID(g + 2 * l));
        }
        record->rows.push_back(DataBrowserItemID(g + kSeparatorRow));
    }
    // The same rows as shown: only their texts are asked again.
    const bool keep = record->params && record->params->keepsUnchangedRows && !shown.empty() && shown == record->rows;
    if (!keep) RemoveDataBrowserItems(browser, kDataBrowserNoItem, 0, nullptr, kDataBrowserItemNoProperty);
    if (!keep && !record->rows.empty())
        AddDataBrowserItems(browser, kDataBrowserNoItem, UInt32(record->rows.size()), record->rows.data(),
                            kDataBrowserItemNoProperty);
    // Runs in both cases: kept rows need it to show changed texts, since their ids alone do not
    // tell the browser that anything is new.
    UpdateDataBrowserItems(browser, kDataBrowserNoItem, 0, nullptr, kDataBrowserItemNoProperty,
                           kDataBrowserItemNoProperty);
}

std::span<const SInt32> Listed(const SInt32* list, SInt32 count, const PDEDetailSettingsParams* params) {
    if (!list) return {};
    // A negative count becomes 0 and one above the pane's capacity is cut: 12 ids at capacity 8
    // list the first 8. The span only borrows the caller's array.
    return {list, size_t(std::clamp<SInt32>(count, 0, Capacity(params)))};
}

}  // namespace

// ---------------------------------------------------------------- the tree

void MySetupDBItem(DBItem* item, SInt32 parentID, SInt32 itemID, const CFStringRef& name, const CFStringRef& value) {
    // Writes every field, so a used item starts again without children and closed.
    if (!item) return;
    item->parentID = parentID;
    item->itemID = itemID;
    item->name = name;
    item->value = value;
    item->children.clear();
    item->opened = false;
}

void MyClearDBItem(DBItem* item) {
    if (!item) return;
    item->name = nullptr;
    item->value = nullptr;
    item->children.clear();
}

Boolean MySetupDBSubItemsWithDialog(DBItem* item, CoreDialog* dialog) {
    if (!item || !dialog) return false;
    CFMutableArrayRef titles = CFArrayCreateMutable();
    CFMutableArrayRef values = CFArrayCreateMutable();
    // On failure the item's old children stay as they were; they are replaced only once the new
    // rows are complete.
    if (CoreDialogGetSummary(dialog, titles, values, 1) != kPDENoErr) return false;
    // A row needs both a title and a value here: item 300 with three titles and two values gets
    // 301 and 302.
    const SInt32 count =
        SInt32(std::min<CFIndex>({CFArrayGetCount(titles), CFArrayGetCount(values), CFIndex(kMaxTreeRows)}));
    std::vector<DBItem> children(size_t(std::max<SInt32>(count, 0)));
    for (SInt32 i = 0; i < count; ++i)
        MySetupDBItem(&children[size_t(i)], item->itemID, item->itemID + i + 1, StringAt(titles, i),
                      StringAt(values, i));
    // Pointers to the former children are invalid from here on.
    item->children = std::move(children);
    return true;
}

// Searches each item before its children. The pointer is good only until the rows are rebuilt, so
// callers that open a dialog must look it up again.
DBItem* MyDBItemFindItem(std::span<DBItem> items, DataBrowserItemID itemID) {
    if (itemID == kDataBrowserNoItem) return nullptr;
    for (DBItem& item : items) {
        if (ItemID(item) == itemID) return &item;
        if (DBItem* found = MyDBItemFindItem(item.children, itemID)) return found;
    }
    return nullptr;
}

// ---------------------------------------------------------------- the detail-settings window

void DetailSetDlgUpdate(DetailSetDlgRecord* record) {
    // The button opens the selected dialog, so it is enabled only while a row is selected.
    if (!record || !record->setButton) return;
    UInt32 selected = 0;
    GetDataBrowserItemCount(record->browser, kDataBrowserNoItem, true, kDataBrowserItemIsSelected, &selected);
    if (selected > 0) EnableControl(record->setButton);
    else DisableControl(record->setButton);
}

// Serves both the opening of the window and the rebuild while it is open, so it first drops the
// rows, handlers and control pointers of the earlier run.
OSStatus DetailSetDlgInitDialog(DetailSetDlgRecord* record, WindowRef window, const SInt32* list, SInt32 count) {
    if (!record || !window || !record->params) return kPDEParamErr;
    const PDEDetailSettingsParams* params = record->params;

    // One top row per listed dialog that has a title and a summary, as far
    // as the pane's rules list it.
    FreeTopRows(record);
    for (SInt32 groupID : Listed(list, count, params)) {
        if (params->treeLists && !params->treeLists(record->session, groupID)) continue;
        CoreDialog* dialog = DialogOf(params, record->session, groupID);
        CFStringRef title;
        if (!dialog || CoreDialogGetTitle(dialog, &title) != kPDENoErr || CFStringIsEmpty(title)) continue;
        DBItem item;
        MySetupDBItem(&item, 0, groupID * kGroupRowStep, title, CFStringRef());
        // A failing summary leaves the dialog out, while an empty one keeps its top row without
        // children.
        if (!MySetupDBSubItemsWithDialog(&item, dialog)) continue;
        record->top.push_back(std::move(item));
    }

    // The controls, and the hit handler on those that are hit.  A rebuild
    // while the window is open replaces the handlers installed before.
    record->hitHandlers.clear();
    // Entries run parallel to the pane's control table; a control the window lacks stays null and
    // gets no handler.
    record->controls.assign(params->controls.size(), nullptr);
    record->browser = nullptr;
    record->setButton = nullptr;
    static constexpr EventTypeSpec kHit[] = {{kEventClassControl, kEventControlHit}};
    for (size_t i = 0; i < params->controls.size(); ++i) {
        const PDEDetailControl& row = params->controls[i];
        ControlRef control = PDEFindPaneControl(window, row.controlID);
        record->controls[i] = control;
        if (row.role == PDEDetailControlRole::browser) record->browser = control;
        if (row.role == PDEDetailControlRole::setButton) record->setButton = control;
        if (control && TakesHits(UIGetControlKind(control)))
            record->hitHandlers.emplace_back(GetControlEventTarget(control), DetailSetDlgControlHitEvent, kHit,
                                             record);
    }

    record->selecting = false;
    record->anchor = 0;
    ControlRef browser = record->browser;
    // A window without a browser is no error: the other controls still work.
    if (!browser) return kPDENoErr;
    // Set before the callbacks are installed and rows are added, since the callbacks reach the
    // record only this way.
    SetControlReference(browser, reinterpret_cast<SRefCon>(record));

    // Names with the disclosure triangles, then the values.
    const UInt16 half = UInt16(BrowserWidth(browser) / 2);
    EnsureColumn(browser, kNameProperty, half);
    EnsureColumn(browser, kValueProperty, half);
    SetDataBrowserListViewDisclosureColumn(browser, kNameProperty, false);

    DataBrowserCallbacks callbacks;
    InitDataBrowserCallbacks(&callbacks);
    callbacks.itemDataCallback = MyBrowserSetGetItemData;
    callbacks.itemNotificationCallback = MyBrowserNotification;
    if (SetDataBrowserCallbacks(browser, &callbacks) == kUINoErr) {
        // The callbacks are in place first, because the browser asks them about the rows it is
        // given. Only top rows are added; children follow when a group is opened.
        RemoveDataBrowserItems(browser, kDataBrowserNoItem, 0, nullptr, kDataBrowserItemNoProperty);
        MyBrowserAddItem(browser, kDataBrowserNoItem, record->top);
    }
    return kPDENoErr;
}

OSStatus DetailSetDlgOpenDialog(DetailSetDlgRecord* record, const SInt32* list, SInt32 count) {
    if (!record || !record->params) return kPDEParamErr;
    // A window that is open already keeps its list.
    if (record->window) return kPDERefused;
    const std::span<const SInt32> listed = Listed(list, count, record->params);
    // Copied into the record because a rebuild during the modal loop needs the list again.
    record->list.assign(listed.begin(), listed.end());

    WindowRef window = nullptr;
    PDEPaneShellContext* shell = PDEPaneShellGetContextArgument(record->session);
    // The window comes from the shell's nib when the session has a shell context, otherwise from
    // the nib named after the bundle.
    const CFStringRef nib = shell ? PDEPaneShellNibName(*shell->descriptor) : PDECoreGetGlobalBundleName();
    OSStatus err = MyCreateWindowFromNib(nib, CFSTR(record->params->windowName), &window);
    if (err != kPDENoErr) return err;
    // Set before the handlers can run: the close command ends the modal loop through this field,
    // and a rebuild passes it on.
    record->window = window;
    DetailSetDlgInitDialog(record, window, record->list.data(), SInt32(record->list.size()));

    static constexpr EventTypeSpec kCommand[] = {{kEventClassCommand, kEventCommandProcess}};
    record->commandHandler = ScopedEventHandler(GetWindowEventTarget(window), DetailSetDlgCommandEvent, kCommand, record);
    AutoAdjustWindowBounds(window, PDECoreGetRootWindowArgument(record->session));
    ShowWindow(window);
    BringToFront(window);
    SelectWindow(window);
    DetailSetDlgUpdate(record);
    // Blocks until DetailSetDlgCommandEvent ends the loop; what follows undoes the set-up.
    RunAppModalLoopForWindow(window);

    // The handlers go before the window whose targets they sit on, and the window field is cleared
    // last, which allows the next opening.
    record->commandHandler.reset();
    record->hitHandlers.clear();
    FreeTopRows(record);
    record->anchor = 0;
    record->selecting = false;
    record->controls.clear();
    record->browser = nullptr;
    record->setButton = nullptr;
    DisposeWindow(window);
    record->window = nullptr;
    return kPDENoErr;
}

// ---------------------------------------------------------------- the detail view

OSStatus DetailViewInitializeArgument(DetailViewRecord* record, PMPrintSession session) {
    if (!record) return kPDEParamErr;
    record->list.clear();
    record->rows.clear();
    // Updates need this flag and a browser, so a view whose control is not found stays unfilled.
    record->ready = true;
    ResetViewArrays(record);

    const ControlID id{PDECoreGetPaneCode(), record->params ? record->params->viewBrowserID : 0};
    ControlRef browser = nullptr;
    OSStatus err = GetControlByID(PDECoreGetRootWindowArgument(session), &id, &browser);
    if (err != kUINoErr) return err;
    if (!browser) return errUnknownControl;
    record->browser = browser;

    ControlFontStyleRec style{};
    style.flags = kControlUseFontMask;
    style.font = kControlFontSmallSystemFont;
    SetControlFontStyle(browser, &style);
    SetControlReference(browser, reinterpret_cast<SRefCon>(record));
    EnsureColumn(browser, kDataProperty, BrowserWidth(browser));

    DataBrowserCallbacks callbacks;
    InitDataBrowserCallbacks(&callbacks);
    callbacks.itemDataCallback = DetailViewItemData;
    // Filling with no groups just empties the list; rows arrive with the first
    // DetailViewUpdateArgument.
    if (SetDataBrowserCallbacks(browser, &callbacks) == kUINoErr) DetailViewFill(record, {}, session);
    return kPDENoErr;
}

OSStatus DetailViewUpdateArgument(DetailViewRecord* record, const SInt32* list, SInt32 count,
                                  PMPrintSession session) {
    // Before the pane is embedded an update counts as done and changes nothing.
    if (!record || !PDECoreIsEmbededArgument(session)) return kPDENoErr;
    if (!record->browser || !record->ready) return kPDENoErr;
    const std::span<const SInt32> listed = Listed(list, count, record->params);
    const std::vector<SInt32> groups(listed.begin(), listed.end());
    // Only the arrays are renewed here. The previous rows must survive until DetailViewFill has
    // compared them with the new ones.
    ResetViewArrays(record);
    DetailViewFill(record, groups, session);
    return kPDENoErr;
}

OSStatus DetailViewFinalize(DetailViewRecord* record) {
    if (!record) return kPDEParamErr;
    // The list stays in the print window: it no longer reads this record.
    if (UIIsValidControl(record->browser)) SetControlReference(record->browser, 0);
    record->browser = nullptr;
    record->list.clear();
    record->rows.clear();
    // With the flag down and no browser, later updates do nothing until the view is initialized
    // again.
    record->ready = false;
    record->titles = nullptr;
    record->labels = nullptr;
    record->values = nullptr;
    return kPDENoErr;
}

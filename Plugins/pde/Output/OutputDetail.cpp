// The two lists of the Output pane's dialog settings, both made from the
// dialogs' titles and summaries:
// - the detail-settings window ("DetailSet"): a modal window with a
//   two-level tree (dialog title, then its setting rows) from which any
//   dialog can be opened by a double-click or the Set button;
// - the detail view ("DetailInfo"): a read-only list in the core frame's
//   detail group that shows the dialogs in force, refilled at every update
//   of the main panel.
#include "CFHelpers.h"
#include "OutputHelpers.h"
#include "OutputPlugin.h"
#include "PDEControlToolkit.h"
#include "PDECoreContext.h"
#include "PDECoreFrame.h"
#include "PDETextInfo.h"

#include <algorithm>
#include <array>
#include <new>
#include <vector>

namespace {

constexpr OSType kOutputSignature = FourCC("OVOu");
constexpr DataBrowserPropertyID kNameProperty = FourCC("name");
constexpr DataBrowserPropertyID kValueProperty = FourCC("valu");
constexpr DataBrowserPropertyID kDataProperty = FourCC("data");

// Row ids: a dialog's rows stay within its hundred.
constexpr SInt32 kGroupRowStep = 100;
constexpr SInt32 kSeparatorRow = 99;
// The tree has room for 99 setting rows per dialog, the view for 49
// labelled rows (two ids each, 99 being the separator).
constexpr SInt32 kMaxTreeRows = kGroupRowStep - 1;
constexpr SInt32 kMaxViewRows = (kSeparatorRow - 1) / 2;

const CFStringRef kOutputNib = CFSTR("Output");
const CFStringRef kDetailSetWindow = CFSTR("DetailSet");

enum : SInt32 {
    kDetailSetTextID = 3001,
    kDetailSetBrowserID = 3002,
    kDetailSetButtonID = 3003,
    kDetailSetRoundID = 3101,
    kDetailSetPushID = 3201,
    kDetailSetOpenAllID = 3205,
    kDetailSetCloseAllID = 3206,
    kDetailViewBrowserID = 2001,
};

// The controls of the detail-settings window, bound by id.
struct DetailSetControl {
    SInt32 id;
    OSType kind;
    ControlRef DetailSetDlgRecord::*field;
};
const DetailSetControl kDetailSetDlgTable[] = {
    {kDetailSetTextID, kControlKindStaticText, &DetailSetDlgRecord::title},
    {kDetailSetBrowserID, kControlKindDataBrowser, &DetailSetDlgRecord::browser},
    {kDetailSetPushID, kControlKindPushButton, &DetailSetDlgRecord::button3201},
    {kDetailSetRoundID, kControlKindRoundButton, &DetailSetDlgRecord::button3101},
    {kDetailSetButtonID, kControlKindPushButton, &DetailSetDlgRecord::setButton},
    {kDetailSetOpenAllID, kControlKindPushButton, &DetailSetDlgRecord::openAll},
    {kDetailSetCloseAllID, kControlKindPushButton, &DetailSetDlgRecord::closeAll},
};
static_assert(std::size(kDetailSetDlgTable) == sizeof(DetailSetDlgRecord::hitHandlers) / sizeof(EventHandlerRef));

// The group list of the last opening, so that the tree can be rebuilt while
// the window is open.  A copy: the caller's list need not outlive the call.
std::array<SInt32, kOutputDialogListCapacity> itemArrayStatic{};
SInt32 itemCountStatic = 0;

bool TakesHits(OSType kind) {
    return kind == kControlKindPushButton || kind == kControlKindRoundButton || kind == kControlKindRadioButton ||
           kind == kControlKindCheckBox || kind == kControlKindPopupButton || kind == kControlKindRadioGroup;
}

CFStringRef StringAt(const CFArrayRef& array, CFIndex index) {
    return CFAsString(CFArrayGetValueAtIndex(array, index));
}

// Adds a column when the browser does not have it yet.
void EnsureColumn(ControlRef browser, DataBrowserPropertyID property, UInt16 width) {
    UInt16 current = 0;
    if (GetDataBrowserTableViewNamedColumnWidth(browser, property, &current) == kUINoErr) return;
    DataBrowserListViewColumnDesc column{property, kDataBrowserTextType, 0, width, 0, CFStringRef()};
    AddDataBrowserListViewColumn(browser, &column, UInt32(-1));
}

UInt16 BrowserWidth(ControlRef browser) {
    Rect bounds{0, 0, 0, 0};
    GetControlBounds(browser, &bounds);
    return UInt16(std::max(16, bounds.right - bounds.left - 16));
}

DetailSetDlgRecord* RecordOf(ControlRef browser) {
    return reinterpret_cast<DetailSetDlgRecord*>(GetControlReference(browser));
}

OutputPluginContext* ContextOf(const DetailSetDlgRecord* record) {
    return record ? OutputPluginGetContextArgument(record->session) : nullptr;
}

// ---------------------------------------------------------------- the tree

void MySetupDBItem(DBItem* item, SInt32 parentID, SInt32 itemID, const CFStringRef& name, const CFStringRef& value) {
    if (!item) return;
    item->parentID = parentID;
    item->itemID = itemID;
    item->name = name;
    item->value = value;
    item->children = nullptr;
    item->childCount = 0;
    item->opened = false;
}

void MyClearDBItem(DBItem* item) {
    if (!item) return;
    item->name = nullptr;
    item->value = nullptr;
    for (SInt32 i = 0; i < item->childCount; ++i) MyClearDBItem(&item->children[i]);
    delete[] item->children;
    item->children = nullptr;
    item->childCount = 0;
}

void FreeTopRows(DetailSetDlgRecord* record) {
    for (SInt32 i = 0; i < record->topCount; ++i) MyClearDBItem(&record->top[i]);
    delete[] record->top;
    record->top = nullptr;
    record->topCount = 0;
}

// The item's children become the dialog's settings (summary mode 1); on a
// failed summary they are left as they were.
Boolean MySetupDBSubItemsWithDialog(DBItem* item, CoreDialog* dialog) {
    if (!item || !dialog) return false;
    CFMutableArrayRef titles = CFArrayCreateMutable();
    CFMutableArrayRef values = CFArrayCreateMutable();
    if (CoreDialogGetSummary(dialog, titles, values, 1) != kPDENoErr) return false;
    const SInt32 count =
        SInt32(std::min<CFIndex>({CFArrayGetCount(titles), CFArrayGetCount(values), CFIndex(kMaxTreeRows)}));
    DBItem* children = count > 0 ? new (std::nothrow) DBItem[size_t(count)] : nullptr;
    if (count > 0 && !children) return false;
    for (SInt32 i = 0; i < count; ++i)
        MySetupDBItem(&children[i], item->itemID, item->itemID + i + 1, StringAt(titles, i), StringAt(values, i));
    for (SInt32 i = 0; i < item->childCount; ++i) MyClearDBItem(&item->children[i]);
    delete[] item->children;
    item->children = children;
    item->childCount = count;
    return true;
}

// Depth first; none for id 0.
DBItem* MyDBItemFindItem(DBItem* items, SInt32 count, DataBrowserItemID itemID) {
    if (itemID == kDataBrowserNoItem || !items) return nullptr;
    for (SInt32 i = 0; i < count; ++i) {
        if (DataBrowserItemID(items[i].itemID) == itemID) return &items[i];
        if (DBItem* found = MyDBItemFindItem(items[i].children, items[i].childCount, itemID)) return found;
    }
    return nullptr;
}

OSStatus MyBrowserAddItem(ControlRef browser, DataBrowserItemID container, SInt32 count, const DBItem* items) {
    std::vector<DataBrowserItemID> ids;
    for (SInt32 i = 0; items && i < count; ++i) ids.push_back(DataBrowserItemID(items[i].itemID));
    if (ids.empty()) return kPDENoErr;
    return AddDataBrowserItems(browser, container, UInt32(ids.size()), ids.data(), kDataBrowserItemNoProperty);
}

// The top row of an item: the item itself, or its parent.
DBItem* GroupRowOf(DetailSetDlgRecord* record, DBItem* item) {
    if (!item) return nullptr;
    return item->parentID ? MyDBItemFindItem(record->top, record->topCount, DataBrowserItemID(item->parentID)) : item;
}

// ---------------------------------------------------------------- browser callbacks

OSStatus MyBrowserSetGetItemData(ControlRef browser, DataBrowserItemID itemID, DataBrowserPropertyID property,
                                 DataBrowserItemDataRef itemData, Boolean setValue) {
    if (setValue) return kPDENoErr;
    DetailSetDlgRecord* record = RecordOf(browser);
    DBItem* item = record ? MyDBItemFindItem(record->top, record->topCount, itemID) : nullptr;
    if (!item) return kPDENoErr;
    switch (property) {
        case kNameProperty:
            if (item->name) SetDataBrowserItemDataText(itemData, item->name);
            return kPDENoErr;
        case kValueProperty:
            if (item->value) SetDataBrowserItemDataText(itemData, item->value);
            return kPDENoErr;
        case kDataBrowserItemIsContainerProperty:
            SetDataBrowserItemDataBooleanValue(itemData, item->childCount > 0);
            return kPDENoErr;
        default: return errDataBrowserPropertyNotSupported;
    }
}

void MyBrowserOnDoubleClickItem(ControlRef browser, DataBrowserItemID itemID);

void SelectWholeGroup(DetailSetDlgRecord* record, ControlRef browser) {
    DataBrowserItemID anchor = record->anchor;
    if (!anchor) GetDataBrowserSelectionAnchor(browser, &anchor, nullptr);
    DBItem* group = GroupRowOf(record, MyDBItemFindItem(record->top, record->topCount, anchor));
    if (group) {
        std::vector<DataBrowserItemID> add;
        if (!IsDataBrowserItemSelected(browser, DataBrowserItemID(group->itemID)))
            add.push_back(DataBrowserItemID(group->itemID));
        for (SInt32 i = 0; i < group->childCount; ++i) {
            const DataBrowserItemID child = DataBrowserItemID(group->children[i].itemID);
            if (!IsDataBrowserItemSelected(browser, child)) add.push_back(child);
        }
        if (!add.empty()) SetDataBrowserSelectedItems(browser, UInt32(add.size()), add.data(), kDataBrowserItemsAdd);
    }
    record->anchor = 0;
}

// A click always selects exactly one whole dialog: its top row and every
// one of its rows.
void MyBrowserNotification(ControlRef browser, DataBrowserItemID itemID, DataBrowserItemNotification message) {
    DetailSetDlgRecord* record = RecordOf(browser);
    if (!record) return;
    switch (message) {
        case kDataBrowserItemSelected: {
            if (!MyDBItemFindItem(record->top, record->topCount, itemID)) {
                SetDataBrowserSelectedItems(browser, 1, &itemID, kDataBrowserItemsRemove);
                return;
            }
            if (record->selecting) return;
            record->anchor = itemID;
            SetDataBrowserSelectedItems(browser, 0, nullptr, kDataBrowserItemsAssign);
            return;
        }
        case kDataBrowserSelectionSetChanged:
            if (record->selecting) return;
            record->selecting = true;
            SelectWholeGroup(record, browser);
            record->selecting = false;
            DetailSetDlgUpdate(record);
            return;
        case kDataBrowserItemAdded: {
            DBItem* item = MyDBItemFindItem(record->top, record->topCount, itemID);
            if (item && item->parentID && IsDataBrowserItemSelected(browser, DataBrowserItemID(item->parentID)) &&
                !IsDataBrowserItemSelected(browser, itemID))
                SetDataBrowserSelectedItems(browser, 1, &itemID, kDataBrowserItemsAdd);
            return;
        }
        case kDataBrowserContainerOpened: {
            DBItem* item = MyDBItemFindItem(record->top, record->topCount, itemID);
            if (!item) return;
            item->opened = true;
            MyBrowserAddItem(browser, itemID, item->childCount, item->children);
            return;
        }
        case kDataBrowserContainerClosed:
            if (DBItem* item = MyDBItemFindItem(record->top, record->topCount, itemID)) item->opened = false;
            return;
        case kDataBrowserItemDoubleClicked: {
            const PMPrintSession session = record->session;
            MyBrowserOnDoubleClickItem(browser, itemID);
            PDECoreUpdateArgument(1, session);
            return;
        }
        default: return;
    }
}

// Opens the dialog of the item's group; its rows are refreshed afterwards,
// and the whole tree is rebuilt when the dialog switched the intermediate
// server on or off (which decides between Authentication and NameServer).
void MyBrowserOnDoubleClickItem(ControlRef browser, DataBrowserItemID itemID) {
    DetailSetDlgRecord* record = RecordOf(browser);
    if (!record) return;
    DBItem* group = GroupRowOf(record, MyDBItemFindItem(record->top, record->topCount, itemID));
    if (!group) return;
    const SInt32 groupRowID = group->itemID;
    const SInt32 groupID = groupRowID / kGroupRowStep;
    const PMPrintSession session = record->session;
    const Boolean nameServer = IsNameServerEnableArgument(session);
    if (nameServer && groupID == kOutputGroupAccountTrack) return;
    CoreDialog* dialog = OutputPluginGetDialogData(ContextOf(record), groupID);
    if (!dialog) return;

    const SInt32 childCount = group->childCount;
    CoreDialogOpenArgument(dialog, 0, CFStringRef(), session);

    if (IsNameServerEnableArgument(session) != nameServer) {
        DetailSetDlgInitDialog(record, record->window, itemArrayStatic.data(), itemCountStatic);
        if (record->browser) {
            RemoveDataBrowserItems(record->browser, kDataBrowserNoItem, 0, nullptr, kDataBrowserItemNoProperty);
            MyBrowserAddItem(record->browser, kDataBrowserNoItem, record->topCount, record->top);
        }
        browser = record->browser;
    }
    group = MyDBItemFindItem(record->top, record->topCount, DataBrowserItemID(groupRowID));
    if (!group || !browser) return;
    if (!MySetupDBSubItemsWithDialog(group, dialog)) return;
    const DataBrowserItemID container = DataBrowserItemID(groupRowID);
    if (group->childCount == childCount) {
        std::vector<DataBrowserItemID> rows;
        for (SInt32 i = 0; i < group->childCount; ++i) rows.push_back(DataBrowserItemID(group->children[i].itemID));
        UpdateDataBrowserItems(browser, container, UInt32(rows.size()), rows.data(), kDataBrowserItemNoProperty,
                               kDataBrowserItemNoProperty);
    } else {
        RemoveDataBrowserItems(browser, container, 0, nullptr, kDataBrowserItemNoProperty);
        // A closed group shows its new rows when it is opened.
        if (group->opened) MyBrowserAddItem(browser, container, group->childCount, group->children);
    }
}

// ---------------------------------------------------------------- window events

OSStatus DetailSetDlgCommandEvent(EventHandlerCallRef, EventRef event, void* userData) {
    auto* record = static_cast<DetailSetDlgRecord*>(userData);
    if (!record || !UICommandCloses(UIGetEventCommand(event))) return kPDEEventNotHandled;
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
    switch (id.id) {
        case kDetailSetOpenAllID:
        case kDetailSetCloseAllID: {
            std::vector<DataBrowserItemID> rows;
            for (SInt32 i = 0; i < record->topCount; ++i) rows.push_back(DataBrowserItemID(record->top[i].itemID));
            for (DataBrowserItemID row : rows) {
                if (id.id == kDetailSetOpenAllID) OpenDataBrowserContainer(browser, row);
                else CloseDataBrowserContainer(browser, row);
            }
            break;
        }
        case kDetailSetButtonID: {
            std::vector<DataBrowserItemID> selected;
            GetDataBrowserItems(browser, kDataBrowserNoItem, true, kDataBrowserItemIsSelected, &selected);
            if (!selected.empty()) MyBrowserOnDoubleClickItem(browser, selected.front());
            break;
        }
        default: break;
    }
    PDECoreUpdateArgument(1, session);
    return kPDEEventNotHandled;
}

void RemoveHitHandlers(DetailSetDlgRecord* record) {
    for (EventHandlerRef& handler : record->hitHandlers) {
        if (handler) RemoveEventHandler(handler);
        handler = nullptr;
    }
}

// ---------------------------------------------------------------- the detail view

OSStatus DetailViewItemData(ControlRef browser, DataBrowserItemID itemID, DataBrowserPropertyID property,
                            DataBrowserItemDataRef itemData, Boolean setValue) {
    if (setValue) return kPDENoErr;
    if (property != kDataProperty) return errDataBrowserPropertyNotSupported;
    auto session = reinterpret_cast<PMPrintSession>(GetControlReference(browser));
    OutputPluginContext* context = OutputPluginGetContextArgument(session);
    if (!context || !context->detailView.list) return kPDENoErr;
    const DetailViewRecord& view = context->detailView;
    const SInt32 n = SInt32(itemID), r = n % kGroupRowStep, groupRow = n - r;
    SInt32 k = view.listCount - 1;
    while (k >= 0 && view.list[k] != groupRow) --k;
    if (k < 0) return kPDENoErr;

    CFStringRef text;
    if (r == 0) {
        text = StringAt(view.titles, k);
    } else if (r == kSeparatorRow) {
        text = CFSTR("----------------");
    } else if (r % 2 == 1) {
        const Boolean colon = !(groupRow == kOutputGroupAuthentication * kGroupRowStep && r == 1) &&
                              groupRow != kOutputGroupJobName * kGroupRowStep;
        text = MyCopyCFStringWithIndent(StringAt(CFAsArray(CFArrayGetValueAtIndex(view.labels, k)), (r - 1) / 2), 4,
                                        colon);
    } else {
        text = MyCopyCFStringWithIndent(StringAt(CFAsArray(CFArrayGetValueAtIndex(view.values, k)), r / 2 - 1), 8,
                                        false);
    }
    if (!CFStringIsEmpty(text)) SetDataBrowserItemDataText(itemData, text);
    return kPDENoErr;
}

void DropViewRows(DetailViewRecord* record) {
    delete[] record->rows;
    record->rows = nullptr;
    record->rowCount = 0;
}

// The browser's rows from the listed groups: per dialog that gives a title
// and a summary, its title, its labelled rows and a separator.
void DetailViewFill(DetailViewRecord* record, PMPrintSession session) {
    ControlRef browser = record->browser;
    RemoveDataBrowserItems(browser, kDataBrowserNoItem, 0, nullptr, kDataBrowserItemNoProperty);
    OutputPluginContext* context = OutputPluginGetContextArgument(session);
    SInt32 kept = 0;
    for (SInt32 i = 0; i < record->listCount; ++i) {
        const SInt32 groupID = record->list[i];
        CoreDialog* dialog = OutputPluginGetDialogData(context, groupID);
        CFStringRef title;
        if (!dialog || CoreDialogGetTitle(dialog, &title) != kPDENoErr || CFStringIsEmpty(title)) continue;
        CFMutableArrayRef labels = CFArrayCreateMutable();
        CFMutableArrayRef values = CFArrayCreateMutable();
        if (CoreDialogGetSummary(dialog, labels, values, 2) != kPDENoErr) continue;
        CFArrayAppendValue(record->titles, title);
        CFArrayAppendValue(record->labels, labels);
        CFArrayAppendValue(record->values, values);
        record->list[kept++] = groupID * kGroupRowStep;
    }
    record->listCount = kept;

    std::vector<DataBrowserItemID> rows;
    for (SInt32 k = 0; k < kept; ++k) {
        const SInt32 g = record->list[k];
        CFArrayRef labels = CFAsArray(CFArrayGetValueAtIndex(record->labels, k));
        CFArrayRef values = CFAsArray(CFArrayGetValueAtIndex(record->values, k));
        const SInt32 count = SInt32(
            std::min<CFIndex>(std::max(CFArrayGetCount(labels), CFArrayGetCount(values)), CFIndex(kMaxViewRows)));
        rows.push_back(DataBrowserItemID(g));
        for (SInt32 l = 1; l <= count; ++l) {
            if (!CFStringIsEmpty(StringAt(labels, l - 1))) rows.push_back(DataBrowserItemID(g + 2 * l - 1));
            if (!CFStringIsEmpty(StringAt(values, l - 1))) rows.push_back(DataBrowserItemID(g + 2 * l));
        }
        rows.push_back(DataBrowserItemID(g + kSeparatorRow));
    }
    DropViewRows(record);
    if (!rows.empty()) {
        record->rows = new (std::nothrow) DataBrowserItemID[rows.size()];
        if (record->rows) {
            std::copy(rows.begin(), rows.end(), record->rows);
            record->rowCount = SInt32(rows.size());
            AddDataBrowserItems(browser, kDataBrowserNoItem, UInt32(record->rowCount), record->rows,
                                kDataBrowserItemNoProperty);
        }
    }
    UpdateDataBrowserItems(browser, kDataBrowserNoItem, 0, nullptr, kDataBrowserItemNoProperty,
                           kDataBrowserItemNoProperty);
}

void ResetViewArrays(DetailViewRecord* record) {
    record->titles = CFArrayCreateMutable();
    record->labels = CFArrayCreateMutable();
    record->values = CFArrayCreateMutable();
}

}  // namespace

// ---------------------------------------------------------------- the detail-settings window

void DetailSetDlgUpdate(DetailSetDlgRecord* record) {
    if (!record || !record->setButton) return;
    UInt32 selected = 0;
    GetDataBrowserItemCount(record->browser, kDataBrowserNoItem, true, kDataBrowserItemIsSelected, &selected);
    if (selected > 0) EnableControl(record->setButton);
    else DisableControl(record->setButton);
}

OSStatus DetailSetDlgInitDialog(DetailSetDlgRecord* record, WindowRef window, const SInt32* list, SInt32 count) {
    if (!record || !window) return kPDEParamErr;
    if (!list) count = 0;
    count = std::clamp<SInt32>(count, 0, kOutputDialogListCapacity);

    // 1.-2. One top row per listed dialog that has a title and a summary;
    // the intermediate server decides between Authentication and NameServer.
    FreeTopRows(record);
    if (count > 0) {
        record->top = new (std::nothrow) DBItem[size_t(count)];
        if (!record->top) return kPDEMemFullErr;
    }
    OutputPluginContext* context = ContextOf(record);
    const Boolean nameServer = IsNameServerEnableArgument(record->session);
    for (SInt32 i = 0; i < count; ++i) {
        const SInt32 groupID = list[i];
        if (groupID == kOutputGroupAuthentication && nameServer) continue;
        if (groupID == kOutputGroupNameServer && !nameServer) continue;
        CoreDialog* dialog = OutputPluginGetDialogData(context, groupID);
        CFStringRef title;
        if (!dialog || CoreDialogGetTitle(dialog, &title) != kPDENoErr || CFStringIsEmpty(title)) continue;
        DBItem* item = &record->top[record->topCount];
        MySetupDBItem(item, 0, groupID * kGroupRowStep, title, CFStringRef());
        if (!MySetupDBSubItemsWithDialog(item, dialog)) {
            MyClearDBItem(item);
            continue;
        }
        ++record->topCount;
    }

    // 3. The controls, and the hit handler on those that are hit.  A rebuild
    // while the window is open replaces the handlers installed before.
    RemoveHitHandlers(record);
    if (!record->hitUPP) record->hitUPP = NewEventHandlerUPP(DetailSetDlgControlHitEvent);
    const EventTypeSpec hit{kEventClassControl, kEventControlHit};
    for (size_t i = 0; i < std::size(kDetailSetDlgTable); ++i) {
        const DetailSetControl& row = kDetailSetDlgTable[i];
        const ControlID id{kOutputSignature, row.id};
        ControlRef control = nullptr;
        GetControlByID(window, &id, &control);
        record->*row.field = control;
        if (control && TakesHits(UIGetControlKind(control)))
            InstallEventHandler(GetControlEventTarget(control), record->hitUPP, 1, &hit, record,
                                &record->hitHandlers[i]);
    }

    // 4.
    record->selecting = false;
    record->anchor = 0;
    ControlRef browser = record->browser;
    if (!browser) return kPDENoErr;
    SetControlReference(browser, reinterpret_cast<SRefCon>(record));

    // 6. Names with the disclosure triangles, then the values.
    const UInt16 half = UInt16(BrowserWidth(browser) / 2);
    EnsureColumn(browser, kNameProperty, half);
    EnsureColumn(browser, kValueProperty, half);
    SetDataBrowserListViewDisclosureColumn(browser, kNameProperty, false);

    // 5.
    DataBrowserCallbacks callbacks;
    InitDataBrowserCallbacks(&callbacks);
    callbacks.itemDataCallback = MyBrowserSetGetItemData;
    callbacks.itemNotificationCallback = MyBrowserNotification;
    if (SetDataBrowserCallbacks(browser, &callbacks) == kUINoErr) {
        RemoveDataBrowserItems(browser, kDataBrowserNoItem, 0, nullptr, kDataBrowserItemNoProperty);
        MyBrowserAddItem(browser, kDataBrowserNoItem, record->topCount, record->top);
    }
    return kPDENoErr;
}

OSStatus DetailSetDlgOpenDialog(DetailSetDlgRecord* record, const SInt32* list, SInt32 count) {
    if (!record) return kPDEParamErr;
    // A window that is open already keeps its list.
    if (record->window) return kPDERefused;
    if (!list) count = 0;
    itemCountStatic = std::clamp<SInt32>(count, 0, kOutputDialogListCapacity);
    if (itemCountStatic > 0) std::copy(list, list + itemCountStatic, itemArrayStatic.begin());

    WindowRef window = nullptr;
    OSStatus err = MyCreateWindowFromNib(kOutputNib, kDetailSetWindow, &window);
    if (err != kPDENoErr) return err;
    record->window = window;
    DetailSetDlgInitDialog(record, window, itemArrayStatic.data(), itemCountStatic);

    record->commandUPP = NewEventHandlerUPP(DetailSetDlgCommandEvent);
    const EventTypeSpec command{kEventClassCommand, kEventCommandProcess};
    InstallEventHandler(GetWindowEventTarget(window), record->commandUPP, 1, &command, record,
                        &record->commandHandler);
    AutoAdjustWindowBounds(window, PDECoreGetRootWindowArgument(record->session));
    ShowWindow(window);
    BringToFront(window);
    SelectWindow(window);
    DetailSetDlgUpdate(record);
    RunAppModalLoopForWindow(window);

    if (record->commandHandler) RemoveEventHandler(record->commandHandler);
    record->commandHandler = nullptr;
    RemoveHitHandlers(record);
    if (record->commandUPP) DisposeEventHandlerUPP(record->commandUPP);
    if (record->hitUPP) DisposeEventHandlerUPP(record->hitUPP);
    record->commandUPP = nullptr;
    record->hitUPP = nullptr;
    FreeTopRows(record);
    record->anchor = 0;
    record->selecting = false;
    for (const DetailSetControl& row : kDetailSetDlgTable) record->*row.field = nullptr;
    DisposeWindow(window);
    record->window = nullptr;
    return kPDENoErr;
}

// ---------------------------------------------------------------- the detail view

OSStatus DetailViewInitializeArgument(DetailViewRecord* record, PMPrintSession session) {
    if (!record) return kPDEParamErr;
    delete[] record->list;
    DropViewRows(record);
    record->listCount = 0;
    record->list = new (std::nothrow) SInt32[kOutputDialogListCapacity]{};
    if (!record->list) return kPDEMemFullErr;
    ResetViewArrays(record);

    const ControlID id{kOutputSignature, kDetailViewBrowserID};
    ControlRef browser = nullptr;
    OSStatus err = GetControlByID(PDECoreGetRootWindowArgument(session), &id, &browser);
    if (err != kUINoErr) return err;
    if (!browser) return errUnknownControl;
    record->browser = browser;

    ControlFontStyleRec style{};
    style.flags = kControlUseFontMask;
    style.font = kControlFontSmallSystemFont;
    SetControlFontStyle(browser, &style);
    SetControlReference(browser, reinterpret_cast<SRefCon>(session));
    EnsureColumn(browser, kDataProperty, BrowserWidth(browser));

    DataBrowserCallbacks callbacks;
    InitDataBrowserCallbacks(&callbacks);
    callbacks.itemDataCallback = DetailViewItemData;
    if (SetDataBrowserCallbacks(browser, &callbacks) == kUINoErr) DetailViewFill(record, session);
    return kPDENoErr;
}

OSStatus DetailViewUpdateArgument(DetailViewRecord* record, const SInt32* list, SInt32 count,
                                  PMPrintSession session) {
    if (!record || !PDECoreIsEmbededArgument(session)) return kPDENoErr;
    if (!record->browser || !record->list) return kPDENoErr;
    if (!list) count = 0;
    record->listCount = std::clamp<SInt32>(count, 0, kOutputDialogListCapacity);
    if (record->listCount > 0) std::copy(list, list + record->listCount, record->list);
    DropViewRows(record);
    ResetViewArrays(record);
    DetailViewFill(record, session);
    return kPDENoErr;
}

OSStatus DetailViewFinalize(DetailViewRecord* record) {
    if (!record) return kPDEParamErr;
    delete[] record->list;
    record->list = nullptr;
    record->listCount = 0;
    DropViewRows(record);
    record->titles = nullptr;
    record->labels = nullptr;
    record->values = nullptr;
    return kPDENoErr;
}

// The data browser (list view) control ('datb').  It stores no cell
// contents: every read (the dump, sorting) asks the item-data callback.
//
// Selection changes, whether the program or the user makes them, notify in
// one order: "deselected" (6) for each item leaving, "selected" (5) for each
// item entering, then one "selection set changed" (14); the selection is
// already updated when each is sent.  A change made inside a notification
// applies at once with its own messages; the outer change then skips the
// messages that no longer hold.
#pragma once

#include "UI/UIToolkit.h"

using DataBrowserItemID = UInt32;
using DataBrowserPropertyID = UInt32;
using DataBrowserPropertyType = OSType;
using DataBrowserItemNotification = UInt32;
using DataBrowserItemState = UInt32;
using DataBrowserSelectionFlags = UInt32;
using DataBrowserSetOption = UInt32;
typedef struct OpaqueDataBrowserItemDataRef* DataBrowserItemDataRef;

inline constexpr DataBrowserItemID kDataBrowserNoItem = 0;
enum : DataBrowserPropertyID {
    kDataBrowserItemNoProperty = 0,
    kDataBrowserItemIsActiveProperty = 1,
    kDataBrowserItemIsSelectableProperty = 2,
    kDataBrowserItemIsEditableProperty = 3,
    kDataBrowserItemIsContainerProperty = 4,
};
enum : DataBrowserPropertyType {
    kDataBrowserTextType = FourCC("text"),
    kDataBrowserIconAndTextType = FourCC("ticn"),
    kDataBrowserCheckboxType = FourCC("chbx"),
    kDataBrowserIconType = FourCC("icnr"),
};
enum : DataBrowserItemNotification {
    kDataBrowserItemAdded = 1,
    kDataBrowserItemRemoved = 2,
    kDataBrowserItemSelected = 5,
    kDataBrowserItemDeselected = 6,
    kDataBrowserItemDoubleClicked = 7,
    kDataBrowserContainerOpened = 8,
    kDataBrowserContainerClosed = 10,
    kDataBrowserSelectionSetChanged = 14,
};
enum : DataBrowserItemState { kDataBrowserItemNoState = 0, kDataBrowserItemIsSelected = 1, kDataBrowserItemAnyState = 0xFFFFFFFFu };
enum : DataBrowserSelectionFlags {
    kDataBrowserSelectOnlyOne = 1u << 1,
    kDataBrowserResetSelection = 1u << 2,
    kDataBrowserNeverEmptySelectionSet = 1u << 6,
};
enum : DataBrowserSetOption {
    kDataBrowserItemsAdd = 0,
    kDataBrowserItemsAssign = 1,
    kDataBrowserItemsToggle = 2,
    kDataBrowserItemsRemove = 3,
};
enum : OSStatus { errDataBrowserPropertyNotSupported = -4979, errDataBrowserItemNotFound = -4971 };

typedef OSStatus (*DataBrowserItemDataProcPtr)(ControlRef browser, DataBrowserItemID item,
                                               DataBrowserPropertyID property, DataBrowserItemDataRef itemData,
                                               Boolean setValue);
typedef Boolean (*DataBrowserItemCompareProcPtr)(ControlRef browser, DataBrowserItemID itemOne,
                                                 DataBrowserItemID itemTwo, DataBrowserPropertyID sortProperty);
typedef void (*DataBrowserItemNotificationProcPtr)(ControlRef browser, DataBrowserItemID item,
                                                   DataBrowserItemNotification message);
struct DataBrowserCallbacks {
    UInt32 version;
    DataBrowserItemDataProcPtr itemDataCallback;
    DataBrowserItemCompareProcPtr itemCompareCallback;
    DataBrowserItemNotificationProcPtr itemNotificationCallback;
};
// Fills the defaults (no callbacks).
OSStatus InitDataBrowserCallbacks(DataBrowserCallbacks* callbacks);
OSStatus SetDataBrowserCallbacks(ControlRef browser, const DataBrowserCallbacks* callbacks);
OSStatus GetDataBrowserCallbacks(ControlRef browser, DataBrowserCallbacks* callbacks);

struct DataBrowserListViewColumnDesc {
    DataBrowserPropertyID propertyID;
    DataBrowserPropertyType propertyType;
    UInt32 propertyFlags;
    UInt16 minimumWidth, maximumWidth;
    CFStringRef title;
};
OSStatus AddDataBrowserListViewColumn(ControlRef browser, const DataBrowserListViewColumnDesc* column,
                                      UInt32 position);  // position past the end appends
OSStatus SetDataBrowserTableViewNamedColumnWidth(ControlRef browser, DataBrowserPropertyID column, UInt16 width);
OSStatus GetDataBrowserTableViewNamedColumnWidth(ControlRef browser, DataBrowserPropertyID column, UInt16* width);
// Widths that fill the control (less 16 for the scroll bar), shared in
// proportion to the current widths and kept within each column's minimum
// and maximum; hidden columns (width 0) stay hidden.
OSStatus AutoSizeDataBrowserListViewColumns(ControlRef browser);
OSStatus SetDataBrowserListViewDisclosureColumn(ControlRef browser, DataBrowserPropertyID column, bool expandable);
OSStatus SetDataBrowserTableViewRowHeight(ControlRef browser, UInt16 height);
OSStatus SetDataBrowserSortProperty(ControlRef browser, DataBrowserPropertyID property);
OSStatus SetDataBrowserTarget(ControlRef browser, DataBrowserItemID target);

// Items: added under a container (0 for the top); each gets "added".
OSStatus AddDataBrowserItems(ControlRef browser, DataBrowserItemID container, UInt32 count,
                             const DataBrowserItemID* items, DataBrowserPropertyID preSortProperty);
// count 0 removes every item of the container (and what they hold).
OSStatus RemoveDataBrowserItems(ControlRef browser, DataBrowserItemID container, UInt32 count,
                                const DataBrowserItemID* items, DataBrowserPropertyID preSortProperty);
OSStatus GetDataBrowserItemCount(ControlRef browser, DataBrowserItemID container, bool recurse,
                                 DataBrowserItemState state, UInt32* count);
OSStatus GetDataBrowserItems(ControlRef browser, DataBrowserItemID container, bool recurse,
                             DataBrowserItemState state, std::vector<DataBrowserItemID>* items);
// Opening sends "container opened" (the callback adds the children);
// closing drops the children.
OSStatus OpenDataBrowserContainer(ControlRef browser, DataBrowserItemID container);
OSStatus CloseDataBrowserContainer(ControlRef browser, DataBrowserItemID container);
// Re-reads items (item 0 and property 0: every cell); nothing is cached.
OSStatus UpdateDataBrowserItems(ControlRef browser, DataBrowserItemID container, UInt32 count,
                                const DataBrowserItemID* items, DataBrowserPropertyID preSortProperty,
                                DataBrowserPropertyID property);

OSStatus SetDataBrowserSelectionFlags(ControlRef browser, DataBrowserSelectionFlags flags);
OSStatus GetDataBrowserSelectionFlags(ControlRef browser, DataBrowserSelectionFlags* flags);
OSStatus SetDataBrowserSelectedItems(ControlRef browser, UInt32 count, const DataBrowserItemID* items,
                                     DataBrowserSetOption operation);
bool IsDataBrowserItemSelected(ControlRef browser, DataBrowserItemID item);
OSStatus GetDataBrowserSelectionAnchor(ControlRef browser, DataBrowserItemID* first, DataBrowserItemID* last);
OSStatus RevealDataBrowserItem(ControlRef browser, DataBrowserItemID item, DataBrowserPropertyID property,
                               UInt32 options);
OSStatus SetDataBrowserScrollPosition(ControlRef browser, UInt32 top, UInt32 left);
// The row shown at the top (0-based), after reveal and scrolling.
UInt32 UIGetDataBrowserTopRow(ControlRef browser);

// Item data, inside the item-data callback.
OSStatus GetDataBrowserItemDataProperty(DataBrowserItemDataRef itemData, DataBrowserPropertyID* property);
OSStatus SetDataBrowserItemDataText(DataBrowserItemDataRef itemData, const CFStringRef& text);
OSStatus GetDataBrowserItemDataText(DataBrowserItemDataRef itemData, CFStringRef* text);
OSStatus SetDataBrowserItemDataIcon(DataBrowserItemDataRef itemData, IconRef icon);
OSStatus SetDataBrowserItemDataBooleanValue(DataBrowserItemDataRef itemData, Boolean value);
OSStatus GetDataBrowserItemDataBooleanValue(DataBrowserItemDataRef itemData, Boolean* value);

// Driving and showing.  A user's selection of a row (toggling with the
// command key, adding with shift) and a double-click, as the mouse makes
// them; the rows as text, every cell read through the callback.
OSStatus UISelectDataBrowserRow(ControlRef browser, DataBrowserItemID item, UInt32 modifiers = 0);
OSStatus UIDoubleClickDataBrowserRow(ControlRef browser, DataBrowserItemID item);
// A click on the list's empty part, below its rows: the selection is
// cleared (with the list's notifications), unless the list never leaves
// its selection empty.
OSStatus UIClickDataBrowserEmptyPart(ControlRef browser);
// One request of the list's item-data callback, as the list makes it when
// it reads (or, with setValue, writes) a cell: the callback's answer, and
// the text it gave (empty for none).  -50 without a list or a callback.
OSStatus UIRequestDataBrowserItemData(ControlRef browser, DataBrowserItemID item, DataBrowserPropertyID property,
                                      bool setValue, std::string* text);
std::string UIDumpDataBrowser(ControlRef browser, int indent = 0);

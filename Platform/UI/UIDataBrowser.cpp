/*
 * Keeps the model behind a list control: a tree of item ids, the columns, a selection and a scroll
 * row, held in one state object per control that is made on first use. Cell contents are not
 * stored; text, icons and booleans are requested from the client's itemDataCallback, which fills a
 * data ref through the setter functions. The rows on display are worked out afresh by Rows from
 * the tree, the open flags and the compare callback. Calls that set the selection end in
 * ChangeSelection, which stores the result before it sends messages. Client callbacks can change
 * or end the control, so several functions hold the state and test the control again after a
 * callback.
 */
#include "UI/UIDataBrowser.h"

#include "UI/UIInternal.h"

#include <algorithm>
#include <map>
#include <sstream>

using namespace uiimpl;

// A column starts at its minimum width. A width of 0 hides it: the dump and the picture skip its
// cells, and auto sizing leaves it at 0.
struct UIBrowserColumn {
    DataBrowserListViewColumnDesc desc;
    UInt16 width;
};

// Children stay in the order they were added, whatever the sort property is, because sorting
// happens on a copy in Rows. An item's id is the key in the state's map and is not repeated here.
struct UIBrowserNode {
    DataBrowserItemID container = 0;
    std::vector<DataBrowserItemID> children;
    bool open = false;
};

struct UIBrowserState {
    DataBrowserCallbacks callbacks{1, nullptr, nullptr, nullptr};
    std::vector<UIBrowserColumn> columns;
    // Property id of the column that carries the disclosure mark in the dump and the picture.
    DataBrowserPropertyID disclosure = 0;
    UInt16 rowHeight = 16;
    // 0 means no sorting, so rows appear in the order they were added.
    DataBrowserPropertyID sort = 0;
    DataBrowserItemID target = 0;
    std::map<DataBrowserItemID, UIBrowserNode> nodes;  // 0 is the top
    std::vector<DataBrowserItemID> selection;          // in selection order
    DataBrowserSelectionFlags flags = 0;
    // Index of the first row in view, counted in displayed rows and not in pixels.
    UInt32 top = 0;
    // Entry 0 is made up front so that lookups of the top container succeed. Without it, adding
    // the first items under container 0 would fail with errDataBrowserItemNotFound.
    UIBrowserState() { nodes[0]; }
};

// Carries one cell's data between this code and the client. It lives on the stack of the function
// that calls itemDataCallback, so the reference is valid only until that function returns.
struct OpaqueDataBrowserItemDataRef {
    DataBrowserPropertyID property = 0;
    CFStringRef text;
    IconRef icon = nullptr;
    // Tells a value of false apart from no value at all; both leave boolean at false.
    bool hasBool = false;
    Boolean boolean = false;
    bool keepImage = false;                   // for the picture: keep the icon's image
    std::shared_ptr<OpaqueCGImage> iconImage;  // taken when the icon is set
};

namespace {
// Gives null for a control that is not live or is of another kind, which the public calls turn
// into kUIParamErr. Otherwise the state is created on demand, so even a query on a new browser
// finds the top container.
UIBrowserState* State(ControlRef c) {
    if (!LiveControl(c) || c->kind != kControlKindDataBrowser) return nullptr;
    if (!c->browser) c->browser = std::make_shared<UIBrowserState>();
    return c->browser.get();
}

// Looks the state up again instead of taking it from the caller, so a control that an earlier
// callback ended gets no message.
void Notify(ControlRef c, DataBrowserItemID item, DataBrowserItemNotification message) {
    UIBrowserState* s = State(c);
    if (s && s->callbacks.itemNotificationCallback) s->callbacks.itemNotificationCallback(c, item, message);
}

bool Selected(const UIBrowserState* s, DataBrowserItemID item) {
    return std::find(s->selection.begin(), s->selection.end(), item) != s->selection.end();
}

// Every item under a container, depth first.
void Collect(const UIBrowserState* s, DataBrowserItemID container, bool recurse, std::vector<DataBrowserItemID>* out) {
    auto it = s->nodes.find(container);
    if (it == s->nodes.end()) return;
    // Follows insertion order and goes into closed containers too, unlike Rows, which gives the
    // displayed order. An unknown container adds nothing.
    for (DataBrowserItemID k : it->second.children) {
        out->push_back(k);
        if (recurse) Collect(s, k, true, out);
    }
}

// The rows as shown: the top items and the children of open containers,
// sorted through the compare callback when there is a sort property.
void Rows(ControlRef c, UIBrowserState* s, DataBrowserItemID container, int depth,
          std::vector<std::pair<DataBrowserItemID, int>>* out) {
    auto it = s->nodes.find(container);
    if (it == s->nodes.end()) return;
    // The copy keeps the stored insertion order intact, so setting the sort property back to 0
    // restores it.
    std::vector<DataBrowserItemID> kids = it->second.children;
    if (s->sort && s->callbacks.itemCompareCallback)
        std::stable_sort(kids.begin(), kids.end(), [&](DataBrowserItemID a, DataBrowserItemID b) {
            return s->callbacks.itemCompareCallback(c, a, b, s->sort);
        });
    for (DataBrowserItemID k : kids) {
        out->push_back({k, depth});
        auto node = s->nodes.find(k);
        // Children follow directly after their parent, one level deeper. With 5 open and holding
        // 8, and 6 after it at the top, the rows are {5,0}, {8,1}, {6,0}.
        if (node != s->nodes.end() && node->second.open) Rows(c, s, k, depth + 1, out);
    }
}

// Erases an item and everything below it, children first, and records each erased id. The parent's
// child list and the selection are left to the caller.
void RemoveTree(UIBrowserState* s, DataBrowserItemID item, std::vector<DataBrowserItemID>* removed) {
    auto it = s->nodes.find(item);
    if (it == s->nodes.end()) return;
    // Recursing while holding the iterator works because erasing other entries of a std::map does
    // not invalidate it.
    for (DataBrowserItemID k : std::vector<DataBrowserItemID>(it->second.children)) RemoveTree(s, k, removed);
    removed->push_back(item);
    s->nodes.erase(it);
}

// Applies a new selection and sends its messages.
void ChangeSelection(ControlRef c, std::vector<DataBrowserItemID> wanted) {
    UIBrowserState* s = State(c);
    if (!s) return;
    // With several candidates the last one wins: {4, 7} becomes {7}.
    if ((s->flags & kDataBrowserSelectOnlyOne) && wanted.size() > 1) wanted = {wanted.back()};
    // Emptying a selection that has items is refused silently and the old one stays. A selection
    // that is already empty may remain so.
    if ((s->flags & kDataBrowserNeverEmptySelectionSet) && wanted.empty() && !s->selection.empty()) return;
    // Only the differences get item messages. Going from {1, 2} to {2, 3} gives leaving {1} and
    // entering {3}.
    std::vector<DataBrowserItemID> old = s->selection, leaving, entering;
    for (DataBrowserItemID i : old)
        if (std::find(wanted.begin(), wanted.end(), i) == wanted.end()) leaving.push_back(i);
    for (DataBrowserItemID i : wanted)
        if (std::find(old.begin(), old.end(), i) == old.end()) entering.push_back(i);
    // Stored before any message goes out, so a callback that asks for the selection sees the new
    // one. A mere change of order is kept too, but sends nothing.
    s->selection = wanted;
    if (leaving.empty() && entering.empty()) return;
    // The extra reference keeps the state alive if a callback ends the control, since Selected
    // below still reads through s.
    std::shared_ptr<UIBrowserState> hold = c->browser;
    // A callback may change the selection again, so each message is sent only if it is still true
    // at that moment. Deselected messages come before selected ones, and one message for the whole
    // set, with item 0, closes the series.
    for (DataBrowserItemID i : leaving)
        if (LiveControl(c) && !Selected(s, i)) Notify(c, i, kDataBrowserItemDeselected);
    for (DataBrowserItemID i : entering)
        if (LiveControl(c) && Selected(s, i)) Notify(c, i, kDataBrowserItemSelected);
    if (LiveControl(c)) Notify(c, 0, kDataBrowserSelectionSetChanged);
}

// Joins the parts of a cell in a fixed order: text, check box, icon path. Text "Alpha" with a true
// boolean gives "Alpha[x]". An error from the callback shows as "?", while a browser with no data
// callback gives an empty cell.
std::string CellText(ControlRef c, UIBrowserState* s, DataBrowserItemID item, DataBrowserPropertyID property) {
    if (!s->callbacks.itemDataCallback) return "";
    OpaqueDataBrowserItemDataRef data;
    data.property = property;
    OSStatus err = s->callbacks.itemDataCallback(c, item, property, &data, false);
    if (err) return "?";
    std::string out = CFStringUTF8(data.text);
    if (data.hasBool) out += data.boolean ? "[x]" : "[ ]";
    if (data.icon) out += "<" + UIGetIconPath(data.icon) + ">";
    return out;
}

// A row is inactive only when the callback answers its active property with
// false; one that does not serve the property is active.
bool IsActive(ControlRef c, UIBrowserState* s, DataBrowserItemID item) {
    if (!s->callbacks.itemDataCallback) return true;
    OpaqueDataBrowserItemDataRef data;
    data.property = kDataBrowserItemIsActiveProperty;
    return !(s->callbacks.itemDataCallback(c, item, kDataBrowserItemIsActiveProperty, &data, false) == 0 &&
             data.hasBool && !data.boolean);
}

// The default is the reverse of IsActive: an item counts as a container only when the callback
// succeeds and explicitly sets true.
bool IsContainer(ControlRef c, UIBrowserState* s, DataBrowserItemID item) {
    if (!s->callbacks.itemDataCallback) return false;
    OpaqueDataBrowserItemDataRef data;
    data.property = kDataBrowserItemIsContainerProperty;
    return s->callbacks.itemDataCallback(c, item, kDataBrowserItemIsContainerProperty, &data, false) == 0 &&
           data.hasBool && data.boolean;
}
}  // namespace

OSStatus InitDataBrowserCallbacks(DataBrowserCallbacks* cb) {
    if (!cb) return kUIParamErr;
    *cb = DataBrowserCallbacks{1, nullptr, nullptr, nullptr};
    return kUINoErr;
}

OSStatus SetDataBrowserCallbacks(ControlRef c, const DataBrowserCallbacks* cb) {
    UIBrowserState* s = State(c);
    if (!s || !cb) return kUIParamErr;
    s->callbacks = *cb;
    return kUINoErr;
}

OSStatus GetDataBrowserCallbacks(ControlRef c, DataBrowserCallbacks* cb) {
    UIBrowserState* s = State(c);
    if (!s || !cb) return kUIParamErr;
    *cb = s->callbacks;
    return kUINoErr;
}

// The position is an index into the columns. One at or beyond the end appends, so a very large
// value always means last.
OSStatus AddDataBrowserListViewColumn(ControlRef c, const DataBrowserListViewColumnDesc* column, UInt32 position) {
    UIBrowserState* s = State(c);
    if (!s || !column) return kUIParamErr;
    UIBrowserColumn col{*column, column->minimumWidth};
    if (position >= s->columns.size()) s->columns.push_back(col);
    else s->columns.insert(s->columns.begin() + position, col);
    return kUINoErr;
}

// The width is stored as given, without applying the column's minimum or maximum; 0 hides the
// column.
OSStatus SetDataBrowserTableViewNamedColumnWidth(ControlRef c, DataBrowserPropertyID column, UInt16 width) {
    UIBrowserState* s = State(c);
    if (!s) return kUIParamErr;
    for (UIBrowserColumn& col : s->columns)
        if (col.desc.propertyID == column) {
            col.width = width;
            return kUINoErr;
        }
    return errDataBrowserPropertyNotSupported;
}

OSStatus GetDataBrowserTableViewNamedColumnWidth(ControlRef c, DataBrowserPropertyID column, UInt16* width) {
    UIBrowserState* s = State(c);
    if (!s || !width) return kUIParamErr;
    for (UIBrowserColumn& col : s->columns)
        if (col.desc.propertyID == column) {
            *width = col.width;
            return kUINoErr;
        }
    return errDataBrowserPropertyNotSupported;
}

OSStatus AutoSizeDataBrowserListViewColumns(ControlRef c) {
    UIBrowserState* s = State(c);
    if (!s) return kUIParamErr;
    int total = 0;
    for (const UIBrowserColumn& col : s->columns) total += col.width;
    // Keeps 16 units of the control's width out of the share and stops at 0 for a narrow control.
    int room = std::max(0, c->bounds.right - c->bounds.left - 16);
    // Without this return, columns that are all hidden, or no columns, would lead to a division by
    // zero below.
    if (total == 0) return kUINoErr;
    for (UIBrowserColumn& col : s->columns) {
        if (col.width == 0) continue;
        // Each visible column gets room in proportion to its present width. In a control 216 wide
        // the room is 200, so widths 100 and 300 become 50 and 150. The division rounds down, so a
        // few units may be left over.
        int w = int(long(col.width) * room / total);
        // A maximum of 0 means no upper limit. The minimum is applied last and so wins over both
        // the share and the maximum, which can make the total wider than the room.
        if (col.desc.maximumWidth) w = std::min<int>(w, col.desc.maximumWidth);
        col.width = UInt16(std::max<int>(w, col.desc.minimumWidth));
    }
    return kUINoErr;
}

OSStatus SetDataBrowserListViewDisclosureColumn(ControlRef c, DataBrowserPropertyID column, bool) {
    UIBrowserState* s = State(c);
    if (!s) return kUIParamErr;
    s->disclosure = column;
    return kUINoErr;
}

OSStatus SetDataBrowserTableViewRowHeight(ControlRef c, UInt16 height) {
    UIBrowserState* s = State(c);
    if (!s) return kUIParamErr;
    // A height of 0 is accepted here; the code that divides by the height raises it to 1 first.
    s->rowHeight = height;
    return kUINoErr;
}

OSStatus SetDataBrowserSortProperty(ControlRef c, DataBrowserPropertyID property) {
    UIBrowserState* s = State(c);
    if (!s) return kUIParamErr;
    // Needs no re-sort or message, because the order is computed whenever rows are requested.
    s->sort = property;
    return kUINoErr;
}

OSStatus SetDataBrowserTarget(ControlRef c, DataBrowserItemID target) {
    UIBrowserState* s = State(c);
    if (!s) return kUIParamErr;
    s->target = target;
    return kUINoErr;
}

OSStatus AddDataBrowserItems(ControlRef c, DataBrowserItemID container, UInt32 count, const DataBrowserItemID* items,
                             DataBrowserPropertyID) {
    UIBrowserState* s = State(c);
    if (!s || (count && !items)) return kUIParamErr;
    // A parent must be added before its children. The open state is not looked at, so a closed
    // container accepts items that stay out of sight.
    if (!s->nodes.count(container)) return errDataBrowserItemNotFound;
    std::vector<DataBrowserItemID> added;
    for (UInt32 i = 0; i < count; ++i) {
        DataBrowserItemID item = items[i];
        // 0 is reserved for the top, and an id already in the tree is skipped without an error.
        // Each item therefore has one parent, and an id repeated within the call is added once.
        if (item == 0 || s->nodes.count(item)) continue;
        s->nodes[item].container = container;
        s->nodes[container].children.push_back(item);
        added.push_back(item);
    }
    // Messages wait until the whole batch is in the tree, so a callback for the first item can
    // already find the last.
    std::shared_ptr<UIBrowserState> hold = c->browser;
    for (DataBrowserItemID item : added)
        if (LiveControl(c)) Notify(c, item, kDataBrowserItemAdded);
    return kUINoErr;
}

OSStatus RemoveDataBrowserItems(ControlRef c, DataBrowserItemID container, UInt32 count, const DataBrowserItemID* items,
                                DataBrowserPropertyID) {
    UIBrowserState* s = State(c);
    if (!s || (count && !items)) return kUIParamErr;
    auto it = s->nodes.find(container);
    if (it == s->nodes.end()) return errDataBrowserItemNotFound;
    // A count of 0 means all direct children. The list has to be a copy because the loop shrinks
    // the container's own child list.
    std::vector<DataBrowserItemID> which =
        count ? std::vector<DataBrowserItemID>(items, items + count) : it->second.children;
    std::vector<DataBrowserItemID> removed;
    for (DataBrowserItemID item : which) {
        auto& kids = s->nodes[container].children;
        // Only direct children are removed. Ids that sit deeper, are unknown or appear a second
        // time are passed over, and the call still succeeds.
        if (std::find(kids.begin(), kids.end(), item) == kids.end()) continue;
        kids.erase(std::remove(kids.begin(), kids.end(), item), kids.end());
        RemoveTree(s, item, &removed);
    }
    // Removed items leave the selection without messages.
    for (DataBrowserItemID item : removed)
        s->selection.erase(std::remove(s->selection.begin(), s->selection.end(), item), s->selection.end());
    return kUINoErr;
}

OSStatus GetDataBrowserItems(ControlRef c, DataBrowserItemID container, bool recurse, DataBrowserItemState state,
                             std::vector<DataBrowserItemID>* items) {
    UIBrowserState* s = State(c);
    if (!s || !items) return kUIParamErr;
    std::vector<DataBrowserItemID> all;
    Collect(s, container, recurse, &all);
    // Cleared after collecting, so old contents of the caller's vector do not mix in. An unknown
    // container gives an empty list and no error. The order is that of insertion, not of display.
    items->clear();
    for (DataBrowserItemID i : all)
        if (state == kDataBrowserItemAnyState || (state == kDataBrowserItemIsSelected && Selected(s, i)) ||
            (state == kDataBrowserItemNoState && !Selected(s, i)))
            items->push_back(i);
    return kUINoErr;
}

OSStatus GetDataBrowserItemCount(ControlRef c, DataBrowserItemID container, bool recurse, DataBrowserItemState state,
                                 UInt32* count) {
    std::vector<DataBrowserItemID> items;
    OSStatus err = GetDataBrowserItems(c, container, recurse, state, &items);
    if (err == kUINoErr && count) *count = UInt32(items.size());
    // A null count is reported as a parameter error whatever the query returned.
    return count ? err : kUIParamErr;
}

OSStatus OpenDataBrowserContainer(ControlRef c, DataBrowserItemID container) {
    UIBrowserState* s = State(c);
    if (!s) return kUIParamErr;
    auto it = s->nodes.find(container);
    if (it == s->nodes.end() || container == 0) return errDataBrowserItemNotFound;
    // Opening an open container sends no second message.
    if (it->second.open) return kUINoErr;
    // Set before the message, so children that the client adds from its callback belong to an open
    // container and show up in Rows at once.
    it->second.open = true;
    Notify(c, container, kDataBrowserContainerOpened);
    return kUINoErr;
}

OSStatus CloseDataBrowserContainer(ControlRef c, DataBrowserItemID container) {
    UIBrowserState* s = State(c);
    if (!s) return kUIParamErr;
    auto it = s->nodes.find(container);
    if (it == s->nodes.end() || container == 0) return errDataBrowserItemNotFound;
    if (!it->second.open) return kUINoErr;
    it->second.open = false;
    // A count of 0 drops the whole subtree, and with it any selected items inside. Reopening
    // therefore starts empty, and the client has to add the children again when it gets the opened
    // message.
    RemoveDataBrowserItems(c, container, 0, nullptr, 0);
    Notify(c, container, kDataBrowserContainerClosed);
    return kUINoErr;
}

OSStatus UpdateDataBrowserItems(ControlRef c, DataBrowserItemID, UInt32 count, const DataBrowserItemID* items,
                                DataBrowserPropertyID, DataBrowserPropertyID property) {
    UIBrowserState* s = State(c);
    if (!s || (count && !items)) return kUIParamErr;
    // Nothing is cached, so an update only reads the cells again.
    std::vector<DataBrowserItemID> which = count ? std::vector<DataBrowserItemID>(items, items + count)
                                                 : std::vector<DataBrowserItemID>();
    // No items given means the whole tree, including what lies in closed containers.
    if (!count) Collect(s, 0, true, &which);
    // The text is thrown away; the point is that the client's callback runs for each matching
    // cell. Property 0 matches all columns, hidden ones included.
    for (DataBrowserItemID item : which)
        for (const UIBrowserColumn& col : s->columns)
            if (property == 0 || col.desc.propertyID == property) CellText(c, s, item, col.desc.propertyID);
    ++c->drawCount;
    return kUINoErr;
}

OSStatus SetDataBrowserSelectionFlags(ControlRef c, DataBrowserSelectionFlags flags) {
    UIBrowserState* s = State(c);
    if (!s) return kUIParamErr;
    // The current selection is not adjusted; the new flags count from the next selection change.
    s->flags = flags;
    return kUINoErr;
}

OSStatus GetDataBrowserSelectionFlags(ControlRef c, DataBrowserSelectionFlags* flags) {
    UIBrowserState* s = State(c);
    if (!s || !flags) return kUIParamErr;
    *flags = s->flags;
    return kUINoErr;
}

OSStatus SetDataBrowserSelectedItems(ControlRef c, UInt32 count, const DataBrowserItemID* items,
                                     DataBrowserSetOption operation) {
    UIBrowserState* s = State(c);
    if (!s || (count && !items)) return kUIParamErr;
    // Unknown ids and 0 are dropped before the operation, so they cannot enter the selection.
    std::vector<DataBrowserItemID> given;
    for (UInt32 i = 0; i < count; ++i)
        if (s->nodes.count(items[i]) && items[i] != 0) given.push_back(items[i]);
    std::vector<DataBrowserItemID> wanted = s->selection;
    auto drop = [&](DataBrowserItemID i) { wanted.erase(std::remove(wanted.begin(), wanted.end(), i), wanted.end()); };
    switch (operation) {
    case kDataBrowserItemsAdd:
        // In single selection mode an add replaces. With 3 selected, adding 5 and 6 gives {5, 6},
        // which ChangeSelection then cuts to {6}.
        if (s->flags & kDataBrowserSelectOnlyOne) wanted.clear();
        for (DataBrowserItemID i : given)
            if (std::find(wanted.begin(), wanted.end(), i) == wanted.end()) wanted.push_back(i);
        break;
    case kDataBrowserItemsAssign: wanted = given; break;
    // Works through the ids in turn on the running result: {1, 2} toggled with 2 and 3 gives {1,
    // 3}.
    case kDataBrowserItemsToggle:
        for (DataBrowserItemID i : given) {
            if (std::find(wanted.begin(), wanted.end(), i) != wanted.end()) drop(i);
            else wanted.push_back(i);
        }
        break;
    case kDataBrowserItemsRemove:
        for (DataBrowserItemID i : given) drop(i);
        break;
    // Returns before ChangeSelection, so an unknown operation leaves the selection as it was.
    default: return kUIParamErr;
    }
    ChangeSelection(c, wanted);
    return kUINoErr;
}

bool IsDataBrowserItemSelected(ControlRef c, DataBrowserItemID item) {
    UIBrowserState* s = State(c);
    return s && Selected(s, item);
}

// Finds the topmost and bottommost selected rows as displayed, not the first and last in selection
// order. Selected items inside closed containers are not counted, and both results are 0 when no
// displayed row is selected. Either pointer may be null.
OSStatus GetDataBrowserSelectionAnchor(ControlRef c, DataBrowserItemID* first, DataBrowserItemID* last) {
    UIBrowserState* s = State(c);
    if (!s) return kUIParamErr;
    std::vector<std::pair<DataBrowserItemID, int>> rows;
    Rows(c, s, 0, 0, &rows);
    DataBrowserItemID f = 0, l = 0;
    for (const auto& [item, depth] : rows)
        if (Selected(s, item)) {
            if (!f) f = item;
            l = item;
        }
    if (first) *first = f;
    if (last) *last = l;
    return kUINoErr;
}

OSStatus RevealDataBrowserItem(ControlRef c, DataBrowserItemID item, DataBrowserPropertyID, UInt32) {
    UIBrowserState* s = State(c);
    if (!s) return kUIParamErr;
    std::vector<std::pair<DataBrowserItemID, int>> rows;
    Rows(c, s, 0, 0, &rows);
    // Counts whole rows only, and at least one. With a height of 100 and rows of 16 this is 6, so
    // revealing row 20 from the top sets the first row to 20 - 3 = 17. Title space is not
    // subtracted.
    int visible = std::max(1, (c->bounds.bottom - c->bounds.top) / std::max<int>(1, s->rowHeight));
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].first == item) {
            // Centred when it is not already in view.
            if (i < s->top || i >= s->top + size_t(visible)) s->top = UInt32(std::max<long>(0, long(i) - visible / 2));
            return kUINoErr;
        }
    // Reached also for an item that exists but lies in a closed container, since containers are
    // not opened to reveal it.
    return errDataBrowserItemNotFound;
}

OSStatus SetDataBrowserScrollPosition(ControlRef c, UInt32 top, UInt32) {
    UIBrowserState* s = State(c);
    if (!s) return kUIParamErr;
    // Turns a pixel offset into a row index, rounding down: 40 with rows of 16 gives row 2. The
    // number of rows is not consulted, so the index may lie past the last one.
    s->top = top / std::max<UInt32>(1, s->rowHeight);
    return kUINoErr;
}

UInt32 UIGetDataBrowserTopRow(ControlRef c) {
    UIBrowserState* s = State(c);
    return s ? s->top : 0;
}

// Lets code that has only the data ref learn which property is being requested.
OSStatus GetDataBrowserItemDataProperty(DataBrowserItemDataRef d, DataBrowserPropertyID* property) {
    if (!d || !property) return kUIParamErr;
    *property = d->property;
    return kUINoErr;
}
OSStatus SetDataBrowserItemDataText(DataBrowserItemDataRef d, const CFStringRef& text) {
    if (!d) return kUIParamErr;
    // A copy is stored, so the cell does not depend on the caller's string object. Null turns into
    // an empty string.
    d->text = text ? CFStringCreateCopy(text) : CFSTR("");
    return kUINoErr;
}
OSStatus GetDataBrowserItemDataText(DataBrowserItemDataRef d, CFStringRef* text) {
    if (!d || !text) return kUIParamErr;
    *text = d->text ? CFStringCreateCopy(d->text) : CFSTR("");
    return kUINoErr;
}
OSStatus SetDataBrowserItemDataIcon(DataBrowserItemDataRef d, IconRef icon) {
    if (!d) return kUIParamErr;
    d->icon = icon;
    // The image is made while the client's callback is still running, so the picture does not need
    // the icon afterwards. Releasing the created reference is right because iconImage holds its
    // own.
    if (d->keepImage) {
        CGImageRef image = CreateImageFromIcon(icon);
        d->iconImage = HoldImage(image);
        CGImageRelease(image);
    }
    return kUINoErr;
}
OSStatus SetDataBrowserItemDataBooleanValue(DataBrowserItemDataRef d, Boolean value) {
    if (!d) return kUIParamErr;
    d->hasBool = true;
    d->boolean = value;
    return kUINoErr;
}
OSStatus GetDataBrowserItemDataBooleanValue(DataBrowserItemDataRef d, Boolean* value) {
    // An unset value is not an error here; it reads as false.
    if (!d || !value) return kUIParamErr;
    *value = d->boolean;
    return kUINoErr;
}

// Selects a row as a click would, moving keyboard focus to the browser first. The command key
// takes precedence over shift, and shift adds just this row, not the range up to it.
OSStatus UISelectDataBrowserRow(ControlRef c, DataBrowserItemID item, UInt32 modifiers) {
    UIBrowserState* s = State(c);
    if (!s || !IsControlEnabled(c) || !IsControlVisible(c)) return kUIParamErr;
    if (!s->nodes.count(item) || item == 0) return errDataBrowserItemNotFound;
    if (c->window && c->window->focus != c) SetKeyboardFocus(c->window, c, kControlButtonPart);
    DataBrowserSetOption op = (modifiers & cmdKey) ? kDataBrowserItemsToggle
                              : (modifiers & shiftKey) ? kDataBrowserItemsAdd
                                                       : kDataBrowserItemsAssign;
    return SetDataBrowserSelectedItems(c, 1, &item, op);
}

OSStatus UIClickDataBrowserEmptyPart(ControlRef c) {
    UIBrowserState* s = State(c);
    if (!s || !IsControlEnabled(c) || !IsControlVisible(c)) return kUIParamErr;
    if (c->window && c->window->focus != c) SetKeyboardFocus(c->window, c, kControlButtonPart);
    // Focus has already moved by now; only the clearing of the selection is skipped.
    if (s->flags & kDataBrowserNeverEmptySelectionSet) return kUINoErr;
    return SetDataBrowserSelectedItems(c, 0, nullptr, kDataBrowserItemsAssign);
}

// Sends the selection messages first, then opens the item if it is a container, then reports the
// double click. A container that is already open stays open.
OSStatus UIDoubleClickDataBrowserRow(ControlRef c, DataBrowserItemID item) {
    OSStatus err = UISelectDataBrowserRow(c, item);
    if (err) return err;
    // Looked up again because the selection messages may have ended the control.
    UIBrowserState* s = State(c);
    if (s && IsContainer(c, s, item)) OpenDataBrowserContainer(c, item);
    if (LiveControl(c)) Notify(c, item, kDataBrowserItemDoubleClicked);
    return kUINoErr;
}

OSStatus UIRequestDataBrowserItemData(ControlRef c, DataBrowserItemID item, DataBrowserPropertyID property,
                                      bool setValue, std::string* text) {
    UIBrowserState* s = State(c);
    if (text) text->clear();
    if (!s || !s->callbacks.itemDataCallback) return kUIParamErr;
    OpaqueDataBrowserItemDataRef data;
    data.property = property;
    // Keeps the state, and with it the stored callbacks, alive until the client's function
    // returns.
    std::shared_ptr<UIBrowserState> hold = c->browser;
    OSStatus err = s->callbacks.itemDataCallback(c, item, property, &data, setValue);
    // The text is handed back even when the callback reports an error.
    if (text) *text = CFStringUTF8(data.text);
    return err;
}

std::string UIDumpDataBrowser(ControlRef c, int indent) {
    UIBrowserState* s = State(c);
    if (!s) return "";
    std::ostringstream o;
    std::string pad(size_t(indent), ' ');
    o << pad << "columns:";
    for (const UIBrowserColumn& col : s->columns) {
        o << " " << FourCCString(col.desc.propertyID) << "(" << col.width << ")";
        if (col.desc.title && !col.desc.title->text.empty()) o << "\"" << col.desc.title->text << "\"";
        // The star marks the disclosure column.
        if (col.desc.propertyID == s->disclosure) o << "*";
    }
    // The stream is set back to decimal, as otherwise the top row and the row ids below would
    // print in hex.
    o << " flags=0x" << std::hex << s->flags << std::dec << " top=" << s->top << "\n";
    std::vector<std::pair<DataBrowserItemID, int>> rows;
    Rows(c, s, 0, 0, &rows);
    // Lists all displayed rows regardless of the scroll position, two spaces deeper per level,
    // with ">" before selected ones.
    for (const auto& [item, depth] : rows) {
        o << pad << std::string(size_t(depth) * 2, ' ') << (Selected(s, item) ? "> " : "  ") << "row " << item;
        if (!IsActive(c, s, item)) o << " inactive";
        for (const UIBrowserColumn& col : s->columns)
            if (col.width) o << " | " << CellText(c, s, item, col.desc.propertyID);
        o << "\n";
    }
    return o.str();
}

namespace uiimpl {
// Builds a snapshot for drawing that holds only the rows in view, so the data callback is not run
// for rows scrolled out of sight.
UIBrowserPicture BrowserPicture(ControlRef c) {
    UIBrowserPicture out;
    UIBrowserState* s = State(c);
    if (!s) return out;
    out.rowHeight = std::max<int>(1, s->rowHeight);
    for (const UIBrowserColumn& col : s->columns) {
        if (!col.width) continue;
        std::string title = col.desc.title ? col.desc.title->text : std::string();
        if (!title.empty()) out.titles = true;
        out.columns.push_back({title, col.width, col.desc.propertyID == s->disclosure});
    }
    std::vector<std::pair<DataBrowserItemID, int>> rows;
    Rows(c, s, 0, 0, &rows);
    // A single visible column with a title is enough to reserve one row height for the title line.
    const int room = (c->bounds.bottom - c->bounds.top) - (out.titles ? out.rowHeight : 0);
    // Rounds up so that a partly visible last row is included: a room of 84 with rows of 16 gives
    // 6 rows, not 5.
    const size_t inView = room > 0 ? size_t((room + out.rowHeight - 1) / out.rowHeight) : 0;
    // The callbacks in the loop may end the control while s is still being read.
    std::shared_ptr<UIBrowserState> hold = c->browser;
    for (size_t i = s->top; i < rows.size() && i < s->top + inView; ++i) {
        const DataBrowserItemID item = rows[i].first;
        UIBrowserPictureRow row;
        row.depth = rows[i].second;
        row.selected = Selected(s, item);
        row.container = IsContainer(c, s, item);
        row.active = IsActive(c, s, item);
        auto node = s->nodes.find(item);
        row.open = node != s->nodes.end() && node->second.open;
        for (const UIBrowserColumn& col : s->columns) {
            if (!col.width) continue;
            UIBrowserPictureCell cell;
            if (s->callbacks.itemDataCallback) {
                OpaqueDataBrowserItemDataRef data;
                data.property = col.desc.propertyID;
                // Asks the icon setter to make the image during the callback; other callers leave
                // this off and avoid that work.
                data.keepImage = true;
                if (s->callbacks.itemDataCallback(c, item, col.desc.propertyID, &data, false) == 0) {
                    cell.text = CFStringUTF8(data.text);
                    cell.icon = data.iconImage;
                    cell.hasCheck = data.hasBool;
                    cell.checked = data.boolean;
                } else {
                    cell.text = "?";
                }
            }
            row.cells.push_back(std::move(cell));
        }
        out.rows.push_back(std::move(row));
        // The row just read is kept, but no more callbacks are made for a control that is gone.
        if (!LiveControl(c)) break;
    }
    return out;
}
}  // namespace uiimpl

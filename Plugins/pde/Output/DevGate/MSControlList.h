// The intermediate server's screen as the dialog keeps it: one item per
// device control, with what its controls need (title, kind, initial value,
// limits, text rule) and one value block per value it holds.  Made from the
// screen record; the controls themselves are made by MSControlBuilder and
// filled and read by MSControlValues.
#pragma once

#include "DevGateTypes.h"
#include "PDEControlData.h"
#include "UI/UIToolkit.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

// What an item is shown as.
enum MSItemKind : SInt32 {
    kMSKindNone = 0,
    kMSKindMenu = 1,
    kMSKindRadio = 2,
    kMSKindEdit = 3,
    kMSKindStatic = 4,
    kMSKindClock = 5,
};

// Clock display types and the values each holds.
enum : SInt32 { kMSClockDateTime = 1, kMSClockDate = 2, kMSClockTime = 3, kMSClockDateTimeZone = 4 };
// The seven clock values (year, month, day, hour, minute, zone hour, zone
// minute); a time-only item uses positions 4 and 5.
inline constexpr int kMSClockValues = 7;

inline constexpr size_t kMSTextBytes = 99;     // a block's text: a menu entry's name, a button's title
inline constexpr size_t kMSTitleBytes = 99;    // an item's title
inline constexpr size_t kMSValueBytes = 255;   // an item's initial value
inline constexpr size_t kMSIdBytes = 31;       // an item's id
inline constexpr size_t kMSSelectionIdBytes = 15;
inline constexpr int kMSMaxItems = 100;
inline constexpr int kMSMaxSelections = 20;

// One value of an item, and the controls that show it.
struct MSValueBlock {
    std::string text;         // a menu entry's name or a radio button's title
    std::string selectionId;  // a menu entry's id
    ControlRef label = nullptr;  // the label above a clock field
    ControlRef value = nullptr;  // the edit field, static text, radio button, clock field or zone pop-up
    std::unique_ptr<PDEControlData> edit;  // the typing rule of an edit or clock field
};

struct MSControlItem {
    std::string title;
    UInt8 type = 0;  // the device control's kind
    std::string id;
    std::string value;  // the initial value as text
    std::array<SInt16, kMSClockValues> clock{};
    UInt8 required = 0;
    UInt8 editType = 0;
    UInt8 usageType = 0;
    SInt32 minimum = 0;
    SInt32 maximum = 0;
    SInt16 textType = 0;
    UInt8 masked = 0;
    SInt32 clockDisplayType = 0;
    UInt8 clockDefaultType = 0;
    SInt32 kind = kMSKindNone;
    SInt32 valueCount = 0;
    // A two-choice item's names, by meaning (the blocks hold them by place).
    std::string trueName, falseName;
    ControlRef titleControl = nullptr;
    ControlRef group = nullptr;  // the pop-up or the radio group
    // valueCount blocks; a clock item has seven, one per clock value, of
    // which its display type uses some.
    std::vector<MSValueBlock> blocks;
    // The block of each menu item or radio button made (1-based items at
    // index item - 1): a block whose text could not be shown has none, and
    // the later entries keep their own ids.
    std::vector<int> shownBlocks;
};

struct MSControlList {
    SInt32 count = 0;
    std::string screenId;
    std::vector<std::unique_ptr<MSControlItem>> items;  // count items
};

// Whether an item of these edit and usage types is shown, and whether its
// values are sent (a shown item that is not sent is written empty).
bool MSItemIsShown(UInt8 editType, UInt8 usageType);
bool MSItemIsSent(UInt8 editType, UInt8 usageType);
inline bool MSItemIsShown(const MSControlItem& item) { return MSItemIsShown(item.editType, item.usageType); }
inline bool MSItemIsSent(const MSControlItem& item) { return MSItemIsSent(item.editType, item.usageType); }

// The text rule's type for a keyboard type: 2 "print", 3 "alnum", other "default".
SInt16 MSTextTypeForKeyboard(UInt8 keyboardType);

// Fills the list from the screen: the count (at most 100), the screen's id
// and one item per control.
void structConvert(const MiddleServerSetting& screen, MSControlList* list);
// Fills one item from a device control.
void CreateMSControlList(const DVGTMiddleServer::Control& control, MSControlItem* item);

#include "MSControlList.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using namespace DVGTMiddleServer;

// Rows by edit type 1-5, columns by usage type 1-4.
constexpr int kEditTypes = 5;
constexpr int kUsageTypes = 4;
constexpr std::array<UInt8, kEditTypes * kUsageTypes> stItemStatusDisplay = {
    1, 0, 1, 1,  //
    0, 0, 0, 0,  //
    1, 0, 1, 1,  //
    1, 0, 1, 1,  //
    1, 0, 1, 0,
};
constexpr std::array<UInt8, kEditTypes * kUsageTypes> stItemStatusOutput = {
    1, 0, 1, 1,  //
    0, 0, 0, 0,  //
    1, 0, 1, 1,  //
    0, 0, 0, 0,  //
    1, 0, 1, 0,
};
static_assert(stItemStatusDisplay.size() == stItemStatusOutput.size());

bool Lookup(const std::array<UInt8, kEditTypes * kUsageTypes>& table, UInt8 editType, UInt8 usageType) {
    if (editType < 1 || editType > kEditTypes || usageType < 1 || usageType > kUsageTypes) return false;
    return table[size_t((editType - 1) * kUsageTypes + (usageType - 1))] == 1;
}

// A record field's text (NUL-terminated within its room), cut to `room`
// bytes at a character boundary.
template <size_t N>
std::string Field(const char (&field)[N], size_t room = N) {
    size_t n = strnlen(field, N);
    std::string text(field, n);
    if (text.size() > room) {
        size_t cut = room;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        text.resize(cut);
    }
    return text;
}

template <size_t N>
SInt16 Number(const char (&field)[N]) {
    return SInt16(std::strtol(Field(field).c_str(), nullptr, 10));
}

SInt32 ClockValueCount(SInt32 displayType) {
    switch (displayType) {
    case kMSClockDateTime: return 5;
    case kMSClockDate: return 3;
    case kMSClockTime: return 2;
    case kMSClockDateTimeZone: return kMSClockValues;
    default: return 0;
    }
}

}  // namespace

bool MSItemIsShown(UInt8 editType, UInt8 usageType) { return Lookup(stItemStatusDisplay, editType, usageType); }
bool MSItemIsSent(UInt8 editType, UInt8 usageType) { return Lookup(stItemStatusOutput, editType, usageType); }

SInt16 MSTextTypeForKeyboard(UInt8 keyboardType) {
    switch (keyboardType) {
    case 2: return 7;  // "print"
    case 3: return 4;  // "alnum"
    default: return 0;
    }
}

void CreateMSControlList(const Control& control, MSControlItem* item) {
    item->title = Field(control.CustomName, kMSTitleBytes);
    item->type = control.Type;
    item->id = Field(control.Id, kMSIdBytes);
    item->editType = control.EditType;
    item->usageType = control.UsageType;
    item->required = control.EditType == 3 ? 1 : 0;
    switch (control.Type) {
    case kMSControlString:
        item->kind = kMSKindEdit;
        item->valueCount = 1;
        item->value = Field(control.StringControl.Value);
        item->minimum = control.StringControl.Min;
        item->maximum = control.StringControl.Max;
        item->masked = control.StringControl.DisplayType != 1;
        item->textType = MSTextTypeForKeyboard(control.StringControl.KeyBoardType);
        break;
    case kMSControlNumeric:
        item->kind = kMSKindEdit;
        item->valueCount = 1;
        item->value = std::to_string(control.NumericControl.Value);
        item->minimum = control.NumericControl.Min;
        item->maximum = control.NumericControl.Max;
        item->masked = control.NumericControl.DisplayType != 1;
        item->textType = 12;  // "sindigit"
        break;
    case kMSControlToggle: {
        const ToggleControl& t = control.ToggleControl;
        item->kind = kMSKindRadio;
        item->valueCount = 2;
        item->value = std::string(1, t.Value ? '1' : '0');
        item->trueName = Field(t.TrueButtonName, kMSTextBytes);
        item->falseName = Field(t.FalseButtonName, kMSTextBytes);
        break;
    }
    case kMSControlDateAndTime: {
        const DateAndTimeControl& t = control.DateAndTimeControl;
        item->kind = kMSKindClock;
        item->clockDisplayType = t.DisplayType;
        item->clockDefaultType = t.DefaultType;
        item->valueCount = ClockValueCount(t.DisplayType);
        const std::array<SInt16, kMSClockValues> all = {t.Value.Year,          Number(t.Value.Month),
                                                        Number(t.Value.Day),   Number(t.Value.Hour),
                                                        Number(t.Value.Minute), Number(t.Value.TimeZone.Hour),
                                                        Number(t.Value.TimeZone.Minute)};
        for (int i = 0; i < kMSClockValues; ++i) {
            bool kept = t.DisplayType == kMSClockDateTimeZone || (t.DisplayType == kMSClockDateTime && i < 5) ||
                        (t.DisplayType == kMSClockDate && i < 3) || (t.DisplayType == kMSClockTime && (i == 3 || i == 4));
            item->clock[size_t(i)] = kept ? all[size_t(i)] : 0;
        }
        break;
    }
    case kMSControlText:
        item->kind = kMSKindStatic;
        item->valueCount = 1;
        item->value = Field(control.TextControl.Value, kMSValueBytes);
        break;
    case kMSControlStaticSelection: {
        const StaticSelectionControl& s = control.StaticSelectionControl;
        item->kind = kMSKindMenu;
        item->valueCount = std::min<SInt32>(s.SelectionList.ArraySize, kMSMaxSelections);
        item->value = Field(s.Value);
        break;
    }
    case kMSControlStringSelection:
    case kMSControlSearchString: {
        const StringSelectionControl& s =
            control.Type == kMSControlStringSelection ? control.StringSelectionControl : control.SearchStringControl;
        item->kind = kMSKindEdit;
        item->valueCount = 1;
        item->value = Field(s.Value);
        item->minimum = s.Min;
        item->maximum = s.Max;
        item->textType = MSTextTypeForKeyboard(s.KeyBoardType);
        break;
    }
    default:
        item->kind = kMSKindNone;
        item->valueCount = 0;
        break;
    }

    // A time-only item keeps its two blocks at the hour and minute places.
    size_t blocks = item->kind == kMSKindClock && item->valueCount > 0 ? kMSClockValues : size_t(item->valueCount);
    item->blocks.resize(blocks);
    if (item->kind == kMSKindRadio) {
        // The first button holds the true name, unless it is empty.
        const bool trueFirst = !item->trueName.empty();
        item->blocks[0].text = trueFirst ? item->trueName : item->falseName;
        item->blocks[1].text = trueFirst ? item->falseName : item->trueName;
    } else if (item->kind == kMSKindMenu) {
        const SelectionList& list = control.StaticSelectionControl.SelectionList;
        for (int i = 0; i < item->valueCount; ++i) {
            item->blocks[size_t(i)].text = Field(list.Selection[i].Name, kMSTextBytes);
            item->blocks[size_t(i)].selectionId = Field(list.Selection[i].Id, kMSSelectionIdBytes);
        }
    }
}

void structConvert(const MiddleServerSetting& screen, MSControlList* list) {
    list->count = std::clamp<SInt32>(screen.ControlList.ArraySize, 0, kMSMaxItems);
    list->screenId = Field(screen.Screen.Id);
    list->items.resize(size_t(list->count));
    for (SInt32 i = 0; i < list->count; ++i) {
        if (list->items[size_t(i)]) continue;
        list->items[size_t(i)] = std::make_unique<MSControlItem>();
        CreateMSControlList(screen.ControlList.Control[i], list->items[size_t(i)].get());
    }
}

#include "DVGTReplyMapper.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>

namespace M = DVGTMiddleServer;

#define DVGT_FIELD(tag, S, field, type) \
    { tag, SInt32(offsetof(S, field)), SInt32(sizeof(((S*)nullptr)->field)), -1, type, nullptr, nullptr }
#define DVGT_ARRAY(tag, S, field, type, n) \
    { tag, SInt32(offsetof(S, field)), SInt32(sizeof(((S*)nullptr)->field[0])), n, type, nullptr, nullptr }
#define DVGT_RECORD(tag, S, field, sub) \
    { tag, SInt32(offsetof(S, field)), SInt32(sizeof(((S*)nullptr)->field)), -1, kDVGTTypeRecord, sub, &sub##Count }
#define DVGT_RECORDS(tag, S, field, sub, n) \
    { tag, SInt32(offsetof(S, field)), SInt32(sizeof(((S*)nullptr)->field[0])), n, kDVGTTypeRecord, sub, &sub##Count }
#define DVGT_COUNT(table) const SInt32 table##Count = SInt32(std::size(table))

// ---------------------------------------------------------------- AuthCapability

static const DVGTXmlToStruct _XMLToStruct_AuthenticationServerInfo[] = {
    DVGT_FIELD("Index", AuthenticationServerInfo, Index, kDVGTTypeSInt16),
    DVGT_FIELD("ServerName", AuthenticationServerInfo, ServerName, kDVGTTypeString),
};
static DVGT_COUNT(_XMLToStruct_AuthenticationServerInfo);

static const DVGTXmlToStruct _XMLToStruct_AuthenticationServerInfoList[] = {
    DVGT_FIELD("ArraySize", AuthenticationServerInfoList, ArraySize, kDVGTTypeSInt16),
    DVGT_RECORDS("AuthenticationServerInfo_in_AuthCapability", AuthenticationServerInfoList, AuthenticationServerInfo,
                 _XMLToStruct_AuthenticationServerInfo, 20),
};
static DVGT_COUNT(_XMLToStruct_AuthenticationServerInfoList);

static const DVGTXmlToStruct _XMLToStruct_AuthCapability[] = {
    DVGT_FIELD("EntryEnable", AuthCapability, EntryEnable, kDVGTTypeBoolean),
    DVGT_FIELD("MaxEntry", AuthCapability, MaxEntry, kDVGTTypeSInt32),
    DVGT_FIELD("MaxAuth", AuthCapability, MaxAuth, kDVGTTypeSInt32),
    DVGT_FIELD("MaxTrack", AuthCapability, MaxTrack, kDVGTTypeSInt32),
    DVGT_FIELD("AuthType", AuthCapability, AuthType, kDVGTTypeString),
    DVGT_RECORD("AuthenticationServerInfoList_in_AuthCapability", AuthCapability, AuthenticationServerInfoList,
                _XMLToStruct_AuthenticationServerInfoList),
    DVGT_FIELD("TrackType", AuthCapability, TrackType, kDVGTTypeString),
    DVGT_FIELD("Public", AuthCapability, Public, kDVGTTypeBoolean),
    DVGT_FIELD("BoxAdmin", AuthCapability, BoxAdmin, kDVGTTypeBoolean),
    DVGT_FIELD("MiddleServerRenewalFlag", AuthCapability, MiddleServerRenewalFlag, kDVGTTypeSInt32),
};
static DVGT_COUNT(_XMLToStruct_AuthCapability);

// ---------------------------------------------------------------- PrinterEncryptionSetting

static const DVGTXmlToStruct _XMLToStruct_PrinterEncryptionSetting_Main[] = {
    DVGT_FIELD("Type", PrinterEncryptionSettingMain, Type, kDVGTTypeString),
    DVGT_FIELD("EncryptionWord", PrinterEncryptionSettingMain, EncryptionWord, kDVGTTypeString),
};
static DVGT_COUNT(_XMLToStruct_PrinterEncryptionSetting_Main);

static const DVGTXmlToStruct _XMLToStruct_PrinterEncryptionSetting[] = {
    DVGT_RECORD("PrinterEncryptionSetting", PrinterEncryptionSetting, PrinterEncryptionSetting,
                _XMLToStruct_PrinterEncryptionSetting_Main),
};
static DVGT_COUNT(_XMLToStruct_PrinterEncryptionSetting);

// ---------------------------------------------------------------- MiddleServerSetting

static const DVGTXmlToStruct _XMLToStruct_StringControl[] = {
    DVGT_FIELD("Value", M::StringControl, Value, kDVGTTypeString),
    DVGT_FIELD("DisplayType", M::StringControl, DisplayType, kDVGTTypeUInt8),
    DVGT_FIELD("KeyBoardType", M::StringControl, KeyBoardType, kDVGTTypeUInt8),
    DVGT_FIELD("Min", M::StringControl, Min, kDVGTTypeUInt8),
    DVGT_FIELD("Max", M::StringControl, Max, kDVGTTypeUInt8),
};
static DVGT_COUNT(_XMLToStruct_StringControl);

static const DVGTXmlToStruct _XMLToStruct_NumericControl[] = {
    DVGT_FIELD("Value", M::NumericControl, Value, kDVGTTypeSInt32),
    DVGT_FIELD("DisplayType", M::NumericControl, DisplayType, kDVGTTypeUInt8),
    DVGT_FIELD("InputType", M::NumericControl, InputType, kDVGTTypeUInt8),
    DVGT_FIELD("Min", M::NumericControl, Min, kDVGTTypeSInt32),
    DVGT_FIELD("Max", M::NumericControl, Max, kDVGTTypeSInt32),
};
static DVGT_COUNT(_XMLToStruct_NumericControl);

static const DVGTXmlToStruct _XMLToStruct_ToggleControl[] = {
    DVGT_FIELD("Value", M::ToggleControl, Value, kDVGTTypeBoolean),
    DVGT_FIELD("TrueButtonName", M::ToggleControl, TrueButtonName, kDVGTTypeString),
    DVGT_FIELD("FalseButtonName", M::ToggleControl, FalseButtonName, kDVGTTypeString),
};
static DVGT_COUNT(_XMLToStruct_ToggleControl);

static const DVGTXmlToStruct _XMLToStruct_TimeZone[] = {
    DVGT_FIELD("Hour", M::TimeZone, Hour, kDVGTTypeString),
    DVGT_FIELD("Minute", M::TimeZone, Minute, kDVGTTypeString),
};
static DVGT_COUNT(_XMLToStruct_TimeZone);

static const DVGTXmlToStruct _XMLToStruct_DateAndTimeValue[] = {
    DVGT_FIELD("Year", M::DateAndTimeValue, Year, kDVGTTypeSInt16),
    DVGT_FIELD("Month", M::DateAndTimeValue, Month, kDVGTTypeString),
    DVGT_FIELD("Day", M::DateAndTimeValue, Day, kDVGTTypeString),
    DVGT_FIELD("Hour", M::DateAndTimeValue, Hour, kDVGTTypeString),
    DVGT_FIELD("Minute", M::DateAndTimeValue, Minute, kDVGTTypeString),
    DVGT_RECORD("TimeZone", M::DateAndTimeValue, TimeZone, _XMLToStruct_TimeZone),
};
static DVGT_COUNT(_XMLToStruct_DateAndTimeValue);

static const DVGTXmlToStruct _XMLToStruct_DateAndTimeControl[] = {
    DVGT_RECORD("Value", M::DateAndTimeControl, Value, _XMLToStruct_DateAndTimeValue),
    DVGT_FIELD("DisplayType", M::DateAndTimeControl, DisplayType, kDVGTTypeUInt8),
    DVGT_FIELD("DefaultType", M::DateAndTimeControl, DefaultType, kDVGTTypeUInt8),
};
static DVGT_COUNT(_XMLToStruct_DateAndTimeControl);

static const DVGTXmlToStruct _XMLToStruct_TextControl[] = {
    DVGT_FIELD("Value", M::TextControl, Value, kDVGTTypeString),
};
static DVGT_COUNT(_XMLToStruct_TextControl);

static const DVGTXmlToStruct _XMLToStruct_Icon[] = {
    DVGT_FIELD("No", M::Icon, No, kDVGTTypeSkip),
};
static DVGT_COUNT(_XMLToStruct_Icon);

static const DVGTXmlToStruct _XMLToStruct_Selection[] = {
    DVGT_FIELD("Id", M::Selection, Id, kDVGTTypeString),
    DVGT_FIELD("Name", M::Selection, Name, kDVGTTypeString),
    DVGT_RECORD("Icon", M::Selection, Icon, _XMLToStruct_Icon),
};
static DVGT_COUNT(_XMLToStruct_Selection);

static const DVGTXmlToStruct _XMLToStruct_SelectionList[] = {
    DVGT_FIELD("ArraySize", M::SelectionList, ArraySize, kDVGTTypeUInt8),
    DVGT_RECORDS("Selection", M::SelectionList, Selection, _XMLToStruct_Selection, 20),
};
static DVGT_COUNT(_XMLToStruct_SelectionList);

static const DVGTXmlToStruct _XMLToStruct_StaticSelectionControl[] = {
    DVGT_FIELD("Value", M::StaticSelectionControl, Value, kDVGTTypeString),
    DVGT_FIELD("ListType", M::StaticSelectionControl, ListType, kDVGTTypeUInt8),
    DVGT_RECORD("SelectionList", M::StaticSelectionControl, SelectionList, _XMLToStruct_SelectionList),
};
static DVGT_COUNT(_XMLToStruct_StaticSelectionControl);

static const DVGTXmlToStruct _XMLToStruct_ValueList[] = {
    DVGT_FIELD("ArraySize", M::ValueList, ArraySize, kDVGTTypeUInt8),
    DVGT_ARRAY("Value", M::ValueList, Value, kDVGTTypeString, 20),
};
static DVGT_COUNT(_XMLToStruct_ValueList);

static const DVGTXmlToStruct _XMLToStruct_StaticMultipleSelectionControl[] = {
    DVGT_RECORD("ValueList", M::StaticMultipleSelectionControl, ValueList, _XMLToStruct_ValueList),
    DVGT_FIELD("ListType", M::StaticMultipleSelectionControl, ListType, kDVGTTypeUInt8),
    DVGT_RECORD("SelectionList", M::StaticMultipleSelectionControl, SelectionList, _XMLToStruct_SelectionList),
};
static DVGT_COUNT(_XMLToStruct_StaticMultipleSelectionControl);

static const DVGTXmlToStruct _XMLToStruct_ListButton[] = {
    DVGT_FIELD("Id", M::ListButton, Id, kDVGTTypeString),
    DVGT_FIELD("Name", M::ListButton, Name, kDVGTTypeString),
};
static DVGT_COUNT(_XMLToStruct_ListButton);

static const DVGTXmlToStruct _XMLToStruct_StringSelectionControl[] = {
    DVGT_FIELD("Value", M::StringSelectionControl, Value, kDVGTTypeString),
    DVGT_FIELD("ListType", M::StringSelectionControl, ListType, kDVGTTypeUInt8),
    DVGT_RECORD("ListButton", M::StringSelectionControl, ListButton, _XMLToStruct_ListButton),
    DVGT_FIELD("KeyBoarType", M::StringSelectionControl, KeyBoardType, kDVGTTypeUInt8),
    DVGT_FIELD("Min", M::StringSelectionControl, Min, kDVGTTypeUInt8),
    DVGT_FIELD("Max", M::StringSelectionControl, Max, kDVGTTypeUInt8),
};
static DVGT_COUNT(_XMLToStruct_StringSelectionControl);

static const DVGTXmlToStruct _XMLToStruct_Control[] = {
    DVGT_FIELD("Name", M::Control, Name, kDVGTTypeUInt8),
    DVGT_FIELD("CustomName", M::Control, CustomName, kDVGTTypeString),
    DVGT_FIELD("Message", M::Control, Message, kDVGTTypeString),
    DVGT_FIELD("Id", M::Control, Id, kDVGTTypeString),
    DVGT_FIELD("UsageType", M::Control, UsageType, kDVGTTypeUInt8),
    DVGT_FIELD("EditType", M::Control, EditType, kDVGTTypeUInt8),
    DVGT_FIELD("Type", M::Control, Type, kDVGTTypeUInt8),
    DVGT_RECORD("StringControl", M::Control, StringControl, _XMLToStruct_StringControl),
    DVGT_RECORD("NumericControl", M::Control, NumericControl, _XMLToStruct_NumericControl),
    DVGT_RECORD("ToggleControl", M::Control, ToggleControl, _XMLToStruct_ToggleControl),
    DVGT_RECORD("DateAndTimeControl", M::Control, DateAndTimeControl, _XMLToStruct_DateAndTimeControl),
    DVGT_RECORD("TextControl", M::Control, TextControl, _XMLToStruct_TextControl),
    DVGT_RECORD("StaticSelectionControl", M::Control, StaticSelectionControl, _XMLToStruct_StaticSelectionControl),
    DVGT_RECORD("StaticMultipleSelectionControl", M::Control, StaticMultipleSelectionControl,
                _XMLToStruct_StaticMultipleSelectionControl),
    DVGT_RECORD("StringSelectionControl", M::Control, StringSelectionControl, _XMLToStruct_StringSelectionControl),
    DVGT_RECORD("SearchStringControl", M::Control, SearchStringControl, _XMLToStruct_StringSelectionControl),
};
static DVGT_COUNT(_XMLToStruct_Control);

static const DVGTXmlToStruct _XMLToStruct_ControlList[] = {
    DVGT_FIELD("ArraySize", M::ControlList, ArraySize, kDVGTTypeSInt16),
    DVGT_RECORDS("Control", M::ControlList, Control, _XMLToStruct_Control, 100),
};
static DVGT_COUNT(_XMLToStruct_ControlList);

static const DVGTXmlToStruct _XMLToStruct_LinkButton[] = {
    DVGT_FIELD("Id", M::LinkButton, Id, kDVGTTypeString),
    DVGT_FIELD("Name", M::LinkButton, Name, kDVGTTypeString),
    DVGT_FIELD("Entry", M::LinkButton, Entry, kDVGTTypeUInt8),
};
static DVGT_COUNT(_XMLToStruct_LinkButton);

static const DVGTXmlToStruct _XMLToStruct_LinkButtonList[] = {
    DVGT_FIELD("ArraySize", M::LinkButtonList, ArraySize, kDVGTTypeUInt8),
    DVGT_RECORDS("LinkButton", M::LinkButtonList, LinkButton, _XMLToStruct_LinkButton, 3),
};
static DVGT_COUNT(_XMLToStruct_LinkButtonList);

static const DVGTXmlToStruct _XMLToStruct_ExtensionSetting[] = {
    DVGT_FIELD("Id", M::ExtensionSetting, Id, kDVGTTypeString),
    DVGT_FIELD("Type", M::ExtensionSetting, Type, kDVGTTypeUInt8),
    DVGT_FIELD("Name", M::ExtensionSetting, Name, kDVGTTypeString),
};
static DVGT_COUNT(_XMLToStruct_ExtensionSetting);

static const DVGTXmlToStruct _XMLToStruct_Authentication[] = {
    DVGT_FIELD("Title", M::Authentication, Title, kDVGTTypeString),
    DVGT_RECORD("ExtensionSetting", M::Authentication, ExtensionSetting, _XMLToStruct_ExtensionSetting),
};
static DVGT_COUNT(_XMLToStruct_Authentication);

static const DVGTXmlToStruct _XMLToStruct_Screen[] = {
    DVGT_FIELD("Id", M::Screen, Id, kDVGTTypeString),
    DVGT_FIELD("Message", M::Screen, Message, kDVGTTypeString),
    DVGT_FIELD("Type", M::Screen, Type, kDVGTTypeUInt8),
    DVGT_RECORD("LinkButtonList", M::Screen, LinkButtonList, _XMLToStruct_LinkButtonList),
    DVGT_RECORD("Autheintication", M::Screen, Authentication, _XMLToStruct_Authentication),
};
static DVGT_COUNT(_XMLToStruct_Screen);

static const DVGTXmlToStruct _XMLToStruct_MiddleServerSetting[] = {
    DVGT_FIELD("Language", MiddleServerSetting, Language, kDVGTTypeString),
    DVGT_RECORD("ControlList", MiddleServerSetting, ControlList, _XMLToStruct_ControlList),
    DVGT_RECORD("Screen", MiddleServerSetting, Screen, _XMLToStruct_Screen),
};
static DVGT_COUNT(_XMLToStruct_MiddleServerSetting);

// ---------------------------------------------------------------- the reply table

const DVGTResTableRow resTable[] = {
    {kDVGTResGetAuthCapability, -1, SInt32(sizeof(AuthCapability)), _XMLToStruct_AuthCapability,
     &_XMLToStruct_AuthCapabilityCount},
    {kDVGTResGetMiddleServerSetting, -1, SInt32(sizeof(MiddleServerSetting)), _XMLToStruct_MiddleServerSetting,
     &_XMLToStruct_MiddleServerSettingCount},
    {kDVGTResGetPrinterEncryptionSetting, -1, SInt32(sizeof(PrinterEncryptionSetting)),
     _XMLToStruct_PrinterEncryptionSetting, &_XMLToStruct_PrinterEncryptionSettingCount},
};
const SInt32 resTableCount = SInt32(std::size(resTable));

// ---------------------------------------------------------------- conversions

size_t DVGTUTF8PrefixLength(const char* text, size_t length, size_t maxBytes) {
    if (length <= maxBytes) return length;
    size_t cut = maxBytes;
    // Step back over continuation bytes (at most three), so the cut falls
    // before the first byte of a character.
    for (int i = 0; i < 3 && cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80; ++i) --cut;
    if ((static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) cut = maxBytes;  // not UTF-8: a plain byte cut
    return cut;
}

namespace {

template <class T>
void Store(void* field, SInt32 size, T value) {
    if (size >= SInt32(sizeof(T))) std::memcpy(field, &value, sizeof(T));
}

}  // namespace

SInt32 getXmlTagValueFromTree(const DVGTXmlTree& element, SInt32 type, void* field, SInt32 size) {
    if (!element) return -1;
    if (!field || size <= 0) return 0;
    std::string text;
    getXmlTagTextFromTree(element, &text);
    if (text.size() + 1 > kDVGTMaxElementText) text.clear();
    const char* s = text.c_str();
    switch (type) {
    case kDVGTTypeString: {
        size_t n = DVGTUTF8PrefixLength(s, std::strlen(s), size_t(size) - 1);
        std::memcpy(field, s, n);
        static_cast<char*>(field)[n] = 0;
        break;
    }
    case kDVGTTypeUInt8:
        Store<UInt8>(field, size, UInt8(std::strtoul(s, nullptr, 0)));
        break;
    case kDVGTTypeSInt16:
        Store<SInt16>(field, size, SInt16(int(std::strtol(s, nullptr, 10))));
        break;
    case kDVGTTypeUInt16:
        Store<UInt16>(field, size, UInt16(std::strtoul(s, nullptr, 0)));
        break;
    case kDVGTTypeSInt32:
        Store<SInt32>(field, size, SInt32(std::strtol(s, nullptr, 10)));
        break;
    case kDVGTTypeUInt32:
        Store<UInt32>(field, size, UInt32(std::strtoul(s, nullptr, 0)));
        break;
    case kDVGTTypeDouble:
        Store<double>(field, size, std::strtod(s, nullptr));
        break;
    case kDVGTTypeFloat: {
        double d = std::strtod(s, nullptr);
        float f;
        if (std::isnan(d)) {
            f = std::numeric_limits<float>::quiet_NaN();
        } else if (d > std::numeric_limits<float>::max()) {
            f = std::numeric_limits<float>::infinity();
        } else if (d < -std::numeric_limits<float>::max()) {
            f = -std::numeric_limits<float>::infinity();
        } else {
            f = float(d);
        }
        Store<float>(field, size, f);
        break;
    }
    case kDVGTTypeBoolean:
        Store<Boolean>(field, size, text == "true");
        break;
    default:
        break;
    }
    return 0;
}

SInt32 GetStructFromResRecursive(const DVGTXmlTree& element, const DVGTXmlToStruct* table, SInt32 rows, UInt8* base) {
    SInt32 result = 0;
    if (!element || !table || !base) return result;
    SInt32 index = 0;
    const char* previous = nullptr;
    for (pugi::xml_node child = element.node().first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) {
            previous = nullptr;  // text between elements ends a run of same-named ones
            continue;
        }
        const char* name = child.name();
        if (!previous || std::strcmp(previous, name) != 0) index = 0;
        previous = name;
        DVGTXmlTree childTree = element.at(child);
        for (SInt32 r = 0; r < rows; ++r) {
            const DVGTXmlToStruct& row = table[r];
            if (std::strcmp(row.tag, name) != 0) continue;
            SInt32 limit = row.maxCount < 0 ? 1 : row.maxCount;
            if (index >= limit) continue;
            UInt8* field = base + row.offset + size_t(index) * size_t(row.size);
            if (row.type == kDVGTTypeRecord && row.subTable && row.subCount) {
                result = GetStructFromResRecursive(childTree, row.subTable, *row.subCount, field);
            } else {
                result = getXmlTagValueFromTree(childTree, row.type, field, row.size);
            }
        }
        ++index;
    }
    return result;
}

SInt32 GetStructFromRes(const void* bytes, size_t length, const char* resElement, SInt32 requestItem, void* record) {
    if (!bytes || !resElement || !record) return -50;
    DVGTXmlTree tree = DVGTXmlTree::Parse(bytes, length);
    if (!tree) return -1;
    SInt32 index = 0;
    DVGTXmlTree element;
    getXmlTreeChildFromTree(tree, resElement, &index, &element);
    if (!element) return -2;
    SInt32 result = 0;
    for (SInt32 i = 0; i < resTableCount; ++i) {
        const DVGTResTableRow& row = resTable[i];
        if (std::strcmp(row.resElement, resElement) != 0 || row.requestItem != requestItem) continue;
        std::memset(record, 0, size_t(row.recordSize));
        result = GetStructFromResRecursive(element, row.table, *row.count, static_cast<UInt8*>(record));
    }
    return result;
}

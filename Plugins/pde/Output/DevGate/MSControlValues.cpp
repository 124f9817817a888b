#include "MSControlValues.h"

#include "CFHelpers.h"
#include "PDEControlToolkit.h"
#include "PDECoreContext.h"
#include "PDEPlugin.h"
#include "PDEPreferences.h"
#include "PDEValueEncoding.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* kItemNumberPrefix = "NameServerItemNumber_";

// ---------------------------------------------------------------- control access

std::string ControlText(ControlRef control) {
    CFStringRef text;
    if (!control || GetControlData(control, 0, kControlEditTextCFStringTag, sizeof text, &text, nullptr) != 0 || !text)
        return {};
    return text->text;
}

void SetText(ControlRef control, const std::string& text) {
    if (!control) return;
    CFStringRef s = CFSTR(text);
    SetControlData(control, 0, kControlEditTextCFStringTag, sizeof s, &s);
}

std::string MenuItemText(ControlRef popup, SInt32 item) {
    CFStringRef text;
    MenuRef menu = GetControlPopupMenuHandle(popup);
    if (!menu || item < 1 || CopyMenuItemTextAsCFString(menu, MenuItemIndex(item), &text) != 0 || !text) return {};
    return text->text;
}

// The number a text starts with ("07" is 7, "" is 0), as the C library reads it.
long Integer(const std::string& text) { return std::strtol(text.c_str(), nullptr, 10); }

// The clock field that value k (1-7) goes to: time-only items give 1 and 2
// to the hour and the minute.
int ClockBlock(const MSControlItem& item, SInt16 k) {
    if (item.clockDisplayType == kMSClockTime) return k == 1 ? 3 : k == 2 ? 4 : -1;
    return k >= 1 && k <= kMSClockValues ? k - 1 : -1;
}

// The blocks each display type reads, in order.
std::vector<int> ClockBlocks(SInt32 displayType) {
    switch (displayType) {
    case kMSClockDateTime: return {0, 1, 2, 3, 4};
    case kMSClockDate: return {0, 1, 2};
    case kMSClockTime: return {3, 4};
    case kMSClockDateTimeZone: return {0, 1, 2, 3, 4, 5, 6};
    default: return {};
    }
}

// Splits a zone item " +5:30" into "+5" and "30"; " --" counts as " 0:00".
void SplitZone(std::string text, std::string* hour, std::string* minute) {
    if (text == " --") text = " 0:00";
    size_t colon = text.find(':');
    size_t start = text.find('+');
    if (start == std::string::npos) start = text.find('-');
    if (start == std::string::npos) start = text.find('0');
    if (colon == std::string::npos || start == std::string::npos || start > colon) {
        *hour = "0";
        *minute = "00";
        return;
    }
    *hour = text.substr(start, colon - start);
    *minute = text.substr(colon + 1);
}

SInt32 MonthLength(long year, long month) {
    static constexpr std::array<SInt32, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 31;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[size_t(month - 1)];
}

// A signed number as typed: digits with at most a leading "-".
bool IsMalformedNumber(const std::string& text) {
    if (text == "-") return true;
    return text.find('-', 1) != std::string::npos;
}

size_t UTF16Length(const std::string& text) { return CFStringGetUTF16(CFSTR(text)).size(); }

std::string ItemKey(size_t n, size_t k, bool single) {
    return single ? CFFormat("NameServerItemNumber_%d", int(n)) : CFFormat("NameServerItemNumber_%d_%d", int(n), int(k));
}

}  // namespace

// ---------------------------------------------------------------- setting

void MSSetTimeZoneItemValue(ControlRef popup, const std::string& text, SInt16 part) {
    if (!popup) return;
    const SInt32 count = GetControl32BitMaximum(popup);
    if (text == "-") {
        SetControl32BitValue(popup, count);
        return;
    }
    const long v = Integer(text);
    std::string hour, minute;
    SplitZone(MenuItemText(popup, GetControl32BitValue(popup)), &hour, &minute);
    std::string wanted;
    if (part == 6) {
        wanted = v > 0 ? CFFormat(" +%d:%s", int(v), minute) : v < 0 ? CFFormat(" %d:%s", int(v), minute)
                                                                     : CFFormat(" 0:%s", minute);
    } else if (part == 7) {
        if (v == 0)
            wanted = CFFormat(" %s:00", hour);
        else if (v < 0)
            wanted = hour.find('-') != std::string::npos ? CFFormat(" %s:%d", hour, int(-v))
                                                         : CFFormat(" -%s:%d", hour, int(-v));
        else
            wanted = hour.find('+') != std::string::npos ? CFFormat(" %s:%d", hour, int(v))
                                                         : CFFormat(" +%s:%d", hour, int(v));
    }
    for (SInt32 i = 1; i <= count; ++i)
        if (MenuItemText(popup, i) == wanted) {
            SetControl32BitValue(popup, i);
            return;
        }
    SetControl32BitValue(popup, count);
}

void MyGetTimeZoneItemValue(ControlRef popup, SInt16* hour, SInt16* minute) {
    std::string text = MenuItemText(popup, GetControl32BitValue(popup));
    if (text == " --" || text.empty()) {
        *hour = 45;
        *minute = 45;
        return;
    }
    const bool negative = text.find('-') != std::string::npos;
    std::string h, m;
    SplitZone(text, &h, &m);
    const long hours = std::labs(Integer(h)), minutes = std::labs(Integer(m));
    *hour = SInt16(negative ? -hours : hours);
    *minute = SInt16(negative ? -minutes : minutes);
}

void MSSetClockDataControlInvalid(MSControlItem* item) {
    for (size_t i = 0; i < item->blocks.size(); ++i) {
        if (i == 5 && item->blocks[i].value) {
            MSSetTimeZoneItemValue(item->blocks[i].value, "-", 6);
            continue;
        }
        SetText(item->blocks[i].value, "");
    }
}

OSStatus MSSetControlValueToPDE(MSControlItem* item, const std::string& text, SInt16 k) {
    switch (item->kind) {
    case kMSKindMenu: {
        if (item->valueCount == 0 || !item->group) return -1;
        SInt32 chosen = 1;
        const SInt32 shown = SInt32(item->shownBlocks.size());
        SInt32 match = 0;
        for (SInt32 i = 0; i < shown && !match; ++i)
            if (item->blocks[size_t(item->shownBlocks[size_t(i)])].selectionId == text) match = i + 1;
        chosen = match ? match : std::max<SInt32>(shown, 1);
        SetControl32BitValue(item->group, chosen);
        return 0;
    }
    case kMSKindRadio: {
        if (item->valueCount == 0 || !item->group) return -1;
        SetControl32BitValue(item->group, 1);
        for (size_t i = 0; i < item->shownBlocks.size(); ++i)
            if (item->blocks[size_t(item->shownBlocks[i])].text == text) {
                SetControl32BitValue(item->group, SInt32(i + 1));
                break;
            }
        return 0;
    }
    case kMSKindEdit:
    case kMSKindStatic:
        if (item->blocks.empty()) return -1;
        SetText(item->blocks[0].value, text);
        return 0;
    case kMSKindClock: {
        const int b = ClockBlock(*item, k);
        if (b < 0 || size_t(b) >= item->blocks.size()) return kPDEParamErr;
        if (b >= 5) {
            MSSetTimeZoneItemValue(item->blocks[5].value, text, SInt16(b + 1));
            return 0;
        }
        SetText(item->blocks[size_t(b)].value, text.empty() ? std::string() : std::to_string(Integer(text)));
        return 0;
    }
    default:
        return 0;
    }
}

OSStatus MSSetControlValueDefault(MSControlList* list) {
    for (auto& owned : list->items) {
        MSControlItem* item = owned.get();
        if (!item || !MSItemIsShown(*item)) continue;
        OSStatus err = 0;
        if (item->kind == kMSKindRadio) {
            // The device's choice by meaning: "1" the true button, "0" the false one.
            err = MSSetControlValueToPDE(item, item->value == "1" ? item->trueName : item->falseName, 0);
        } else if (item->kind >= kMSKindMenu && item->kind <= kMSKindStatic) {
            err = MSSetControlValueToPDE(item, item->value, 0);
        } else if (item->kind == kMSKindClock) {
            if (item->clockDefaultType == 2) {
                const std::vector<int> blocks = ClockBlocks(item->clockDisplayType);
                for (size_t k = 0; k < blocks.size() && !err; ++k)
                    err = MSSetControlValueToPDE(item, std::to_string(item->clock[size_t(blocks[k])]), SInt16(k + 1));
            } else {
                MSSetClockDataControlInvalid(item);
            }
        }
        if (err) return err;
    }
    return 0;
}

// ---------------------------------------------------------------- reading

std::vector<std::optional<std::string>> MSGetControlValueFromPDE(const MSControlItem& item) {
    std::vector<std::optional<std::string>> values;
    switch (item.kind) {
    case kMSKindMenu:
    case kMSKindRadio: {
        const SInt32 chosen = item.group ? GetControl32BitValue(item.group) : 0;
        if (chosen < 1 || size_t(chosen) > item.shownBlocks.size()) {
            values.push_back(std::nullopt);
            break;
        }
        const MSValueBlock& block = item.blocks[size_t(item.shownBlocks[size_t(chosen - 1)])];
        values.push_back(item.kind == kMSKindMenu ? block.selectionId : block.text);
        break;
    }
    case kMSKindEdit:
    case kMSKindStatic:
        values.push_back(item.blocks.empty() ? std::nullopt : std::optional(ControlText(item.blocks[0].value)));
        break;
    case kMSKindClock: {
        SInt16 zoneHour = 45, zoneMinute = 45;
        if (item.clockDisplayType == kMSClockDateTimeZone) MyGetTimeZoneItemValue(item.blocks[5].value, &zoneHour, &zoneMinute);
        for (int b : ClockBlocks(item.clockDisplayType)) {
            if (b >= 5) {
                const SInt16 v = b == 5 ? zoneHour : zoneMinute;
                values.push_back(CFFormat(v < 0 ? "%03d" : "%02d", int(v)));
                continue;
            }
            std::string text = ControlText(item.blocks[size_t(b)].value);
            if (text.empty()) {
                values.push_back(std::string());
                continue;
            }
            values.push_back(CFFormat(b == 0 ? "%04d" : "%02d", int(Integer(text))));
        }
        break;
    }
    default:
        break;
    }
    return values;
}

// ---------------------------------------------------------------- encoding

std::string MSEncodeValue(PMPrintSession session, const std::string& value) {
    if (value.size() > size_t(kPDEValueMaxBytes)) return {};
    const auto* bytes = reinterpret_cast<const UInt8*>(value.data());
    const SInt32 length = SInt32(value.size());
    const SInt32 keyId = PDECoreGetEncryptionKeyIDArgument(session), modelId = PDECoreGetEncryptionModelIDArgument(session);
    std::vector<UInt8> cipher(size_t(kPDEValueBufferBytes) + 32);
    SInt32 n;
    switch (PDECoreGetEncryptionTypeArgument(session)) {
    case 1:
        n = OVAesEncryption(bytes, length, cipher.data(), SInt32(cipher.size()), 0, nullptr, keyId, modelId);
        break;
    case 2:
        if (length == 0) return {};
        if (!OVDesValueFitsFraming(bytes, length)) return {};
        n = OVDesEncryption(bytes, length, cipher.data(), SInt32(cipher.size()), 1, keyId, modelId);
        break;
    default:
        std::copy(bytes, bytes + length, cipher.begin());
        n = length;
        break;
    }
    if (n <= 0 && length > 0) return {};
    std::string hex(size_t(2 * std::max(n, 0)) + 1, '\0');
    OVCStringEncode(cipher.data(), hex.data(), std::max(n, 0));
    hex.resize(size_t(2 * std::max(n, 0)));
    return hex;
}

std::string MSMyCFStringCreateCopyWithDecode(PMPrintSession session, const std::string& stored) {
    if (stored.empty() || stored.size() % 2 != 0 || stored.size() > size_t(kPDEStoredMaxDigits)) return {};
    if (!std::all_of(stored.begin(), stored.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }))
        return {};
    std::vector<UInt8> bytes(stored.size() / 2 + 1);
    const SInt32 length = OVCStringDecode(stored.c_str(), bytes.data(), SInt32(stored.size()));
    const SInt32 keyId = PDECoreGetEncryptionKeyIDArgument(session), modelId = PDECoreGetEncryptionModelIDArgument(session);
    std::vector<UInt8> plain(size_t(length) + 32, 0);
    SInt32 n;
    switch (PDECoreGetEncryptionTypeArgument(session)) {
    case 1:
        n = OVAesDecryption(bytes.data(), length, plain.data(), SInt32(plain.size()), nullptr, keyId, modelId);
        break;
    case 2:
        n = OVDesDecryption(bytes.data(), length, plain.data(), SInt32(plain.size()), 1, keyId, modelId);
        break;
    default:
        std::copy(bytes.begin(), bytes.begin() + length, plain.begin());
        n = length;
        break;
    }
    if (n <= 0) return {};
    std::string text(reinterpret_cast<const char*>(plain.data()), size_t(n));
    if (!CFStringCreateWithBytes(text.data(), text.size(), kCFStringEncodingUTF8)) return {};
    return text;
}

std::optional<std::string> MSMyGetTypeAndValueFromDictionaryValue(const CFDictionaryRef& settings,
                                                                  const std::string& key) {
    CFStringRef value = settings ? CFAsString(CFDictionaryGetValue(settings, key)) : nullptr;
    if (!value) return std::nullopt;
    size_t eq = value->text.find('=');
    return eq == std::string::npos ? std::string() : value->text.substr(eq + 1);
}

std::string MSItemKindText(const MSControlItem& item) {
    return item.kind == kMSKindClock ? CFFormat("%d_%d", int(item.type), int(item.clockDisplayType))
                                     : CFFormat("%d", int(item.type));
}

// ---------------------------------------------------------------- checking

std::optional<MSCheckFailure> MSItemValueCheck(const MSControlList& list, PMPrintSession session) {
    for (const auto& owned : list.items) {
        const MSControlItem* item = owned.get();
        if (!item || !MSItemIsShown(*item)) continue;
        const auto values = MSGetControlValueFromPDE(*item);
        auto fail = [&](const char* key, SInt32 minimum = 0, SInt32 maximum = 0) {
            return MSCheckFailure{key, item->title, minimum, maximum};
        };
        switch (item->type) {
        case kMSControlString:
        case kMSControlStringSelection:
        case kMSControlSearchString: {
            const size_t length = values.empty() || !values[0] ? 0 : UTF16Length(*values[0]);
            if (SInt64(length) < item->minimum || SInt64(length) > item->maximum)
                return fail("InputRangeAlertString", item->minimum, item->maximum);
            break;
        }
        case kMSControlNumeric: {
            const std::string text = values.empty() || !values[0] ? std::string() : *values[0];
            if (text.empty()) return fail("NotInputAlert");
            if (IsMalformedNumber(text)) return fail("InputRangeAlert", item->minimum, item->maximum);
            const long long v = std::strtoll(text.c_str(), nullptr, 10);
            if (v < item->minimum || v > item->maximum) return fail("InputRangeAlert", item->minimum, item->maximum);
            break;
        }
        case kMSControlDateAndTime: {
            const std::vector<int> blocks = ClockBlocks(item->clockDisplayType);
            for (size_t i = 0; i < values.size(); ++i) {
                if (!values[i] || values[i]->empty()) return fail("NotInputAlert");
                if (blocks[i] == 5 && *values[i] == "45") return fail("NotInputAlert");
            }
            long year = 0, month = 0;
            for (size_t i = 0; i < values.size(); ++i) {
                const long v = Integer(*values[i]);
                switch (blocks[i]) {
                case 0: year = v; break;
                case 1:
                    month = v;
                    if (v < 1 || v > 12) return fail("InputRangeAlert", 1, 12);
                    break;
                case 2: {
                    const SInt32 days = MonthLength(year, month);
                    if (v < 1 || v > days) return fail("InputRangeAlert", 1, days);
                    break;
                }
                case 3:
                    if (v < 0 || v > 23) return fail("InputRangeAlert", 0, 23);
                    break;
                case 4:
                    if (v < 0 || v > 59) return fail("InputRangeAlert", 0, 59);
                    break;
                default: break;
                }
            }
            break;
        }
        default:
            break;
        }
        // What is sent must be kept whole: its stored text fits its room and
        // the model's cipher can take it.
        if (!MSItemIsSent(*item)) continue;
        for (const auto& value : values) {
            if (!value) continue;
            const std::string encoded = MSEncodeValue(session, *value);
            if ((encoded.empty() && !value->empty()) ||
                MSItemKindText(*item).size() + 1 + encoded.size() > kMSStoredTextMax)
                return fail("InputRangeAlertString", item->minimum, item->maximum);
        }
    }
    return std::nullopt;
}

OSStatus MSItemValueChecAlertk(const MSControlList& list, PMPrintSession session) {
    std::optional<MSCheckFailure> failure = MSItemValueCheck(list, session);
    if (!failure) return 0;
    CFBundleRef bundle = PDECoreGetBundle();
    CFStringRef format = bundle ? CFBundleCopyLocalizedString(bundle, failure->alertKey, "Core") : nullptr;
    CFStringRef message = failure->alertKey == "NotInputAlert"
                              ? CFStringCreateWithFormat(format ? format->text : "%@", CFSTR(failure->title))
                              : CFStringCreateWithFormat(format ? format->text : "%@", CFSTR(failure->title),
                                                         int(failure->minimum), int(failure->maximum));
    MyShowAlertArgument(kAlertCautionAlert, message, nullptr, 1, 1, nullptr, nullptr, nullptr, false, session);
    return kPDEParamErr;
}

// ---------------------------------------------------------------- the settings

OSStatus MSControlValueSaveData(const MSControlList& list, PMPrintSession session,
                                const CFMutableDictionaryRef& settings) {
    if (!settings) return 0;
    for (const std::string& key : CFDictionaryCopyKeys(settings))
        if (key.rfind(kItemNumberPrefix, 0) == 0) CFDictionaryRemoveValue(settings, key);
    CFDictionarySetValue(settings, "NameServerType", CFSTR("Dynamic"));
    CFDictionarySetValue(settings, "NameServerScreenID", CFSTR(list.screenId));
    CFDictionarySetValue(settings, "NameServerItemCount", CFSTR(std::to_string(list.items.size())));
    for (size_t i = 0; i < list.items.size(); ++i) {
        const MSControlItem* item = list.items[i].get();
        if (!item) continue;
        const size_t n = i + 1;
        CFDictionarySetValue(settings, CFFormat("NameServerItemID_%d", int(n)), CFSTR(item->id));
        if (!MSItemIsShown(*item)) continue;
        std::vector<std::optional<std::string>> values;
        if (MSItemIsSent(*item))
            values = MSGetControlValueFromPDE(*item);
        else if (item->kind != kMSKindNone)
            values.push_back(std::string());
        const std::string kind = MSItemKindText(*item);
        for (size_t k = 0; k < values.size(); ++k) {
            if (!values[k]) continue;
            const std::string text = kind + "=" + MSEncodeValue(session, *values[k]);
            CFDictionarySetValue(settings, ItemKey(n, k + 1, values.size() == 1), CFSTR(text));
        }
    }
    return 0;
}

OSStatus MSControlValueLoadData(MSControlList* list, PMPrintSession session, const CFDictionaryRef& settings,
                                Boolean* publicUser) {
    if (!settings || !CFDictionaryContainsKey(settings, "NameServerType")) return 0;
    if (CFStringRef p = CFAsString(CFDictionaryGetValue(settings, "NameServerPublic")); p && publicUser)
        *publicUser = p->text == "True" || p->text == "TRUE" || p->text == "true";
    CFStringRef countText = CFAsString(CFDictionaryGetValue(settings, "NameServerItemCount"));
    std::string digits = countText ? countText->text.substr(0, 3) : std::string();
    const long count = std::clamp(Integer(digits), 0L, long(list->items.size()));
    OSStatus result = 0;
    for (long n = 1; n <= count; ++n) {
        MSControlItem* item = list->items[size_t(n - 1)].get();
        // An item that is shown but not sent was stored empty: putting that
        // back would blank the device's own text (a notice).
        if (!item || !MSItemIsShown(*item) || !MSItemIsSent(*item)) continue;
        if (auto stored = MSMyGetTypeAndValueFromDictionaryValue(settings, ItemKey(size_t(n), 0, true))) {
            result = MSSetControlValueToPDE(item, MSMyCFStringCreateCopyWithDecode(session, *stored), 0);
            continue;
        }
        for (size_t k = 1; k <= kMSClockValues; ++k) {
            auto stored = MSMyGetTypeAndValueFromDictionaryValue(settings, ItemKey(size_t(n), k, false));
            if (!stored) break;
            result = MSSetControlValueToPDE(item, MSMyCFStringCreateCopyWithDecode(session, *stored), SInt16(k));
        }
    }
    return result;
}

OSStatus MSControlValueClearData(PMPrintSession session, const CFMutableDictionaryRef& settings) {
    if (!session || !settings) return kPDEParamErr;
    for (const std::string& key : CFDictionaryCopyKeys(settings))
        if (key.rfind("NameServer", 0) == 0) CFDictionaryRemoveValue(settings, key);
    return PDECoreSaveUserPListArgument(session, settings);
}

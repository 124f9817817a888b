/*
 * Keeps the value of one dialog control in a PDEControlData record and moves it between the
 * control, the PPD option and the print ticket. A record is first initialized from the PPD and a
 * settings dictionary, then bound to a control by installing handlers that call back with the
 * record's address. After that, values are pulled from or pushed to the control on request, and
 * texts are checked against the record's rule. Handlers have to be disposed of before the record's
 * resources are freed.
 */
#include "PDEControlData.h"

#include "CFHelpers.h"
#include "PDEControlEventBridge.h"
#include "PDEControlToolkit.h"
#include "PDECustomTicket.h"
#include "PDEPPDOption.h"
#include "PDEPlugin.h"
#include "PDEPreferences.h"
#include "UI/UIEditTextExtras.h"

#include <algorithm>
#include <new>

namespace {

// Counts the terminating NUL, so a key of up to 255 ASCII characters fits.
constexpr size_t kMaxKeyBytes = 256;

// The kinds whose state is the integer currentValue. Edit text keeps its state in currentText, and
// other kinds have no value in the record.
bool IsButtonValueKind(OSType kind) {
    return kind == kControlKindCheckBox || kind == kControlKindPopupButton || kind == kControlKindRadioGroup;
}

// Wider than the value kinds: a push button or slider, for instance, reports changes although its
// value is not kept in the record.
bool HasButtonHandler(OSType kind) {
    return IsButtonValueKind(kind) || kind == kControlKindRadioButton || kind == kControlKindRoundButton ||
           kind == kControlKindSlider || kind == kControlKindPushButton || kind == kControlKindLittleArrows;
}

// A number, or a string read as an integer.
bool ReadInteger(const CFTypeRef& value, SInt32* out) {
    if (CFNumberGetSInt32(CFAsNumber(value), out)) return true;
    // A string counts as read whatever it contains; false is left for a missing value or another
    // type.
    if (CFStringRef s = CFAsString(value)) {
        *out = CFStringGetIntValue(s);
        return true;
    }
    return false;
}

// A localized format of the table "Core"; none when the bundle lacks it.
CFStringRef CopyCoreFormat(const char* key) {
    CFBundleRef bundle = PDECoreGetBundle();
    if (!bundle) return nullptr;
    CFStringRef format = CFBundleCopyLocalizedString(bundle, key, "Core");
    // The bundle lookup hands back the key itself when the table has no entry, so a result equal
    // to the key counts as missing.
    if (CFStringIsEmpty(format) || format->text == key) return nullptr;
    return format;
}

}  // namespace

// The text is mutable, so a copy gets its own string; sharing it would let an edit in one record
// show up in the other. An unset text stays unset.
PDEControlValue::PDEControlValue(const PDEControlValue& other)
    : currentValue(other.currentValue),
      currentText(other.currentText ? CFStringCreateMutableCopy(other.currentText) : CFMutableStringRef()),
      unit(other.unit) {}

PDEControlValue& PDEControlValue::operator=(const PDEControlValue& other) {
    if (this == &other) return *this;
    currentValue = other.currentValue;
    currentText = other.currentText ? CFStringCreateMutableCopy(other.currentText) : CFMutableStringRef();
    unit = other.unit;
    return *this;
}

PDEControlData::PDEControlData(PDEControlData&& other) noexcept { *this = std::move(other); }

// The target first gives up its own handlers and resources, then takes over those of the source.
// The result is not bound to a control, even if the source was: PDEControlDataInstallHandlers has
// to be called again for the new address.
PDEControlData& PDEControlData::operator=(PDEControlData&& other) noexcept {
    if (this == &other) return *this;
    PDEControlDataDisposeHandlers(this);
    PDEControlDataFinalize(this);
    // The handlers hold the source's address: it is unbound, not moved.
    PDEControlDataDisposeHandlers(&other);
    value() = std::move(other.value());
    kind = other.kind;
    // The source's pointer is cleared because its destructor runs PDEControlDataFinalize, which
    // would otherwise delete the same option again. The same goes for textInfo below.
    option = std::exchange(other.option, nullptr);
    enabled = other.enabled;
    textInfo = std::exchange(other.textInfo, nullptr);
    minimum = other.minimum;
    maximum = other.maximum;
    defaultValue = other.defaultValue;
    defaultText = std::move(other.defaultText);
    reserved = std::move(other.reserved);
    changedProc = other.changedProc;
    userData = other.userData;
    key = std::move(other.key);
    return *this;
}

PDEControlData::~PDEControlData() {
    // This order matters: the edit handler data was created with textInfo, which the next call
    // deletes.
    PDEControlDataDisposeHandlers(this);
    PDEControlDataFinalize(this);
}

const ControlTableEntry* ControlTableFindRow(const ControlTableEntry* table, SInt32 rowCount, SInt32 controlID) {
    // A null table gives no row, and of several rows with the same ID the first is taken.
    for (SInt32 i = 0; table && i < rowCount; ++i)
        if (table[i].controlID == controlID) return &table[i];
    return nullptr;
}

CFStringRef PDEControlRowKey(const PDEControlRow& row) {
    return row.key.empty() ? CFStringRef() : CFSTR(row.key);
}

// The copied rows borrow the option pointers of the records, so they must not be used after a
// record is finalized, reinitialized or moved from.
std::vector<ControlTableEntry> PDEControlTableCopy(const PDEControlTable& table, std::span<PDEControlData> records) {
    std::vector<ControlTableEntry> copy;
    copy.reserve(table.rows().size());
    for (const PDEControlRow& row : table.rows()) {
        // A row whose record index is negative or past the span is still copied, just without an
        // option.
        PDEControlData* data =
            row.record >= 0 && size_t(row.record) < records.size() ? &records[size_t(row.record)] : nullptr;
        copy.push_back({row.controlID, row.record, row.kind, PDEControlRowKey(row), -1, data ? data->option : nullptr});
    }
    return copy;
}

// Works out the starting value in this order: "Default" from the settings, else the PPD default,
// else 0, and then adapts it to the control kind. A record already in use may be passed, since the
// assignment of a fresh one unbinds and frees the old contents first.
OSStatus PDEControlDataInitialize(PDEControlData* record, OSType kind, const CFStringRef& key, ppd_file_t* ppd,
                                  const CFDictionaryRef& settings) {
    if (!record) return kPDEParamErr;
    *record = PDEControlData{};
    record->kind = kind;
    record->enabled = true;
    if (key) record->key = CFStringCreateCopy(key);
    if (key && ppd) {
        // A key that is not plain ASCII or does not fit the buffer leaves the record without a PPD
        // option; the settings still apply.
        char ascii[kMaxKeyBytes];
        if (CFStringGetCString(key, ascii, sizeof ascii, kCFStringEncodingASCII))
            record->option = CreatePPDUIOption(ppd, ascii);
    }
    bool hasDefault = false;
    if (settings) {
        // The record owns this rule and frees it in PDEControlDataFinalize.
        if (CFDictionaryRef rule = CFAsDictionary(CFDictionaryGetValue(settings, "TextInfo")))
            record->textInfo = CreateTextInfoWithDictionary(rule);
        if (CFBooleanRef enable = CFAsBoolean(CFDictionaryGetValue(settings, "Enable")))
            record->enabled = enable->value;
        CFTypeRef def = CFDictionaryGetValue(settings, "Default");
        if (def) {
            // Set for an entry of whatever type, so even one that none of the branches below can
            // read keeps the PPD default from being used.
            hasDefault = true;
            if (CFNumberRef n = CFAsNumber(def)) {
                CFNumberGetSInt32(n, &record->defaultValue);
            } else if (CFBooleanRef b = CFAsBoolean(def)) {
                record->defaultValue = b->value ? 1 : 0;
            } else if (CFStringRef s = CFAsString(def)) {
                record->defaultText = CFStringCreateCopy(s);
                // A string is tried as a choice keyword first and as a number only when no choice
                // matches. For a pop-up, the keyword of the third choice gives index 2 here and
                // the control value 3 further down.
                SInt16 index = record->option ? PPDUIOptionKeyToIndex(record->option, s) : SInt16(-1);
                record->defaultValue = index >= 0 ? index : CFStringGetIntValue(s);
            }
        }
        SInt32 v = 0;
        // A bound that is missing or unreadable keeps the initial value of the record.
        if (ReadInteger(CFDictionaryGetValue(settings, "MaxValue"), &v)) record->maximum = v;
        if (ReadInteger(CFDictionaryGetValue(settings, "MinValue"), &v)) record->minimum = v;
    }
    // A negative index means that the option has no default; the first choice then stands in for
    // it.
    const SInt32 ppdDefault = record->option ? std::max<SInt32>(record->option->defaultIndex, 0) : 0;
    if (kind == kControlKindCheckBox) {
        if (!hasDefault) record->defaultValue = ppdDefault;
        record->defaultValue = record->defaultValue != 0 ? 1 : 0;
    } else if (kind == kControlKindPopupButton || kind == kControlKindRadioGroup) {
        if (!hasDefault) record->defaultValue = ppdDefault;
        // Choice indexes count from 0, while pop-up and radio group values count from 1.
        // ChoiceIndex takes the 1 off again.
        record->defaultValue += 1;
    } else if (kind == kControlKindEditUnicodeText) {
        // After this an edit record has a default text and a current text, each its own string,
        // and a number given as "Default" plays no part.
        if (!record->defaultText) record->defaultText = CFSTR("");
        record->currentText = CFStringCreateMutableCopy(record->defaultText);
        record->defaultValue = 0;
    }
    if (IsButtonValueKind(kind)) record->currentValue = record->defaultValue;
    return kPDENoErr;
}

// Frees what the record owns but leaves the handlers bound, so PDEControlDataDisposeHandlers has
// to run first. Each freed pointer is cleared, which keeps a second call from freeing it again.
OSStatus PDEControlDataFinalize(PDEControlData* record) {
    if (!record) return kPDEParamErr;
    DeletePPDUIOption(record->option);
    record->option = nullptr;
    if (record->textInfo) DeleteTextInfo(record->textInfo);
    record->textInfo = nullptr;
    record->defaultText.reset();
    record->currentText.reset();
    record->reserved.reset();
    record->key.reset();
    return kPDENoErr;
}

// The handlers are given the record's address as callback data, so the record must stay where it
// is until they are disposed of. A null control stores the callback without installing any
// handler.
OSStatus PDEControlDataInstallHandlers(PDEControlData* record, ControlRef control, PDEControlChangedProc proc,
                                       void* userData) {
    if (!record) return kPDEParamErr;
    // Binding again replaces the earlier handlers.
    if (record->etxData || record->btnData) PDEControlDataDisposeHandlers(record);
    record->control = control;
    record->changedProc = proc;
    record->userData = userData;
    if (!control) return kPDENoErr;
    if (record->kind == kControlKindEditUnicodeText) {
        EtxControlData* data = nullptr;
        if (EtxControlCreateData(&data, record->textInfo) && data) {
            record->etxData = data;
            EtxControlPrepareControl(data, control, 0, PDEControlOnChanged, record);
        }
    } else if (HasButtonHandler(record->kind)) {
        auto* data = new (std::nothrow) BtnControlData;
        if (data) {
            record->btnData = data;
            BtnControlPrepareControl(data, control, record->kind, PDEControlOnChanged, record);
        }
    }
    return kPDENoErr;
}

// Clearing control also turns PDEControlDataUpdateSetting and PDEControlDataUpdateControl into
// no-ops, so the last value read stays in the record after the window has gone.
OSStatus PDEControlDataDisposeHandlers(PDEControlData* record) {
    if (!record) return kPDEParamErr;
    EtxControlDeleteData(record->etxData);
    record->etxData = nullptr;
    BtnControlDeleteData(record->btnData);
    record->btnData = nullptr;
    record->control = nullptr;
    return kPDENoErr;
}

// Pulls the value from the control into the record. The checks and PPD lookups below read the
// record, so this has to run before them for the user's latest input to count.
void PDEControlDataUpdateSetting(PDEControlData* record) {
    if (!record || !record->control) return;
    if (IsButtonValueKind(record->kind)) {
        record->currentValue = GetControl32BitValue(record->control);
    } else if (record->kind == kControlKindEditUnicodeText) {
        CFStringRef text;
        // A failed read becomes an empty text rather than leaving the previous one in place.
        if (CopyEditTextCFString(record->control, &text) != kPDENoErr || !text) text = CFSTR("");
        record->currentText = CFStringCreateMutableCopy(text);
    }
}

void PDEControlDataUpdateControl(PDEControlData* record) {
    if (!record || !record->control) return;
    if (IsButtonValueKind(record->kind)) {
        SetControl32BitValue(record->control, record->currentValue);
    } else if (record->kind == kControlKindEditUnicodeText) {
        SetEditTextCFString(record->control, record->currentText ? record->currentText : CFSTR(""), false);
    }
}

// Changes the record alone; the control shows the default once PDEControlDataUpdateControl has
// run.
void PDEControlDataSetDefaultSetting(PDEControlData* record) {
    if (!record) return;
    if (IsButtonValueKind(record->kind)) {
        record->currentValue = record->defaultValue;
    } else if (record->kind == kControlKindEditUnicodeText) {
        record->currentText = CFStringCreateMutableCopy(record->defaultText ? record->defaultText : CFSTR(""));
    }
}

CFStringRef PDEControlDataGetPPDKeyString(const PDEControlData* record) {
    return record && record->option ? record->option->keyword : nullptr;
}

namespace {
// The choice index that the record's value stands for; -1 for none.
CFIndex ChoiceIndex(const PDEControlData* record) {
    // A pop-up value of 3 is choice 2, and the value 0, nothing selected, becomes -1.
    if (record->kind == kControlKindPopupButton || record->kind == kControlKindRadioGroup)
        return record->currentValue - 1;
    // Assumes that choice 0 of the option is the unchecked state and choice 1 the checked one.
    if (record->kind == kControlKindCheckBox) return record->currentValue == 0 ? 0 : 1;
    return -1;
}
}  // namespace

// For edit text this is the text itself, with or without a PPD option. Button kinds go through the
// choice index and give none when there is no option.
CFStringRef PDEControlDataGetPPDValueString(const PDEControlData* record) {
    if (!record) return nullptr;
    if (record->kind == kControlKindEditUnicodeText) return record->currentText;
    if (!record->option || !IsButtonValueKind(record->kind)) return nullptr;
    return PPDUIOptionIndexToKey(record->option, ChoiceIndex(record));
}

CFStringRef PDEControlDataGetPPDAliasString(const PDEControlData* record) {
    if (!record) return nullptr;
    if (record->kind == kControlKindEditUnicodeText) return record->currentText;
    if (!record->option || !IsButtonValueKind(record->kind)) return nullptr;
    return PPDUIOptionIndexToAlias(record->option, ChoiceIndex(record));
}

// The reverse of PDEControlDataGetPPDValueString: it sets the record from a choice keyword and
// leaves the control untouched.
void PDEControlDataSetPPDValueString(PDEControlData* record, const CFStringRef& choice) {
    if (!record || !choice) return;
    if (record->kind == kControlKindEditUnicodeText) {
        record->currentText = CFStringCreateMutableCopy(choice);
        return;
    }
    if (!record->option || !IsButtonValueKind(record->kind)) return;
    SInt32 index = PPDUIOptionKeyToIndex(record->option, choice);
    // An unknown keyword selects the option's default, or the first choice when there is none,
    // instead of keeping the old value.
    if (index < 0) index = std::max<SInt32>(record->option->defaultIndex, 0);
    if (record->kind == kControlKindCheckBox)
        record->currentValue = index != 0 ? 1 : 0;
    else
        record->currentValue = index + 1;
}

// Two separate signs make a record secret: its bound control is a password field, or its key is
// listed in "EncryptTargetKeys". The second also works for a record without a control.
bool PDEControlDataIsSecret(const PDEControlData* record) {
    if (!record) return false;
    if (record->control && UIIsPasswordEditText(record->control)) return true;
    if (!record->key) return false;
    CFDictionaryRef root = MyPListCreateRootDictionary(nullptr);
    CFArrayRef keys = CFAsArray(CFDictionaryGetValue(root, "EncryptTargetKeys"));
    if (!keys) return false;
    for (const CFTypeRef& entry : keys->items)
        if (CFStringEqualTo(CFAsString(entry), record->key, true)) return true;
    return false;
}

// Tests run in a fixed order, minimum length, maximum length, characters, numeric range, and the
// first failure alone is reported. The text comes from the record, not from the control. Records
// that are not edit text or have no rule pass.
SInt32 PDEControlDataCheckTextEx(const PDEControlData* record, const CFStringRef& label, SInt32, SInt32,
                                 CFStringRef* message) {
    if (message) message->reset();
    if (!record || record->kind != kControlKindEditUnicodeText || !record->textInfo) return kPDETextCheckOK;
    const TextInfo* rule = record->textInfo;
    CFStringRef text = record->currentText ? record->currentText : CFSTR("");
    const CFStringRef name = label ? label : CFSTR("");
    const bool empty = CFStringGetLength(text) == 0;
    // The length limits are compared with this size, not with the character count used for the
    // emptiness test.
    const SInt32 width = MyGetCFStringTextByteSize(text);
    // An empty text counts as 0 in the range test: with limits 1 to 99 and no minimum length it is
    // reported as out of range.
    const SInt32 value = empty ? 0 : CFStringGetIntValue(text);

    SInt32 code = kPDETextCheckOK;
    const char* key = nullptr;
    std::vector<CFFormatArg> args;
    UniChar32 bad = 0;
    // With a MinLength of 4, a width of 2 is too short and the alert names the 4. With a MinLength
    // of 1 the alert needs no number, since just an empty text can fail.
    if (rule->MinLength > 0 && (empty || width < rule->MinLength)) {
        code = empty ? kPDETextCheckEmpty : kPDETextCheckTooShort;
        if (rule->MinLength == 1) {
            key = "TextLengthAlert";
            args = {name};
        } else {
            key = "TextMinLengthAlert";
            args = {name, SInt32(rule->MinLength)};
        }
    } else if (rule->MaxLength > 0 && width > rule->MaxLength) {
        code = kPDETextCheckTooLong;
        key = "TextMaxLengthAlert";
        args = {name, SInt32(rule->MaxLength)};
    } else if (!empty && !MyCheckCFString(text, rule, &bad)) {
        code = kPDETextCheckIllegal;
        CFStringRef character = UCCreateCFStringFrom32BitCode(bad);
        // Keeps an argument in this position, because the arguments fill the alert's format in
        // order.
        if (!character) character = CFSTR("");
        // Every field's alert names its label and the character that cannot
        // be used; the text itself only where it is not secret.
        if (PDEControlDataIsSecret(record)) {
            key = "IllegalSecretTextAlert";
            args = {name, character};
        } else {
            key = "IllegalTextAlert";
            args = {name, text, character};
        }
    } else if (rule->TextType == kTextTypeDigit && !(record->minimum == 0 && record->maximum == 0) &&
               (value < record->minimum || value > std::max(record->minimum, record->maximum))) {
        // Reached for digit fields unless both limits are 0, which stands for no range. A maximum
        // below the minimum is raised to it: minimum 5 with maximum 3 accepts 5 alone.
        code = kPDETextCheckRange;
        key = "InputRangeAlert";
        args = {name, record->minimum, record->maximum};
    }
    if (code != kPDETextCheckOK && message) {
        // Without a localized format the message stays empty, but the code still tells the caller
        // that the text failed.
        if (CFStringRef format = CopyCoreFormat(key)) *message = CFSTR(CFFormatVector(format->text, args));
    }
    return code;
}

Boolean PDEControlDataCheckTextAndShowAlertArgument(const PDEControlData* record, const CFStringRef& label, SInt32,
                                                    SInt32, PMPrintSession session) {
    if (!record || record->kind != kControlKindEditUnicodeText) return true;
    CFStringRef message;
    if (PDEControlDataCheckTextEx(record, label, 0, 0, &message) == kPDETextCheckOK) return true;
    // The alert depends on a message being available; the false result does not, so a bad text is
    // refused either way.
    if (message)
        MyShowAlertArgument(kAlertCautionAlert, message, nullptr, 1, 1, nullptr, nullptr, nullptr, false, session);
    return false;
}

void UpdateTicketWithPDEControl(PMPrintSession session, const PDEControlData* record) {
    // Text fields are passed over here; only kinds with a choice index reach the ticket.
    if (!record || !IsButtonValueKind(record->kind)) return;
    UpdateTicketWithPPDOption(session, record->option, ChoiceIndex(record));
}

void MySetPdeControlInvisible(const PDEControlData* record) {
    // This only hides: a record that is enabled again does not bring its control back.
    if (record && !record->enabled && record->control) HideControl(record->control);
}

// Reads "Default" from the entry that the group holds under the key, and stores it as the current
// value, not as defaultValue. Any nonzero number becomes 1. False means that nothing usable was
// found and the record is unchanged.
Boolean PDEControlDataLoadDefaultBoolean(PDEControlData* record, const CFDictionaryRef& group,
                                         const CFStringRef& key) {
    if (!record || !key) return false;
    CFDictionaryRef entry = CFAsDictionary(CFDictionaryGetValue(group, key->text));
    CFTypeRef def = CFDictionaryGetValue(entry, "Default");
    if (CFNumberRef n = CFAsNumber(def)) {
        SInt64 v = 0;
        CFNumberGetSInt64(n, &v);
        record->currentValue = v != 0 ? 1 : 0;
        return true;
    }
    if (CFBooleanRef b = CFAsBoolean(def)) {
        record->currentValue = b->value ? 1 : 0;
        return true;
    }
    return false;
}

// Here the value lies directly under the key and must be a boolean; numbers are not accepted. On
// false the value loaded earlier stays, so this can follow PDEControlDataLoadDefaultBoolean to let
// a user setting override the default.
Boolean PDEControlDataLoadUserBoolean(PDEControlData* record, const CFDictionaryRef& settings,
                                      const CFStringRef& key) {
    if (!record || !key) return false;
    if (CFBooleanRef b = CFAsBoolean(CFDictionaryGetValue(settings, key->text))) {
        record->currentValue = b->value ? 1 : 0;
        return true;
    }
    return false;
}

// The callback that both handler kinds are installed with; it passes the change on to the
// procedure stored in the record. It does not refresh the record, so the procedure sees the old
// value until PDEControlDataUpdateSetting runs.
void PDEControlOnChanged(ControlRef control, EventRef event, PDEControlData* record) {
    if (!record || !record->changedProc) return;
    // The record's own control is preferred; the one from the event serves when the record has
    // none.
    WindowRef window = GetControlOwner(record->control ? record->control : control);
    record->changedProc(record->userData, window, record, event, 0);
}

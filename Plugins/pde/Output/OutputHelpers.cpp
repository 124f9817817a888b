#include "OutputHelpers.h"

#include "OutputPlugin.h"
#include "PDEControlToolkit.h"
#include "PDECoreContext.h"
#include "PDECustomTicket.h"
#include "PDEPreferences.h"
#include "PDEDialogShape.h"
#include "PDEValueEncoding.h"
#include "PDETextInfo.h"

#include <vector>

namespace {

bool ModelTrueIgnoringCase(PMPrintSession session, const char* key) {
    CFMutableDictionaryRef model = PDECoreGetModelDictionary(session);
    if (!model) return false;
    CFStringRef value = CFAsString(CFDictionaryGetValue(model, key));
    return value && CFStringEqualsIgnoringCase(CFStringUTF8(value), "True");
}

bool SettingExactlyTrue(PMPrintSession session, const char* key) {
    CFStringRef value;
    if (PDECustomGetJobTicketPPDDict(session, CFSTR(key), &value) != 0 || !value) return false;
    return CFStringUTF8(value) == "True";
}

struct IconRow {
    const char* file;
    OSType type;
};
// Files under the driver's icon folder and the icon types they register as.
const IconRow kIcons[10] = {
    {"JobManage/Jobmanagement_print", FourCC("ICNU")},
    {"JobManage/Jobmanagement_Secure", FourCC("ICNW")},
    {"JobManage/Jobmanagement_HDD", FourCC("ICNS")},
    {"JobManage/Jobmanagement_p_HDD", FourCC("ICNT")},
    {"JobManage/Jobmanagement_Temporary", FourCC("ICNX")},
    {"JobManage/Jobmanagement_Proof", FourCC("ICNV")},
    {"Authentication/Authentication_on", (FourCC("ICN ") & 0xFFFFFF00u) | 0x84u},
    {"AccountTrack/Account_on", (FourCC("ICN ") & 0xFFFFFF00u) | 0x88u},
    {"Authentication/Authentication_off", (FourCC("ICN ") & 0xFFFFFF00u) | 0x83u},
    {"AccountTrack/Account_off", (FourCC("ICN ") & 0xFFFFFF00u) | 0x87u},
};

}  // namespace

Boolean IsPopupAuthenticationEnableArgument(PMPrintSession s) { return ModelTrueIgnoringCase(s, "PopupAuthentication"); }
Boolean IsPopupAccountTrackEnableArgument(PMPrintSession s) { return ModelTrueIgnoringCase(s, "PopupAccountTrack"); }
Boolean IsMainAuthenticationEnableArgument(PMPrintSession s) { return ModelTrueIgnoringCase(s, "OVAuthentication"); }
Boolean IsMainAccountTrackEnableArgument(PMPrintSession s) { return ModelTrueIgnoringCase(s, "OVSection"); }
Boolean IsNameServerEnableArgument(PMPrintSession s) { return SettingExactlyTrue(s, "NameServerEnable"); }
Boolean IsNameServerPublicUserArgument(PMPrintSession s) { return SettingExactlyTrue(s, "NameServerPublic"); }

Boolean IsNameServerDialogOpened(PMPrintSession session) {
    CFMutableDictionaryRef prefs = CreateUserPListDictionaryArgument(session);
    return prefs && CFDictionaryContainsKey(prefs, "NameServerOpen");
}

Boolean bJudgementPrinterTypeByAccountTrackArgument(PMPrintSession session) {
    CFDictionaryRef group = MyPListCreateCustomInfoDictionary(PDECoreGetPPDProductNameArgument(session), CFSTR("Output"));
    CFDictionaryRef account = CFAsDictionary(CFDictionaryGetValue(group, "AccountTrack"));
    CFStringRef type = CFAsString(CFDictionaryGetValue(account, "DialogType"));
    return type && CFStringUTF8(type) == "1P";
}

void SetNameServerPrintModeArgument(SInt32 mode, PMPrintSession session) {
    if (OutputPaneState* state = OutputPluginGetStateArgument(session)) state->printMode = mode;
}

CFStringRef MyCopyCustomEncryptionKeyArgument(PMPrintSession session) {
    if (!ModelTrueIgnoringCase(session, "CustomAESEnable")) return nullptr;
    CFStringRef stored = CFAsString(CFDictionaryGetValue(PDECoreGetModelDictionary(session), "CustomAESKeyInfo"));
    if (!stored) return nullptr;
    return MyCFStringCreateCopyWithDecodeArgument(CFSTR("CustomAESKeyInfo"), stored, nullptr, session);
}

OSStatus MyTicketSetKeyValueArgument(const CFMutableDictionaryRef& dict, SInt32 target, const CFStringRef& key,
                                     const CFStringRef& value, Boolean editText, PMPrintSession session,
                                     Boolean* refused) {
    Boolean first = false;
    PDEDialogWriteEncoded(dict, target, key, value, editText, session, &first);
    if (refused) *refused = first;
    // A value that cannot be stored leaves its second copy as it was too.
    if (first || !dict || !key || !value || !editText) return 0;
    if (target != kPDETargetModelDictionary) return 0;
    CFStringRef customKey = MyCopyCustomEncryptionKeyArgument(session);
    PDEValueCodingStatus status = kPDEValueCodingOK;
    CFStringRef second = MyCFStringCreateCopyWithEncodeArgument(key, value, customKey, session, &status);
    if (second && status == kPDEValueCodingOK)
        CFDictionarySetValue(dict, CFFormat("%@_2", key), second);
    else if (refused)
        *refused = true;
    return 0;
}

void DrawOutputIconArgument(WindowRef window, ControlID id, SInt32 kind, PMPrintSession) {
    if (kind < 0 || kind > 9 || !window) return;
    CFStringRef path = CFStringCreateWithFormat("%@/pv/%s.icns", PDECoreCopyIconDirectoryPathString(), kIcons[kind].file);
    IconRef icon = nullptr;
    if (MyRegisterIconRefFromURL(PDECoreGetPaneCode(), kIcons[kind].type, CFURLCreateWithFileSystemPath(CFStringUTF8(path), false),
                                 &icon) != 0)
        return;
    ControlRef control = nullptr;
    if (GetControlByID(window, &id, &control) == 0 && control) {
        ControlButtonContentInfo info{kControlContentIconRef, icon, nullptr};
        SetControlData(control, 0, kControlIconContentTag, sizeof info, &info);
        ShowControl(control);
        Draw1Control(control);
    }
    MyUnregisterIconRef(PDECoreGetPaneCode(), kIcons[kind].type, icon);
}

Boolean OutputCheckFieldCopy(PDEDialogRecord* record, PDEControlData* field, const char* labelKey) {
    if (!field || !field->textInfo) return true;
    PDEControlData check;
    check.kind = field->kind;
    check.minimum = field->minimum;
    check.maximum = field->maximum;
    check.key = field->key;
    check.textInfo = new TextInfo{.TextType = field->textInfo->TextType,
                                  .MinLength = field->textInfo->MinLength,
                                  .MaxLength = field->textInfo->MaxLength,
                                  .MaxPageCount = field->textInfo->MaxPageCount};
    check.control = field->control;
    check.currentText = CFStringCreateMutableCopy(field->currentText ? CFStringRef(field->currentText) : CFSTR(""));
    if (check.control) PDEControlDataUpdateSetting(&check);
    const Boolean passed = PDEDialogCheckText(record, check, labelKey);
    check.control = nullptr;  // borrowed: the field keeps its binding
    return passed;
}

OSStatus OutputSaveLeaving(PDEDialogRecord* record, const CFMutableDictionaryRef& dict, SInt32 target,
                           Boolean* refused, std::initializer_list<const char*> keys) {
    if (refused) *refused = false;
    if (!record || !dict) return kPDENoErr;
    std::vector<std::pair<const char*, CFTypeRef>> held;
    for (const char* key : keys) held.emplace_back(key, CFDictionaryGetValue(dict, key));
    const OSStatus status = PDEDialogSaveData(record, dict, target, refused);
    for (const auto& [key, value] : held) {
        if (value)
            CFDictionarySetValue(dict, key, value);
        else
            CFDictionaryRemoveValue(dict, key);
    }
    return status;
}

void OutputLoadLeaving(PDEDialogRecord* record, const CFMutableDictionaryRef& dict, SInt32 controlID) {
    PDEControlData* kept = PDEDialogRecordFor(record, controlID);
    CFStringRef text = kept && kept->currentText ? CFStringCreateCopy(kept->currentText) : CFStringRef();
    PDEDialogLoadValues(record, dict);
    if (kept) kept->currentText = CFStringCreateMutableCopy(text ? text : CFSTR(""));
    PDEDialogLoadPlist(record, true);
}

void OutputDisableRecords(PDEDialogRecord* record, std::initializer_list<SInt32> ids) {
    for (SInt32 id : ids)
        if (PDEControlData* data = PDEDialogRecordFor(record, id); data && data->control) DisableControl(data->control);
}

// Small functions the Output panel and its dialogs share: the switches that
// decide which dialogs appear and which controls are forced, the settings
// writer with its encoded and custom-key copies, and the pane's icons.
#pragma once

#include "PDECoreTypes.h"
#include "UI/UIToolkit.h"

#include <initializer_list>

// The control kinds the Output forms' tables name: the toolkit's kinds under
// the short names the tables use.
inline constexpr OSType kStaticText = kControlKindStaticText;
inline constexpr OSType kEditText = kControlKindEditUnicodeText;
inline constexpr OSType kCheckBox = kControlKindCheckBox;
inline constexpr OSType kGroupBox = kControlKindGroupBox;
inline constexpr OSType kIcon = kControlKindIcon;
inline constexpr OSType kPopup = kControlKindPopupButton;
inline constexpr OSType kPush = kControlKindPushButton;
inline constexpr OSType kRadioGroup = kControlKindRadioGroup;
inline constexpr OSType kRound = kControlKindRoundButton;

// Model-dictionary switches, "True" without regard to case.
Boolean IsPopupAuthenticationEnableArgument(PMPrintSession session);
Boolean IsPopupAccountTrackEnableArgument(PMPrintSession session);
Boolean IsMainAuthenticationEnableArgument(PMPrintSession session);
Boolean IsMainAccountTrackEnableArgument(PMPrintSession session);
// Settings that must be exactly "True".
Boolean IsNameServerEnableArgument(PMPrintSession session);
Boolean IsNameServerPublicUserArgument(PMPrintSession session);
// The per-user preference file holds "NameServerOpen", whatever its value.
Boolean IsNameServerDialogOpened(PMPrintSession session);
// The "AccountTrack" group's DialogType is exactly "1P".
Boolean bJudgementPrinterTypeByAccountTrackArgument(PMPrintSession session);
void SetNameServerPrintModeArgument(SInt32 mode, PMPrintSession session);

// dictionary[key] := value; an edit text's value is stored encoded, and for
// the model dictionary also under "<key>_2" with the administrator's custom
// key.  An entry whose encoding is refused is not written, and neither is
// its "_2" copy when the first is refused: both stay as the dictionary held
// them; *refused (when given) then tells the caller.  Answers 0.
OSStatus MyTicketSetKeyValueArgument(const CFMutableDictionaryRef& dict, SInt32 target, const CFStringRef& key,
                                     const CFStringRef& value, Boolean editText, PMPrintSession session,
                                     Boolean* refused = nullptr);
// The administrator's custom key, decoded; none when it is not in force.
CFStringRef MyCopyCustomEncryptionKeyArgument(PMPrintSession session);

struct PDEDialogRecord;
struct PDEControlData;
// The OK check of one field, made on a working copy of its binding that
// reads the control's text, so the record keeps its value until every
// check passed.  The copy's rule has the type and lengths of the field's
// rule; the permitted and forbidden characters take no part.  True for a
// field that is none or has no rule; false after the text alert, under the
// localized label.
Boolean OutputCheckFieldCopy(PDEDialogRecord* record, PDEControlData* field, const char* labelKey);

// The shape's SaveData of the form, except that what dict held under each
// of keys (present or not) is left exactly as it was.  Answers what the
// shape answered.
OSStatus OutputSaveLeaving(PDEDialogRecord* record, const CFMutableDictionaryRef& dict, SInt32 target,
                           Boolean* refused, std::initializer_list<const char*> keys);
// The shape's LoadData step of the form (values, then the flags), except
// that the edit text of controlID keeps its text.
void OutputLoadLeaving(PDEDialogRecord* record, const CFMutableDictionaryRef& dict, SInt32 controlID);
// Disables the controls of the form's records with these ids.
void OutputDisableRecords(PDEDialogRecord* record, std::initializer_list<SInt32> ids);

// Kinds of DrawOutputIconArgument.
enum : SInt32 {
    kOutputIconPrint = 0,
    kOutputIconSecure = 1,
    kOutputIconHDD = 2,
    kOutputIconPrintHDD = 3,
    kOutputIconTemporary = 4,
    kOutputIconProof = 5,
    kOutputIconAuthenticationOn = 6,
    kOutputIconAccountOn = 7,
    kOutputIconAuthenticationOff = 8,
    kOutputIconAccountOff = 9,
};
void DrawOutputIconArgument(WindowRef window, ControlID id, SInt32 kind, PMPrintSession session);

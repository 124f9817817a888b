// The copy-guard dialog ("CopyProtect", form "1M", window "CopyProtect1M"):
// on its first tab the elements the pattern prints and their looks, with
// the numbering's start value; on its second the mode (hidden pattern or
// repeated stamp) with effect, overwrite, background and the two colour
// sets, which the colour-setting dialog edits over this one.  Every save
// also writes the pattern's derived printer keys.
#include "PDEControlData.h"
#include "PDEControlToolkit.h"
#include "CFHelpers.h"
#include "PDECoreContext.h"
#include "PDECoreFrame.h"
#include "PDECustomTicket.h"
#include "PDEPPDAccess.h"
#include "PDEPPDOption.h"
#include "StampColorList.h"
#include "StampCopyProtectEntry.h"
#include "StampCustomize.h"
#include "StampDialogs.h"
#include "StampIcons.h"
#include "StampKeys.h"
#include "StampStoredValues.h"

#include <array>

namespace {

// These IDs name the controls in the window and also serve to find their records and to sort the
// changes in Changed, so a new value must match the window's form as well as the table below.
enum : SInt32 {
    kTabs = 5000, kNoShow = 5100, kText = 5101, kDateTime = 5102, kSerial = 5103, kNumbering = 5104, kJobID = 5105,
    kTextOption = 5201, kDate = 5202, kTime = 5203, kSize = 5204, kAngle = 5205, kStart = 5300, kArrows = 5301,
    kNumberingForm = 5400, kSample = 5504, kAngleIcon = 5600, kMode = 6400, kEffect = 6100, kOverWrite = 6101,
    kBackground = 6102, kSecondOverWrite = 6106, kFirstColours = 6900, kSecondColours = 6901, kFirstChip = 6700,
    kSecondChip = 6701, kOverWriteIcon = 6702, kSecondOverWriteIcon = 6703, kEffectIcon = 6704, kModeOnIcon = 6705,
    kModeOffIcon = 6706,
};
// The two panes have no row in the control table. They are looked up in the window directly, and
// ShowTab keeps one of them visible at a time.
constexpr SInt32 kPrintPane = 5099, kPatternPane = 6099;
constexpr std::string_view kFlagKey = "JimonSaveSettingsDontShow";
// The same string stands in the table row of kStart. Both must agree, since the row and the
// separate load and save of the start number use the key independently.
constexpr std::string_view kStartKey = "JimonNumberingStartNumber";

// The pop-ups 4290 to 4295 have the same IDs and keys as in the colour-setting dialog, though
// other record numbers. That is why the IDs in kStampColourSets find the matching record in either
// dialog, and why colours can be passed between the two by key through the ticket.
constexpr PDEControlRow kControlTable[] = {
    {.controlID = kTabs, .record = 3, .kind = kStampTabs},
    {.controlID = 5005, .kind = kStampStaticText},
    {.controlID = 5006, .kind = kStampStaticText},
    {.controlID = 5007, .kind = kStampStaticText},
    {.controlID = 5008, .kind = kStampStaticText},
    {.controlID = 5009, .kind = kStampStaticText},
    {.controlID = 5001, .kind = kStampGroupBox},
    {.controlID = 5004, .kind = kStampGroupBox},
    {.controlID = kNoShow, .record = 4, .kind = kStampCheckBox},
    {.controlID = kText, .record = 5, .kind = kStampCheckBox, .key = "JimonTextSet"},
    {.controlID = kDateTime, .record = 6, .kind = kStampCheckBox, .key = "JimonDateTimeSet"},
    {.controlID = kSerial, .record = 7, .kind = kStampCheckBox, .key = "JimonSerialNumberSet"},
    {.controlID = kNumbering, .record = 8, .kind = kStampCheckBox, .key = "JimonNumberingSet"},
    {.controlID = kJobID, .record = 9, .kind = kStampCheckBox, .key = "JimonJobIDSet"},
    {.controlID = kTextOption, .record = 10, .kind = kStampPopup, .key = "JimonTextOption"},
    {.controlID = kDate, .record = 11, .kind = kStampPopup, .key = "JimonDateOption"},
    {.controlID = kTime, .record = 12, .kind = kStampPopup, .key = "JimonTimeOption"},
    {.controlID = kSize, .record = 13, .kind = kStampPopup, .key = "JimonCharacterSizeOption"},
    {.controlID = kAngle, .record = 14, .kind = kStampPopup, .key = "JimonAngleOption"},
    {.controlID = kStart, .record = 15, .kind = kStampEditText, .key = "JimonNumberingStartNumber"},
    {.controlID = kArrows, .record = 16, .kind = kStampArrows},
    {.controlID = kNumberingForm, .record = 17, .kind = kStampRadioGroup, .key = "JimonNumberingOption"},
    {.controlID = kSample, .record = 18, .kind = kStampStaticText},
    {.controlID = kAngleIcon, .kind = kStampIcon},
    {.controlID = 6000, .kind = kStampStaticText},
    {.controlID = 6001, .kind = kStampStaticText},
    {.controlID = 6002, .kind = kStampStaticText},
    {.controlID = 6006, .kind = kStampStaticText},
    {.controlID = 9004, .kind = kStampStaticText},
    {.controlID = kEffect, .record = 20, .kind = kStampPopup, .key = "JimonEffectOption"},
    {.controlID = kOverWrite, .record = 21, .kind = kStampPopup, .key = "JimonOverWriteOption"},
    {.controlID = kBackground, .record = 22, .kind = kStampPopup, .key = "JimonBackPatternOption"},
    {.controlID = kSecondOverWrite, .record = 25, .kind = kStampPopup, .key = "Jimon2ndOverWriteOption"},
    {.controlID = kMode, .record = 19, .kind = kStampRadioGroup, .key = "JimonModeHideOption"},
    {.controlID = kFirstChip, .record = 24, .kind = kStampIcon},
    {.controlID = kSecondChip, .record = 27, .kind = kStampIcon},
    {.controlID = kFirstColours, .record = 23, .kind = kStampPush},
    {.controlID = kSecondColours, .record = 26, .kind = kStampPush},
    {.controlID = kModeOnIcon, .record = 28, .kind = kStampIcon},
    {.controlID = kModeOffIcon, .record = 29, .kind = kStampIcon},
    {.controlID = 4290, .record = 30, .kind = kStampPopup, .key = "JimonColorOption"},
    {.controlID = 4291, .record = 31, .kind = kStampPopup, .key = "JimonDensityOption"},
    {.controlID = 4292, .record = 32, .kind = kStampPopup, .key = "JimonContrastOption"},
    {.controlID = 4293, .record = 33, .kind = kStampPopup, .key = "Jimon2ndColorOption"},
    {.controlID = 4294, .record = 34, .kind = kStampPopup, .key = "Jimon2ndDensityOption"},
    {.controlID = 4295, .record = 35, .kind = kStampPopup, .key = "Jimon2ndContrastOption"},
    {.controlID = 5900, .record = 0, .kind = kStampPush},
    {.controlID = 5901, .record = 1, .kind = kStampPush},
    {.controlID = 5902, .record = 2, .kind = kStampPush},
};
// Thirteen rows (ten static texts, two group boxes and the angle icon) name no record, which
// leaves 36 of the 49, numbered 0 to 35. A row added with a record must extend that run.
static_assert(std::size(kControlTable) == 49 && PDEControlTable(kControlTable).recordCount() == 36);

// The dialog's own keys, which its reset puts back.
constexpr SInt32 kOwnIDs[] = {kText, kDateTime, kSerial, kNumbering, kJobID, kTextOption, kDate, kTime, kSize,
                              kAngle, kStart, kNumberingForm, kEffect, kOverWrite, kBackground, kSecondOverWrite,
                              kMode};
// The six colour pop-ups are left out because ResetColourSets restores them through the
// colour-setting dialog, and kNoShow because Reset takes its value from elsewhere.
static_assert(std::size(kOwnIDs) == 17);
// CheckOK demands that at least one of these boxes is ticked.
constexpr SInt32 kElementBoxes[] = {kText, kDateTime, kSerial, kNumbering, kJobID};

constexpr Feature kNone = {"", "", 0, IDENT_NONE};
const ConstraintRule cstDefinitionCopyProtect[] = {
    {MAIN_OPERATOR_MIN, 0, 0, nullptr, 0, nullptr, kNone, kNone, 0, nullptr},
};

PDEDialogRecord* Rec(PMPrintSession session) {
    return StampPluginGetDialogRecordArgument(session, kStampGroupCopyProtect);
}

// The pointer starts as null and stays so if no PPD is found, so a caller has to be ready for
// null.
ppd_file_t* PPD(PMPrintSession session) {
    ppd_file_t* ppd = nullptr;
    GetPPDReference(session, &ppd);
    return ppd;
}

// The key's choice in the model dictionary, else the PPD's default.
std::string ChoiceOf(PMPrintSession session, std::string_view key) {
    CFStringRef value;
    // An entry that exists but is empty counts as no choice and falls through to the PPD's
    // default. With no PPD either, the result is an empty string, which ShowChip takes as a reason
    // to draw nothing.
    if (PDECustomGetJobTicketPPDDict(session, CFSTR(key), &value) == 0 && !CFStringIsEmpty(value))
        return CFStringUTF8(value);
    ppd_file_t* ppd = PPD(session);
    return ppd ? CFStringUTF8(PDECustomGetPPDDefaultItem(CFSTR(key), ppd)) : std::string();
}

void DrawNumbering(PDEDialogRecord* record) { StampDrawNumbering(record, kStart, kNumberingForm, kSample); }

// ---- tabs

void ShowTab(WindowRef window, SInt32 part) {
    ControlRef tab = PDEFindPaneControl(window, kTabs);
    if (!tab) return;
    SetControl32BitValue(tab, part);
    if (ControlRef pane = PDEFindPaneControl(window, kPrintPane)) part == 1 ? ShowControl(pane) : HideControl(pane);
    if (ControlRef pane = PDEFindPaneControl(window, kPatternPane)) part == 2 ? ShowControl(pane) : HideControl(pane);
    Draw1Control(tab);
}

// The Control Manager passes only the control and the part, so the dialog record travels in the
// tab's reference, which Opened sets and Closing clears. Parts other than 1 and 2, such as 0 when
// the mouse is let go outside, change nothing.
void TabAction(ControlRef tab, ControlPartCode part) {
    auto* record = reinterpret_cast<PDEDialogRecord*>(GetControlReference(tab));
    if (!record || !record->window || (part != 1 && part != 2)) return;
    ShowTab(record->window, part);
    // The update follows the switch, so that it works on the pane that is now visible.
    PDEDialogUpdate(record, record->window);
}

// ---- icons

void ShowChip(PDEDialogRecord* record, WindowRef window, std::string_view key, SInt32 controlID) {
    const std::string choice = ChoiceOf(record->session, key);
    // With no choice, or no file for it, the chip keeps the picture it had.
    if (choice.empty()) return;
    CFStringRef file = getColorIconFileNameArgument(CFSTR(choice), record->session);
    if (file) StampShowIconArgument(window, controlID, file, StampColorChipType(CFStringUTF8(file)), record->session);
}

void ShowMode(PDEDialogRecord* record, WindowRef window, SInt32 controlID, std::string_view which, OSType type) {
    if (CFStringRef file = getJimonModeIconFileNameArgument(CFSTR(which), record->session))
        StampShowIconArgument(window, controlID, file, type, record->session);
}

// The mode and the chips are read from the ticket, not from the controls. A changed choice must
// therefore be in the ticket before this runs, which is why Changed writes it before it asks for
// an update.
void UpdateIcons(PDEDialogRecord* record, WindowRef window) {
    const std::string mode = ChoiceOf(record->session, "JimonModeHideOption");
    // One of the two mode pictures is active and the other shows its disabled form. If the ticket
    // and PPD give neither "On" nor "Off", both pictures stay as they are.
    if (mode == "On") {
        ShowMode(record, window, kModeOnIcon, "On", kStampModeOnIcon);
        ShowMode(record, window, kModeOffIcon, "Disable", kStampModeDisableIcon);
    } else if (mode == "Off") {
        ShowMode(record, window, kModeOnIcon, "Disable", kStampModeDisableIcon);
        ShowMode(record, window, kModeOffIcon, "Off", kStampModeOffIcon);
    }
    ShowChip(record, window, "JimonColorOption", kFirstChip);
    ShowChip(record, window, "Jimon2ndColorOption", kSecondChip);
    struct Picture {
        std::string_view key;
        SInt32 popupID;
        StampIconFamily family;
        SInt32 iconID;
    };
    // Each entry ties an option's key and pop-up to the icon family and the icon control that
    // illustrate it; a further picture needs just another entry here.
    static constexpr Picture kPictures[] = {
        {"JimonEffectOption", kEffect, kStampEffectIcons, kEffectIcon},
        {"JimonOverWriteOption", kOverWrite, kStampOverWriteIcons, kOverWriteIcon},
        {"Jimon2ndOverWriteOption", kSecondOverWrite, kStampSecondOverWriteIcons, kSecondOverWriteIcon},
        {"JimonAngleOption", kAngle, kStampAngleIcons, kAngleIcon},
    };
    for (const Picture& p : kPictures) {
        PDEControlData* popup = PDEDialogRecordFor(record, p.popupID);
        // The icon type comes from the pop-up's position on screen, counted from 1. A missing
        // record or control gives 0.
        const SInt32 value = popup && popup->control ? GetControl32BitValue(popup->control) : 0;
        updateStampIconsArgument(record, window, CFSTR(p.key), CFSTR("CopyProtect"), p.family.type(value), p.iconID,
                                 false, false, record->session);
    }
}

// ---- the shape's hooks

void Created(PDEDialogRecord* record) { StampLoadDontShow(record, kNoShow, "CopyProtect", kFlagKey); }

// The first tab at each opening.
void Opened(PDEDialogRecord* record) {
    // The controls are filled from the PPD before the first tab is shown.
    StampFillFromPPD(record);
    if (ControlRef tab = record->window ? PDEFindPaneControl(record->window, kTabs) : nullptr) {
        // The reference is set before the action is installed, so TabAction cannot run without a
        // record to find.
        SetControlReference(tab, reinterpret_cast<SRefCon>(record));
        SetControlAction(tab, TabAction);
        ShowTab(record->window, 1);
    }
}

void SetControlValues(PDEDialogRecord* record) {
    // The shared step has to come first, as the arrows take their value from the start number's
    // text.
    PDEDialogSetControlValues(record);
    StampArrowsFromText(record, kStart, kArrows);
}

// This undoes what Opened set up on the tab, in reverse order: the action goes first and then the
// record it relies on. Left in place, a late click could reach a record whose dialog has ended.
void Closing(PDEDialogRecord* record) {
    if (ControlRef tab = record->window ? PDEFindPaneControl(record->window, kTabs) : nullptr) {
        SetControlAction(tab, nullptr);
        SetControlReference(tab, 0);
    }
}

// Drawing again touches only the numbering sample and the icons; no record or ticket value changes
// here.
void Refresh(PDEDialogRecord* record, WindowRef window) {
    DrawNumbering(record);
    UpdateIcons(record, window);
}

// The colour set's three records take the ticket's values after the colour
// dialog's OK; after any other end the ticket takes them back.
void RunColourDialog(PDEDialogRecord* record, WindowRef window, SInt32 button) {
    PMPrintSession session = record->session;
    CoreDialog* colours = StampPluginGetDialogData(StampPluginGetContextArgument(session), kStampGroupColorSetting);
    StampPaneState* state = StampPluginGetStateArgument(session);
    // The button does nothing when the pane has no colour-setting dialog or no state, or when that
    // dialog counts as saved.
    if (!colours || !state || CoreDialogIsSaved(colours)) return;
    // The flag must be set before the dialog opens, since the dialog's ActiveSet reads it to
    // decide which pop-ups, sliders and list rows it works on. The value 1 stands for the first
    // set and 0 for the second.
    state->modeHideColorOption = button == kFirstColours ? 1 : 0;
    CoreDialogOpenArgument(colours, 0, nullptr, session);
    const StampColourSet& set = kStampColourSets[button == kFirstColours ? kStampFirstColourSet : kStampSecondColourSet];
    // The result is read straight after opening, so this code relies on the call returning when
    // the dialog has ended, not when it has appeared.
    const bool ok = colours->result == kCoreDialogResultOK;
    // Only the edited set is carried over. The other set's three records are left alone, as the
    // dialog was not opened for them.
    for (SInt32 id : {set.colourID, set.densityID, set.contrastID}) {
        PDEControlData* data = PDEDialogRecordFor(record, id);
        if (!data) continue;
        if (ok) {
            CFStringRef value;
            const CFStringRef key = PDEControlDataGetPPDKeyString(data);
            // A missing or empty ticket entry leaves the record with its old value; the control is
            // then brought into line with the record in either case.
            if (key && PDECustomGetJobTicketPPDDict(session, key, &value) == 0 && !CFStringIsEmpty(value))
                PDEControlDataSetPPDValueString(data, value);
            PDEControlDataUpdateControl(data);
        } else {
            // The colour-setting dialog can write to the ticket before its OK, for instance when
            // its reset stores the defaults. This dialog's records still hold the values from
            // before the opening, so writing them back undoes that.
            UpdateTicketWithPDEControl(session, data);
        }
    }
    // After a cancel the values are the same as before, so no update is needed.
    if (ok) PDEDialogUpdate(record, window);
}

OSStatus Changed(PDEDialogRecord* record, WindowRef window, PDEControlData* data) {
    // The window argument may be null; the record's own window then stands in.
    window = window ? window : record->window;
    const SInt32 id = StampControlIDOf(data);
    switch (id) {
    // The start number and its arrows keep each other in step: each case updates the other control
    // and then the sample. The number is not written to the ticket here but in SaveData, so no
    // choice is stored.
    case kStart:
        StampArrowsFromText(record, kStart, kArrows);
        DrawNumbering(record);
        return kPDENoErr;
    case kArrows:
        StampTextFromArrows(record, kStart, kArrows);
        DrawNumbering(record);
        return kPDENoErr;
    // The sample is redrawn first, then the choice goes into the ticket and the dialog is updated
    // like the cases it falls into.
    case kNumberingForm: DrawNumbering(record); [[fallthrough]];
    case kText:
    case kDateTime:
    case kSerial:
    case kNumbering:
    case kJobID:
    case kTextOption:
    case kDate:
    case kTime:
    case kSize:
    case kAngle:
    case kEffect:
    case kOverWrite:
    case kBackground:
    case kSecondOverWrite:
    // The order of write and update matters because UpdateIcons looks up the mode and colours in
    // the ticket.
    case kMode: StampWriteChoice(record, data); [[fallthrough]];
    // The "don't show" box has no printer key, so it skips the write. Its value is stored in
    // SaveData.
    case kNoShow: return PDEDialogUpdate(record, window);
    case kFirstColours:
    // RunColourDialog does its own update after an OK, so none follows here.
    case kSecondColours: RunColourDialog(record, window, id); return kPDENoErr;
    default: return kPDENoErr;
    }
}

Boolean CheckOK(PDEDialogRecord* record) {
    // The controls are read before the tests, so that these judge what the user has left on the
    // screen.
    PDEDialogReadControls(record);
    bool any = false;
    for (SInt32 id : kElementBoxes) any = any || PDEDialogFlag(record, id);
    // A pattern with none of the five elements would print nothing, so the OK is refused with an
    // alert.
    if (!any) {
        MyShowAlertArgument(kAlertCautionAlert, StampLocalized("CopyProtect_ErrorOK"), nullptr, 1, 1, nullptr, nullptr,
                            nullptr, false, record->session);
        return false;
    }
    // The start number is checked only while numbering is on. With the box off, an empty or
    // unusable number does not block the OK.
    if (PDEDialogFlag(record, kNumbering))
        return StampCheckStartNumber(record, kStart, "CopyProtect_Print_NumberingCheckBox");
    return true;
}

std::string ChoiceOfRecord(PDEDialogRecord* record, SInt32 id) {
    return CFStringUTF8(PDEControlDataGetPPDValueString(PDEDialogRecordFor(record, id)));
}
// A box's "on" choice: the second of its option.
std::string OnChoice(PDEDialogRecord* record, SInt32 id) {
    // The index counts from 0, so 1 is the second choice. The result does not depend on whether
    // the box is ticked; without an option it is an empty string.
    PDEControlData* data = PDEDialogRecordFor(record, id);
    return data && data->option ? CFStringUTF8(PPDUIOptionIndexToKey(data->option, 1)) : std::string();
}

CopyProtectChoices ChoicesOf(PDEDialogRecord* record) {
    CopyProtectChoices c;
    // The five flags are positional: text, date and time, serial number, numbering, job ID.
    // Swapping two of them would compile and print the wrong element.
    c.boxes = {PDEDialogFlag(record, kText), PDEDialogFlag(record, kDateTime), PDEDialogFlag(record, kSerial),
               PDEDialogFlag(record, kNumbering), PDEDialogFlag(record, kJobID)};
    c.text = ChoiceOfRecord(record, kTextOption);
    c.date = ChoiceOfRecord(record, kDate);
    c.time = ChoiceOfRecord(record, kTime);
    // The three "on" choices are filled even when their boxes are off; the flags above say which
    // elements are really wanted.
    c.serialOn = OnChoice(record, kSerial);
    c.numberingOn = OnChoice(record, kNumbering);
    c.jobIDOn = OnChoice(record, kJobID);
    c.numbering = ChoiceOfRecord(record, kNumberingForm);
    c.characterSize = ChoiceOfRecord(record, kSize);
    c.angle = ChoiceOfRecord(record, kAngle);
    c.backPattern = ChoiceOfRecord(record, kBackground);
    c.mode = ChoiceOfRecord(record, kMode);
    c.effect = ChoiceOfRecord(record, kEffect);
    c.overWrite = ChoiceOfRecord(record, kOverWrite);
    c.secondOverWrite = ChoiceOfRecord(record, kSecondOverWrite);
    // The colour sets are not part of these choices. SaveData reads them separately with
    // CopyProtectReadColours.
    return c;
}

// Every key of the save that no PPD option has: the derived keys and the
// start number.
const std::vector<std::string_view>& OwnTicketKeys() {
    // The list is built once, at the first call, and then shared. It holds views and not copies,
    // so the strings behind the derived keys must live as long as the program; kStartKey is a
    // literal and does.
    static const std::vector<std::string_view> keys = [] {
        std::vector<std::string_view> k(CopyProtectDerivedKeys().begin(), CopyProtectDerivedKeys().end());
        k.push_back(kStartKey);
        return k;
    }();
    return keys;
}

OSStatus SaveData(PDEDialogRecord* record, const CFMutableDictionaryRef& dict, SInt32, Boolean* refused) {
    if (refused) *refused = false;
    // The target is not looked at: the derived keys go into the per-user file as well as into the
    // model dictionary.
    if (!dict) return kPDENoErr;
    PMPrintSession session = record->session;
    // Old values are cleared before new ones are written: first the keys without a PPD option,
    // then the table's keys. Were this done later, it would delete the fresh entries, and were it
    // left out, a key that is not written this time would keep its old value.
    StampDropFromTicket(session, dict, OwnTicketKeys());
    StampRemoveTableKeys(record, dict);
    StampSaveStartNumber(record, dict, kStart, kStartKey);
    StampStoreChoices(record, dict);
    StampSaveDontShow(record, dict, kNoShow, kFlagKey);
    CFDictionaryRef paneGroup = StampCopyPaneGroupArgument(session);
    // The lookup turns a choice into its printer value by way of the pane group. It is handed over
    // as a function, so CopyProtectEntryFill itself needs neither session nor dictionary.
    const StampArgumentLookup lookup = [paneGroup](std::string_view map, std::string_view choice) {
        return StampPpdToPjl(paneGroup, map, choice);
    };
    CFMutableDictionaryRef model = PDECoreGetModelDictionary(session);
    // The colours come from the model dictionary even when the save goes elsewhere, because the
    // colour-setting dialog stores its result there and never in the per-user file. The target
    // dictionary serves only when there is no model.
    const CopyProtectEntry entry =
        CopyProtectEntryFill(ChoicesOf(record), CopyProtectReadColours(model ? model : dict, PPD(session)), lookup);
    // The derived keys are written last, once the choices they are worked out from are settled.
    CopyProtectEntryWrite(entry, dict);
    return kPDENoErr;
}

OSStatus LoadData(PDEDialogRecord* record, const CFMutableDictionaryRef& dict, SInt32) {
    // The start number has its own loader, as it is free text and not one of a PPD option's
    // choices.
    StampLoadStartNumber(record, dict, kStart, kStartKey);
    StampLoadChoices(record, dict);
    // The pattern keys turn boxes on, never off.
    const CopyProtectElements on = CopyProtectReadPatterns(dict);
    const std::pair<bool, SInt32> boxes[] = {{on.text, kText},       {on.dateTime, kDateTime}, {on.serial, kSerial},
                                             {on.numbering, kNumbering}, {on.jobID, kJobID}};
    for (const auto& [turnOn, id] : boxes)
        if (PDEControlData* box = PDEDialogRecordFor(record, id); turnOn && box) box->currentValue = 1;
    // The sample depends on the start number and the numbering form, so it is drawn once both are
    // loaded.
    DrawNumbering(record);
    return kPDENoErr;
}

// Each set of the colour-setting dialog to its defaults, and this dialog's
// records of it from the ticket.
void ResetColourSets(PDEDialogRecord* record) {
    PMPrintSession session = record->session;
    StampPaneState* state = StampPluginGetStateArgument(session);
    PDEDialogRecord* colours = StampPluginGetDialogRecordArgument(session, kStampGroupColorSetting);
    // Without the pane's state or the colour-setting dialog's record the colours stay as they are,
    // and the rest of the reset still goes on.
    if (!state || !colours) return;
    // The loop borrows the flag that says which set is being edited, so its value is kept here and
    // put back at the end.
    const SInt32 kept = state->modeHideColorOption;
    // One pass with 1 and one with 0 covers both sets, regardless of which was edited last.
    for (SInt32 flag : {1, 0}) {
        state->modeHideColorOption = flag;
        // This puts the defaults into the ticket by way of the other dialog's records. The loop
        // below then copies them from there, so it cannot come first.
        ColorSettingDlgResetSet(colours, flag);
        const StampColourSet& set = kStampColourSets[StampResetColourSet(flag)];
        for (SInt32 id : {set.colourID, set.densityID, set.contrastID})
            if (PDEControlData* data = PDEDialogRecordFor(record, id)) {
                CFStringRef value;
                const CFStringRef key = PDEControlDataGetPPDKeyString(data);
                if (key && PDECustomGetJobTicketPPDDict(session, key, &value) == 0 && !CFStringIsEmpty(value))
                    PDEControlDataSetPPDValueString(data, value);
                PDEControlDataUpdateControl(data);
            }
    }
    state->modeHideColorOption = kept;
    // A single update after both sets is enough, and it runs with the original flag back in place.
    PDECoreUpdateArgument(1, session);
}

void Reset(PDEDialogRecord* record) {
    PMPrintSession session = record->session;
    // The box goes back to the pane group's value: an empty dictionary is passed where the user's
    // settings would be, so a choice the user has stored plays no part.
    if (PDEControlData* box = PDEDialogRecordFor(record, kNoShow))
        box->currentValue =
            StampLoadDontShow(CFDictionaryRef(), StampCopyPaneGroupArgument(session), "CopyProtect", kFlagKey) ? 1 : 0;
    // The colour sets are reset through their own dialog; the loop after this covers the remaining
    // keys.
    ResetColourSets(record);
    for (SInt32 id : kOwnIDs)
        if (PDEControlData* data = PDEDialogRecordFor(record, id)) {
            PDEControlDataSetDefaultSetting(data);
            PDEControlDataUpdateControl(data);
            UpdateTicketWithPDEControl(session, data);
        }
}

OSStatus GetSummary(PDEDialogRecord* record, const CFMutableArrayRef& titles, const CFMutableArrayRef& values,
                    SInt32 mode) {
    PMPrintSession session = record->session;
    // Titles and values are parallel arrays, so all rows go through this helper, which adds to
    // both at once. A heading passes an empty value rather than leaving it out.
    auto row = [&](std::string_view label, SInt32 indent, bool colon, const CFStringRef& value) {
        StampAppendSummary(titles, values, StampSummaryTitle(label, indent, colon), value);
    };
    auto alias = [&](std::string_view key) { return StampCopyPpdAliasArgument(key, session); };
    auto isOn = [&](std::string_view key) { return StampSettingIs(session, key, "True"); };
    struct Element {
        std::string_view label, key;
    };
    static constexpr Element kElements[] = {
        {"CopyProtect_Print_TextCheckBox", "JimonTextSet"},
        {"CopyProtect_Print_DateTimeCheckBox", "JimonDateTimeSet"},
        {"CopyProtect_Print_SerialCheckBox", "JimonSerialNumberSet"},
        {"CopyProtect_Print_NumberingCheckBox", "JimonNumberingSet"},
        {"CopyProtect_Print_JobIDCheckBox", "JimonJobIDSet"},
    };
    // The short form gives the mode and the names of the elements that are on, indented by 4. It
    // leaves out elements that are off and all options.
    if (mode == 2) {
        row("CopyProtect_Synthesis_RadioGroup", 0, true, alias("JimonModeHideOption"));
        row("CopyProtect_Print_LabelKey", 0, true, CFSTR(""));
        for (const Element& e : kElements)
            if (isOn(e.key)) row(e.label, 4, false, CFSTR(""));
        return kPDENoErr;
    }
    // Mode 0 shifts the whole summary right by 4. The text element then stands at 8 and its option
    // at 12; in the other long form they stand at 4 and 8.
    const SInt32 b = mode == 0 ? 4 : 0;
    row("CopyProtect_Print_LabelKey", b, false, CFSTR(""));
    row("CopyProtect_Print_TextCheckBox", b + 4, false, alias("JimonTextSet"));
    // An element's own options are listed only while it is on, whereas the element itself always
    // gets a row with its state.
    if (isOn("JimonTextSet")) row("CopyProtect_Print_TextPopupList", b + 8, false, alias("JimonTextOption"));
    row("CopyProtect_Print_DateTimeCheckBox", b + 4, false, alias("JimonDateTimeSet"));
    if (isOn("JimonDateTimeSet")) {
        row("CopyProtect_Print_DateTimeDatePopupList", b + 8, false, alias("JimonDateOption"));
        row("CopyProtect_Print_DateTimeTimePopupList", b + 8, false, alias("JimonTimeOption"));
    }
    row("CopyProtect_Print_SerialCheckBox", b + 4, false, alias("JimonSerialNumberSet"));
    row("CopyProtect_Print_NumberingCheckBox", b + 4, false, alias("JimonNumberingSet"));
    if (isOn("JimonNumberingSet")) {
        row("CopyProtect_Print_StartPageRadioGroup", b + 8, false, alias("JimonNumberingOption"));
        // The number comes from the record's text because Changed does not write it to the ticket.
        // Passing it through an integer tidies the display, so "007" is shown as 7; an empty text
        // shows the "no setting" wording.
        PDEControlData* start = PDEDialogRecordFor(record, kStart);
        row("CopyProtect_Print_StartPageNumberKey", b + 8, false,
            !start || CFStringIsEmpty(start->currentText)
                ? StampLocalized("NoSetting")
                : CFStringCreateWithIntValue(CFStringGetIntValue(start->currentText)));
    }
    row("CopyProtect_Print_JobIDCheckBox", b + 4, false, alias("JimonJobIDSet"));
    row("CopyProtect_Print_CharSizePopupList", b + 4, false, alias("JimonCharacterSizeOption"));
    row("CopyProtect_Print_AnglePopupList", b + 4, false, alias("JimonAngleOption"));
    row("CopyProtect_Synthesis_LabelKey", b, false, CFSTR(""));
    row("CopyProtect_Synthesis_RadioGroup", b + 4, false, alias("JimonModeHideOption"));
    CFStringRef mode_;
    // Without a mode in the ticket there is no telling which colour set applies, so the summary
    // ends after the mode's row. The rows added so far remain and the call still succeeds.
    if (PDECustomGetJobTicketPPDDict(session, CFSTR("JimonModeHideOption"), &mode_) != 0 || !mode_) return kPDENoErr;
    auto text = [&](std::string_view key) { return StampCopyPpdTextOrDefaultArgument(key, session); };
    // Any mode other than "On" takes the second branch. That one has no rows for effect,
    // background or contrast, as the repeated stamp does not use them.
    if (CFStringUTF8(mode_) == "On") {
        row("CopyProtect_Synthesis_CopyingPopupList", b + 8, false, alias("JimonEffectOption"));
        row("CopyProtect_Synthesis_Overlapping1PopupList", b + 8, false, alias("JimonOverWriteOption"));
        row("CopyProtect_Synthesis_Background1PopupList", b + 8, false, alias("JimonBackPatternOption"));
        row("CopyProtect_Synthesis_ColorSetting1LabelKey", b + 8, false, CFSTR(""));
        row("CopyProtect_Synthesis_Color1OptionKey", b + 12, false, text("JimonColorOption"));
        row("CopyProtect_Synthesis_Density1OptionKey", b + 12, false, text("JimonDensityOption"));
        row("CopyProtect_Synthesis_Contrast1OptionKey", b + 12, false, text("JimonContrastOption"));
    } else {
        row("CopyProtect_Synthesis_Overlapping2PopupList", b + 8, false, alias("Jimon2ndOverWriteOption"));
        row("CopyProtect_Synthesis_ColorSetting2LabelKey", b + 8, false, CFSTR(""));
        row("CopyProtect_Synthesis_Color2OptionKey", b + 12, false, text("Jimon2ndColorOption"));
        row("CopyProtect_Synthesis_Density2OptionKey", b + 12, false, text("Jimon2ndDensityOption"));
    }
    return kPDENoErr;
}

// The "don't show" box is itself the answer; no separate flag is kept.
Boolean IsSaved(PDEDialogRecord* record) { return PDEDialogFlag(record, kNoShow); }

// As in the colour-setting form, the getControlValues slot holds the clean-up in Closing, while
// CheckOK reads the controls. The created hook loads the "don't show" box, which LoadData does not
// touch.
const PDEDialogForm kCopyProtectForm = {
    .groupName = "CopyProtect",
    .table = PDEControlTable(kControlTable),
    .rules = cstDefinitionCopyProtect,
    .keys = StampPaneKeyTable(),
    .keyCount = kStampKeyTableCount,
    .titleKey = "CopyProtect_Title",
    .created = Created,
    .refresh = Refresh,
    .setControlValues = SetControlValues,
    .getControlValues = Closing,
    .changed = Changed,
    .checkOK = CheckOK,
    .saveData = SaveData,
    .loadData = LoadData,
    .reset = Reset,
    .getSummary = GetSummary,
    .isSaved = IsSaved,
    .opened = Opened,
};

}  // namespace

const DialogVTable* CopyProtectDlgQueryInterface() { return PDEDialogShapeVTable<kCopyProtectForm>(); }

void CopyProtectDlgSalvageDataFromJobTicketArgument(PMPrintSession session) { StampSalvageRecord(Rec(session)); }

// The copy guard back to the per-user file; the colour-setting dialog, when
// the pane has it, back to its defaults and then to the same file.
void CopyProtectDlgOnCancelSalvageDataFromJobTicketArgument(PMPrintSession session) {
    PDEDialogRecord* record = Rec(session);
    // The pane may have no copy guard, and then neither dialog is touched.
    if (!record) return;
    CFMutableDictionaryRef user = StampUserSettingsArgument(session);
    LoadData(record, user, kPDETargetUserPList);
    // LoadData leaves the "don't show" box alone, so it is restored separately.
    StampLoadDontShow(record, kNoShow, "CopyProtect", kFlagKey);
    StampPaneState* state = StampPluginGetStateArgument(session);
    if (PDEDialogRecord* colours = StampPluginGetDialogRecordArgument(session, kStampGroupColorSetting); colours && state) {
        const SInt32 kept = state->modeHideColorOption;
        // Both sets are reset, the current one first: a flag of 1 gives 1 then 0, and a flag of 0
        // gives 0 then 1.
        ColorSettingDlgResetSet(colours, kept);
        ColorSettingDlgResetSet(colours, kept == 1 ? 0 : 1);
        state->modeHideColorOption = kept;
        // Loading comes after the resets, so the user's stored colours replace the defaults; in
        // the other order the defaults would win.
        ColorSettingDlgLoadData(colours, user, kPDETargetUserPList);
    }
    // The save comes last so that the model dictionary, including the derived keys, matches the
    // records just restored. Nobody here asks about a refusal, and SaveData accepts null for it.
    if (CFMutableDictionaryRef model = PDECoreGetModelDictionary(session))
        SaveData(record, model, kPDETargetModelDictionary, nullptr);
}

// The colour-setting dialog ("ColorSetting", form "1M", window "Colors"),
// opened only by the copy guard's colour buttons: the colour of one of the
// copy guard's two sets in a list of colour chips, its density and (first
// set only) contrast on sliders that stand for their pop-ups.  It writes
// the model dictionary at OK and never the per-user file: the copy guard
// keeps the same keys there.
#include "PDEControlData.h"
#include "PDEControlToolkit.h"
#include "CFHelpers.h"
#include "PDECoreContext.h"
#include "PDECoreFrame.h"
#include "StampColorList.h"
#include "StampDialogs.h"
#include "StampKeys.h"
#include "UI/UIDataBrowser.h"

namespace {

// Two colour sets share this table: 4290 to 4292 are the first set's pop-ups and 4293 to 4295 the
// second's. Those six rows carry the printer keys; the sliders and the list have none, so what the
// user picks there has to reach a pop-up's record before it can be saved.
constexpr PDEControlRow kControlTable[] = {
    {.controlID = 4000, .kind = kStampStaticText},
    {.controlID = 4001, .kind = kStampStaticText},
    {.controlID = 4002, .kind = kStampStaticText},
    {.controlID = 4003, .kind = kStampStaticText},
    {.controlID = 4004, .kind = kStampStaticText},
    {.controlID = 4005, .kind = kStampStaticText},
    {.controlID = 4006, .kind = kStampStaticText},
    {.controlID = 4007, .kind = kStampStaticText},
    {.controlID = 4008, .kind = kStampStaticText},
    {.controlID = kStampDensitySlider, .record = 3, .kind = kStampSlider},
    {.controlID = kStampContrastSlider, .record = 4, .kind = kStampSlider},
    {.controlID = kStampColourSetList, .record = 5, .kind = kStampList},
    {.controlID = 4290, .record = 6, .kind = kStampPopup, .key = "JimonColorOption"},
    {.controlID = 4291, .record = 7, .kind = kStampPopup, .key = "JimonDensityOption"},
    {.controlID = 4292, .record = 8, .kind = kStampPopup, .key = "JimonContrastOption"},
    {.controlID = 4293, .record = 9, .kind = kStampPopup, .key = "Jimon2ndColorOption"},
    {.controlID = 4294, .record = 10, .kind = kStampPopup, .key = "Jimon2ndDensityOption"},
    {.controlID = 4295, .record = 11, .kind = kStampPopup, .key = "Jimon2ndContrastOption"},
    {.controlID = 4900, .record = 0, .kind = kStampPush},
    {.controlID = 4901, .record = 1, .kind = kStampPush},
    {.controlID = 4902, .record = 2, .kind = kStampPush},
};
static_assert(std::size(kControlTable) == 21);

constexpr Feature kNone = {"", "", 0, IDENT_NONE};
const ConstraintRule cstDefinitionColorSetting[] = {
    {MAIN_OPERATOR_MIN, 0, 0, nullptr, 0, nullptr, kNone, kNone, 0, nullptr},
};

// Without a pane state the answer is 1, the value the copy guard sets for its first colour button.
SInt32 FlagOf(PMPrintSession session) {
    StampPaneState* state = StampPluginGetStateArgument(session);
    return state ? state->modeHideColorOption : 1;
}

// The set is worked out again at each call, from the flag the copy guard stores before opening
// this dialog and from whether the pane has the copy guard group. The result refers to the entry
// in kStampColourSets itself, not to a copy.
const StampColourSet& ActiveSet(PDEDialogRecord* record) {
    PDEPaneShellContext* context = StampPluginGetContextArgument(record->session);
    const bool copyGuard = PDEPaneShellGetGroupKind(context, kStampGroupCopyProtect) != 0;
    return kStampColourSets[StampActiveColourSet(FlagOf(record->session), copyGuard)];
}

// The list gets a function rather than a fixed ID because the pop-up behind it changes with the
// active set.
SInt32 ColourPopup(PDEDialogRecord* record) { return ActiveSet(record).colourID; }
constexpr StampColourListControls kList = {kStampColourSetList, ColourPopup};

ControlRef ControlOf(PDEDialogRecord* record, SInt32 id) {
    PDEControlData* data = PDEDialogRecordFor(record, id);
    return data ? data->control : nullptr;
}

// The list over the active set's colour; the second set's contrast is not
// edited (the repeated stamp prints the default contrast).
void Opened(PDEDialogRecord* record) {
    StampFillFromPPD(record);
    StampColourListOpen(record, record->window, kList);
    // This compares addresses, which works because ActiveSet returns a reference into the table;
    // returning a copy would make the test false for both sets.
    const bool first = &ActiveSet(record) == &kStampColourSets[kStampFirstColourSet];
    // Both outcomes are set explicitly, so the contrast controls do not depend on what an earlier
    // opening left shown or hidden.
    for (SInt32 id : kStampContrastControls)
        if (ControlRef control = record->window ? PDEFindPaneControl(record->window, id) : nullptr) {
            if (first) ShowControl(control);
            else HideControl(control);
        }
}

void Closing(PDEDialogRecord* record) { StampColourListClose(record->window, kList); }

// A slider shows its pop-up's value when its range holds it.
void SliderFromPopup(PDEDialogRecord* record, SInt32 sliderID, SInt32 popupID) {
    ControlRef slider = ControlOf(record, sliderID);
    ControlRef popup = ControlOf(record, popupID);
    if (!slider || !popup) return;
    // When the pop-up's value has no place in the slider's range the result is empty and the
    // slider stays where it was, rather than being pushed to an end.
    if (auto value = StampPopupToSliderValue(GetControl32BitValue(popup), GetControl32BitMinimum(slider),
                                             GetControl32BitMaximum(slider)))
        SetControl32BitValue(slider, *value);
}

// The pop-ups are the source here: sliders and list follow the active set's pop-ups, and nothing
// is written back to them.
void Refresh(PDEDialogRecord* record, WindowRef window) {
    const StampColourSet& set = ActiveSet(record);
    SliderFromPopup(record, kStampDensitySlider, set.densityID);
    SliderFromPopup(record, kStampContrastSlider, set.contrastID);
    StampColourListRefresh(record, window, kList);
}

// A slider moves its pop-up's record and control, within the pop-up's items.
void PopupFromSlider(PDEDialogRecord* record, ControlRef slider, SInt32 popupID) {
    PDEControlData* popup = PDEDialogRecordFor(record, popupID);
    if (!popup || !slider) return;
    MenuRef menu = popup->control ? GetControlPopupMenuHandle(popup->control) : nullptr;
    // A pop-up without a control or menu counts as having 0 items. The conversion gets that count
    // as its limit and may return no value, in which case record and control both stay unchanged.
    const SInt32 items = menu ? SInt32(CountMenuItems(menu)) : 0;
    auto value = StampSliderToPopupValue(GetControl32BitValue(slider), items);
    if (!value) return;
    // The record is set first because the next call brings the control into line with it.
    popup->currentValue = *value;
    PDEControlDataUpdateControl(popup);
}

OSStatus Changed(PDEDialogRecord* record, WindowRef, PDEControlData* data) {
    const SInt32 id = StampControlIDOf(data);
    // Other controls end here without an update; the two sliders are the ones that must carry
    // their value over to a pop-up.
    if (id != kStampDensitySlider && id != kStampContrastSlider) return kPDENoErr;
    const StampColourSet& set = ActiveSet(record);
    PopupFromSlider(record, data->control, id == kStampDensitySlider ? set.densityID : set.contrastID);
    PDEControlDataUpdateSetting(data);
    PDECoreUpdateArgument(1, record->session);
    return kPDENoErr;
}

// This never refuses the OK. It is here to take the controls' values into the records, which
// SaveData then stores.
Boolean CheckOK(PDEDialogRecord* record) {
    PDEDialogReadControls(record);
    return true;
}

// The per-user file takes nothing of this dialog.
OSStatus SaveData(PDEDialogRecord* record, const CFMutableDictionaryRef& dict, SInt32 target, Boolean* refused) {
    // The refusal flag is cleared before the early return, so the caller gets a defined answer
    // even when nothing is written.
    if (refused) *refused = false;
    if (!dict || target == kPDETargetUserPList) return kPDENoErr;
    // The table's keys are removed before the choices are stored; the other order would delete
    // what had just been written.
    StampRemoveTableKeys(record, dict);
    StampStoreChoices(record, dict);
    return kPDENoErr;
}

// The form has no "don't show" box, unlike the copy guard's, so there is no stored flag to report.
Boolean IsSaved(PDEDialogRecord*) { return false; }

// The copy guard's GetSummary lists the colour, density and contrast under its own headings, so
// this dialog adds no rows.
OSStatus NoSummary(PDEDialogRecord*, const CFMutableArrayRef&, const CFMutableArrayRef&, SInt32) { return kPDENoErr; }

// Only the set picked by the current flag goes back to its defaults; the other set keeps its
// values.
void Reset(PDEDialogRecord* record) {
    ColorSettingDlgResetSet(record, FlagOf(record->session));
}

// The getControlValues slot holds the clean-up in Closing, not a read of the controls. That read
// happens in CheckOK.
const PDEDialogForm kColorSettingForm = {
    .groupName = "ColorSetting",
    .table = PDEControlTable(kControlTable),
    .rules = cstDefinitionColorSetting,
    .keys = StampPaneKeyTable(),
    .keyCount = kStampKeyTableCount,
    .titleKey = "ColorSetting_Title",
    .refresh = Refresh,
    .getControlValues = Closing,
    .changed = Changed,
    .checkOK = CheckOK,
    .saveData = SaveData,
    .loadData = ColorSettingDlgLoadData,
    .reset = Reset,
    .getSummary = NoSummary,
    .isSaved = IsSaved,
    .opened = Opened,
};

}  // namespace

const DialogVTable* ColorSettingDlgQueryInterface() { return PDEDialogShapeVTable<kColorSettingForm>(); }

// The target is ignored: the model dictionary and the per-user file are read in the same way, and
// the copy guard loads this record from the latter on cancel.
OSStatus ColorSettingDlgLoadData(PDEDialogRecord* record, const CFMutableDictionaryRef& dict, SInt32) {
    StampLoadChoices(record, dict);
    return kPDENoErr;
}

// The flag is a parameter and not read from the pane state, so the copy guard can reset either set
// through this dialog's record without opening the dialog.
void ColorSettingDlgResetSet(PDEDialogRecord* record, SInt32 modeHideColorOption) {
    if (!record) return;
    const StampColourSet& set = kStampColourSets[StampResetColourSet(modeHideColorOption)];
    for (SInt32 id : {set.colourID, set.densityID, set.contrastID})
        if (PDEControlData* data = PDEDialogRecordFor(record, id)) {
            // The default goes into the record first, and from there to the control and the
            // ticket.
            PDEControlDataSetDefaultSetting(data);
            PDEControlDataUpdateControl(data);
            UpdateTicketWithPDEControl(record->session, data);
        }
    PDEControlData* popup = PDEDialogRecordFor(record, set.colourID);
    ControlRef list = record->window ? PDEFindPaneControl(record->window, kStampColourSetList) : nullptr;
    // The list follows only when there is a window and the pop-up holds a real choice. Menu values
    // start at 1, so 0 means that no row can be selected.
    if (list && popup && popup->control && popup->currentValue > 0 && GetControl32BitMaximum(popup->control) > 0) {
        SetDataBrowserScrollPosition(list, 0, 0);
        // A row's ID equals the pop-up's value: for the third colour, currentValue is 3 and row 3
        // is selected. Assigning replaces the earlier selection instead of adding to it.
        const DataBrowserItemID row = DataBrowserItemID(popup->currentValue);
        SetDataBrowserSelectedItems(list, 1, &row, kDataBrowserItemsAssign);
        RevealDataBrowserItem(list, row, FourCC("colr"), 0);
    }
}

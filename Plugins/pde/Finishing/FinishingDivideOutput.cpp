// The divide-output dialog ("DivideOutput1M") on the dialog shape: the page
// section after which the output is divided, typed or stepped with little
// arrows from 1 to 9999, and the save-settings and do-not-show boxes.  OK
// checks the text against its rule and writes only the flags; the text
// reaches the model dictionary with the pane's next save.
#include "FinishingKeys.h"
#include "FinishingPlugin.h"
#include "FinishingRules.h"
#include "PDEControlToolkit.h"
#include "PDEDialogShape.h"

#include <algorithm>
#include <string>

namespace {

constexpr SInt32 kText = 7002;
constexpr SInt32 kArrows = 7003;
constexpr SInt32 kArrowsMin = 1;
constexpr SInt32 kArrowsMax = 9999;

constexpr PDEDialogSummaryRow kSummary[] = {{"DivideOut1M_PageSection", kText}};

// The arrows' value for a text: its whole number within their range.
SInt32 ArrowsFor(const CFStringRef& text) {
    return std::clamp(text ? CFStringGetIntValue(text) : 0, kArrowsMin, kArrowsMax);
}

// The little arrows' value, in the record and the control (the core's
// records leave arrows to their form).
void SetArrows(PDEControlData* arrows, SInt32 value) {
    arrows->currentValue = value;
    if (arrows->control) SetControl32BitValue(arrows->control, value);
}

// The records to the controls; the arrows take the text's number within
// their range.
void SetControlValues(PDEDialogRecord* record) {
    PDEControlData* text = PDEDialogRecordFor(record, kText);
    PDEControlData* arrows = PDEDialogRecordFor(record, kArrows);
    if (arrows && arrows->control) {
        SetControl32BitMinimum(arrows->control, kArrowsMin);
        SetControl32BitMaximum(arrows->control, kArrowsMax);
    }
    PDEDialogSetControlValues(record);
    if (arrows && text) SetArrows(arrows, ArrowsFor(text->currentText));
}

// A change: the arrows and the text follow each other; a text or a box runs
// the update (so the save box's rule acts at once).
OSStatus Changed(PDEDialogRecord* record, WindowRef window, PDEControlData* data) {
    PDEControlData* text = PDEDialogRecordFor(record, kText);
    PDEControlData* arrows = PDEDialogRecordFor(record, kArrows);
    if (data == arrows) {
        // A click: the arrows' value becomes the text; no update.
        if (arrows->control) arrows->currentValue = GetControl32BitValue(arrows->control);
        if (text) {
            text->currentText = CFStringCreateMutableCopy(CFSTR(std::to_string(arrows->currentValue)));
            if (text->control) SetEditTextCFString(text->control, text->currentText, true);
        }
        return kPDENoErr;
    }
    PDEControlDataUpdateSetting(data);
    if (data == text && arrows) SetArrows(arrows, ArrowsFor(text->currentText));
    return PDEDialogUpdate(record, window ? window : record->window);
}

const PDEDialogForm kDivideOutput1MForm = {
    .groupName = "DivideOutput",
    .table = PDEControlTable(kFinishingDivideOutput1MRows),
    .rules = cstDefinitionDivideOutput1M.data(),
    .keys = SetupPPDKeyTableFinishingMain1M.data(),
    .keyCount = iCountSetupPPDKeyTableFinishingMain1M,
    .saveBoxID = 7702,
    .saveFlagKey = "DivideOutputSaveSettings",
    .noShowBoxID = 7703,
    .noShowFlagKey = "DivideOutputSaveSettingsDontShow",
    .summary = kSummary,
    .titleKey = "DivideOut1M_Title",
    .savedBy = PDEDialogSavedBy::noShow,
    .resetFlags = PDEDialogResetFlags::off,
    .okWrites = PDEDialogOKWrites::nothing,
    .setControlValues = SetControlValues,
    .changed = Changed,
};

}  // namespace

const DialogVTable* DivideOutput1MDlgQueryInterface() { return PDEDialogShapeVTable<kDivideOutput1MForm>(); }

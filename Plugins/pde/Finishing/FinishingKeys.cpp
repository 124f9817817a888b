// The Finishing pane's tables (FinishingKeys.h), and the checks that hold
// them together: every key row names a control of its panel or of one of the
// dialogs that has a record and carries that key; every related
// control exists; every summary row names a keyed control of its panel;
// every value field is an edit text followed by its arrows and labels; no
// table holds an id twice.
#include "FinishingKeys.h"

#include "UI/UIToolkit.h"

#include <algorithm>

namespace {

// ---------------------------------------------------------------- forms

constexpr std::array<FinishingFormRow, 2> kDivideOutputForms = {{
    {kFinishingFormDivideOutput1M, "1M", "DivideOutput1M", "DivideOut1M_Title"},
    {kFinishingFormNone, "None", {}, {}},
}};
// The None row closes the list and leaves its last two columns empty, as in the other three group
// lists. Code that takes a form row has to allow for those empty strings.
constexpr std::array<FinishingFormRow, 2> kChapterForms = {{
    {kFinishingFormChapter1M, "1M", "Chapter1M", "Chapter1M_Title"},
    {kFinishingFormNone, "None", {}, {}},
}};
// The only group with more than one real form. 1M, 2M and 3M each have their own control, key,
// field and check tables further down, and their form constants also head the rows of
// kFinishingImageShiftTexts, which has no row for None.
constexpr std::array<FinishingFormRow, 4> kImageShiftForms = {{
    {kFinishingFormImageShift1M, "1M", "ImageShift1M", "ImageShift1M_Title"},
    {kFinishingFormImageShift2M, "2M", "ImageShift2M", "ImageShift2M_Title"},
    {kFinishingFormImageShift3M, "3M", "ImageShift3M", "ImageShift3M_Title"},
    {kFinishingFormNone, "None", {}, {}},
}};
// The strings can't be worked out from the group and form: the third column is PrintPosition
// without 1M, and the title drops Print. Copy them as they stand when adding a form.
constexpr std::array<FinishingFormRow, 2> kPrintPositionForms = {{
    {kFinishingFormPrintPosition1M, "1M", "PrintPosition", "Position1M_Title"},
    {kFinishingFormNone, "None", {}, {}},
}};

// ---------------------------------------------------------------- related controls

constexpr SInt32 kRel1005[] = {1005};
// Each list is a named array at namespace scope because the key rows only view it, and
// RelatedLists later stores its address in constant tables. A list that lived only as long as an
// expression could not be used there.
constexpr SInt32 kRel1007[] = {1007};
constexpr SInt32 kRel1002[] = {1002};
constexpr SInt32 kRel1206[] = {1206};
// Labels of the 1P panel. The pairing has to be written out, since the ids follow no fixed step:
// 2004 goes with popup 2005 and 2006 with 2007, but 2012 goes with 2002.
constexpr SInt32 kRel2004[] = {2004};
constexpr SInt32 kRel2006[] = {2006};
constexpr SInt32 kRel2012[] = {2012};
// From here on the related ids are the dialogs' group boxes, which have no record. That is
// allowed: KeysShowControls wants a record for the control a key row names, such as 5102, but only
// wants a related control such as 5101 to exist.
constexpr SInt32 kRel5101[] = {5101};
constexpr SInt32 kRel5151[] = {5151};
constexpr SInt32 kRel15101[] = {15101};
constexpr SInt32 kRel15151[] = {15151};
constexpr SInt32 kRel25101[] = {25101};
constexpr SInt32 kRel25151[] = {25151};

}  // namespace

// Unlike the dialog groups, the main forms have no None row. Each of the two panels has its own
// control, key and summary tables, while the image-shift, chapter and print-position dialog tables
// serve both.
constexpr std::array<FinishingFormRow, 2> kFinishingMainForms = {{
    {kFinishingFormMain1M, "1M", "Finishing1M", "Finishing_Title"},
    {kFinishingFormMain1P, "1P", "Finishing1P", "FinishingP_Title"},
}};

// The form lists differ in length, four rows for image shift and two for the others, so walk a
// group by the length of its own list. The main forms are not a group here.
constexpr std::array<FinishingGroupRow, 4> kFinishingUIGroups = {{
    {kFinishingGroupDivideOutput, "DivideOutput", kDivideOutputForms},
    {kFinishingGroupChapter, "Chapter", kChapterForms},
    {kFinishingGroupImageShift, "ImageShift", kImageShiftForms},
    {kFinishingGroupPrintPosition, "PrintPosition", kPrintPositionForms},
}};

// ---------------------------------------------------------------- main panels

// The rows with a record first, in table order (the order of the summary),
// then the icon beside each of them but the detail-settings buttons.
constexpr std::array<FinishingControlRow, 46> kFinishingMain1MControls = {{
    {1005, kControlKindStaticText, {}, true},
    {1006, kControlKindPopupButton, "OVDuplex", true},
    {1007, kControlKindStaticText, {}, true},
    {1008, kControlKindPopupButton, "Binding", true},
    {1002, kControlKindStaticText, {}, true},
    {1003, kControlKindPopupButton, "Combination", true},
    {1004, kControlKindCheckBox, "OVBorderLine", true},
    {1010, kControlKindCheckBox, "Rotate180", true},
    {1011, kControlKindCheckBox, "ImageShift", true},
    {1012, kControlKindCheckBox, "Chapter", true},
    {1202, kControlKindCheckBox, "StapleSet", true},
    {1203, kControlKindPopupButton, "StapleOption", true},
    {1204, kControlKindCheckBox, "PunchSet", true},
    {1205, kControlKindPopupButton, "PunchOption", true},
    {1206, kControlKindStaticText, {}, true},
    {1207, kControlKindPopupButton, "Fold", true},
    {1210, kControlKindCheckBox, "CenterErase", true},
    {1212, kControlKindStaticText, {}, true},
    {1213, kControlKindPopupButton, "EdgeMatching", true},
    {1209, kControlKindCheckBox, "AdhesiveBinding", true},
    {1208, kControlKindCheckBox, "Trim", true},
    {1211, kControlKindCheckBox, "DivideOutput", true},
    {1101, kControlKindPushButton, {}, true},
    {1301, kControlKindPushButton, {}, true},
    {1405, kControlKindIcon, {}, false},
    {1406, kControlKindIcon, {}, false},
    {1407, kControlKindIcon, {}, false},
    {1408, kControlKindIcon, {}, false},
    {1402, kControlKindIcon, {}, false},
    {1403, kControlKindIcon, {}, false},
    {1404, kControlKindIcon, {}, false},
    {1410, kControlKindIcon, {}, false},
    {1411, kControlKindIcon, {}, false},
    {1412, kControlKindIcon, {}, false},
    {1502, kControlKindIcon, {}, false},
    {1503, kControlKindIcon, {}, false},
    {1504, kControlKindIcon, {}, false},
    {1505, kControlKindIcon, {}, false},
    {1506, kControlKindIcon, {}, false},
    {1507, kControlKindIcon, {}, false},
    {1510, kControlKindIcon, {}, false},
    {1512, kControlKindIcon, {}, false},
    {1513, kControlKindIcon, {}, false},
    {1509, kControlKindIcon, {}, false},
    {1508, kControlKindIcon, {}, false},
    {1511, kControlKindIcon, {}, false},
}};

// The icons have the same ids as on the 1M panel (1402 to 1412), which is why ids are checked for
// uniqueness within one table and not across both panels. The push button 2101 comes after the
// icons but still has a record; as icons take no number in ShapeRows, it gets record 10, right
// after 2011 with record 9.
constexpr std::array<FinishingControlRow, 21> kFinishingMain1PControls = {{
    {2004, kControlKindStaticText, {}, true},
    {2005, kControlKindPopupButton, "OVDuplex", true},
    {2006, kControlKindStaticText, {}, true},
    {2007, kControlKindPopupButton, "Binding", true},
    {2012, kControlKindStaticText, {}, true},
    {2002, kControlKindPopupButton, "Combination", true},
    {2003, kControlKindCheckBox, "OVBorderLine", true},
    {2010, kControlKindCheckBox, "Rotate180", true},
    {2009, kControlKindCheckBox, "ImageShift", true},
    {2011, kControlKindCheckBox, "Chapter", true},
    {1405, kControlKindIcon, {}, false},
    {1406, kControlKindIcon, {}, false},
    {1407, kControlKindIcon, {}, false},
    {1408, kControlKindIcon, {}, false},
    {1402, kControlKindIcon, {}, false},
    {1403, kControlKindIcon, {}, false},
    {1404, kControlKindIcon, {}, false},
    {1410, kControlKindIcon, {}, false},
    {1411, kControlKindIcon, {}, false},
    {1412, kControlKindIcon, {}, false},
    {2101, kControlKindPushButton, {}, true},
}};

namespace {

// The rows of a key table, one part after the other.
template <size_t... N>
constexpr std::array<FinishingKeyRow, (N + ...)> JoinKeys(const std::array<FinishingKeyRow, N>&... parts) {
    // Starts as blank rows, and the copies below overwrite every one of them, because the array's
    // length is the sum of the parts' lengths.
    std::array<FinishingKeyRow, (N + ...)> rows{};
    // Offset of the next part. The comma fold runs left to right, so each part is copied before
    // the offset grows by its length: for the 1M table the parts start at 0, 16, 32, 44, 55, 58
    // and 61, and the total is 62.
    size_t at = 0;
    ((std::copy(parts.begin(), parts.end(), rows.begin() + at), at += N), ...);
    return rows;
}

// Each key names the control that holds its value, and the third column lists the label that goes
// with it. Check boxes bring their own text and so have no related control. If the array's count
// is larger than its rows, the rest are blank rows with an empty key, which KeysShowControls
// rejects at compile time.
constexpr std::array<FinishingKeyRow, 16> kPanel1MKeys = {{
    {"OVDuplex", 1006, kRel1005},
    {"Binding", 1008, kRel1007},
    {"Combination", 1003, kRel1002},
    {"OVBorderLine", 1004, {}},
    {"Rotate180", 1010, {}},
    {"ImageShift", 1011, {}},
    {"Chapter", 1012, {}},
    {"StapleSet", 1202, {}},
    {"StapleOption", 1203, {}},
    {"PunchSet", 1204, {}},
    {"PunchOption", 1205, {}},
    {"Fold", 1207, kRel1206},
    {"CenterErase", 1210, {}},
    {"AdhesiveBinding", 1209, {}},
    {"Trim", 1208, {}},
    {"DivideOutput", 1211, {}},
}};
// The same seven keys as the first seven of the 1M panel, in the same order but on this panel's
// ids. The ids don't rise with the rows: ImageShift is 2009 and comes after Rotate180 at 2010.
constexpr std::array<FinishingKeyRow, 7> kPanel1PKeys = {{
    {"OVDuplex", 2005, kRel2004},
    {"Binding", 2007, kRel2006},
    {"Combination", 2002, kRel2012},
    {"OVBorderLine", 2003, {}},
    {"Rotate180", 2010, {}},
    {"ImageShift", 2009, {}},
    {"Chapter", 2011, {}},
}};
// The dialogs' keys, the same in both panels' tables (the 1P panel has no
// divide-output dialog).
constexpr std::array<FinishingKeyRow, 16> kImageShift1MKeys = {{
    {"ShiftSettings", 5002, {}},
    {"FrontUDShift", 5102, kRel5101},
    {"FrontUDValue", 5103, {}},
    {"FrontLRShift", 5107, {}},
    {"FrontLRValue", 5108, {}},
    {"FrontPage", 5113, {}},
    {"FrontCreap", 5118, {}},
    {"BackAutoSetup", 5010, {}},
    {"BackUDShift", 5152, kRel5151},
    {"BackUDValue", 5153, {}},
    {"BackLRShift", 5157, {}},
    {"BackLRValue", 5158, {}},
    {"BackPage", 5163, {}},
    {"BackCreap", 5168, {}},
    {"ImageShiftSaveSettings", 5302, {}},
    {"ImageShiftSaveSettingsDontShow", 5303, {}},
}};
// The 2M dialog uses the 1M dialog's ids plus 10000, so FrontUDValue moves from 5103 to 15103. It
// has no page or creap fields, hence four rows fewer. The key strings repeat across the dialogs,
// so in a joined table a key alone doesn't pick out one row; the control id does.
constexpr std::array<FinishingKeyRow, 12> kImageShift2MKeys = {{
    {"ShiftSettings", 15002, {}},
    {"FrontUDShift", 15102, kRel15101},
    {"FrontUDValue", 15103, {}},
    {"FrontLRShift", 15107, {}},
    {"FrontLRValue", 15108, {}},
    {"BackAutoSetup", 15010, {}},
    {"BackUDShift", 15152, kRel15151},
    {"BackUDValue", 15153, {}},
    {"BackLRShift", 15157, {}},
    {"BackLRValue", 15158, {}},
    {"ImageShiftSaveSettings", 15302, {}},
    {"ImageShiftSaveSettingsDontShow", 15303, {}},
}};
// The ids are those of the 1M dialog plus 20000. Compared with 2M the only row gone is
// ShiftSettings, because the 3M control table has no such radio group.
constexpr std::array<FinishingKeyRow, 11> kImageShift3MKeys = {{
    {"FrontUDShift", 25102, kRel25101},
    {"FrontUDValue", 25103, {}},
    {"FrontLRShift", 25107, {}},
    {"FrontLRValue", 25108, {}},
    {"BackAutoSetup", 25010, {}},
    {"BackUDShift", 25152, kRel25151},
    {"BackUDValue", 25153, {}},
    {"BackLRShift", 25157, {}},
    {"BackLRValue", 25158, {}},
    {"ImageShiftSaveSettings", 25302, {}},
    {"ImageShiftSaveSettingsDontShow", 25303, {}},
}};
// Only PageNumber is also written on its control. The two flag boxes, 6702 and 6703, have an empty
// key in the dialog's control table, a case KeysShowControls lets through for check boxes.
constexpr std::array<FinishingKeyRow, 3> kChapterKeys = {{
    {"PageNumber", 6002, {}},
    {"ChapterSaveSettings", 6702, {}},
    {"ChapterSaveSettingsDontShow", 6703, {}},
}};
// Joined into the 1M table only. Adding it to the 1P table would fail the 1P assertion, which
// doesn't search the divide-output controls.
constexpr std::array<FinishingKeyRow, 3> kDivideOutputKeys = {{
    {"PageSection", 7002, {}},
    {"DivideOutputSaveSettings", 7702, {}},
    {"DivideOutputSaveSettingsDontShow", 7703, {}},
}};
// The radio group, so that the passes act on the radio buttons.
constexpr std::array<FinishingKeyRow, 1> kPrintPositionKeys = {{{"PrintPosition", 8002, {}}}};

}  // namespace

// The length is written out and must equal the sum of the parts: 16 + 16 + 12 + 11 + 3 + 3 + 1 =
// 62. A row added to any part changes the type JoinKeys returns, so this line stops compiling
// until the count, and those of kRelated1M and SetupPPDKeyTableFinishingMain1M, are raised too.
constexpr std::array<FinishingKeyRow, 62> kFinishingMain1MKeys = JoinKeys(
    kPanel1MKeys, kImageShift1MKeys, kImageShift2MKeys, kImageShift3MKeys, kChapterKeys, kDivideOutputKeys,
    kPrintPositionKeys);
// 7 + 16 + 12 + 11 + 3 + 1 = 50. The image-shift, chapter and print-position parts are shared with
// the 1M table, so a row added to one of them changes both totals.
constexpr std::array<FinishingKeyRow, 50> kFinishingMain1PKeys = JoinKeys(
    kPanel1PKeys, kImageShift1MKeys, kImageShift2MKeys, kImageShift3MKeys, kChapterKeys, kPrintPositionKeys);

// The rows keep the order of the panel's control table; no assertion checks this, so keep it by
// hand. For stapling and punching the row names the popup (1203, 1205) and not the check box
// before it (1202, 1204).
constexpr std::array<FinishingSummaryRow, 15> kFinishingMain1MSummary = {{
    {1006, "LayoutMP_PrintType"},
    {1008, "LayoutMP_BindingPosition"},
    {1003, "LayoutMP_Combination"},
    {1004, "LayoutMP_Border"},
    {1010, "LayoutMP_Rotate180"},
    {1011, "LayoutMP_ImageShift"},
    {1012, "LayoutMP_Chapter"},
    {1203, "FinishingM_StapleOption"},
    {1205, "FinishingM_HolePunchOption"},
    {1207, "FinishingM_CenterSF"},
    {1210, "FinishingM_CenterErace"},
    {1213, "FinishingM_EdgeMatching"},
    {1209, "FinishingM_AdhesiveBinding"},
    {1208, "FinishingM_Trim"},
    {1211, "FinishingM_DivideOutput"},
}};

// Uses the same seven title keys as the first seven rows of the 1M summary, so a title changed for
// one panel usually has to be changed for the other.
constexpr std::array<FinishingSummaryRow, 7> kFinishingMain1PSummary = {{
    {2005, "LayoutMP_PrintType"},
    {2007, "LayoutMP_BindingPosition"},
    {2002, "LayoutMP_Combination"},
    {2003, "LayoutMP_Border"},
    {2010, "LayoutMP_Rotate180"},
    {2009, "LayoutMP_ImageShift"},
    {2011, "LayoutMP_Chapter"},
}};

// ---------------------------------------------------------------- dialogs

constexpr std::array<FinishingControlRow, 14> kFinishingDivideOutput1MControls = {{
    {7001, kControlKindStaticText, {}, false},
    {7002, kControlKindEditUnicodeText, "PageSection", true},
    {7003, kControlKindLittleArrows, {}, true},
    {7004, kControlKindStaticText, {}, false},
    {7201, kControlKindPushButton, {}, false},
    {7202, kControlKindPushButton, {}, false},
    {7203, kControlKindRoundButton, {}, false},
    {7204, kControlKindPushButton, {}, false},
    {7500, kControlKindIcon, {}, false},
    {7501, kControlKindIcon, {}, false},
    {7701, kControlKindGroupBox, {}, false},
    {7702, kControlKindCheckBox, {}, true},
    {7703, kControlKindCheckBox, {}, true},
    {7704, kControlKindIcon, {}, false},
}};

// The key PrintPosition is written on the popup 8003, while the key table sends it to the radio
// group 8002, whose own key is empty. Both have records. Giving 8002 a different key would make
// KeysShowControls fail.
constexpr std::array<FinishingControlRow, 9> kFinishingPrintPosition1MControls = {{
    {8001, kControlKindStaticText, {}, false},
    {8002, kControlKindRadioGroup, {}, true},
    {8003, kControlKindPopupButton, "PrintPosition", true},
    {8101, kControlKindPicture, {}, true},
    {8102, kControlKindStaticText, {}, false},
    {8201, kControlKindPushButton, {}, false},
    {8202, kControlKindPushButton, {}, false},
    {8301, kControlKindGroupBox, {}, false},
    {8302, kControlKindCheckBox, {}, true},
}};

// PageNumber is an edit text without arrows: 6003 right after it is a static text. It therefore
// can't be described by a value-field row, which needs arrows and two labels behind the edit text.
// The records go to 6002, 6702 and 6703, in that order.
constexpr std::array<FinishingControlRow, 13> kFinishingChapter1MControls = {{
    {6001, kControlKindStaticText, {}, false},
    {6002, kControlKindEditUnicodeText, "PageNumber", true},
    {6003, kControlKindStaticText, {}, false},
    {6201, kControlKindPushButton, {}, false},
    {6202, kControlKindPushButton, {}, false},
    {6203, kControlKindRoundButton, {}, false},
    {6204, kControlKindPushButton, {}, false},
    {6500, kControlKindIcon, {}, false},
    {6501, kControlKindIcon, {}, false},
    {6701, kControlKindGroupBox, {}, false},
    {6702, kControlKindCheckBox, {}, true},
    {6703, kControlKindCheckBox, {}, true},
    {6704, kControlKindIcon, {}, false},
}};

// Image shift: per side the direction groups and value fields (edit text,
// arrows, unit label, range label, and for some a fifth static text).
constexpr std::array<FinishingControlRow, 53> kFinishingImageShift1MControls = {{
    {5001, kControlKindGroupBox, {}, false},
    {5002, kControlKindRadioGroup, "ShiftSettings", true},
    {5101, kControlKindGroupBox, {}, false},
    {5102, kControlKindRadioGroup, "FrontUDShift", true},
    {5103, kControlKindEditUnicodeText, "FrontUDValue", true},
    {5104, kControlKindLittleArrows, {}, true},
    {5105, kControlKindStaticText, {}, true},
    {5106, kControlKindStaticText, {}, true},
    {5107, kControlKindRadioGroup, "FrontLRShift", true},
    {5108, kControlKindEditUnicodeText, "FrontLRValue", true},
    {5109, kControlKindLittleArrows, {}, true},
    {5110, kControlKindStaticText, {}, true},
    {5111, kControlKindStaticText, {}, true},
    {5112, kControlKindStaticText, {}, true},
    {5113, kControlKindEditUnicodeText, "FrontPage", true},
    {5114, kControlKindLittleArrows, {}, true},
    {5115, kControlKindStaticText, {}, true},
    {5116, kControlKindStaticText, {}, true},
    {5117, kControlKindStaticText, {}, true},
    {5118, kControlKindEditUnicodeText, "FrontCreap", true},
    {5119, kControlKindLittleArrows, {}, true},
    {5120, kControlKindStaticText, {}, true},
    {5121, kControlKindStaticText, {}, true},
    {5151, kControlKindGroupBox, {}, false},
    {5152, kControlKindRadioGroup, "BackUDShift", true},
    {5153, kControlKindEditUnicodeText, "BackUDValue", true},
    {5154, kControlKindLittleArrows, {}, true},
    {5155, kControlKindStaticText, {}, true},
    {5156, kControlKindStaticText, {}, true},
    {5157, kControlKindRadioGroup, "BackLRShift", true},
    {5158, kControlKindEditUnicodeText, "BackLRValue", true},
    {5159, kControlKindLittleArrows, {}, true},
    {5160, kControlKindStaticText, {}, true},
    {5161, kControlKindStaticText, {}, true},
    {5162, kControlKindStaticText, {}, true},
    {5163, kControlKindEditUnicodeText, "BackPage", true},
    {5164, kControlKindLittleArrows, {}, true},
    {5165, kControlKindStaticText, {}, true},
    {5166, kControlKindStaticText, {}, true},
    {5167, kControlKindStaticText, {}, true},
    {5168, kControlKindEditUnicodeText, "BackCreap", true},
    {5169, kControlKindLittleArrows, {}, true},
    {5170, kControlKindStaticText, {}, true},
    {5171, kControlKindStaticText, {}, true},
    {5010, kControlKindCheckBox, "BackAutoSetup", true},
    {5201, kControlKindPushButton, {}, false},
    {5202, kControlKindPushButton, {}, false},
    {5203, kControlKindRoundButton, {}, false},
    {5204, kControlKindPushButton, {}, false},
    {5301, kControlKindGroupBox, {}, false},
    {5302, kControlKindCheckBox, {}, true},
    {5303, kControlKindCheckBox, {}, true},
    {5304, kControlKindIcon, {}, false},
}};

// Row for row the 1M dialog with ids raised by 10000, less the twenty rows 5112 to 5121 and 5162
// to 5171, which hold the page and creap fields: 53 - 20 = 33. The order of the rows with a record
// decides their record numbers, so moving or inserting one renumbers those after it.
constexpr std::array<FinishingControlRow, 33> kFinishingImageShift2MControls = {{
    {15001, kControlKindGroupBox, {}, false},
    {15002, kControlKindRadioGroup, "ShiftSettings", true},
    {15101, kControlKindGroupBox, {}, false},
    {15102, kControlKindRadioGroup, "FrontUDShift", true},
    {15103, kControlKindEditUnicodeText, "FrontUDValue", true},
    {15104, kControlKindLittleArrows, {}, true},
    {15105, kControlKindStaticText, {}, true},
    {15106, kControlKindStaticText, {}, true},
    {15107, kControlKindRadioGroup, "FrontLRShift", true},
    {15108, kControlKindEditUnicodeText, "FrontLRValue", true},
    {15109, kControlKindLittleArrows, {}, true},
    {15110, kControlKindStaticText, {}, true},
    {15111, kControlKindStaticText, {}, true},
    {15151, kControlKindGroupBox, {}, false},
    {15152, kControlKindRadioGroup, "BackUDShift", true},
    {15153, kControlKindEditUnicodeText, "BackUDValue", true},
    {15154, kControlKindLittleArrows, {}, true},
    {15155, kControlKindStaticText, {}, true},
    {15156, kControlKindStaticText, {}, true},
    {15157, kControlKindRadioGroup, "BackLRShift", true},
    {15158, kControlKindEditUnicodeText, "BackLRValue", true},
    {15159, kControlKindLittleArrows, {}, true},
    {15160, kControlKindStaticText, {}, true},
    {15161, kControlKindStaticText, {}, true},
    {15010, kControlKindCheckBox, "BackAutoSetup", true},
    {15201, kControlKindPushButton, {}, false},
    {15202, kControlKindPushButton, {}, false},
    {15203, kControlKindRoundButton, {}, false},
    {15204, kControlKindPushButton, {}, false},
    {15301, kControlKindGroupBox, {}, false},
    {15302, kControlKindCheckBox, {}, true},
    {15303, kControlKindCheckBox, {}, true},
    {15304, kControlKindIcon, {}, false},
}};

// The 2M dialog's layout with ids raised by another 10000, but without the ShiftSettings group box
// and radio group, hence 31 rows. Record 0 is therefore the FrontUDShift group 25102, where in the
// 1M and 2M dialogs it is ShiftSettings.
constexpr std::array<FinishingControlRow, 31> kFinishingImageShift3MControls = {{
    {25101, kControlKindGroupBox, {}, false},
    {25102, kControlKindRadioGroup, "FrontUDShift", true},
    {25103, kControlKindEditUnicodeText, "FrontUDValue", true},
    {25104, kControlKindLittleArrows, {}, true},
    {25105, kControlKindStaticText, {}, true},
    {25106, kControlKindStaticText, {}, true},
    {25107, kControlKindRadioGroup, "FrontLRShift", true},
    {25108, kControlKindEditUnicodeText, "FrontLRValue", true},
    {25109, kControlKindLittleArrows, {}, true},
    {25110, kControlKindStaticText, {}, true},
    {25111, kControlKindStaticText, {}, true},
    {25151, kControlKindGroupBox, {}, false},
    {25152, kControlKindRadioGroup, "BackUDShift", true},
    {25153, kControlKindEditUnicodeText, "BackUDValue", true},
    {25154, kControlKindLittleArrows, {}, true},
    {25155, kControlKindStaticText, {}, true},
    {25156, kControlKindStaticText, {}, true},
    {25157, kControlKindRadioGroup, "BackLRShift", true},
    {25158, kControlKindEditUnicodeText, "BackLRValue", true},
    {25159, kControlKindLittleArrows, {}, true},
    {25160, kControlKindStaticText, {}, true},
    {25161, kControlKindStaticText, {}, true},
    {25010, kControlKindCheckBox, "BackAutoSetup", true},
    {25201, kControlKindPushButton, {}, false},
    {25202, kControlKindPushButton, {}, false},
    {25203, kControlKindRoundButton, {}, false},
    {25204, kControlKindPushButton, {}, false},
    {25301, kControlKindGroupBox, {}, false},
    {25302, kControlKindCheckBox, {}, true},
    {25303, kControlKindCheckBox, {}, true},
    {25304, kControlKindIcon, {}, false},
}};

// Each row names only the edit text; the arrows and labels are found from it by id and position,
// so 5103 stands for 5103 to 5106. A fifth static text, such as 5112 after 5111, is not covered by
// the check. The last column is false for the two creap fields alone.
constexpr std::array<FinishingValueFieldRow, 8> kFinishingImageShift1MFields = {{
    {"FrontUDValue", 5103, true},
    {"FrontLRValue", 5108, true},
    {"FrontPage", 5113, true},
    {"FrontCreap", 5118, false},
    {"BackUDValue", 5153, true},
    {"BackLRValue", 5158, true},
    {"BackPage", 5163, true},
    {"BackCreap", 5168, false},
}};
// These fields have no fifth static text: 15108 is followed by 15109 to 15111 and then by the
// group box of the back side.
constexpr std::array<FinishingValueFieldRow, 4> kFinishingImageShift2MFields = {{
    {"FrontUDValue", 15103, true},
    {"FrontLRValue", 15108, true},
    {"BackUDValue", 15153, true},
    {"BackLRValue", 15158, true},
}};
// The same keys and order as for 2M, on ids 10000 higher.
constexpr std::array<FinishingValueFieldRow, 4> kFinishingImageShift3MFields = {{
    {"FrontUDValue", 25103, true},
    {"FrontLRValue", 25108, true},
    {"BackUDValue", 25153, true},
    {"BackLRValue", 25158, true},
}};

// The rows are tied to the value fields by key and not by position, so a key renamed in the field
// table must be renamed here as well. The last column is false for the Front rows and true for the
// Back rows. Here each of the eight fields has one check.
constexpr std::array<FinishingCheckRow, 8> kFinishingImageShift1MChecks = {{
    {"FrontUDValue", "ImageShift1M_FrontSide", "ImageShift1M_FrontSideUD", false},
    {"FrontLRValue", "ImageShift1M_FrontSide", "ImageShift1M_FrontSideLR", false},
    {"FrontPage", "ImageShift1M_FrontSide", "ImageShift1M_FrontSidePageInterval", false},
    {"FrontCreap", "ImageShift1M_FrontSide", "ImageShift1M_FrontSideCreepAdjustment", false},
    {"BackUDValue", "ImageShift1M_BackSide", "ImageShift1M_BackSideUD", true},
    {"BackLRValue", "ImageShift1M_BackSide", "ImageShift1M_BackSideLR", true},
    {"BackPage", "ImageShift1M_BackSide", "ImageShift1M_BackSidePageInterval", true},
    {"BackCreap", "ImageShift1M_BackSide", "ImageShift1M_BackSideCreepAdjustment", true},
}};
// One check for each of the form's four fields. The title strings carry the form's name, so rows
// copied from the 1M table need their prefix changed as well as their number.
constexpr std::array<FinishingCheckRow, 4> kFinishingImageShift2MChecks = {{
    {"FrontUDValue", "ImageShift2M_FrontSide", "ImageShift2M_FrontSideUD", false},
    {"FrontLRValue", "ImageShift2M_FrontSide", "ImageShift2M_FrontSideLR", false},
    {"BackUDValue", "ImageShift2M_BackSide", "ImageShift2M_BackSideUD", true},
    {"BackLRValue", "ImageShift2M_BackSide", "ImageShift2M_BackSideLR", true},
}};
// Repeats the keys of the 2M checks with the 3M titles.
constexpr std::array<FinishingCheckRow, 4> kFinishingImageShift3MChecks = {{
    {"FrontUDValue", "ImageShift3M_FrontSide", "ImageShift3M_FrontSideUD", false},
    {"FrontLRValue", "ImageShift3M_FrontSide", "ImageShift3M_FrontSideLR", false},
    {"BackUDValue", "ImageShift3M_BackSide", "ImageShift3M_BackSideUD", true},
    {"BackLRValue", "ImageShift3M_BackSide", "ImageShift3M_BackSideLR", true},
}};

// One row per image-shift form, identified by its form constant. The 3M row leaves the three
// setting texts empty, in line with its dialog having no ShiftSettings radio group; a reader of
// those columns must cope with empty strings. The four direction texts are filled in for all
// three.
constexpr std::array<FinishingImageShiftTexts, 3> kFinishingImageShiftTexts = {{
    {kFinishingFormImageShift1M, "ImageShift1M_ImageSetting", "ImageShift1M_PrinterSetting",
     "ImageShift1M_DriverSetting", "ImageShift1M_ShiftUp", "ImageShift1M_ShiftDown", "ImageShift1M_ShiftLeft",
     "ImageShift1M_ShiftRight"},
    {kFinishingFormImageShift2M, "ImageShift2M_ImageSetting", "ImageShift2M_PrinterSetting",
     "ImageShift2M_DriverSetting", "ImageShift2M_ShiftUp", "ImageShift2M_ShiftDown", "ImageShift2M_ShiftLeft",
     "ImageShift2M_ShiftRight"},
    {kFinishingFormImageShift3M, {}, {}, {}, "ImageShift3M_ShiftUp", "ImageShift3M_ShiftDown",
     "ImageShift3M_ShiftLeft", "ImageShift3M_ShiftRight"},
}};

// No row has a key or a record, so this table takes no part in the key checks and is not turned
// into shape rows below. Only the uniqueness of its ids is checked.
constexpr std::array<FinishingControlRow, 7> kFinishingDetailSetControls = {{
    {3001, kControlKindStaticText, {}, false},
    {3002, kControlKindDataBrowser, {}, false},
    {3003, kControlKindPushButton, {}, false},
    {3205, kControlKindPushButton, {}, false},
    {3206, kControlKindPushButton, {}, false},
    {3203, kControlKindRoundButton, {}, false},
    {3201, kControlKindPushButton, {}, false},
}};

// ---------------------------------------------------------------- checks

namespace {

using Controls = std::span<const FinishingControlRow>;

// Looks through the tables in the order given and returns the first row with the id, or null if
// none has it. The pointer leads into the table itself and not into a copy, so it stays valid
// after the temporary list of spans is gone.
constexpr const FinishingControlRow* FindRow(std::initializer_list<Controls> tables, SInt32 id) {
    for (Controls table : tables)
        for (const FinishingControlRow& row : table)
            if (row.controlID == id) return &row;
    return nullptr;
}

// Compares each row with those after it, so 53 rows take 53 * 52 / 2 = 1378 comparisons, all at
// compile time. An empty or one-row table passes. Two blank rows left by too large an array count
// both have id 0 and fail.
constexpr bool UniqueIDs(Controls table) {
    for (size_t i = 0; i < table.size(); ++i)
        for (size_t j = i + 1; j < table.size(); ++j)
            if (table[i].controlID == table[j].controlID) return false;
    return true;
}

// Checks in one direction only, from key rows to controls: a control that carries a key but has no
// key row doesn't fail here. The caller chooses the tables, and so decides which dialogs a panel's
// keys may reach.
constexpr bool KeysShowControls(std::span<const FinishingKeyRow> keys, std::initializer_list<Controls> tables) {
    for (const FinishingKeyRow& key : keys) {
        const FinishingControlRow* row = FindRow(tables, key.controlID);
        // The null test must come first, since the rest reads through the pointer. A control
        // without a record is refused even when its key matches, so changing a keyed control's
        // last column to false breaks the build here.
        if (!row || key.key.empty() || !row->data) return false;
        // A control carries its key, but for the dialogs' flag boxes and the
        // print-position radio group, which stand for a key they do not
        // write themselves.
        if (row->key.empty() ? row->kind != kControlKindCheckBox && row->kind != kControlKindRadioGroup : row->key != key.key) return false;
        for (SInt32 related : key.related)
            if (!FindRow(tables, related)) return false;
    }
    return true;
}

// A summary row needs a control with a key and a record, plus a title. Popup 1006 passes; its
// label 1005 would not, as it has a record but no key. Only the panel's own table is searched, so
// a dialog's control can't be summarized.
constexpr bool SummariesShowKeys(std::span<const FinishingSummaryRow> rows, Controls table) {
    for (const FinishingSummaryRow& summary : rows) {
        const FinishingControlRow* row = FindRow({table}, summary.controlID);
        if (!row || row->key.empty() || !row->data || summary.titleKey.empty()) return false;
    }
    return true;
}

// Edit text n with its key, then arrows n + 1 and labels n + 2 and n + 3,
// all with records.
constexpr bool FieldsFollowTheirEdits(std::span<const FinishingValueFieldRow> fields, Controls table) {
    for (const FinishingValueFieldRow& field : fields) {
        // The table's size stands for not found, as it is no valid index.
        size_t at = table.size();
        for (size_t i = 0; i < table.size(); ++i)
            if (table[i].controlID == field.editID) at = i;
        // One test covers two cases: an id that wasn't found, and an edit text with fewer than
        // three rows behind it. With 33 rows, a missing id gives 33 + 3, which is refused, and the
        // last start accepted is 29, whose labels end at row 32. Without it the reads of row[1] to
        // row[3] could run past the table.
        if (at + 3 >= table.size()) return false;
        const FinishingControlRow* row = &table[at];
        if (row[0].kind != kControlKindEditUnicodeText || row[0].key != field.key || row[1].kind != kControlKindLittleArrows ||
            row[1].controlID != field.editID + 1 || row[2].kind != kControlKindStaticText ||
            row[2].controlID != field.editID + 2 || row[3].kind != kControlKindStaticText || row[3].controlID != field.editID + 3)
            return false;
        // The edit text, the arrows and both labels each need a record; a label set to false, as
        // 7004 is in the divide-output dialog, would be refused in a value field.
        for (int k = 0; k < 4; ++k)
            if (!row[k].data) return false;
    }
    return true;
}

// Each check must share its key with some field of the same form and have both texts. The order of
// the two tables doesn't matter, and a field without a check is not reported.
constexpr bool ChecksNameFields(std::span<const FinishingCheckRow> checks,
                                std::span<const FinishingValueFieldRow> fields) {
    for (const FinishingCheckRow& check : checks) {
        bool found = false;
        for (const FinishingValueFieldRow& field : fields) found = found || field.key == check.key;
        if (!found || check.sideTitleKey.empty() || check.itemLabelKey.empty()) return false;
    }
    return true;
}

// The assertions below pick tables by index: 0 is divide output, 1 print position, 2 chapter, and
// 3 to 5 image shift 1M to 3M. Insert a new dialog at the end, or adjust every index.
constexpr Controls kDialogTables[] = {kFinishingDivideOutput1MControls, kFinishingPrintPosition1MControls,
                                      kFinishingChapter1MControls,      kFinishingImageShift1MControls,
                                      kFinishingImageShift2MControls,   kFinishingImageShift3MControls};

// Ids have to be unique here because FindRow stops at its first match and would never reach a
// second row with the same id.
static_assert(UniqueIDs(kFinishingMain1MControls) && UniqueIDs(kFinishingMain1PControls) &&
                  UniqueIDs(kFinishingDetailSetControls),
              "a panel's control table holds an id twice");
// Indexes are listed one by one, so a table added to kDialogTables is checked only once it is
// named here too.
static_assert(UniqueIDs(kDialogTables[0]) && UniqueIDs(kDialogTables[1]) && UniqueIDs(kDialogTables[2]) &&
                  UniqueIDs(kDialogTables[3]) && UniqueIDs(kDialogTables[4]) && UniqueIDs(kDialogTables[5]),
              "a dialog's control table holds an id twice");
// Searches the 1M panel and all six dialogs, since the joined table mixes keys of both.
static_assert(KeysShowControls(kFinishingMain1MKeys,
                               {kFinishingMain1MControls, kDialogTables[0], kDialogTables[1], kDialogTables[2],
                                kDialogTables[3], kDialogTables[4], kDialogTables[5]}),
              "a 1M key row names no control of the 1M panel or its dialogs, or another key than its control");
// Index 0 is left out on purpose of the table's contents: the 1P keys have no divide-output part,
// so such a key slipping in finds no control and fails.
static_assert(KeysShowControls(kFinishingMain1PKeys, {kFinishingMain1PControls, kDialogTables[1], kDialogTables[2],
                                                      kDialogTables[3], kDialogTables[4], kDialogTables[5]}),
              "a 1P key row names no control of the 1P panel or its dialogs, or another key than its control");
// Each summary is held against its own panel. The ids of the keyed controls differ between the
// panels, so swapping the two tables would fail.
static_assert(SummariesShowKeys(kFinishingMain1MSummary, kFinishingMain1MControls) &&
                  SummariesShowKeys(kFinishingMain1PSummary, kFinishingMain1PControls),
              "a summary row names no keyed control of its panel");
// Pairs each form's fields with the same form's controls; 15103 looked up in the 1M table would
// not be found.
static_assert(FieldsFollowTheirEdits(kFinishingImageShift1MFields, kFinishingImageShift1MControls) &&
                  FieldsFollowTheirEdits(kFinishingImageShift2MFields, kFinishingImageShift2MControls) &&
                  FieldsFollowTheirEdits(kFinishingImageShift3MFields, kFinishingImageShift3MControls),
              "a value field is not an edit text followed by its arrows and labels");
// The field tables are already tied to the controls by the assertion above, so a check that names
// a field also leads to a real edit text.
static_assert(ChecksNameFields(kFinishingImageShift1MChecks, kFinishingImageShift1MFields) &&
                  ChecksNameFields(kFinishingImageShift2MChecks, kFinishingImageShift2MFields) &&
                  ChecksNameFields(kFinishingImageShift3MChecks, kFinishingImageShift3MFields),
              "an OK check names no value field of its form");

}  // namespace

// ---------------------------------------------------------------- as the shapes take them

namespace {

// Numbers the records while copying the rows. Rows with a record get 0, 1, 2 and so on in table
// order, and the others get kPDENoRecord without using up a number. In the divide-output dialog
// 7001 gets none, 7002 gets 0, 7003 gets 1, 7702 gets 2 and 7703 gets 3.
template <size_t N>
constexpr std::array<PDEControlRow, N> ShapeRows(const std::array<FinishingControlRow, N>& rows) {
    std::array<PDEControlRow, N> out{};
    SInt32 next = 0;
    for (size_t i = 0; i < N; ++i)
        out[i] = {rows[i].controlID, rows[i].data ? next++ : kPDENoRecord, rows[i].kind, rows[i].key};
    return out;
}

// Turns each key row's view into a count and a pointer. The pointer leads to the kRel arrays, so
// nothing is copied; a row without related controls gets count 0. Entry i belongs to key row i,
// which KeyEntries relies on.
template <size_t N>
constexpr std::array<RelatedControlList, N> RelatedLists(const std::array<FinishingKeyRow, N>& keys) {
    std::array<RelatedControlList, N> out{};
    for (size_t i = 0; i < N; ++i) out[i] = {SInt32(keys[i].related.size()), keys[i].related.data()};
    return out;
}

// The result has one entry more than there are keys, and the loop doesn't touch that last one, so
// it stays as initialized. The related lists must come from the same key table, because both are
// read with the same index, and must be constants with static storage, because the entries keep
// their addresses.
template <size_t N>
constexpr std::array<SetupPPDKeyEntry, N + 1> KeyEntries(const std::array<FinishingKeyRow, N>& keys,
                                                          const std::array<RelatedControlList, N>& related) {
    std::array<SetupPPDKeyEntry, N + 1> out{};
    for (size_t i = 0; i < N; ++i) {
        // Stops one short of the buffer's size, so the zero from the initialization remains as the
        // terminator. A longer key would be cut off silently here; KeysFit turns that case into a
        // compile error.
        for (size_t c = 0; c < keys[i].key.size() && c + 1 < kSetupPPDKeySize; ++c) out[i].key[c] = keys[i].key[c];
        out[i].controlID = keys[i].controlID;
        // A key without related controls gets a null pointer and not the address of an empty list,
        // so a reader must test it before use.
        out[i].related = keys[i].related.empty() ? nullptr : &related[i];
    }
    return out;
}

template <size_t N>
constexpr std::array<PDEPanelSummaryRow, N> SummaryRows(const std::array<FinishingSummaryRow, N>& rows) {
    std::array<PDEPanelSummaryRow, N> out{};
    for (size_t i = 0; i < N; ++i) out[i] = {rows[i].controlID, rows[i].titleKey};
    return out;
}

// Named constants and not temporaries passed straight to KeyEntries: the finished key table points
// into them, and pointers to a temporary would not make a valid constant.
constexpr std::array<RelatedControlList, 62> kRelated1M = RelatedLists(kFinishingMain1MKeys);
constexpr std::array<RelatedControlList, 50> kRelated1P = RelatedLists(kFinishingMain1PKeys);

// Counts one character more than the key for its terminating zero. The longest key in the 1M
// table, DivideOutputSaveSettingsDontShow, has 32 characters and so needs room for 33.
template <size_t N>
constexpr bool KeysFit(const std::array<FinishingKeyRow, N>& keys) {
    for (const FinishingKeyRow& key : keys)
        if (key.key.size() + 1 > kSetupPPDKeySize) return false;
    return true;
}
static_assert(KeysFit(kFinishingMain1MKeys) && KeysFit(kFinishingMain1PKeys), "a key is too long for a key-table row");

}  // namespace

// The 24 rows with a record get the numbers 0 to 23, from label 1005 to button 1301; the 22 icons
// after them get none. Adding a record row in the middle shifts the numbers of all the later ones.
constexpr std::array<PDEControlRow, 46> kFinishingMain1MRows = ShapeRows(kFinishingMain1MControls);
constexpr std::array<PDEControlRow, 21> kFinishingMain1PRows = ShapeRows(kFinishingMain1PControls);
constexpr std::array<PDEControlRow, 14> kFinishingDivideOutput1MRows = ShapeRows(kFinishingDivideOutput1MControls);
constexpr std::array<PDEControlRow, 9> kFinishingPrintPosition1MRows = ShapeRows(kFinishingPrintPosition1MControls);
constexpr std::array<PDEControlRow, 13> kFinishingChapter1MRows = ShapeRows(kFinishingChapter1MControls);
// Here the records run from 0 for 5002 to 43 for 5303. BackAutoSetup (5010) gets 41 despite its
// low id, because numbers follow the table's order and it is listed after the back side's fields.
constexpr std::array<PDEControlRow, 53> kFinishingImageShift1MRows = ShapeRows(kFinishingImageShift1MControls);
constexpr std::array<PDEControlRow, 33> kFinishingImageShift2MRows = ShapeRows(kFinishingImageShift2MControls);
constexpr std::array<PDEControlRow, 31> kFinishingImageShift3MRows = ShapeRows(kFinishingImageShift3MControls);
// 62 keys and the extra last entry make 63. Keys and related lists must be of the same panel;
// mixing 1M with 1P doesn't compile, because both arguments have to agree on N.
constexpr std::array<SetupPPDKeyEntry, 63> SetupPPDKeyTableFinishingMain1M = KeyEntries(kFinishingMain1MKeys, kRelated1M);
constexpr std::array<SetupPPDKeyEntry, 51> SetupPPDKeyTableFinishingMain1P = KeyEntries(kFinishingMain1PKeys, kRelated1P);
constexpr std::array<PDEPanelSummaryRow, 15> kSummaryKeyTable1M = SummaryRows(kFinishingMain1MSummary);
constexpr std::array<PDEPanelSummaryRow, 7> kSummaryKeyTable1P = SummaryRows(kFinishingMain1PSummary);

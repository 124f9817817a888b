// A pane built only for the tests, never installed with the driver, and
// written the way every pane of the driver is: a descriptor for the pane
// shell, one main-panel form on the panel shape and one sub-dialog form on
// the dialog shape, and the core's detail-settings window and detail view.
//
// The main panel "1M" has two tabs: the first holds the output-face pop-up
// (103, "OutputFaceup"), the box that opens the "Options" dialog (101,
// "Tandem") and the detail-settings button (104); the second the back-side
// box (201, "PrintBackside").  The "Options" form "1M" has a note (301,
// "FormNote", stored through the core's encoder), a save-settings box (302)
// and a do-not-show box (303), greyed while the first is off.
#include "PDEDialogShape.h"
#include "PDEPaneShell.h"
#include "PDEPanelShape.h"
#include "PDEPlugin.h"

namespace {

constexpr SInt32 kOptionsGroup = 1;

enum : SInt32 {
    kTabs = 10,
    kJobPane = 11,
    kOutputPane = 12,
    kFaceTitle = 102,
    kFace = 103,
    kTandem = 101,
    kDetails = 104,
    kBackside = 201,
    kNoteLabel = 300,
    kNote = 301,
    kSave = 302,
    kNoShow = 303,
};

// ---------------------------------------------------------------- keys and rules

constexpr SInt32 kFaceRelated[] = {kFaceTitle};
constexpr RelatedControlList kFaceRelatedList{1, kFaceRelated};
constexpr SetupPPDKeyEntry kFormKeys[] = {
    {"OutputFaceup", kFace, &kFaceRelatedList},
    {"Tandem", kTandem, nullptr},
    {"PrintBackside", kBackside, nullptr},
    {"FormNote", kNote, nullptr},
    {"OptionsSaveSettings", kSave, nullptr},
    {"OptionsSaveSettingsDontShow", kNoShow, nullptr},
    {"", 0, nullptr},
};
constexpr SInt32 kFormKeyCount = SInt32(std::size(kFormKeys)) - 1;

// While the save-settings box is off, do-not-show is off and greyed.
const SInt32 kProgramEnd[] = {IDENT_NONE};
const ConstraintOption kGreyOut[] = {{O_OPE_GOUT, 0}};
const Feature kSaveOff[] = {{"OptionsSaveSettings", "UnChecked", 0, IDENT_EQU}};
const Feature kNoShowOff = {"OptionsSaveSettingsDontShow", "UnChecked", 0, IDENT_EVENT};
const ConstraintRule kOptionsRules[] = {
    {M_OPE_VRCHG, 0, 1, kSaveOff, 0, kProgramEnd, kNoShowOff, kNoShowOff, 1, kGreyOut},
    {MAIN_OPERATOR_MIN, 0, 0, nullptr, 0, nullptr, {}, {}, 0, nullptr},
};

// ---------------------------------------------------------------- the main panel

constexpr PDEControlRow kMainRows[] = {
    {.controlID = kFaceTitle, .kind = kControlKindStaticText},
    {.controlID = kFace, .record = 0, .kind = kControlKindPopupButton, .key = "OutputFaceup"},
    {.controlID = kTandem, .record = 1, .kind = kControlKindCheckBox, .key = "Tandem"},
    {.controlID = kDetails, .record = 2, .kind = kControlKindPushButton},
    {.controlID = kBackside, .record = 3, .kind = kControlKindCheckBox, .key = "PrintBackside"},
};
constexpr PDEPanelSummaryRow kMainSummary[] = {
    {kFace, "Form_OutputFace"}, {kTandem, "Form_Tandem"}, {kBackside, "Form_Backside"}};
constexpr PDEPanelDialogRow kRoads[] = {{kTandem, kOptionsGroup}};
constexpr PDEPanelSummaryDialogRow kSummaryDialogs[] = {{kTandem, kOptionsGroup, "Tandem", "True"}};
constexpr PDEPanelListRow kDetailList[] = {{kOptionsGroup, kTandem}};
constexpr SInt32 kDetailButtons[] = {kDetails};
constexpr SInt32 kWindowGroups[] = {kOptionsGroup};
constexpr SInt32 kTabPanes[] = {kJobPane, kOutputPane};

const PDEPanelForm kMainForm = {
    .windowName = "FormMain",
    .table = PDEControlTable(kMainRows),
    .summary = kMainSummary,
    .titleKey = "Form_Title",
    .keys = kFormKeys,
    .keyCount = kFormKeyCount,
    .dialogs = kRoads,
    .summaryDialogs = kSummaryDialogs,
    .detailList = kDetailList,
    .detailButtons = kDetailButtons,
    .windowGroups = kWindowGroups,
    .tabs = {kTabs, kTabPanes},
};
const MainPanelVTable* MainForm() { return PDEPanelShapeVTable<kMainForm>(); }

// ---------------------------------------------------------------- the dialog

constexpr PDEControlRow kOptionsRows[] = {
    {.controlID = kNoteLabel, .kind = kControlKindStaticText},
    {.controlID = kNote, .record = 0, .kind = kControlKindEditUnicodeText, .key = "FormNote"},
    {.controlID = kSave, .record = 1, .kind = kControlKindCheckBox},
    {.controlID = kNoShow, .record = 2, .kind = kControlKindCheckBox},
};
constexpr PDEDialogSummaryRow kOptionsSummary[] = {{.titleKey = "Options_Note", .controlID = kNote}};

const PDEDialogForm kOptionsForm = {
    .groupName = "Options",
    .table = PDEControlTable(kOptionsRows),
    .rules = kOptionsRules,
    .keys = kFormKeys,
    .keyCount = kFormKeyCount,
    .saveBoxID = kSave,
    .saveFlagKey = "OptionsSaveSettings",
    .noShowBoxID = kNoShow,
    .noShowFlagKey = "OptionsSaveSettingsDontShow",
    .summary = kOptionsSummary,
    .titleKey = "Options_Title",
};
const DialogVTable* OptionsForm() { return PDEDialogShapeVTable<kOptionsForm>(); }

// ---------------------------------------------------------------- the pane

constexpr PDEDetailControl kDetailSetControls[] = {
    {3001, kControlKindStaticText},
    {3002, kControlKindDataBrowser, PDEDetailControlRole::browser},
    {3003, kControlKindPushButton, PDEDetailControlRole::setButton},
    {3205, kControlKindPushButton, PDEDetailControlRole::openAll},
    {3206, kControlKindPushButton, PDEDetailControlRole::closeAll},
    {3201, kControlKindPushButton},
};
constexpr PDEDetailSettingsParams kDetailSettings = {
    .controls = kDetailSetControls,
    .groupCapacity = 1,
};

constexpr PluginItem kMainForms[] = {{1, "1M", MainForm}};
constexpr DialogItem kOptionsItems[] = {{1, "1M", "FormPane", "Options1M", OptionsForm}, kPDEDialogItemNone};
constexpr UIGroup kGroups[] = {{kOptionsGroup, "Options", kOptionsItems}};

// The pane saves nothing at a sync (its dialog writes at OK), so the core
// never stamps the per-user file for it.
constexpr PDEPaneDescriptor kFormPane = {
    .paneName = "FormPane",
    .mainForms = kMainForms,
    .groups = kGroups,
    .savesSettings = false,
    .detailLayout = "DetailInfo",
    .detailSettings = &kDetailSettings,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) void* FormPanePluginFactory(void* allocator, CFObject* type) {
    return CorePluginFactory(allocator, type, "FormPane", "jp.orvanta.print.pde.Q7R-3.FormPane", FourCC("OVFm"),
                             PDEPaneShellVTable<kFormPane>());
}

// The Tonal pane's main panels on the panel shape: 1MP (colour and the
// original's type), 2M (smoothing, density, toner save, draft) and 3M
// (colour, the original's type, four switches and the button that opens
// quality adjustment).  The 3M table also carries the quality-adjustment
// dialogs' keys without controls: they join the constraint passes and the
// reread of the ticket, its profile pop-ups keep the registered profiles,
// and it runs the pane's ticket salvage; it loads, saves and resets only
// its six own keys, and only in the model dictionary.
#include "PDEControlData.h"
#include "PDECoreContext.h"
#include "PDECoreFrame.h"
#include "PDECustomTicket.h"
#include "PDEPanelShape.h"
#include "TonalPlugin.h"

namespace {

constexpr OSType kCheckBox = kControlKindCheckBox;
constexpr OSType kPopup = kControlKindPopupButton;
constexpr OSType kRadio = kControlKindRadioGroup;
constexpr OSType kPush = kControlKindPushButton;
// Serves only rows 1000 and 1002 of the 3M table, which have neither a key nor a record number.
constexpr OSType kText = kControlKindStaticText;

// Named because two places must agree on it: the button's row in the 3M table and the test in
// QualityButtonChanged.
constexpr SInt32 kQualityButton = 1202;

// Each keyed control's title, which the passes grey out with it.
#define REL(id)                      \
    constexpr SInt32 kRel##id[] = {id}; \
    constexpr RelatedControlList kRel##id##List{1, kRel##id}
// REL(1000) defines the array kRel1000, holding the id 1000, and kRel1000List, a list of length 1
// that points to it. The key tables then attach that list to control 1001. A new title needs its
// line here before a key table can name it.
REL(1000);
REL(1002);
REL(3201);
REL(3203);
REL(3205);
REL(3301);
REL(3303);
REL(3305);
REL(3307);
REL(3401);
REL(3403);
REL(4001);
REL(4003);
REL(4005);
REL(4009);
REL(4011);
REL(4101);
REL(4103);
REL(4105);
REL(4107);
REL(4109);
REL(4111);
REL(4201);
REL(4203);
REL(4205);
REL(4207);
REL(4301);
REL(4303);
#undef REL

// Shared by all three forms: a single row that names no key and no controls.
const ConstraintRule kNoRules[] = {
    {MAIN_OPERATOR_MIN, 0, 0, nullptr, 0, nullptr, {}, {}, 0, nullptr},
};

// ---------------------------------------------------------------- 1MP

constexpr PDEControlRow kControlTable1MP[] = {
    {.controlID = 1001, .record = 0, .kind = kPopup, .key = "SelectColor"},
    {.controlID = 1003, .record = 1, .kind = kPopup, .key = "OriginalImageType"},
    {.controlID = 1201, .record = 2, .kind = kPush},
};
// The last row, with an empty key and control id 0, only ends the table. Push button 1201 has no
// key and therefore no row here.
const SetupPPDKeyEntry SetupPPDKeyTableImageMain1MP[] = {
    {"SelectColor", 1001, &kRel1000List},
    {"OriginalImageType", 1003, &kRel1002List},
    {"", 0, nullptr},
};
constexpr PDEPanelSummaryRow kSummaryKeyTable1MP[] = {
    {1001, "Image1MP_ColorMode"},
    {1003, "Image1MP_OrgImage"},
};

// ---------------------------------------------------------------- 2M

constexpr PDEControlRow kControlTable2M[] = {
    {.controlID = 1001, .record = 0, .kind = kPopup, .key = "Smoothing"},
    {.controlID = 1003, .record = 1, .kind = kPopup, .key = "PrintDensity"},
    {.controlID = 1004, .record = 2, .kind = kCheckBox, .key = "TonerSave"},
    {.controlID = 1005, .record = 3, .kind = kCheckBox, .key = "DraftPrint"},
    {.controlID = 1201, .record = 4, .kind = kPush},
};
// The two check boxes have nullptr in place of a list, as no separate title goes grey with them.
const SetupPPDKeyEntry SetupPPDKeyTableImageMain2M[] = {
    {"Smoothing", 1001, &kRel1000List}, {"PrintDensity", 1003, &kRel1002List},
    {"TonerSave", 1004, nullptr},       {"DraftPrint", 1005, nullptr},
    {"", 0, nullptr},
};
constexpr PDEPanelSummaryRow kSummaryKeyTable2M[] = {
    {1001, "Image2M_Smoothing"},
    {1003, "Image2M_Density"},
    {1004, "Image2M_TonerSave"},
    {1005, "Image2M_DraftPrint"},
};

// ---------------------------------------------------------------- 3M

constexpr PDEControlRow kControlTable3M[] = {
    {.controlID = 1001, .record = 0, .kind = kPopup, .key = "SelectColor"},
    {.controlID = 1004, .record = 1, .kind = kCheckBox, .key = "GlossyMode"},
    {.controlID = 1010, .record = 2, .kind = kCheckBox, .key = "TonerSave"},
    {.controlID = 1011, .record = 3, .kind = kCheckBox, .key = "Point4Character"},
    {.controlID = 1012, .record = 4, .kind = kCheckBox, .key = "DiminBarcode"},
    {.controlID = 1003, .record = 5, .kind = kPopup, .key = "OriginalImageType"},
    {.controlID = 1201, .record = 6, .kind = kPush},
    {.controlID = kQualityButton, .record = 7, .kind = kPush},
    {.controlID = 1000, .kind = kText},
    {.controlID = 1002, .kind = kText},
    // The quality-adjustment forms' keys; their controls are in the dialogs.
    {.controlID = 3202, .record = 8, .kind = kPopup, .key = "TextColorMatching"},
    {.controlID = 3204, .record = 9, .kind = kPopup, .key = "TextPureBlack"},
    {.controlID = 3206, .record = 10, .kind = kPopup, .key = "TextScreen"},
    {.controlID = 3302, .record = 11, .kind = kPopup, .key = "PhotoColorMatching"},
    {.controlID = 3304, .record = 12, .kind = kPopup, .key = "PhotoPureBlack"},
    {.controlID = 3306, .record = 13, .kind = kPopup, .key = "PhotoScreen"},
    {.controlID = 3308, .record = 14, .kind = kPopup, .key = "PhotoSmoothing"},
    {.controlID = 3402, .record = 15, .kind = kRadio, .key = "GraphicColorSetting"},
    {.controlID = 3404, .record = 16, .kind = kRadio, .key = "GraphicSmoothing"},
    {.controlID = 4002, .record = 17, .kind = kPopup, .key = "TextColorMatching"},
    {.controlID = 4004, .record = 18, .kind = kPopup, .key = "TextPureBlack"},
    {.controlID = 4006, .record = 19, .kind = kPopup, .key = "TextScreen"},
    {.controlID = 4010, .record = 20, .kind = kPopup, .key = "TextSourceProfile"},
    {.controlID = 4012, .record = 21, .kind = kPopup, .key = "TextDestinationProfile"},
    {.controlID = 4102, .record = 22, .kind = kPopup, .key = "PhotoColorMatching"},
    {.controlID = 4104, .record = 23, .kind = kPopup, .key = "PhotoPureBlack"},
    {.controlID = 4106, .record = 24, .kind = kPopup, .key = "PhotoScreen"},
    {.controlID = 4108, .record = 25, .kind = kPopup, .key = "PhotoSmoothing"},
    {.controlID = 4110, .record = 26, .kind = kPopup, .key = "PhotoSourceProfile"},
    {.controlID = 4112, .record = 27, .kind = kPopup, .key = "PhotoDestinationProfile"},
    {.controlID = 4202, .record = 28, .kind = kRadio, .key = "GraphicColorSetting"},
    {.controlID = 4204, .record = 29, .kind = kRadio, .key = "GraphicSmoothing"},
    {.controlID = 4206, .record = 30, .kind = kPopup, .key = "GraphicSourceProfile"},
    {.controlID = 4208, .record = 31, .kind = kPopup, .key = "GraphicDestinationProfile"},
    {.controlID = 4302, .record = 32, .kind = kPopup, .key = "SimulationProfile"},
    {.controlID = 4304, .record = 33, .kind = kPopup, .key = "SimGrayTreatment"},
    {.controlID = 4305, .record = 34, .kind = kCheckBox, .key = "SimMatchPaperColor"},
};
// Records 0 to 34 give 35 rows, and the two static texts, which have no record, make 37. A row
// added or removed must change this number too.
static_assert(std::size(kControlTable3M) == 37);

// A key added to the main panel itself has to be listed here as well as in the control table and
// the key table; otherwise it is treated like the dialogs' keys and the panel does not load, save
// or reset it.
constexpr std::string_view cfArrayOfThisDialog[] = {"SelectColor",  "GlossyMode",      "OriginalImageType",
                                                    "TonerSave",    "Point4Character", "DiminBarcode"};

// Covers the same six controls as the panel's own keys; the quality-adjustment keys have no
// summary row here.
constexpr PDEPanelSummaryRow kSummaryKeyTable3M[] = {
    {1001, "Image3M_ColorMode"},  {1004, "Image3M_GlossyMode"},   {1010, "Image3M_TonerSave"},
    {1011, "Image3M_4Character"}, {1012, "Image3M_DiminBarcode"}, {1003, "Image3M_OrgImage"},
};

// Every keyed row of a table is in the key table with its own control id
// and key, and the key table names no other key.
template <size_t Rows, size_t Keys>
constexpr bool KeysCoverTheTable(const PDEControlRow (&rows)[Rows], const SetupPPDKeyEntry (&keys)[Keys]) {
    for (const PDEControlRow& row : rows) {
        // Push buttons and static texts have no key, so they need no counterpart in the key table.
        if (row.key.empty()) continue;
        bool found = false;
        // Id and key must match in the same entry, since a key such as "TextScreen" occurs under
        // both 3206 and 4006.
        for (const SetupPPDKeyEntry& key : keys) found = found || (key.controlID == row.controlID && row.key == key.key);
        if (!found) return false;
    }
    for (const SetupPPDKeyEntry& key : keys) {
        if (key.controlID == 0) continue;
        bool found = false;
        // This direction compares the key alone. The 3M entry for control 3208 has no control row
        // of that id, yet it passes because row 3302 carries the same key, "PhotoColorMatching".
        for (const PDEControlRow& row : rows) found = found || row.key == key.key;
        if (!found) return false;
    }
    return true;
}

// The seven profile pop-ups of the 3M table, extended with the registered
// profiles of their types.
void ExtendProfilePopups(PDEPanelData* panel) {
    // Each row pairs a control id with the profile type to offer: 4010 gets the RGB colour
    // profiles, 4302 the simulation profiles. The result of each call is ignored, so a pop-up that
    // could not be extended does not keep the later ones from their turn.
    for (const TonalProfileKey& key : kTonalProfileKeys)
        TonalExtendProfilePopup(panel->session, key.profileType, PDEPanelDataFor(panel, key.controlID));
}

void RefreshPicture(PDEPanelData* panel) {
    // The state is null when the session has no context of the Tonal pane; the picture is then
    // left alone.
    if (TonalPaneState* state = ImagePluginGetStateArgument(panel->session))
        ImageDetailViewUpdateArgument(&state->detail, panel->session);
}

// Button 1202: the quality-adjustment dialog.  Unless it ends with OK, the
// model dictionary's strings go back to what they were when it opened.
// The dialog may have changed the registered profiles either way.
void QualityButtonChanged(PDEPanelData* panel, PDEControlData* data, SInt32 controlID) {
    // The form has one callback for changes, so other controls must be turned away here before a
    // dialog is opened.
    if (controlID != kQualityButton) return;
    PMPrintSession session = panel->session;
    CoreDialog* dialog = PDEPaneShellGetDialogArgument(session, kTonalQualityGroup);
    if (!dialog) return;
    CFMutableDictionaryRef model = PDECoreGetModelDictionary(session);
    // The copy has to be taken before the dialog opens, while the dictionary still holds the old
    // values. Without a model dictionary the copy is empty and nothing is put back later.
    CFMutableDictionaryRef copy = model ? CFDictionaryCreateMutableCopy(model) : CFMutableDictionaryRef();
    CoreDialogOpenArgument(dialog, 0, nullptr, session);
    // The result is read straight after the opening call, so this relies on that call returning
    // only once the dialog has ended.
    const bool ok = dialog->result == kCoreDialogResultOK;
    if (!ok && copy) CFDictionaryMapToDictionary(copy, model);
    // Must stay ahead of the return for OK, so that it runs for both outcomes: putting the
    // dictionary back does not undo a change to the registered profiles.
    ExtendProfilePopups(panel);
    if (ok) return;
    // Reached only when the dialog ended without OK: the button's own record, if it has a control,
    // is brought up to date, and the core update then runs with the restored dictionary in place.
    if (data && data->control) PDEControlDataUpdateSetting(data);
    PDECoreUpdateArgument(1, session);
}

void Main3MBeforeLoad(PDEPanelData* panel, const CFMutableDictionaryRef&, int target) {
    // The pane's own hook has the registered profiles read from the per-user file before the forms
    // load from it. Extending the pop-ups at this point lets them offer those profiles by the time
    // the saved choices are loaded. Other targets leave the pop-ups as they are.
    if (target == kPDETargetUserPList) ExtendProfilePopups(panel);
}

}  // namespace

// A key does not identify a row here, but a control id does: "TextColorMatching" stands at 3202
// and again at 4002, once for each set of dialog controls. The seven profile keys appear only
// among the ids from 4000 up.
const SetupPPDKeyEntry SetupPPDKeyTableImageMain3M[] = {
    {"SelectColor", 1001, &kRel1000List},
    {"OriginalImageType", 1003, &kRel1002List},
    {"GlossyMode", 1004, nullptr},
    {"TonerSave", 1010, nullptr},
    {"Point4Character", 1011, nullptr},
    {"DiminBarcode", 1012, nullptr},
    {"TextColorMatching", 3202, &kRel3201List},
    {"TextPureBlack", 3204, &kRel3203List},
    {"TextScreen", 3206, &kRel3205List},
    // A row whose control no window has: the passes act on nothing for it.
    {"PhotoColorMatching", 3208, &kRel3301List},
    {"PhotoColorMatching", 3302, &kRel3301List},
    {"PhotoPureBlack", 3304, &kRel3303List},
    {"PhotoScreen", 3306, &kRel3305List},
    {"PhotoSmoothing", 3308, &kRel3307List},
    {"GraphicColorSetting", 3402, &kRel3401List},
    {"GraphicSmoothing", 3404, &kRel3403List},
    {"TextColorMatching", 4002, &kRel4001List},
    {"TextPureBlack", 4004, &kRel4003List},
    {"TextScreen", 4006, &kRel4005List},
    {"TextSourceProfile", 4010, &kRel4009List},
    {"TextDestinationProfile", 4012, &kRel4011List},
    {"PhotoColorMatching", 4102, &kRel4101List},
    {"PhotoPureBlack", 4104, &kRel4103List},
    {"PhotoScreen", 4106, &kRel4105List},
    {"PhotoSmoothing", 4108, &kRel4107List},
    {"PhotoSourceProfile", 4110, &kRel4109List},
    {"PhotoDestinationProfile", 4112, &kRel4111List},
    {"GraphicColorSetting", 4202, &kRel4201List},
    {"GraphicSmoothing", 4204, &kRel4203List},
    {"GraphicSourceProfile", 4206, &kRel4205List},
    {"GraphicDestinationProfile", 4208, &kRel4207List},
    {"SimulationProfile", 4302, &kRel4301List},
    {"SimGrayTreatment", 4304, &kRel4303List},
    {"SimMatchPaperColor", 4305, nullptr},
    {"", 0, nullptr},
};
// Leaves out the closing row: 35 rows give a count of 34. That is one more than the 33 keyed rows
// of the control table, because of the extra entry for 3208.
const SInt32 iCountSetupPPDKeyTableImageMain3M = SInt32(std::size(SetupPPDKeyTableImageMain3M)) - 1;

namespace {

// These sizes include the closing row of each table, so 1MP has 2 keys, 2M has 4 and 3M has 34.
// Adding a key means raising the number here.
static_assert(std::size(SetupPPDKeyTableImageMain1MP) == 3 && std::size(SetupPPDKeyTableImageMain2M) == 5 &&
              std::size(SetupPPDKeyTableImageMain3M) == 35);

// The form is a template argument of PDEPanelShapeVTable below, so it has to remain an object with
// static storage. Its key count is 2, the closing row left out.
const PDEPanelForm kImageMain1MPForm = {
    .windowName = "Tonal1MP",
    .table = PDEControlTable(kControlTable1MP),
    .summary = kSummaryKeyTable1MP,
    .titleKey = "Image1MP_Title",
    .keys = SetupPPDKeyTableImageMain1MP,
    .keyCount = SInt32(std::size(SetupPPDKeyTableImageMain1MP)) - 1,
    .rules = kNoRules,
    .detailWindowFirst = false,
    .paneDetail = RefreshPicture,
    .savesEveryTarget = true,
};

// Differs from the 1MP form only in its window, title and tables; the key count is 4.
const PDEPanelForm kImageMain2MForm = {
    .windowName = "Tonal2M",
    .table = PDEControlTable(kControlTable2M),
    .summary = kSummaryKeyTable2M,
    .titleKey = "Image2M_Title",
    .keys = SetupPPDKeyTableImageMain2M,
    .keyCount = SInt32(std::size(SetupPPDKeyTableImageMain2M)) - 1,
    .rules = kNoRules,
    .detailWindowFirst = false,
    .paneDetail = RefreshPicture,
    .savesEveryTarget = true,
};

// The same two groups that the pane's descriptor registers its dialogs under, quality adjustment
// and profile management.
constexpr SInt32 kWindowGroups[] = {kTonalQualityGroup, kTonalProfileGroup};

// Only this form sets a change callback, a load hook, window groups and own keys, and it leaves
// savesEveryTarget at its default, unlike the other two. Designated initialisers must follow the
// order in which the struct declares its members, so a new one has to go in at its proper place.
const PDEPanelForm kImageMain3MForm = {
    .windowName = "Tonal3M",
    .table = PDEControlTable(kControlTable3M),
    .summary = kSummaryKeyTable3M,
    .titleKey = "Image3M_Title",
    .keys = SetupPPDKeyTableImageMain3M,
    .keyCount = SInt32(std::size(SetupPPDKeyTableImageMain3M)) - 1,
    .rules = kNoRules,
    .windowGroups = kWindowGroups,
    .detailWindowFirst = false,
    .changesWhenPrinted = false,
    .changed = QualityButtonChanged,
    .salvage = true,
    .paneDetail = RefreshPicture,
    .ownKeys = cfArrayOfThisDialog,
    .beforeLoad = Main3MBeforeLoad,
};

}  // namespace

// Each function returns the table made for its own form. The pane's list of main forms refers to
// these three functions under the names "1MP", "2M" and "3M".
const MainPanelVTable* ImageMain1MPQueryInterface() { return PDEPanelShapeVTable<kImageMain1MPForm>(); }
const MainPanelVTable* ImageMain2MQueryInterface() { return PDEPanelShapeVTable<kImageMain2MForm>(); }
const MainPanelVTable* ImageMain3MQueryInterface() { return PDEPanelShapeVTable<kImageMain3MForm>(); }

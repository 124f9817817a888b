// The quality-adjustment dialog's two forms on the dialog shape: 1M (nine
// settings of the text, photo and graphics parts) and 2M (eighteen, with
// the colour-profile pop-ups, and buttons that read the printer's profiles
// again, start the colour application and open profile management).  They
// have no flag boxes: IsSaved is always false, OK never refuses and writes
// the model dictionary and the ticket, and SaveData writes every target.
// Their passes use the 3M main panel's key table and PPD constraint list.
// While the job is printed, the 2M form writes only its profile keys, as
// plain text with their "_2" and "_MIB" companions.
#include "PDEControlData.h"
#include "PDEControlToolkit.h"
#include "PDECoreContext.h"
#include "PDECustomControlTicket.h"
#include "PDECustomTicket.h"
#include "PDEDialogShape.h"
#include "PDEPlugin.h"
#include "PDETextInfo.h"
#include "System/PFLaunch.h"
#include "TonalPlugin.h"
#include "CF/Bundle.h"

#include <cstdio>

namespace {

constexpr OSType kCheckBox = kControlKindCheckBox;
constexpr OSType kPopup = kControlKindPopupButton;
constexpr OSType kRadio = kControlKindRadioGroup;
constexpr OSType kPush = kControlKindPushButton;
constexpr OSType kText = kControlKindStaticText;
constexpr OSType kGroup = kControlKindGroupBox;

// The same ids are rows of the 2M table and cases in QualityChanged. Their rows have no key, which
// is what leads a click on them past the ticket code and into the switch.
enum : SInt32 {
    kRereadButton = 4500,
    kLaunchButton = 4501,
    kManageButton = 4502,
};

const ConstraintRule kNoRules[] = {
    {MAIN_OPERATOR_MIN, 0, 0, nullptr, 0, nullptr, {}, {}, 0, nullptr},
};

// ---------------------------------------------------------------- tables

constexpr PDEControlRow kControlTable1M[] = {
    {.controlID = 3200, .kind = kGroup},
    {.controlID = 3201, .kind = kText},
    {.controlID = 3202, .record = 0, .kind = kPopup, .key = "TextColorMatching"},
    {.controlID = 3203, .kind = kText},
    {.controlID = 3204, .record = 1, .kind = kPopup, .key = "TextPureBlack"},
    {.controlID = 3205, .kind = kText},
    {.controlID = 3206, .record = 2, .kind = kPopup, .key = "TextScreen"},
    {.controlID = 3300, .kind = kGroup},
    {.controlID = 3301, .kind = kText},
    {.controlID = 3302, .record = 3, .kind = kPopup, .key = "PhotoColorMatching"},
    {.controlID = 3303, .kind = kText},
    {.controlID = 3304, .record = 4, .kind = kPopup, .key = "PhotoPureBlack"},
    {.controlID = 3305, .kind = kText},
    {.controlID = 3306, .record = 5, .kind = kPopup, .key = "PhotoScreen"},
    {.controlID = 3307, .kind = kText},
    {.controlID = 3308, .record = 6, .kind = kPopup, .key = "PhotoSmoothing"},
    {.controlID = 3400, .kind = kGroup},
    {.controlID = 3401, .kind = kText},
    {.controlID = 3402, .record = 7, .kind = kRadio, .key = "GraphicColorSetting"},
    {.controlID = 3403, .kind = kText},
    {.controlID = 3404, .record = 8, .kind = kRadio, .key = "GraphicSmoothing"},
};
// Nine of the 21 rows have a record, numbered 0 to 8; the group boxes and texts have none.
static_assert(std::size(kControlTable1M) == 21);

// The record number is the index into the dialog's records. The three buttons stand last but take
// 0 to 2, so the settings run from 3 to 20, eighteen in all. The order of the rows is also the
// order of the lines in the summary.
constexpr PDEControlRow kControlTable2M[] = {
    {.controlID = 4000, .kind = kGroup},
    {.controlID = 4001, .kind = kText},
    {.controlID = 4002, .record = 3, .kind = kPopup, .key = "TextColorMatching"},
    {.controlID = 4003, .kind = kText},
    {.controlID = 4004, .record = 4, .kind = kPopup, .key = "TextPureBlack"},
    {.controlID = 4005, .kind = kText},
    {.controlID = 4006, .record = 5, .kind = kPopup, .key = "TextScreen"},
    {.controlID = 4009, .kind = kText},
    {.controlID = 4010, .record = 6, .kind = kPopup, .key = "TextSourceProfile"},
    {.controlID = 4011, .kind = kText},
    {.controlID = 4012, .record = 7, .kind = kPopup, .key = "TextDestinationProfile"},
    {.controlID = 4100, .kind = kGroup},
    {.controlID = 4101, .kind = kText},
    {.controlID = 4102, .record = 8, .kind = kPopup, .key = "PhotoColorMatching"},
    {.controlID = 4103, .kind = kText},
    {.controlID = 4104, .record = 9, .kind = kPopup, .key = "PhotoPureBlack"},
    {.controlID = 4105, .kind = kText},
    {.controlID = 4106, .record = 10, .kind = kPopup, .key = "PhotoScreen"},
    {.controlID = 4107, .kind = kText},
    {.controlID = 4108, .record = 11, .kind = kPopup, .key = "PhotoSmoothing"},
    {.controlID = 4109, .kind = kText},
    {.controlID = 4110, .record = 12, .kind = kPopup, .key = "PhotoSourceProfile"},
    {.controlID = 4111, .kind = kText},
    {.controlID = 4112, .record = 13, .kind = kPopup, .key = "PhotoDestinationProfile"},
    {.controlID = 4200, .kind = kGroup},
    {.controlID = 4201, .kind = kText},
    {.controlID = 4202, .record = 14, .kind = kRadio, .key = "GraphicColorSetting"},
    {.controlID = 4203, .kind = kText},
    {.controlID = 4204, .record = 15, .kind = kRadio, .key = "GraphicSmoothing"},
    {.controlID = 4205, .kind = kText},
    {.controlID = 4206, .record = 16, .kind = kPopup, .key = "GraphicSourceProfile"},
    {.controlID = 4207, .kind = kText},
    {.controlID = 4208, .record = 17, .kind = kPopup, .key = "GraphicDestinationProfile"},
    {.controlID = 4300, .kind = kGroup},
    {.controlID = 4301, .kind = kText},
    {.controlID = 4302, .record = 18, .kind = kPopup, .key = "SimulationProfile"},
    {.controlID = 4303, .kind = kText},
    {.controlID = 4304, .record = 19, .kind = kPopup, .key = "SimGrayTreatment"},
    {.controlID = 4305, .record = 20, .kind = kCheckBox, .key = "SimMatchPaperColor"},
    {.controlID = kRereadButton, .record = 0, .kind = kPush},
    {.controlID = kLaunchButton, .record = 1, .kind = kPush},
    {.controlID = kManageButton, .record = 2, .kind = kPush},
};
static_assert(std::size(kControlTable2M) == 42);

// Every profile key's row is a pop-up of the 2M table.
constexpr bool ProfileKeysAreRows() {
    // Id, key and kind have to agree within a single row. Changing one of them in just one of the
    // two tables stops the build, where at run time the pop-up of a profile key would simply not
    // be found.
    for (const TonalProfileKey& key : kTonalProfileKeys) {
        bool found = false;
        for (const PDEControlRow& row : kControlTable2M)
            found = found || (row.controlID == key.controlID && row.key == key.key && row.kind == kPopup);
        if (!found) return false;
    }
    return true;
}
static_assert(ProfileKeysAreRows());

// A summary line is tied to its control by the id. Both texts are keys into the bundle's
// "Localizable" table, not the words shown.
struct QualitySummaryRow {
    SInt32 controlID;
    std::string_view titleKey;
    std::string_view header;  // the section that begins at this row ("" none)
};
constexpr QualitySummaryRow kSummaryKeyTable1M[] = {
    {3202, "QualityAdjustment1M_TextColorMatching", "QualityAdjustment1M_Text"},
    {3204, "QualityAdjustment1M_TextPureBlack", ""},
    {3206, "QualityAdjustment1M_TextScreen", ""},
    {3302, "QualityAdjustment1M_PhotoColorMatching", "QualityAdjustment1M_Photo"},
    {3304, "QualityAdjustment1M_PhotoPureBlack", ""},
    {3306, "QualityAdjustment1M_PhotoScreen", ""},
    {3308, "QualityAdjustment1M_PhotoSmoothing", ""},
    {3402, "QualityAdjustment1M_FigureColor", "QualityAdjustment1M_Figure"},
    {3404, "QualityAdjustment1M_FigureScreen", ""},
};
// The names here differ from the control table's, so matching by name would fail: 4010 has the key
// "TextSourceProfile" there and the title "QualityAdjustment2M_TextInputProfile" here, and
// "Graphic" becomes "Figure". A new setting needs a row in both tables to show up in the summary.
constexpr QualitySummaryRow kSummaryKeyTable2M[] = {
    {4002, "QualityAdjustment2M_TextColorMatching", "QualityAdjustment2M_Text"},
    {4004, "QualityAdjustment2M_TextPureBlack", ""},
    {4006, "QualityAdjustment2M_TextScreen", ""},
    {4010, "QualityAdjustment2M_TextInputProfile", ""},
    {4012, "QualityAdjustment2M_TextOutputProfile", ""},
    {4102, "QualityAdjustment2M_PhotoColorMatching", "QualityAdjustment2M_Photo"},
    {4104, "QualityAdjustment2M_PhotoPureBlack", ""},
    {4106, "QualityAdjustment2M_PhotoScreen", ""},
    {4108, "QualityAdjustment2M_PhotoSmoothing", ""},
    {4110, "QualityAdjustment2M_PhotoInputProfile", ""},
    {4112, "QualityAdjustment2M_PhotoOutputProfile", ""},
    {4202, "QualityAdjustment2M_FigureColor", "QualityAdjustment2M_Figure"},
    {4204, "QualityAdjustment2M_FigureScreen", ""},
    {4206, "QualityAdjustment2M_FigureInputProfile", ""},
    {4208, "QualityAdjustment2M_FigureOutputProfile", ""},
    {4302, "QualityAdjustment2M_SimulationProfile", "QualityAdjustment2M_Simulation"},
    {4304, "QualityAdjustment2M_SimulationGrayTreatment", ""},
    {4305, "QualityAdjustment2M_SimulationMatchPaperColor", ""},
};
constexpr std::string_view kTopHeader1M = "QualityAdjustment1M_Top";
constexpr std::string_view kTopHeader2M = "QualityAdjustment2M_Top";

// Declared ahead because Is2M needs the address of the 2M form, while the definitions need the
// callbacks that follow.
extern const PDEDialogForm kQuality1MForm;
extern const PDEDialogForm kQuality2MForm;

// ---------------------------------------------------------------- helpers

CFStringRef Localized(std::string_view key) {
    return CFBundleCopyLocalizedString(PDECoreGetBundle(), std::string(key), "Localizable");
}

// Gives 0 for a record without a control or a control without an id. No row of either table has
// the id 0, so QualityChanged then does nothing.
SInt32 ControlIDOf(const PDEControlData* data) {
    ControlID id{0, 0};
    if (!data || !data->control || GetControlID(data->control, &id) != kPDENoErr) return 0;
    return id.id;
}

// The forms are told apart by address, so a record must point at the form object itself; a copy of
// the 2M form would be treated as 1M.
bool Is2M(const PDEDialogRecord* record) { return record && record->form == &kQuality2MForm; }

// Each pop-up is extended with the type its key names. This runs when the window opens, after a
// successful re-read, after OK in profile management and before values are loaded from the
// per-user file, the moments at which the list may be out of date.
void ExtendProfilePopups(PDEDialogRecord* record) {
    for (const TonalProfileKey& key : kTonalProfileKeys)
        TonalExtendProfilePopup(record->session, key.profileType, PDEDialogRecordFor(record, key.controlID));
}

// The pop-ups and boxes take their items from the PPD, then every record
// is shown again and the group boxes get their font; the 2M form's
// profile pop-ups add the registered
// profiles, and its re-read button may be used while the pane reads the
// printer's profile table.
void QualityOpened(PDEDialogRecord* record, WindowRef window) {
    for (const PDEControlRow& row : record->form->table.rows()) {
        // The record number is tested first because it is used as an index just below. Radio
        // groups and push buttons get no items here.
        if (row.record < 0 || (row.kind != kPopup && row.kind != kCheckBox)) continue;
        PDEControlData& data = record->records[size_t(row.record)];
        // A row whose control is not in the window is passed over and its record stays as it is.
        if (ControlRef control = PDEFindPaneControl(window, row.controlID))
            PDECustomSetPPDItemsForControlArgument(PDEControlRowKey(row), row.kind, control, data.option,
                                                   record->session);
    }
    // The values are shown after the items are in, since a pop-up can show a value only when its
    // menu holds it.
    PDEDialogSetControlValues(record);
    // From system 10.3 on the group boxes' titles are in the mini system font.
    static constexpr SInt32 kBoxes1M[] = {3200, 3300, 3400};
    static constexpr SInt32 kBoxes2M[] = {4000, 4100, 4200, 4300};
    // The version has one hexadecimal digit for each of the last two parts: 10.2.8 is 0x1028 and
    // stays below the limit, 10.3 is 0x1030 and passes.
    if (GetSystemVersion() > 0x102F)
        for (SInt32 id : Is2M(record) ? std::span<const SInt32>(kBoxes2M) : std::span<const SInt32>(kBoxes1M))
            if (ControlRef box = PDEFindPaneControl(window, id)) {
                ControlFontStyleRec style{};
                // The mask names the font as the one field that counts, so the zeros in the rest
                // of the style don't reset size, colour or alignment.
                style.flags = kControlUseFontMask;
                style.font = kControlFontMiniSystemFont;
                SetControlFontStyle(box, &style);
            }
    if (!Is2M(record)) return;
    ExtendProfilePopups(record);
    // This is the starting value for each opening of the window; RereadProfiles changes it later
    // according to what the printer answered.
    if (TonalPaneState* state = ImagePluginGetStateArgument(record->session))
        state->rereadAllowed = state->profiles && state->profiles->enabled;
}

void QualityRefresh(PDEDialogRecord* record, WindowRef) {
    if (!Is2M(record)) return;
    PDEControlData* button = PDEDialogRecordFor(record, kRereadButton);
    if (!button || !button->control) return;
    TonalPaneState* state = ImagePluginGetStateArgument(record->session);
    // The button follows the flag at each refresh. Without a pane state there is nothing to read
    // into, and it is disabled.
    if (state && state->rereadAllowed)
        EnableControl(button->control);
    else
        DisableControl(button->control);
}

// 4500: the printer's profiles read again inside the wait message.
void RereadProfiles(PDEDialogRecord* record) {
    TonalPaneState* state = ImagePluginGetStateArgument(record->session);
    if (!state || !state->profiles) return;
    // The message starts after the early return, and each case below leaves the switch by break,
    // so the start is matched by the end on all paths.
    WindowRef wait = WaitMessageStart(nullptr);
    // Three outcomes are kept apart. Profiles read: the pop-ups are rebuilt and the button stays
    // usable. Asked but nothing read: the pop-ups stay as they are and the button is barred. Not
    // asked: neither changes, as nothing was learned about the printer.
    switch (ProfileContextReadPrinterArgument(state->profiles.get(), record->session)) {
    case ProfileReadResult::kRead:
        ExtendProfilePopups(record);
        state->rereadAllowed = true;
        break;
    case ProfileReadResult::kNothingRead:
        state->rereadAllowed = false;
        break;
    case ProfileReadResult::kNotAsked:
        break;
    }
    WaitMessageEnd(wait);
}

// 4501: the colour application of "ApplicationPath"; what the launch gives
// is only logged.
void LaunchColourApplication(PDEDialogRecord* record) {
    CFDictionaryRef group = PDEDialogCopyGroupDictionary(record->session, "QualityAdjustment");
    CFStringRef path = CFAsString(CFDictionaryGetValue(group, "ApplicationPath"));
    // Without a configured path nothing is launched or logged; the caller updates the dialog all
    // the same.
    if (!path || CFStringGetLength(path) == 0) return;
    LaunchParamBlockRec block;
    block.applicationPath = CFStringUTF8(path);
    // With launchContinue this process goes on running beside the launched application instead of
    // giving way to it.
    block.launchControlFlags = launchContinue | launchNoFileFlags;
    const OSErr err = LaunchApplication(&block);
    std::fprintf(stderr, "Tonal: colour application %s -> %d\n", block.applicationPath.c_str(), int(err));
}

// 4502: profile management.  Its OK changes the registered profiles the
// pop-ups offer; anything else reads them back from the per-user file.
// Without a profile context there are no tables to manage: nothing opens.
bool ManageProfiles(PDEDialogRecord* record) {
    CoreDialog* dialog = PDEPaneShellGetDialogArgument(record->session, kTonalProfileGroup);
    // The context is checked before the dialog opens, because the tables the dialog edits live in
    // it.
    if (!dialog || !ImagePluginGetProfileContext(record->session)) return false;
    CoreDialogOpenArgument(dialog, 0, nullptr, record->session);
    // The result is read straight after the open call, so this relies on that call returning only
    // once the dialog has closed.
    if (dialog->result == kCoreDialogResultOK) {
        ExtendProfilePopups(record);
        return true;
    }
    // Reloading replaces whatever the cancelled dialog changed in memory. The false answer tells
    // QualityChanged that there is nothing to update.
    ImagePluginLoadProfileContext(record->session);
    return false;
}

// A changed control is traced from its record to its id and from there to its row. Rows with a key
// are settings: the ticket is written first, then the record, then the dialog is updated. Rows
// without a key are the buttons.
OSStatus QualityChanged(PDEDialogRecord* record, WindowRef window, PDEControlData* data) {
    const SInt32 id = ControlIDOf(data);
    const PDEControlRow* row = record->form->table.find(id);
    if (!row || row->record < 0) return kPDENoErr;
    PMPrintSession session = record->session;
    if (!row->key.empty()) {
        const CFStringRef key = PDEControlRowKey(*row);
        if (row->kind == kPopup)
            PDECustomSetJobTicketWithPopupButtonArgument(key, data->control, data->option, session);
        else if (row->kind == kRadio)
            PDECustomSetJobTicketWithRadioButtonArgument(key, data->control, data->option, session);
        else if (row->kind == kCheckBox)
            PDECustomSetJobTicketWithCheckboxArgument(key, data->control, data->option, session);
        // The record takes the new setting before PDEDialogUpdate runs, so the update works from
        // the present choice and not the previous one.
        PDEControlDataUpdateSetting(data);
        return PDEDialogUpdate(record, window);
    }
    // Only keyless rows with a record get this far. The 1M table has none, so these cases concern
    // the 2M form alone.
    switch (id) {
    case kRereadButton:
        RereadProfiles(record);
        return kPDENoErr;
    case kLaunchButton:
        LaunchColourApplication(record);
        PDEControlDataUpdateSetting(data);
        return PDEDialogUpdate(record, window);
    case kManageButton:
        // A cancelled management dialog skips the update: the registered profiles are back to what
        // the file holds and the pop-ups were not touched.
        if (!ManageProfiles(record)) return kPDENoErr;
        PDEControlDataUpdateSetting(data);
        return PDEDialogUpdate(record, window);
    default:
        return kPDENoErr;
    }
}

// OK takes every control's value, writes the model dictionary and copies
// its strings into the ticket; it never keeps the window open.
OSStatus QualityCommitOK(PDEDialogRecord* record) {
    PMPrintSession session = record->session;
    // The controls are read first, so that the save below writes what is on screen.
    PDEDialogReadControls(record);
    CFMutableDictionaryRef model = PDECoreGetModelDictionary(session);
    PMTicketRef settings = 0;
    // Stays null when there is no print settings ticket, and the test below then leaves out both
    // writes.
    CFMutableDictionaryRef ticketPPD;
    if (GetTicket(session, kPMPrintSettingsTicketKey, &settings) == kPDENoErr && settings)
        PMTicketGetPPDDict(settings, &ticketPPD);
    // The model dictionary and the ticket are written together or not at all, so OK can't leave
    // them with different settings. A missing one is not reported as an error.
    if (model && ticketPPD) {
        PDEDialogShapeSaveData(record, record->window, model, kPDETargetModelDictionary);
        // The ticket is filled from the saved dictionary and not from the records, so it depends
        // on the save in the line before.
        CFDictionaryMapToDictionary(model, ticketPPD);
    }
    return kPDENoErr;
}

// Nothing can be refused here, but the records are still brought up to date with the controls for
// whoever looks at them next.
Boolean QualityCheckOK(PDEDialogRecord* record) {
    PDEDialogReadControls(record);
    return true;
}

// While the job is printed only the profile keys are written, and only
// into the model dictionary; otherwise every key as the shape writes it.
OSStatus Quality2MSaveData(PDEDialogRecord* record, const CFMutableDictionaryRef& dict, SInt32 target,
                           Boolean* refused) {
    // Outside printing the form has no special treatment, and the shape's ordinary save also
    // settles the refused flag.
    if (!PDECoreIsPrintedArgument(record->session)) return PDEDialogSaveData(record, dict, target, refused);
    // The flag is optional for the caller; when given, it is cleared, as this path never refuses.
    if (refused) *refused = false;
    TonalPaneState* state = ImagePluginGetStateArgument(record->session);
    std::vector<TonalProfileChoice> choices;
    // The index i is used for both kTonalProfileKeys and the state's ppdOnly options, so the two
    // have to keep the same order and length.
    for (size_t i = 0; i < kTonalProfileKeys.size(); ++i) {
        PDEControlData* data = PDEDialogRecordFor(record, kTonalProfileKeys[i].controlID);
        if (!data) continue;
        // A disabled pop-up is handed over too, marked as such, and the writer decides what
        // becomes of it. Each choice carries its key because a missing record leaves a gap, after
        // which places in the list no longer match those in kTonalProfileKeys.
        choices.push_back({.key = kTonalProfileKeys[i].key,
                           .choice = PDEControlDataGetPPDValueString(data),
                           .ppdOption = state ? state->ppdOnly[i].get() : nullptr,
                           .enabled = data->enabled != 0});
    }
    TonalWritePrintedProfileKeys(dict, target, choices);
    return kPDENoErr;
}

// A registered profile stored in the per-user file can be chosen only once
// the pop-ups offer the registered profiles.
OSStatus Quality2MLoadData(PDEDialogRecord* record, const CFMutableDictionaryRef& dict, SInt32 target) {
    // For the other targets the pop-ups keep the items they have. The extension must stay before
    // PDEDialogLoadValues, as a value is matched against the items present at that moment.
    if (target == kPDETargetUserPList) ExtendProfilePopups(record);
    PDEDialogLoadValues(record, dict);
    return kPDENoErr;
}

// The choice comes from the job ticket and not from the record. 1M finds its text in the PPD and
// translates it; without a choice it gives nothing and the line is dropped. 2M asks the record's
// option, because registered profiles are items there and not in the PPD, and falls back to the
// option's default text.
CFStringRef SummaryValue(PDEDialogRecord* record, const PDEControlRow& row, PDEControlData* data) {
    CFStringRef choice;
    // Whatever a failed read may have left in the string is discarded.
    if (PDECustomGetJobTicketPPDDict(record->session, PDEControlRowKey(row), &choice) != kPDENoErr) choice = nullptr;
    if (!Is2M(record)) {
        if (!choice) return nullptr;
        ppd_file_t* ppd = nullptr;
        GetPPDReference(record->session, &ppd);
        CFStringRef alias = PDECustomGetPPDAliasItem(PDEControlRowKey(row), choice, ppd);
        return alias ? Localized(CFStringUTF8(alias)) : CFStringRef();
    }
    CFStringRef alias = choice ? PPDUIOptionKeyToAlias(data->option, choice) : CFStringRef();
    return alias ? alias : PPDUIOptionGetDefaultAlias(data->option);
}

// Titles and values are parallel arrays, so a pair is added whole or not at all; a single append
// would shift every later value against its title. Headers pass an empty string as their value,
// which counts as present.
void AppendPair(const CFMutableArrayRef& titles, const CFMutableArrayRef& values, const CFStringRef& title,
                const CFStringRef& value) {
    if (!title || !value) return;
    CFArrayAppendValue(titles, title);
    CFArrayAppendValue(values, value);
}

// The top header and the text section's before the text's first row, each
// other section's header before its first row, indented by four, the rows
// by eight; a header whenever its row is enabled, a row only with a title
// and a value.
OSStatus QualityGetSummary(PDEDialogRecord* record, const CFMutableArrayRef& titles, const CFMutableArrayRef& values,
                           SInt32) {
    const bool twoM = Is2M(record);
    const std::span<const QualitySummaryRow> summary =
        twoM ? std::span<const QualitySummaryRow>(kSummaryKeyTable2M) : std::span<const QualitySummaryRow>(kSummaryKeyTable1M);
    // The lines follow the order of the control table; the summary table only supplies their
    // texts.
    for (const PDEControlRow& row : record->form->table.rows()) {
        if (row.record < 0 || row.key.empty()) continue;
        PDEControlData* data = &record->records[size_t(row.record)];
        // A disabled row drops out together with the header tied to it. With 3302 disabled, the
        // photo section's header is missing while 3304 can still have its line.
        if (!data->enabled) continue;
        const QualitySummaryRow* line = nullptr;
        for (const QualitySummaryRow& s : summary)
            if (s.controlID == row.controlID) line = &s;
        // A setting with a key but no summary row is left out without an error.
        if (!line) continue;
        // The top header stands before the text section's header.
        if (row.controlID == 3202 || row.controlID == 4002)
            AppendPair(titles, values, Localized(twoM ? kTopHeader2M : kTopHeader1M), CFSTR(""));
        // For an enabled 3202 the pairs come in this order: the top header, the text section's
        // header indented by four, then the setting's title indented by eight with its value.
        if (!line->header.empty())
            AppendPair(titles, values, MyCopyCFStringWithIndent(Localized(line->header), 4, false), CFSTR(""));
        // Tested after the headers, so a first row without a PPD option loses its own line but
        // still opens its section.
        if (!data->option) continue;
        AppendPair(titles, values, MyCopyCFStringWithIndent(Localized(line->titleKey), 8, false),
                   SummaryValue(record, row, data));
    }
    return kPDENoErr;
}

// The salvage: the ticket's values of the form's enabled choice rows into
// its records, the controls left alone.
void SalvageFromTicket(PMPrintSession session, const PDEDialogForm* form) {
    CoreDialog* dialog = PDEPaneShellGetDialogArgument(session, kTonalQualityGroup);
    auto* record = dialog ? static_cast<PDEDialogRecord*>(dialog->data) : nullptr;
    // Both forms are kept under the same dialog group, so the dialog found may be showing the
    // other one. Its records are numbered differently (record 3 is the photo colour matching in 1M
    // and the text colour matching in 2M), and filling them by this form's table would mix up the
    // settings.
    if (!record || record->form != form) return;
    for (const PDEControlRow& row : form->table.rows()) {
        if (row.record < 0 || row.key.empty()) continue;
        // Push buttons, texts and group boxes have no choice that could be stored in the ticket.
        if (row.kind != kPopup && row.kind != kRadio && row.kind != kCheckBox) continue;
        PDEControlData& data = record->records[size_t(row.record)];
        if (!data.enabled) continue;
        CFStringRef value;
        // A missing or empty ticket value leaves the record with the value it had.
        if (PDECustomGetJobTicketPPDDict(session, PDEControlRowKey(row), &value) == kPDENoErr && value &&
            CFStringGetLength(value) > 0)
            PDEControlDataSetPPDValueString(&data, value);
    }
}

// The refresh, saveData and loadData members are not named here and keep their defaults: this form
// has no profile pop-ups or buttons that would need them.
const PDEDialogForm kQuality1MForm = {
    .groupName = "QualityAdjustment",
    .table = PDEControlTable(kControlTable1M),
    .rules = kNoRules,
    .keys = SetupPPDKeyTableImageMain3M,
    .keyCount = iCountSetupPPDKeyTableImageMain3M,
    .titleKey = "QualityAdjustment1M_Title",
    .savedBy = PDEDialogSavedBy::never,  // the panel opens it every time
    .changed = QualityChanged,
    .checkOK = QualityCheckOK,
    .commitOK = QualityCommitOK,
    .getSummary = QualityGetSummary,
    .shown = QualityOpened,
};

// Compared with 1M this form adds three callbacks: refresh for the re-read button, saveData for
// the profile keys during printing, and loadData to extend the pop-ups before the values. The
// shared callbacks tell the forms apart through Is2M or the form's table.
const PDEDialogForm kQuality2MForm = {
    .groupName = "QualityAdjustment",
    .table = PDEControlTable(kControlTable2M),
    .rules = kNoRules,
    .keys = SetupPPDKeyTableImageMain3M,
    .keyCount = iCountSetupPPDKeyTableImageMain3M,
    .titleKey = "QualityAdjustment2M_Title",
    .savedBy = PDEDialogSavedBy::never,
    .refresh = QualityRefresh,
    .changed = QualityChanged,
    .checkOK = QualityCheckOK,
    .commitOK = QualityCommitOK,
    .saveData = Quality2MSaveData,
    .loadData = Quality2MLoadData,
    .getSummary = QualityGetSummary,
    .shown = QualityOpened,
};

}  // namespace

// The form is a template argument, so each one gets a vtable instance of its own, tied to it when
// the code is built.
const DialogVTable* QualityAdjustment1MDlgQueryInterface() { return PDEDialogShapeVTable<kQuality1MForm>(); }
const DialogVTable* QualityAdjustment2MDlgQueryInterface() { return PDEDialogShapeVTable<kQuality2MForm>(); }

// Has an effect only while the quality dialog's record belongs to the 1M form; with the 2M form
// there, nothing is changed.
void QualityAdjustment1MDlgSalvageDataFromJobTicketArgument(PMPrintSession session) {
    SalvageFromTicket(session, &kQuality1MForm);
}
void QualityAdjustment2MDlgSalvageDataFromJobTicketArgument(PMPrintSession session) {
    SalvageFromTicket(session, &kQuality2MForm);
}

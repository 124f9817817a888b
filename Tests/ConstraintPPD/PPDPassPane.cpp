/*
 * Supplies a small print-dialog pane and the test dialog that hosts it. The pane's callbacks share
 * one heap-allocated Pane, which travels as the panel record and can also be reached through
 * gPane, so the dialog's methods can use its table, options and constraint list. Creation fills
 * the table, embedding gives the nib's controls their starting values, and an update runs the two
 * constraint steps. Release frees the pane after copying its counters to gLastState, where tests
 * can still read them.
 */
#include "PPDPassPane.h"

#include "PDEConstraintPasses.h"
#include "PDEControlToolkit.h"
#include "PDECoreFrame.h"
#include "PDEPlugin.h"
#include "PDECustomControlTicket.h"
#include "PDECustomTicket.h"
#include "PDEPPDAccess.h"
#include "PDEPPDOption.h"
#include "PDEPaneShell.h"
#include "TestBundle.h"

#include <array>
#include <cstdlib>
#include <stdexcept>

namespace {

const SInt32 kMediaTitle[] = {15};
const RelatedControlList kMediaRelated{1, kMediaTitle};

struct Row {
    SInt32 id;
    OSType kind;
    const char* key;
};
// A row's index is shared with Pane::options and Pane::table, so all three must keep the same
// order. The row without a key stays last, because the key count is taken as the row count less
// one.
const Row kRows[] = {
    {10, kControlKindPopupButton, "MediaType"}, {11, kControlKindRadioGroup, "Duplex"},
    {12, kControlKindCheckBox, "Staple"},       {13, kControlKindPopupButton, "InputSlot"},
    {14, kControlKindPopupButton, "OutputBin"}, {15, kControlKindStaticText, nullptr},
};
constexpr size_t kRowCount = std::size(kRows);

// Owns the options, which PaneRelease deletes; the table entries only borrow the same pointers.
struct Pane {
    PMPrintSession session = nullptr;
    std::array<PPDUIOption*, kRowCount> options{};
    std::array<ControlTableEntry, kRowCount> table{};
    bool listMade = false;
    PPDPassPaneState state;
};
Pane* gPane = nullptr;
PPDPassPaneState gLastState;

ppd_file_t* PPD(PMPrintSession session) {
    ppd_file_t* ppd = nullptr;
    GetPPDReference(session, &ppd);
    return ppd;
}

OSStatus PaneCreate(PDEPanelRecord* out, PMPrintSession session) {
    auto* pane = new Pane;
    pane->session = session;
    for (size_t i = 0; i < kRowCount; ++i) {
        const Row& row = kRows[i];
        // The title row has no key, so its option stays null and PaneEmbed passes over it.
        pane->options[i] = row.key ? CreatePPDUIOption(PPD(session), row.key) : nullptr;
        pane->table[i] = {row.id, kPDENoRecord, row.kind, row.key ? CFSTR(row.key) : nullptr, -1, pane->options[i]};
    }
    gPane = pane;
    *out = pane;
    return 0;
}

OSStatus PaneRelease(PDEPanelRecord context) {
    auto* pane = static_cast<Pane*>(context);
    // As the panes do: the chain's nodes are released only for a list that
    // holds constraints; the context frees what nodes are left.
    if (pane->state.list) {
        if (pane->state.count > 0) ReleaseUIConstrainstPPDListForEveryUserPaneArgument(pane->session);
        std::free(pane->state.list);
    }
    for (PPDUIOption* option : pane->options) DeletePPDUIOption(option);
    // Saved before the delete so that pane() still has the counts; the list pointer is cleared
    // next because its memory is already freed.
    gLastState = pane->state;
    gLastState.list = nullptr;
    // Cleared only when it still points here, so a pane created later keeps its own pointer.
    if (gPane == pane) gPane = nullptr;
    delete pane;
    return 0;
}

OSStatus PaneEmbed(PDEPanelRecord context, ControlRef area, ControlRef) {
    auto* pane = static_cast<Pane*>(context);
    OSStatus err = EmbedControlsFromNib(CFSTR("PPDPassPane"), CFSTR("Main"), area);
    if (err) return err;
    WindowRef window = GetControlOwner(area);
    for (size_t i = 0; i < kRowCount; ++i) {
        const Row& row = kRows[i];
        ControlRef control = UIFindControl(window, kPPDPassSignature, row.id);
        const PPDUIOption* option = pane->options[i];
        if (!control || !option) continue;
        // The menu is filled before the value is set, since the value selects one of its items.
        if (row.kind == kControlKindPopupButton) RebuildPopupMenuWithPPDOption(control, option);
        // Default indexes count from 0, while pop-ups and radio groups count from 1. A
        // defaultIndex of 1 selects item 2 of a pop-up but simply ticks a check box.
        SetControl32BitValue(control, row.kind == kControlKindCheckBox ? option->defaultIndex : option->defaultIndex + 1);
    }
    return 0;
}

OSStatus PaneUpdate(PDEPanelRecord context, int) {
    auto* pane = static_cast<Pane*>(context);
    ++pane->state.updates;
    PMPrintSession session = pane->session;
    // The flag is tested rather than the pointer, so a null result is not asked for again at the
    // next update.
    if (!pane->listMade) {
        pane->state.list = CreateUIConstrainstPPDListForEveryUserPaneArgument(kPPDPassKeys, &pane->state.count, session);
        pane->listMade = true;
        ++pane->state.listsMade;
    }
    WindowRef window = PDECoreGetRootWindowArgument(session);
    // With 6 rows this gives 5 keys, as the title has none.
    const SInt32 rows = SInt32(kRowCount), keys = SInt32(std::size(kRows)) - 1;
    // Must come before the PPD step: it enables the controls again, and run afterwards it would
    // undo what the constraints had just disabled.
    UpdateUIConstraintsSOLIDArgument(pane->table.data(), rows, nullptr, kPPDPassKeys, keys, window, session);
    if (pane->state.list)
        UpdateUIConstraintsPPDArgument(pane->table.data(), rows, pane->state.list, pane->state.count, kPPDPassKeys,
                                       keys, window, session);
    return 0;
}

OSStatus PaneTitle(PDEPanelRecord, CFStringRef* title) {
    *title = CFSTR("PPD Pass");
    return 0;
}

const MainPanelVTable kMainVTable = {PaneCreate, PaneRelease, PaneEmbed, nullptr, nullptr, PaneUpdate, nullptr,
                                     nullptr,    nullptr,     nullptr,   nullptr, PaneTitle, nullptr};
const MainPanelVTable* GetMainVTable() { return &kMainVTable; }

// The shipped customisation file names the Output pane's main form.
constexpr PluginItem kMainForms[] = {{1, "1MP", GetMainVTable}};
constexpr PDEPaneDescriptor kPPDPassPane = {
    .paneName = "Output",
    .nibName = "PPDPassPane",
    .mainForms = kMainForms,
    .loadsSettings = false,
    .savesSettings = false,
};

// Returns a pointer into kRows itself, which lets choose() turn it back into an index.
const Row* RowOf(SInt32 id) {
    for (const Row& row : kRows)
        if (row.id == id) return &row;
    return nullptr;
}

}  // namespace

// The first five rows match the keyed rows of kRows by id. The last ends the table for the list
// maker, which is given no length, and is left out of the key count.
const SetupPPDKeyEntry kPPDPassKeys[] = {
    {"MediaType", 10, &kMediaRelated}, {"Duplex", 11, nullptr},    {"Staple", 12, nullptr},
    {"InputSlot", 13, nullptr},        {"OutputBin", 14, nullptr}, {"", 0, nullptr},
};

std::string PPDPassFixture(const std::string& name) {
    return std::string(PDE_SOURCE_DIR) + "/Tests/ConstraintPPD/Fixtures/" + name;
}

PPDPassDialog::PPDPassDialog(const std::string& constraints) {
    // Reset so that a dialog whose pane never opens does not report the counts of the one before.
    gLastState = {};
    root_.seedDriver();
    const std::string ppd = root_.root() + "/PPDPass.ppd";
    // The added newline keeps the first constraint off the fixture's last line. The file has to
    // exist before addQueue is given its path.
    WriteFile(ppd, ReadFile(PPDPassFixture("PPDPass.ppd")) + "\n" + constraints);
    session_ = CreateTestSession("Q7R-3", root_.addQueue("Q7R-3", ppd));
    factory_ = RegisterTestPaneBundle(root_, PPDPassFixture("PPDPassPane.nib"), PDEPaneShellVTable<kPPDPassPane>());

    host_ = std::make_unique<TestPaneHost>(PDEPaneShellVTable<kPPDPassPane>(), session_, true, true);
}

PPDPassDialog::~PPDPassDialog() {
    // The host goes first because it was built on the session, and PaneRelease may still pass that
    // session on.
    host_.reset();
    PMRelease(session_);
    if (factory_) MyIUnknownRelease(factory_);
}

const PPDPassPaneState& PPDPassDialog::pane() const { return gPane ? gPane->state : gLastState; }

bool PPDPassDialog::itemEnabled(SInt32 id, SInt32 item) const {
    ControlRef c = control(id);
    if (UIGetControlKind(c) == kControlKindRadioGroup) {
        ControlRef button = nullptr;
        // Items count from 1, so item 3 of control 11 is the third button.
        return GetIndexedSubControl(c, UInt16(item), &button) == 0 && IsControlEnabled(button);
    }
    return IsMenuItemEnabled(GetControlPopupMenuHandle(c), MenuItemIndex(item));
}

std::string PPDPassDialog::model(const char* key) const {
    CFStringRef v;
    if (PDECustomGetJobTicketPPDDict(session_, CFSTR(key), &v) != 0 || !v) return "<none>";
    return CFStringUTF8(v);
}

void PPDPassDialog::setModel(const char* key, const char* value) {
    CFMutableDictionaryRef model = PDECoreGetModelDictionary(session_);
    if (value) CFDictionarySetValue(model, key, CFSTR(value));
    else CFDictionaryRemoveValue(model, key);
}

void PPDPassDialog::choose(SInt32 id, SInt32 value) {
    const Row* row = RowOf(id);
    ControlRef c = control(id);
    if (!row || !c || !gPane) throw std::runtime_error("no control " + std::to_string(id));
    // Set first, because the setters below receive the control and not the value.
    SetControl32BitValue(c, value);
    // The row's distance from the start of kRows is its option's index: id 13 gives 3, the
    // InputSlot option.
    PPDUIOption* option = gPane->options[size_t(row - kRows)];
    const CFStringRef key = CFSTR(row->key);
    switch (row->kind) {
    case kControlKindPopupButton: PDECustomSetJobTicketWithPopupButtonArgument(key, c, option, session_); break;
    case kControlKindRadioGroup: PDECustomSetJobTicketWithRadioButtonArgument(key, c, option, session_); break;
    case kControlKindCheckBox: PDECustomSetJobTicketWithCheckboxArgument(key, c, option, session_); break;
    default: break;
    }
}

void PPDPassDialog::update() { PDECoreUpdateArgument(0, session_); }

void PPDPassDialog::runPPDPass() {
    // Does nothing until the first update has made a list. The enabling step is not run here,
    // unlike in PaneUpdate.
    if (!gPane || !gPane->state.list) return;
    const SInt32 rows = SInt32(kRowCount), keys = SInt32(std::size(kRows)) - 1;
    UpdateUIConstraintsPPDArgument(gPane->table.data(), rows, gPane->state.list, gPane->state.count, kPPDPassKeys,
                                   keys, window(), session_);
}

void PPDPassDialog::setPaper(double width, double length) {
    PMTicketRef format = 0, info = 0;
    if (GetTicket(session_, kPMPageFormatTicketKey, &format) != 0 ||
        PMTicketGetTicket(format, kPMPaperInfoTicketKey, &info) != 0)
        throw std::runtime_error("no paper info ticket");
    // The rectangle is ordered top, left, bottom, right, so length comes before width: a 420 by
    // 595 sheet is stored as {0, 0, 595, 420}.
    PMTicketSetPMRect(info, "com.apple.print.PageFormat.PMAdjustedPaperRect", {0, 0, length, width});
}

/*
 * Builds a pane from control tables made at compile time and hosts it in a temporary print dialog.
 * The row arrays feed two form descriptions, the forms feed the vtables, and the pane descriptor
 * joins these to the nib text that Nib() writes with matching control ids. One global hooks object
 * carries a test's requests in and call counts out. The ShapesDialog constructor writes the
 * customisation file and the nib before it creates the session, the bundle and the host, and the
 * destructor lets the host go first.
 */
#include "ShapesPane.h"

#include "CF/PropertyList.h"
#include "PDEControlToolkit.h"
#include "PDECustomTicket.h"
#include "PDEPlugin.h"

#include <array>
#include <new>
#include <sstream>
#include <stdexcept>

namespace {

ShapesHooks gHooks;

// Keys "<letter>01" ... at compile time.
template <size_t N>
struct KeyTexts {
    // Letter, two digits and a terminator. The rows point into this storage with a length of 3, so
    // the key arrays must outlive the tables.
    std::array<std::array<char, 4>, N> text{};
};
template <size_t N>
constexpr KeyTexts<N> MakeKeys(char letter) {
    KeyTexts<N> keys;
    // Two digits hold up to 99 rows: i = 59 gives '6' and '0', while i = 99 would give ':' as the
    // tens character.
    for (size_t i = 0; i < N; ++i)
        keys.text[i] = {letter, char('0' + (i + 1) / 10), char('0' + (i + 1) % 10), '\0'};
    return keys;
}
constexpr auto kPanelKeys = MakeKeys<kShapesPanelRows>('P');
constexpr auto kDialogKeys = MakeKeys<kShapesDialogRows>('D');

// One edit text per key, each with its own record; the panel adds the box.
constexpr auto kPanelRows = [] {
    std::array<PDEControlRow, kShapesPanelRows + 1> rows{};
    // Control ids start at 1 and records at 0, so control 60 has record 59.
    for (SInt32 i = 0; i < kShapesPanelRows; ++i)
        rows[size_t(i)] = {i + 1, i, kControlKindEditUnicodeText, {kPanelKeys.text[size_t(i)].data(), 3}};
    // The box takes record 60, the next one after the edit texts' 0 to 59, which keeps the record
    // numbers without a gap.
    rows[kShapesPanelRows] = {kShapesBoxID, kShapesPanelRows, kControlKindCheckBox, "ShapeBox"};
    return rows;
}();
constexpr auto kDialogRows = [] {
    std::array<PDEControlRow, kShapesDialogRows> rows{};
    for (SInt32 i = 0; i < kShapesDialogRows; ++i)
        rows[size_t(i)] = {kShapesFirstDialogID + i, i, kControlKindEditUnicodeText,
                           {kDialogKeys.text[size_t(i)].data(), 3}};
    return rows;
}();
static_assert(PDEControlTable(kPanelRows).recordCount() == kShapesPanelRows + 1);
static_assert(PDEControlTable(kDialogRows).recordCount() == kShapesDialogRows);

// keyCount in both forms is 1: the closing empty entry is not counted.
constexpr SetupPPDKeyEntry kKeys[] = {{"ShapeBox", kShapesBoxID, nullptr}, {"", 0, nullptr}};
constexpr PDEPanelDialogRow kRoads[] = {{kShapesBoxID, kShapesRowsGroup}};
constexpr PDEPanelListRow kDetailList[] = {{kShapesRowsGroup}};
// The summary takes the first and last fields only; the last id is 101 + 50 - 1 = 150.
constexpr PDEDialogSummaryRow kRowsSummary[] = {{"D01", kShapesFirstDialogID},
                                                {"D50", kShapesFirstDialogID + kShapesDialogRows - 1}};

// The form's own LoadData: the shape's steps, counted.
OSStatus RowsLoad(PDEDialogRecord* record, const CFMutableDictionaryRef& dict, SInt32) {
    ++gHooks.ownLoads;
    PDEDialogLoadValues(record, dict);
    PDEDialogLoadPlist(record, true);
    return kPDENoErr;
}

const PDEDialogForm kRowsForm = {
    .groupName = "Rows",
    .table = PDEControlTable(kDialogRows),
    .keys = kKeys,
    .keyCount = 1,
    .summary = kRowsSummary,
    .titleKey = "Rows",
    .loadData = RowsLoad,
};

OSStatus ThrowingSummary(PDEPanelRecord record, const CFMutableArrayRef& titles, const CFMutableArrayRef& values) {
    // The hook is read at each call, so a test can switch the failure on and off while the same
    // pane stays open.
    if (gHooks.throwInSummary == 1) throw std::runtime_error("a pane's failure");
    if (gHooks.throwInSummary == 2) throw std::bad_alloc();
    return PDEPanelShapeGetSummary(record, titles, values);
}

const PDEPanelForm kPanelForm = {
    .windowName = "Main",
    .table = PDEControlTable(kPanelRows),
    .titleKey = "Shapes",
    .keys = kKeys,
    .keyCount = 1,
    .ppdList = PDEPanelPPDList::againWhileEmpty,
    .dialogs = kRoads,
    .detailList = kDetailList,
};

const MainPanelVTable* PanelVTable() {
    static const MainPanelVTable table = [] {
        // Copies the shape's table and replaces one entry; the other operations stay the shape's
        // own. The static local keeps the returned pointer valid after the call.
        MainPanelVTable t = *PDEPanelShapeVTable<kPanelForm>();
        t.GetSummary = ThrowingSummary;
        return t;
    }();
    return &table;
}

constexpr PluginItem kMainForms[] = {{1, "1MP", PanelVTable}};
// "1M" and "Rows" must agree with the DialogType entry that the ShapesDialog constructor writes.
constexpr DialogItem kRowsItems[] = {{1, "1M", "Unused", "Rows", ShapesRowsVTable}, kPDEDialogItemNone};
constexpr UIGroup kGroups[] = {{kShapesRowsGroup, "Rows", kRowsItems}};
constexpr PDEPaneDescriptor kShapesPane = {
    .paneName = "Output",
    .nibName = "ShapesPane",
    .mainForms = kMainForms,
    .groups = kGroups,
};

std::string Nib() {
    std::ostringstream nib;
    nib << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<nib name=\"ShapesPane\">\n"
        << "  <window name=\"Main\" bounds=\"0,0,324,476\">\n";
    for (SInt32 i = 1; i <= kShapesPanelRows; ++i) {
        // Columns of 15 fields: i = 60 lands at top 284, left 334 and ends at 302, 434, just above
        // the box at 304.
        const int top = 4 + ((i - 1) % 15) * 20, left = 4 + ((i - 1) / 15) * 110;
        nib << "    <control kind=\"eutx\" signature=\"OVOu\" id=\"" << i << "\" bounds=\"" << top << "," << left << ","
            << top + 18 << "," << left + 100 << "\" text=\"\"/>\n";
    }
    // The id 900 is spelled out here and must change together with kShapesBoxID.
    nib << "    <control kind=\"cbox\" signature=\"OVOu\" id=\"900\" bounds=\"304,4,322,200\" title=\"Rows\"/>\n"
        << "  </window>\n  <window name=\"Rows\" class=\"movable-modal\" title=\"Rows\" bounds=\"100,100,400,660\">\n";
    for (SInt32 i = 0; i < kShapesDialogRows; ++i) {
        // Columns of 10 fields: i = 49 lands at top 202, left 444 and ends at 220, 544, clear of
        // the buttons at 270.
        const int top = 4 + (i % 10) * 22, left = 4 + (i / 10) * 110;
        nib << "    <control kind=\"eutx\" signature=\"OVOu\" id=\"" << kShapesFirstDialogID + i << "\" bounds=\""
            << top << "," << left << "," << top + 18 << "," << left + 100 << "\" text=\"\"/>\n";
    }
    nib << "    <control kind=\"push\" signature=\"OVOu\" id=\"1\" bounds=\"270,460,290,550\" title=\"OK\" "
           "command=\"ok  \" default=\"true\"/>\n"
        << "    <control kind=\"push\" signature=\"OVOu\" id=\"2\" bounds=\"270,360,290,450\" title=\"Cancel\" "
           "command=\"not!\" cancel=\"true\"/>\n"
        << "  </window>\n</nib>\n";
    return nib.str();
}

}  // namespace

const PluginVTable* ShapesPaneVTable() { return PDEPaneShellVTable<kShapesPane>(); }
const DialogVTable* ShapesRowsVTable() { return PDEDialogShapeVTable<kRowsForm>(); }
ShapesHooks& Shapes() { return gHooks; }

// Must spell keys as MakeKeys does: row 7 with 'P' gives "P07". Rows 0 to 99 fit the two digits.
std::string ShapesKey(char letter, SInt32 row) {
    char text[4] = {letter, char('0' + row / 10), char('0' + row % 10), '\0'};
    return text;
}

ShapesDialog::ShapesDialog(bool open) {
    // Clears what an earlier test left behind, both a requested throw and the load count.
    gHooks = ShapesHooks{};
    root_.seedDriver();
    const std::string customize = root_.driver() + "/Plist/PDECustomize.plist";
    PListReadResult plist = CFPropertyListReadFile(customize);
    CFMutableDictionaryRef dict = CFAsDictionary(plist.value);
    if (!dict) throw std::runtime_error("the customisation file does not read");
    CFMutableDictionaryRef rows = CFDictionaryCreateMutable();
    CFDictionarySetValue(rows, "DialogType", CFSTR("1M"));
    CFDictionarySetValue(CFAsDictionary(CFDictionaryGetValue(dict, "Output")), "Rows", rows);
    // Both throws come before the session exists. The destructor does not run for a constructor
    // that throws, so nothing is left for it to release.
    if (!CFPropertyListWriteFile(dict, customize)) throw std::runtime_error("cannot write " + customize);
    const std::string nib = root_.root() + "/ShapesPane.nib";
    WriteFile(nib, Nib());
    session_ = CreateTestSession("Q7R-3", root_.addQueue("Q7R-3", root_.driver() + "/PPD/Q7R-3.ppd"));
    factory_ = RegisterTestPaneBundle(root_, nib, ShapesPaneVTable());
    host_ = std::make_unique<TestPaneHost>(ShapesPaneVTable(), session_, open);
}

ShapesDialog::~ShapesDialog() {
    // The host was made on the session, so it goes first. Left to the member's own destruction, it
    // would outlive the PMRelease below.
    host_.reset();
    PMRelease(session_);
    if (factory_) MyIUnknownRelease(factory_);
}

PDEDialogRecord* ShapesDialog::rowsRecord() const {
    return rows() ? static_cast<PDEDialogRecord*>(rows()->data) : nullptr;
}

std::string ShapesDialog::model(const std::string& key) const {
    CFStringRef value = CFAsString(CFDictionaryGetValue(PDECoreGetModelDictionary(session_), key));
    return value ? CFStringUTF8(value) : "<none>";
}

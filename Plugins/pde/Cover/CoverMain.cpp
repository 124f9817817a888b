// The Cover pane's main panels on the panel shape.  Both forms are the same
// pattern over their own tables: the front and back covers, each with its
// printing option and paper source, and the post-inserter's front and back
// covers with theirs; the 1MP form adds transparency interleaving on a
// second tab.  Every keyed control is a PPD option written into the model
// dictionary at once; the separators' keys only name their entries in
// PDECustomize.plist, whose "Enable" may hide them.
#include "CoverPlugin.h"
#include "PDEPanelShape.h"

namespace {

constexpr OSType kCheckBox = kControlKindCheckBox;
constexpr OSType kPopup = kControlKindPopupButton;
constexpr OSType kSeparator = kControlKindSeparator;
constexpr SInt32 kIndent = 4;  // the setting and tray rows stand under their box

// ---------------------------------------------------------------- 1MP

constexpr PDEControlRow kControlTable1MP[] = {
    {.controlID = 1002, .record = 0, .kind = kCheckBox, .key = "FrontCoverPage"},
    {.controlID = 1003, .record = 1, .kind = kPopup, .key = "FrontCoverOption"},
    {.controlID = 1004, .record = 2, .kind = kPopup, .key = "FrontCoverTray"},
    {.controlID = 1005, .record = 3, .kind = kCheckBox, .key = "BackCoverPage"},
    {.controlID = 1006, .record = 4, .kind = kPopup, .key = "BackCoverOption"},
    {.controlID = 1007, .record = 5, .kind = kPopup, .key = "BackCoverTray"},
    {.controlID = 1008, .record = 6, .kind = kCheckBox, .key = "PIFrontCoverPage"},
    {.controlID = 1009, .record = 7, .kind = kPopup, .key = "PIFrontCoverTray"},
    {.controlID = 1010, .record = 8, .kind = kCheckBox, .key = "PIBackCoverPage"},
    {.controlID = 1011, .record = 9, .kind = kPopup, .key = "PIBackCoverTray"},
    {.controlID = 1500, .record = 10, .kind = kSeparator, .key = "TabCoverSeparator"},
    {.controlID = 1501, .record = 11, .kind = kSeparator, .key = "TabInsertSeparator"},
    {.controlID = 1202, .record = 12, .kind = kCheckBox, .key = "OHPInterleave"},
    {.controlID = 1203, .record = 13, .kind = kPopup, .key = "OHPInterOption"},
    {.controlID = 1204, .record = 14, .kind = kPopup, .key = "OHPOpTray"},
};

constexpr SetupPPDKeyEntry SetupPPDKeyTableCoverMain1MP[] = {
    {"FrontCoverPage", 1002, nullptr},   {"FrontCoverOption", 1003, nullptr}, {"FrontCoverTray", 1004, nullptr},
    {"BackCoverPage", 1005, nullptr},    {"BackCoverOption", 1006, nullptr},  {"BackCoverTray", 1007, nullptr},
    {"PIFrontCoverPage", 1008, nullptr}, {"PIFrontCoverTray", 1009, nullptr}, {"PIBackCoverPage", 1010, nullptr},
    {"PIBackCoverTray", 1011, nullptr},  {"OHPInterleave", 1202, nullptr},    {"OHPInterOption", 1203, nullptr},
    {"OHPOpTray", 1204, nullptr},        {"", 0, nullptr},
};

constexpr PDEPanelSummaryRow kSummaryKeyTable1MP[] = {
    {1002, "CoverMP_FrontCoverPage"}, {1003, "CoverMP_Setting", kIndent}, {1004, "CoverMP_Tray", kIndent},
    {1005, "CoverMP_BackCoverPage"},  {1006, "CoverMP_Setting", kIndent}, {1007, "CoverMP_Tray", kIndent},
    {1008, "CoverMP_PIFrontCover"},   {1009, "CoverMP_Tray", kIndent},    {1010, "CoverMP_PIbackCover"},
    {1011, "CoverMP_Tray", kIndent},  {1202, "CoverMP_Transparency"},     {1203, "CoverMP_Setting", kIndent},
    {1204, "CoverMP_Tray", kIndent},
};

constexpr SInt32 kTabPanes1MP[] = {1001, 1201};
constexpr std::string_view kTabTitles1MP[] = {"Cover_TabCovers", "Cover_TabTransparency"};

// ---------------------------------------------------------------- 2MP

constexpr PDEControlRow kControlTable2MP[] = {
    {.controlID = 2002, .record = 0, .kind = kCheckBox, .key = "FrontCoverPage"},
    {.controlID = 2003, .record = 1, .kind = kPopup, .key = "FrontCoverOption"},
    {.controlID = 2004, .record = 2, .kind = kPopup, .key = "FrontCoverTray"},
    {.controlID = 2005, .record = 3, .kind = kCheckBox, .key = "BackCoverPage"},
    {.controlID = 2006, .record = 4, .kind = kPopup, .key = "BackCoverOption"},
    {.controlID = 2007, .record = 5, .kind = kPopup, .key = "BackCoverTray"},
    {.controlID = 2008, .record = 6, .kind = kCheckBox, .key = "PIFrontCoverPage"},
    {.controlID = 2009, .record = 7, .kind = kPopup, .key = "PIFrontCoverTray"},
    {.controlID = 2010, .record = 8, .kind = kCheckBox, .key = "PIBackCoverPage"},
    {.controlID = 2011, .record = 9, .kind = kPopup, .key = "PIBackCoverTray"},
    {.controlID = 2500, .record = 10, .kind = kSeparator, .key = "TabCoverSeparator"},
};

constexpr SetupPPDKeyEntry SetupPPDKeyTableCoverMain2MP[] = {
    {"FrontCoverPage", 2002, nullptr},   {"FrontCoverOption", 2003, nullptr}, {"FrontCoverTray", 2004, nullptr},
    {"BackCoverPage", 2005, nullptr},    {"BackCoverOption", 2006, nullptr},  {"BackCoverTray", 2007, nullptr},
    {"PIFrontCoverPage", 2008, nullptr}, {"PIFrontCoverTray", 2009, nullptr}, {"PIBackCoverPage", 2010, nullptr},
    {"PIBackCoverTray", 2011, nullptr},  {"", 0, nullptr},
};

constexpr PDEPanelSummaryRow kSummaryKeyTable2MP[] = {
    {2002, "Cover2MP_FrontCoverPage"}, {2003, "Cover2MP_Setting", kIndent}, {2004, "Cover2MP_Tray", kIndent},
    {2005, "Cover2MP_BackCoverPage"},  {2006, "Cover2MP_Setting", kIndent}, {2007, "Cover2MP_Tray", kIndent},
    {2008, "Cover2MP_PIFrontCover"},   {2009, "Cover2MP_Tray", kIndent},    {2010, "Cover2MP_PIbackCover"},
    {2011, "Cover2MP_Tray", kIndent},
};

// Every keyed row but the separators is in the key table, and every row
// has a record.
template <size_t Rows, size_t Keys>
constexpr bool KeysCoverTheTable(const PDEControlRow (&rows)[Rows], const SetupPPDKeyEntry (&keys)[Keys]) {
    size_t keyed = 0;
    for (const PDEControlRow& row : rows) {
        if (row.record == kPDENoRecord) return false;
        if (row.kind == kSeparator) continue;
        bool found = false;
        for (const SetupPPDKeyEntry& key : keys) found = found || (key.controlID == row.controlID && row.key == key.key);
        if (!found) return false;
        ++keyed;
    }
    return keyed == Keys - 1;
}
static_assert(KeysCoverTheTable(kControlTable1MP, SetupPPDKeyTableCoverMain1MP));
static_assert(KeysCoverTheTable(kControlTable2MP, SetupPPDKeyTableCoverMain2MP));
static_assert(std::size(kControlTable1MP) == 15 && std::size(kControlTable2MP) == 11);

// ---------------------------------------------------------------- both

void RefreshDetail(PDEPanelData* panel) {
    CoverDetailViewUpdateArgument(CoverPluginGetDetailViewArgument(panel->session), panel->session);
}

// The covers' windows are the core's alone: no detail-settings window and
// no dialog comes back over the print window.
const PDEPanelForm kCoverMain1MPForm = {
    .windowName = "Cover1MP",
    .table = PDEControlTable(kControlTable1MP),
    .summary = kSummaryKeyTable1MP,
    .titleKey = "Cover_Title",
    .keys = SetupPPDKeyTableCoverMain1MP,
    .keyCount = SInt32(std::size(SetupPPDKeyTableCoverMain1MP)) - 1,
    .detailWindowFirst = false,
    .tabs = {1000, kTabPanes1MP, kTabTitles1MP},
    .paneDetail = RefreshDetail,
};

const PDEPanelForm kCoverMain2MPForm = {
    .windowName = "Cover2MP",
    .table = PDEControlTable(kControlTable2MP),
    .summary = kSummaryKeyTable2MP,
    .titleKey = "Cover2MP_Title",
    .keys = SetupPPDKeyTableCoverMain2MP,
    .keyCount = SInt32(std::size(SetupPPDKeyTableCoverMain2MP)) - 1,
    .detailWindowFirst = false,
    .paneDetail = RefreshDetail,
};

// A form's CreateData makes no record for a missing argument, and that is
// no failure of the pane.
template <const PDEPanelForm& Form>
OSStatus CoverMainCreateData(PDEPanelRecord* out, PMPrintSession session) {
    if (!out || !session) return kPDENoErr;
    return PDEPanelCreateData(&Form, out, session);
}

template <const PDEPanelForm& Form>
constexpr MainPanelVTable CoverMainVTable() {
    MainPanelVTable vtable = kPDEPanelShapeVTable<Form>;
    vtable.CreateData = CoverMainCreateData<Form>;
    return vtable;
}
constexpr MainPanelVTable kCoverMain1MPVTable = CoverMainVTable<kCoverMain1MPForm>();
constexpr MainPanelVTable kCoverMain2MPVTable = CoverMainVTable<kCoverMain2MPForm>();

}  // namespace

const MainPanelVTable* CoverMain1MPQueryInterface() { return &kCoverMain1MPVTable; }
const MainPanelVTable* CoverMain2MPQueryInterface() { return &kCoverMain2MPVTable; }

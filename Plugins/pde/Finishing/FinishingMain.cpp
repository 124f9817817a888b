// The Finishing pane's main panels on the panel shape.  Both forms are the
// same pattern over their own tables: every keyed control is a PPD option
// written into the model dictionary at once; the image-shift, chapter and
// (1M) divide-output boxes open their dialogs when turned on, unless the
// dialog is not to be shown again; the detail-settings buttons open the
// window with every dialog; the print-position dialog is listed in the
// detail view only on wide or custom paper.  The 1M form keeps the finishing
// settings on a second tab.  Saving also keeps the page format's
// orientation for the printer.
#include "FinishingKeys.h"
#include "FinishingPlugin.h"
#include "FinishingRules.h"
#include "PDEDocumentGetters.h"
#include "PDEPanelShape.h"

#include <string>

namespace {

Boolean PaperWideOrCustom(PDEPanelData* panel) { return FinishingPaperIsWideOrCustom(panel->session); }

// "OVDocumentOrientation": the page format's orientation 1 to 4 as decimal
// text; not written when it cannot be read.
void SaveOrientation(PDEPanelData* panel, const CFMutableDictionaryRef& dict, int target) {
    if (target != kPDETargetModelDictionary || !dict) return;
    SInt32 orientation = 0;
    if (GetDocumentOrientation(panel->session, &orientation) == kPDENoErr && orientation >= 1 && orientation <= 4)
        CFDictionarySetValue(dict, "OVDocumentOrientation", CFSTR(std::to_string(orientation)));
}

// ---------------------------------------------------------------- 1M

constexpr PDEPanelDialogRow kRoads1M[] = {
    {1011, kFinishingGroupImageShift},
    {1012, kFinishingGroupChapter},
    {1211, kFinishingGroupDivideOutput},
};
// A dialog's rows follow its box while the box's setting is exactly "True";
// the print position comes last whenever its dialog exists.
constexpr PDEPanelSummaryDialogRow kSummaryDialogs1M[] = {
    {1011, kFinishingGroupImageShift, "ImageShift", "True"},
    {1012, kFinishingGroupChapter, "Chapter", "True"},
    {1211, kFinishingGroupDivideOutput, "DivideOutput", "True"},
    {0, kFinishingGroupPrintPosition},
};
constexpr PDEPanelListRow kDetailList1M[] = {
    {kFinishingGroupPrintPosition, 0, {}, PaperWideOrCustom},
    {kFinishingGroupImageShift, 1011},
    {kFinishingGroupChapter, 1012},
    {kFinishingGroupDivideOutput, 1211},
};
constexpr SInt32 kDetailButtons1M[] = {1101, 1301};
constexpr SInt32 kWindowGroups1M[] = {kFinishingGroupImageShift, kFinishingGroupChapter, kFinishingGroupDivideOutput,
                                      kFinishingGroupPrintPosition};
constexpr SInt32 kTabPanes1M[] = {1001, 1201};
constexpr std::string_view kTabTitles1M[] = {"Finishing_TabLayout", "Finishing_TabFinishing"};

const PDEPanelForm kFinishingMain1MForm = {
    .windowName = "Finishing1M",
    .table = PDEControlTable(kFinishingMain1MRows),
    .summary = kSummaryKeyTable1M,
    .titleKey = "Finishing_Title",
    .keys = SetupPPDKeyTableFinishingMain1M.data(),
    .keyCount = iCountSetupPPDKeyTableFinishingMain1M,
    .rules = cstDefinitionFinishingMain1M.data(),
    .dialogs = kRoads1M,
    .summaryDialogs = kSummaryDialogs1M,
    .detailList = kDetailList1M,
    .detailButtons = kDetailButtons1M,
    .windowGroups = kWindowGroups1M,
    .tabs = {1000, kTabPanes1M, kTabTitles1M},
    .changesWhenPrinted = false,
    .loadsHidden = false,
    .afterSave = SaveOrientation,
};

// ---------------------------------------------------------------- 1P

constexpr PDEPanelDialogRow kRoads1P[] = {
    {2009, kFinishingGroupImageShift},
    {2011, kFinishingGroupChapter},
};
constexpr PDEPanelSummaryDialogRow kSummaryDialogs1P[] = {
    {2009, kFinishingGroupImageShift, "ImageShift", "True"},
    {2011, kFinishingGroupChapter, "Chapter", "True"},
    {0, kFinishingGroupPrintPosition},
};
constexpr PDEPanelListRow kDetailList1P[] = {
    {kFinishingGroupPrintPosition, 0, {}, PaperWideOrCustom},
    {kFinishingGroupImageShift, 2009},
    {kFinishingGroupChapter, 2011},
};
constexpr SInt32 kDetailButtons1P[] = {2101};
constexpr SInt32 kWindowGroups1P[] = {kFinishingGroupImageShift, kFinishingGroupChapter, kFinishingGroupPrintPosition};

const PDEPanelForm kFinishingMain1PForm = {
    .windowName = "Finishing1P",
    .table = PDEControlTable(kFinishingMain1PRows),
    .summary = kSummaryKeyTable1P,
    .titleKey = "FinishingP_Title",
    .keys = SetupPPDKeyTableFinishingMain1P.data(),
    .keyCount = iCountSetupPPDKeyTableFinishingMain1P,
    .rules = cstDefinitionFinishingMain1P.data(),
    .dialogs = kRoads1P,
    .summaryDialogs = kSummaryDialogs1P,
    .detailList = kDetailList1P,
    .detailButtons = kDetailButtons1P,
    .windowGroups = kWindowGroups1P,
    .changesWhenPrinted = false,
    .loadsHidden = false,
    .afterSave = SaveOrientation,
};

}  // namespace

const MainPanelVTable* FinishingMain1MQueryInterface() { return PDEPanelShapeVTable<kFinishingMain1MForm>(); }
const MainPanelVTable* FinishingMain1PQueryInterface() { return PDEPanelShapeVTable<kFinishingMain1PForm>(); }

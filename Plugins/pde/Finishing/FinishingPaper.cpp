// The paper test of the print-position setting.
#include "FinishingPlugin.h"
#include "PDECoreContext.h"
#include "PDECoreContextRecord.h"
#include "PDEDocumentGetters.h"
#include "PDEPPDOption.h"
#include "PDEPaperView.h"

Boolean FinishingPaperIsWideOrCustom(PMPrintSession session) {
    PDECoreContext* context = PDECoreGetContextArgument(session);
    if (!context || !context->paperView) return false;
    PMRect rect{0, 0, 0, 0};
    SInt32 orientation = 0;
    if (GetDocumentPaperRect(session, &rect) != kPDENoErr || GetDocumentOrientation(session, &orientation) != kPDENoErr)
        return false;
    CFStringRef keyword;
    // A rectangle that no size of the PPD has is a paper of the user's own.
    if (!PPDPaperSizeFindAdjustedPMRect(&context->paperView->pageSize, &rect, orientation, &keyword) || !keyword)
        return true;
    Boolean wide = false;
    if (IsWidePaper(session, keyword, &rect, orientation, &wide) == kPDENoErr && wide) return true;
    Boolean custom = false;
    return IsCustomPaper(session, keyword, &rect, orientation, true, &custom) == kPDENoErr && custom;
}

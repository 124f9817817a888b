#include "PDEConstraintPaperName.h"

#include "PDEControlToolkit.h"
#include "PDECoreContext.h"
#include "PDECoreContextRecord.h"
#include "PDEDocumentGetters.h"
#include "PDEPaperView.h"

namespace {
constexpr UInt32 kSystem104 = 0x1040;
}

CFStringRef GetPaperNameByStandardTicketArgument(Boolean* mustRelease, PMPrintSession session) {
    if (mustRelease) *mustRelease = false;
    PDECoreContext* context = PDECoreGetContextArgument(session);
    if (!context || !context->paperView) return nullptr;
    const PPDUIOption* pageSize = &context->paperView->pageSize;

    CFStringRef documentName;
    Boolean custom = false;
    PMRect rect{0, 0, 0, 0};
    SInt32 orientation = 1;
    if (GetDocumentPaperName(session, &documentName, &custom) != kPDENoErr || !documentName ||
        GetDocumentPaperRect(session, &rect) != kPDENoErr || GetDocumentOrientation(session, &orientation) != kPDENoErr)
        return nullptr;

    CFStringRef answer;
    bool copied = false;
    CFStringRef keyword;
    if (PPDPaperSizeFindAdjustedPMRect(pageSize, &rect, orientation, &keyword)) {
        answer = keyword;
    } else if (IsCustomPaperSizeWithinRange(session, &rect, orientation)) {
        answer = documentName;
        copied = custom;
    } else {
        answer = PPDUIOptionGetDefaultKey(pageSize);
    }

    if (GetSystemVersion() >= kSystem104 && IsDocumentUseFitToPage(session)) {
        CFStringRef destination;
        if (GetDestinationPaperName(session, &destination) == kPDENoErr && destination) {
            CFStringRef key = PPDUIOptionAliasToKey(pageSize, destination);
            answer = key ? key : destination;
            copied = false;
        }
    }
    if (mustRelease) *mustRelease = copied;
    return answer;
}

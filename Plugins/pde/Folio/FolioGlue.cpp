// The Folio pane's descriptor for the pane shell: its one main form, the
// list-edit, punch, staple and index dialogs, the tray-information detail
// view, and the services the forms share (the pane's state, icons, the
// list options in the model dictionary).
#include "FolioPlugin.h"

#include "CFHelpers.h"
#include "PDECustomTicket.h"
#include "PDEPreferences.h"
#include "System/System.h"

#include <sys/stat.h>

namespace {

constexpr PluginItem kFolioMainKeyTable[] = {{1, "1M", FolioMain1MQueryInterface}};

// The dialogs carry on the numbering of the main form, 2 to 5 after its 1, and each dialog table
// closes with kPDEDialogItemNone.
constexpr DialogItem kListEditKeyTable[] = {{2, "1M", "Folio", "ListEdit", ListEdit1MDlgQueryInterface},
                                            kPDEDialogItemNone};
constexpr DialogItem kPunchKeyTable[] = {{3, "1M", "Folio", "Punch", Punch1MDlgQueryInterface}, kPDEDialogItemNone};
constexpr DialogItem kStapleKeyTable[] = {{4, "1M", "Folio", "Staple", Staple1MDlgQueryInterface},
                                          kPDEDialogItemNone};
constexpr DialogItem kIndexKeyTable[] = {{5, "1M", "Folio", "Index", Index1MDlgQueryInterface}, kPDEDialogItemNone};

constexpr UIGroup kFolioUIGroups[] = {
    {kFolioListEditGroup, "ListEdit", kListEditKeyTable},
    {kFolioPunchGroup, "Punch", kPunchKeyTable},
    {kFolioStapleGroup, "Staple", kStapleKeyTable},
    {kFolioIndexGroup, "Index", kIndexKeyTable},
};

// The state is made before the main form, whose CreateData fills the lists.
OSStatus CreateFolioState(PDEPaneShellContext* context, const CFDictionaryRef&, PMPrintSession) {
    // The context owns the state; the functions below borrow it through stateAs and get a plain
    // pointer that they must not delete.
    context->state = std::make_unique<FolioPaneState>();
    return kPDENoErr;
}

OSStatus EmbedFolioDetail(PDEPaneShellContext* context, ControlRef) {
    // The result is dropped on purpose of the return value: a pane whose tray list cannot be set
    // up still reports success to the shell.
    if (auto* state = context->stateAs<FolioPaneState>()) FolioDetailViewInitializeArgument(state, context->session);
    return kPDENoErr;
}

void ReleaseFolioDetail(PDEPaneShellContext* context) {
    if (auto* state = context->stateAs<FolioPaneState>()) FolioDetailViewFinalize(state);
}

// The state is created before the main form because that form's data is loaded into it. Embedding
// and releasing the detail view are a pair: the release removes the event handlers that embedding
// installed with the state pointer.
constexpr PDEPaneDescriptor kFolioPane = {
    .paneName = "Folio",
    .mainForms = kFolioMainKeyTable,
    .groups = kFolioUIGroups,
    .dialogsInSummary = true,
    .createState = CreateFolioState,
    .stateTime = PDEPaneStateTime::beforeMainForm,
    .detailLayout = "DetailInfo",
    .embedDetail = EmbedFolioDetail,
    .releaseDetail = ReleaseFolioDetail,
};

}  // namespace

const PluginVTable* FolioPluginVTable() { return PDEPaneShellVTable<kFolioPane>(); }

PDEPaneShellContext* FolioPluginGetContextArgument(PMPrintSession session) {
    PDEPaneShellContext* context = PDEPaneShellGetContextArgument(session);
    // The descriptor is compared because the shell's context may belong to another pane, whose
    // state must not be read as a FolioPaneState. Callers get null in that case and have to test
    // for it.
    return context && context->descriptor == &kFolioPane ? context : nullptr;
}

FolioPaneState* FolioPluginGetStateArgument(PMPrintSession session) {
    PDEPaneShellContext* context = FolioPluginGetContextArgument(session);
    return context ? context->stateAs<FolioPaneState>() : nullptr;
}

CoreDialog* FolioPluginGetDialogArgument(PMPrintSession session, SInt32 groupID) {
    return PDEPaneShellGetDialogData(FolioPluginGetContextArgument(session), groupID);
}

IconRef GetPPIconRefArgument(const CFStringRef& fileName, OSType type, PMPrintSession) {
    // Types outside 0x91 to 0x98 are refused, as is a missing name. The rows of the list-edit
    // dialog use 0x91, 0x92, 0x93 and 0x98.
    if (type < FolioIconType(0x91) || type > FolioIconType(0x98) || !fileName) return nullptr;
    // The limit holds for the path within the installed driver, wherever the
    // system's root lies.
    const std::string& name = CFStringUTF8(fileName);
    const std::string driverPath = std::string(kPDEDriverFolder) + "/Icons/" + name;
    if (name.empty() || driverPath.size() > 127) return nullptr;
    const std::string path = PFResolvePath(driverPath);
    struct stat info {};
    // A missing path or one that names a directory gives no icon, so registration is tried on
    // regular files alone.
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;
    IconRef icon = nullptr;
    // On success the caller owns the reference and releases it, as the list-edit browser does
    // after filling a cell.
    if (RegisterIconRefFromIconFile(kFolioPaneCode, type, path, &icon) != 0) return nullptr;
    return icon;
}

void FolioWriteListOptions(PMPrintSession session, const CFStringRef& punch, const CFStringRef& staple) {
    // A null option leaves its key in the model dictionary as it was; it does not clear it.
    if (punch) PDECustomSetJobTicketPPDDict(session, CFSTR("PP-PunchOption"), punch);
    if (staple) PDECustomSetJobTicketPPDDict(session, CFSTR("PP-StapleOption"), staple);
}

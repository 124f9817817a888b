/*
 * Builds a print window with a live core context in it and plays both neighbours of the core: a
 * pane whose table of functions records its calls, and a host that records the commands reaching
 * the window. The constructor sets up queue, session, window and host handler first, then takes
 * the context through its opening calls; finishIfPrinted or the destructor ends it. The pane's
 * record is one global that the constructor replaces, so it belongs to the dialog built last.
 */
#include "PrintDialog.h"

#include "CF/PropertyList.h"
#include "PDEControlToolkit.h"
#include "PDEPlugin.h"
#include "TestBundle.h"

#include <filesystem>


namespace {
FramePane gPane;
// Only the address matters: it gives the core a non-null pane context, which the pane functions
// here ignore.
int gToken;

OSStatus Create(PDEPaneContext* out, PMPrintSession session) {
    gPane.calls.push_back("CreateContext");
    // Kept because Save gets no session of its own but must ask the core about one.
    gPane.session = session;
    *out = &gToken;
    return 0;
}
OSStatus Release(PDEPaneContext) {
    gPane.calls.push_back("ReleaseContext");
    return 0;
}
OSStatus Embed(PDEPaneContext, ControlRef area, ControlRef detail) {
    gPane.calls.push_back("OnEmbed");
    // Recorded before the result is checked, so a refused embedding still shows which controls
    // were offered, though no nib is loaded into them.
    gPane.paneArea = area;
    gPane.detailGroup = detail;
    if (gPane.embedResult) return gPane.embedResult;
    EmbedControlsFromNib(CFSTR("FramePane"), CFSTR("Main"), area);
    EmbedControlsFromNib(CFSTR("FramePane"), CFSTR("Detail"), detail);
    return 0;
}
OSStatus Open(PDEPaneContext, SInt32) {
    gPane.calls.push_back("OnOpen");
    return 0;
}
OSStatus Close(PDEPaneContext) {
    gPane.calls.push_back("OnClose");
    return 0;
}
OSStatus Update(PDEPaneContext, int flag) {
    gPane.calls.push_back("OnUpdate:" + std::to_string(flag));
    return 0;
}
OSStatus OK(PDEPaneContext) {
    gPane.calls.push_back("OnOK");
    return gPane.okResult;
}
OSStatus Reset(PDEPaneContext) {
    gPane.calls.push_back("OnReset");
    return 0;
}
// Saves leave no entry in calls, so tests that compare that list exactly are not disturbed by
// them.
OSStatus Save(PDEPaneContext, const CFMutableDictionaryRef&, int target) {
    if (target == kPDETargetModelDictionary) gPane.printedAtSave.push_back(PDECoreIsPrintedArgument(gPane.session));
    return 0;
}

// The entries go by position, so a null must stay in place for each operation this pane does not
// offer.
const PluginVTable kVTable = {Create, Release, Embed, Open, Close, Update, OK, Reset, nullptr,
                              Save,   nullptr, nullptr, nullptr};
}  // namespace

FramePane& CurrentFramePane() { return gPane; }
const PluginVTable* FramePaneVTable() { return &kVTable; }

std::string BundledPPDPath() { return std::string(PDE_SOURCE_DIR) + "/Resources/Driver/PPD/Q7R-3.ppd"; }

PrintDialog::PrintDialog(bool open, const std::string& customize) {
    // This also wipes okResult and embedResult, so a test must set them after constructing the
    // dialog.
    gPane = FramePane{};
    root_.seedDriver();
    std::string installed = root_.addQueue("Q7R-3", BundledPPDPath());
    if (!customize.empty()) WriteFile(root_.driver() + "/Plist/PDECustomize.plist", customize);
    session_ = CreateTestSession("Q7R-3", installed);
    // The pane's bundle: the Output bundle of the temporary driver folder,
    // with this pane's nib added.
    factoryInstance_ = RegisterTestPaneBundle(root_, FixturePath("Nib/FramePane.nib"), &kVTable);

    // Rect runs top, left, bottom, right: this window is 526 wide and 540 high.
    Rect bounds{100, 200, 640, 726};
    CreateNewWindow(kDocumentWindowClass, 0, &bounds, &window_);
    UISetWindowName(window_, "Print");
    Rect pane{20, 20, 430, 506}, p{500, 406, 520, 506}, c{500, 300, 520, 396}, v{500, 20, 520, 120};
    CreateUserPaneControl(window_, &pane, 0, &userPane_);
    CreatePushButtonControl(window_, &p, CFSTR("Print"), &print_);
    CreatePushButtonControl(window_, &c, CFSTR("Cancel"), &cancel_);
    CreatePushButtonControl(window_, &v, CFSTR("Preview"), &preview_);
    int n = 1;
    for (ControlRef b : {print_, cancel_, preview_}) {
        ControlID id{kHostSignature, n++};
        SetControlID(b, &id);
    }
    SetControlCommandID(print_, kHICommandOK);
    SetControlCommandID(cancel_, kHICommandCancel);
    SetControlCommandID(preview_, FourCC("prvw"));
    SetWindowDefaultButton(window_, print_);
    SetWindowCancelButton(window_, cancel_);
    DisableControl(userPane_);
    static constexpr EventTypeSpec kCommand[] = {{kEventClassCommand, kEventCommandProcess}};
    // Carbon calls the handler installed last first, so installing this one before the context
    // exists lets the core's window handler see a command ahead of the host.
    hostHandler_ = ScopedEventHandler(GetWindowEventTarget(window_), HostHandler, kCommand, this);
    ShowWindow(window_);
    SelectWindow(window_);

    context_ = PDECoreCreateContext(CFSTR("Output"), &kVTable);
    PDEOSType creator;
    CFObject *kind, *title;
    uint32_t w, h, flags;
    PDECoreOnPrologue(context_, &creator, &kind, &title, &w, &h);
    PDECoreOnInitialize(context_, &flags, nullptr, userPane_, session_);
    if (open) PDECoreOnOpen(context_);
    // Drops only the calls made during setup; paneArea, detailGroup and session stay for the tests
    // to read.
    gPane.calls.clear();
}

OSStatus PrintDialog::HostHandler(EventHandlerCallRef, EventRef e, void* data) {
    // The command is only noted; answering eventNotHandledErr lets it travel on.
    static_cast<PrintDialog*>(data)->commands_.push_back(FourCCString(UIGetEventCommand(e)));
    return eventNotHandledErr;
}

bool PrintDialog::finishIfPrinted() {
    bool printed = false;
    for (const std::string& c : commands_) printed = printed || c == "ok  ";
    if (!printed) return false;
    PDECoreOnSync(context_, session_, false);
    // After this branch context() is null.
    PDECoreOnClose(context_);
    terminate();
    return true;
}

void PrintDialog::terminate() {
    // The destructor calls this again after finishIfPrinted, so the flag keeps the context from
    // being ended twice.
    if (terminated_) return;
    terminated_ = true;
    PDECoreOnTerminate(context_);
    PDECoreReleaseContext(context_);
    context_ = nullptr;
}

PrintDialog::~PrintDialog() {
    // The context goes first, while the window, its controls and the session it was given still
    // exist.
    terminate();
    hostHandler_.reset();
    DisposeWindow(window_);
    if (factoryInstance_) MyIUnknownRelease(factoryInstance_);
    PMRelease(session_);
    PDECoreReleaseBundle();
    CFBundleResetRegistry();
}

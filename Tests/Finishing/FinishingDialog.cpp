/*
 * Sets up a print session with the Finishing pane hosted in it and exposes the pane's state as
 * plain strings. The constructor goes from files to queue and session, then the plug-in factory,
 * then the host, each step using what came before. The accessors read and write the stores through
 * the one session_, while sync and update drive the core on it. The free functions work on an open
 * group dialog's window and look controls up under the pane's code.
 */
#include "FinishingDialog.h"

#include "PDEControlToolkit.h"
#include "PDECoreFrame.h"
#include "PDECustomTicket.h"
#include "PDEPlugin.h"
#include "PDEPreferences.h"
#include "PDEDocumentGetters.h"
#include "Print/PrintSession.h"
#include "UI/UIDriver.h"

namespace {
// An absent value and an empty text both give ""; a value neither text nor boolean gives
// "<other>", so a wrong type still shows in a comparison.
std::string AsText(const CFTypeRef& v) {
    if (CFStringRef s = CFAsString(v)) return CFStringUTF8(s);
    if (CFBooleanRef b = CFAsBoolean(v)) return CFBooleanGetValue(b) ? "true" : "false";
    return v ? "<other>" : "";
}
}  // namespace

FinishingDialog::FinishingDialog(const FinishingDialogOptions& options) {
    root_.seedDriver();
    // The edit needs the seeded file, and must be done before the host is made, which can open the
    // pane at once.
    if (options.customize) EditCustomizeFile(root_, options.customize);
    const std::string ppd = options.ppd.empty() ? root_.driver() + "/PPD/Q7R-3.ppd" : FixturePath(options.ppd);
    session_ = CreateTestSession("Q7R-3", root_.addQueue("Q7R-3", ppd));
    factory_ = RegisterPaneBundle(root_, "Finishing", "jp.orvanta.print.pde.Q7R-3.Finishing", kFinishingPaneCode,
                                  FinishingPluginVTable());
    host_ = std::make_unique<TestPaneHost>(FinishingPluginVTable(), session_, options.open, false, "Finishing");
}

FinishingDialog::~FinishingDialog() {
    // The host was built on the session, so it goes first; root_, a member, outlives this whole
    // body.
    host_.reset();
    PMRelease(session_);
    if (factory_) MyIUnknownRelease(factory_);
}

ControlRef FinishingDialog::control(SInt32 id) const { return UIFindControl(window(), kFinishingPaneCode, id); }

std::string FinishingDialog::model(const char* key) const {
    return AsText(CFDictionaryGetValue(PDECoreGetModelDictionary(session_), key));
}

std::string FinishingDialog::ticket(const char* key) const {
    CFTypeRef v;
    PDECustomGetJobTicketPPDDictRoot(session_, CFSTR(key), &v);
    return AsText(v);
}

std::string FinishingDialog::prefs(const char* key) const {
    CFMutableDictionaryRef user = CreateUserPListDictionaryArgument(session_);
    return user ? AsText(CFDictionaryGetValue(user, key)) : "";
}

void FinishingDialog::setModel(const char* key, const char* value) const {
    // Stored as given, without encoding: for a key kept encoded, 25 has to be passed as "3235".
    CFDictionarySetValue(PDECoreGetModelDictionary(session_), key, CFSTR(value));
}

std::vector<std::pair<std::string, std::string>> FinishingDialog::summary() const { return TestPaneSummary(core()); }

OSStatus FinishingDialog::sync(bool reload) { return PDECoreOnSync(core(), session_, reload); }
OSStatus FinishingDialog::update(int flag) const { return PDECoreUpdateArgument(flag, session_); }

void FinishingDialog::setPaper(double width, double length) const {
    PMTicketRef format = 0;
    PMTicketRef paper = 0;
    GetTicket(session_, kPMPageFormatTicketKey, &format);
    PMTicketGetTicket(format, kPMPaperInfoTicketKey, &paper);
    // PMRect runs top, left, bottom, right, so A4 (595 by 842) becomes {0, 0, 842, 595}.
    PMTicketSetPMRect(paper, "com.apple.print.PageFormat.PMAdjustedPaperRect", PMRect{0, 0, length, width});
}

void RunDialog(CoreDialog* dialog, PMPrintSession session, std::vector<std::function<void(WindowRef)>> steps) {
    // The steps are queued first because the open call below returns only once one of them has
    // ended the dialog.
    InputScript input;
    for (auto& step : steps) input.then(std::move(step));
    CoreDialogOpenArgument(dialog, 0, nullptr, session);
}

ControlRef DialogControl(WindowRef window, SInt32 id) { return UIFindControl(window, kFinishingPaneCode, id); }

void SetText(WindowRef window, SInt32 id, const std::string& text) {
    ControlRef c = DialogControl(window, id);
    SetEditTextCFString(c, CFSTR(text), false);
}

std::string TextOf(WindowRef window, SInt32 id) {
    CFStringRef s;
    return CopyEditTextCFString(DialogControl(window, id), &s) == 0 && s ? CFStringUTF8(s) : "<none>";
}

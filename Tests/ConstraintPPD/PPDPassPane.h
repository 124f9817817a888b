// A pane for the PPD pass tests: a media pop-up (10) with its title (15) as
// related control, a 2-sided radio group (11), a staple check box (12), a
// paper-source pop-up (13) and an output-bin pop-up (14), keyed to the PPD
// options of Fixtures/PPDPass.ppd.  Its update runs the enable-all step and
// then the PPD pass over a list it makes at its first update, as a pane's
// main panel does; its release frees the list (and, when the list holds
// constraints, the chain's nodes, as the panes do).  It is the main form of
// a pane on the pane shell, registered as the Output bundle ('OVOu').
#pragma once

#include "PDEConstraintPPD.h"
#include "PDECoreContext.h"
#include "TestBundle.h"
#include "TestSupport.h"
#include "UI/UIDriver.h"

#include <memory>
#include <string>

inline constexpr OSType kPPDPassSignature = FourCC("OVOu");

extern const SetupPPDKeyEntry kPPDPassKeys[];

// What the pane did in the dialog.
struct PPDPassPaneState {
    ppd_const_t* list = nullptr;
    SInt32 count = 0;
    int listsMade = 0;
    int updates = 0;
};

// The print dialog with the pane, on a queue whose PPD is the fixture with
// `constraints` (UIConstraints lines) added at its end: Prologue, Initialize
// and Open.
class PPDPassDialog {
public:
    explicit PPDPassDialog(const std::string& constraints);
    ~PPDPassDialog();
    PPDPassDialog(const PPDPassDialog&) = delete;
    PPDPassDialog& operator=(const PPDPassDialog&) = delete;

    OSStatus initializeResult() const { return host_->initializeResult(); }
    PMPrintSession session() const { return session_; }
    WindowRef window() const { return host_->window(); }
    PDECoreContext* context() const { return host_->context(); }
    const PPDPassPaneState& pane() const;

    ControlRef control(SInt32 id) const { return UIFindControl(window(), kPPDPassSignature, id); }
    bool enabled(SInt32 id) const { return IsControlEnabled(control(id)); }
    // A pop-up's menu item or a radio group's button.
    bool itemEnabled(SInt32 id, SInt32 item) const;
    SInt32 value(SInt32 id) const { return GetControl32BitValue(control(id)); }
    // The model dictionary's string, or "<none>".
    std::string model(const char* key) const;
    // A value in the model dictionary only (none: removed).
    void setModel(const char* key, const char* value);
    // The user's choice: the control shows it and its setter writes it.
    void choose(SInt32 id, SInt32 value);
    // The core's update, which runs the pane's passes.
    void update();
    // The PPD pass of the update alone.
    void runPPDPass();
    // The document's paper rectangle (portrait).
    void setPaper(double width, double length);

private:
    TempRoot root_;
    PMPrintSession session_ = nullptr;
    void* factory_ = nullptr;
    std::unique_ptr<TestPaneHost> host_;
};

std::string PPDPassFixture(const std::string& name);

// A pane built for the control tests only: one main panel of keyed controls
// (two forms, "1M" and "1P") and one sub-dialog group "Detail" (forms "1M"
// and "2M"), from the nib ControlsPane of the test fixtures; and a print
// dialog that hosts it in a temporary root.
#pragma once

#include "PDEControlData.h"
#include "PDECoreContext.h"
#include "PDECoreDialog.h"
#include "PDEPaneShell.h"
#include "TestBundle.h"
#include "TestSupport.h"
#include "UI/UIDriver.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

inline constexpr OSType kPaneSignature = FourCC("OVOu");

// What the tests make the forms do, and what the forms did.
struct ControlsHooks {
    OSStatus openResult = 0;    // the sub-dialog's Open answers this
    OSStatus closeResult = 0;   // its Close answers this
    int closeAtUpdate = 0;      // its n-th Update ends the dialog as cancelled (0: never)
    int updates = 0;
    std::vector<std::string> log;  // "main:<id>", "detail:<id>", "save:<target>", ...
};
ControlsHooks& Hooks();

struct ControlsMainPanel {
    PMPrintSession session = nullptr;
    PDEControlData outputMethod, collate, jobName, arrows;
};

struct ControlsDetailData {
    PMPrintSession session = nullptr;
    PDEControlData id, password, pages, offset, label;
};

// The pane's tables, for the form-choice tests.
extern const PluginItem kControlsPluginItems[2];
extern const UIGroup kControlsGroups[1];
const PluginVTable* ControlsPaneVTable();

using Script = InputScript;

// The print dialog with the pane: the customisation fixture (edited by the
// test when asked), the fixture PPD, Prologue, Initialize and Open.
class ControlsDialog {
public:
    explicit ControlsDialog(const std::function<void(const CFMutableDictionaryRef& outputGroup)>& edit = {});
    ~ControlsDialog();
    ControlsDialog(const ControlsDialog&) = delete;
    ControlsDialog& operator=(const ControlsDialog&) = delete;

    OSStatus initializeResult() const { return host_->initializeResult(); }
    PMPrintSession session() const { return session_; }
    WindowRef window() const { return host_->window(); }
    PDEPaneShellContext* pane() const;
    // The "Detail" group: its chosen kind and its dialog.
    SInt32 detailKind() const;
    CoreDialog* detail() const;
    ControlsMainPanel* panel() const;
    ControlsDetailData* detailData() const;
    ControlRef control(SInt32 id) const { return UIFindControl(window(), kPaneSignature, id); }
    std::string userPListPath() const;
    const TempRoot& root() const { return root_; }

private:
    TempRoot root_;
    PMPrintSession session_ = nullptr;
    void* factory_ = nullptr;
    std::unique_ptr<TestPaneHost> host_;
};

std::string ControlsFixture(const std::string& name);
std::string Text(ControlRef control);

// A print dialog of the Tray pane on the queue with a two-tray unit, and its
// tray model built from the driver's PDECustomize.plist; edits of that file
// and the agent values of the printer's tray table.
#pragma once

#include "SnmpAgent.h"
#include "SnmpDialog.h"
#include "TrayModel.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

typedef struct ppd_file_s ppd_file_t;

inline constexpr const char* kTrayQueueURI = "lpd://127.0.0.1/Q7R-3";

// Trays of the two-tray-unit queue, as the model numbers them.
enum : SInt32 { kAuto = 0, kTray1, kTray2, kTray3, kTray4, kBypass };

class TrayDialog {
public:
    explicit TrayDialog(const std::string& deviceURI = kTrayQueueURI, const SnmpDialog::Customize& customize = {});
    ~TrayDialog();
    TrayDialog(const TrayDialog&) = delete;
    TrayDialog& operator=(const TrayDialog&) = delete;

    PMPrintSession session() const { return dialog_.session(); }
    // Edits the driver's PDECustomize.plist and builds the model again.
    bool rebuild(const SnmpDialog::Customize& customize = {});
    bool setupResult() const { return setup_; }
    // The tray's value for a four-character code ('name', 'type', ...).
    std::string value(SInt32 tray, std::string_view code) const;

    TrUtil model;

private:
    SnmpDialog dialog_;
    bool setup_ = false;
};

// The "Tray"/"MIB" dictionary of PDECustomize.plist (made when missing).
CFMutableDictionaryRef TrayMIB(const CFMutableDictionaryRef& root);

// The printer's answers for tray n as INTEGERs: its status and the five
// media numbers at <base>.1.n to <base>.6.n; a value written "" is not
// served.
struct TrayAnswers {
    SInt32 tray;
    std::string status, mediaType, mediaColor, mediaHole, mediaWeight, secondSide;
};
// The OID of column 1 (status) to 6 (second side) for tray n.
std::string TrayOid(int column, SInt32 tray);
std::vector<snmptest::AgentValue> TrayAgentValues(const std::vector<TrayAnswers>& trays);
inline constexpr const char* kTrayBaseOid = "1.3.6.1.4.1.64999.4.1";

// The two-tray-unit PPD, parsed by libcups (for tests without a session).
struct PPDFileCloser {
    void operator()(ppd_file_t* ppd) const;
};
using PPDFile = std::unique_ptr<ppd_file_t, PPDFileCloser>;
PPDFile OpenTrayUnitPPD();

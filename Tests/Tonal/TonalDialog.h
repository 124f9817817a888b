// A print dialog of the Tonal pane (its bundle registered, so its texts
// are found) with its colour-profile context built from the driver's
// PDECustomize.plist; edits of that file, and the agent values of the
// printer's profile table.
#pragma once

#include "SnmpAgent.h"
#include "SnmpDialog.h"
#include "TonalProfileContext.h"

#include <memory>
#include <string>
#include <vector>

inline constexpr const char* kTonalQueueURI = "lpd://127.0.0.1/Q7R-3";
inline constexpr const char* kProfileBaseOid = "1.3.6.1.4.1.64999.5";

class TonalDialog {
public:
    explicit TonalDialog(const SnmpDialog::Customize& customize = {}, const std::string& deviceURI = kTonalQueueURI);
    ~TonalDialog();
    TonalDialog(const TonalDialog&) = delete;
    TonalDialog& operator=(const TonalDialog&) = delete;

    PMPrintSession session() const { return dialog_.session(); }
    const TempRoot& root() const { return dialog_.root(); }
    // Edits the driver's PDECustomize.plist and builds the context again.
    void rebuild(const SnmpDialog::Customize& customize = {});
    std::string userPListPath() const;

    std::unique_ptr<ProfileContext> context;

private:
    SnmpDialog dialog_;
    void* factory_ = nullptr;
};

// The "Tonal"/"MIB" dictionary of PDECustomize.plist (made when missing).
CFMutableDictionaryRef TonalMIB(const CFMutableDictionaryRef& root);

// One row of the printer's profile table as the agent answers it: the
// seven columns, integers but for the name and the file name, which are
// raw bytes.  A column whose text is empty is not served (a name or file
// name that is served empty is written "" in quotes: kServedEmpty).
struct ProfileAnswer {
    SInt32 row;
    std::string index, profileClass, source, name, fileName, colorSpace, availability;
};
inline const std::string kServedEmpty = "\"\"";
// The OID of column 1 (index) to 7 (availability) for row r.
std::string ProfileOid(int column, SInt32 row);
std::vector<snmptest::AgentValue> ProfileAgentValues(const std::vector<ProfileAnswer>& rows);
// The printer's model as the model check asks for it.
snmptest::AgentValue ModelAnswer(const std::string& model = kModelName);

// The entries in use of a table as "file|name|location|kind" lines.
std::vector<std::string> Entries(const UserProfileTable* table);

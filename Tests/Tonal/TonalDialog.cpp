/*
 * Sets up a Tonal dialog on top of the SNMP test dialog and builds the colour-profile context from
 * its session. The constructor registers the pane's bundle and factory, then takes the same
 * rebuild path that tests use after editing the settings. The free functions turn profile rows
 * into the values an SNMP agent serves, and a profile table into comparable text lines.
 */
#include "TonalDialog.h"

#include "CF/Bundle.h"
#include "PDEPlugin.h"
#include "PDEPreferences.h"
#include "PDESnmp.h"
#include "TestPane.h"

namespace {

// Two upper-case digits for each byte: "P1" becomes "0x5031". The unsigned loop variable keeps
// bytes from 0x80 up from giving a negative index.
std::string Hex(const std::string& bytes) {
    static const char* const kDigits = "0123456789ABCDEF";
    std::string out = "0x";
    for (unsigned char c : bytes) {
        out.push_back(kDigits[c >> 4]);
        out.push_back(kDigits[c & 15]);
    }
    return out;
}

}  // namespace

TonalDialog::TonalDialog(const SnmpDialog::Customize& customize, const std::string& deviceURI)
    : dialog_(deviceURI, customize, SnmpDialogPane{"Tonal", ""}) {
    // The pane's own bundle, so that its "Localizable" table is the one read.
    CFBundleResetRegistry();
    PDECoreReleaseBundle();
    CFBundleCreate(root().driver() + "/PDEs/Tonal.plugin");
    CFObject* type = CFBridgeRetainObject(CFUUIDCreateFromString(kPDEPlugInTypeIDString));
    factory_ = CorePluginFactory(nullptr, type, "Tonal", "jp.orvanta.print.pde.Q7R-3.Tonal", FourCC("OVIq"),
                                 TestPaneVTableWithoutData());
    CFBridgeReleaseObject(type);
    rebuild();
}

TonalDialog::~TonalDialog() {
    // The context is declared before dialog_, so by member order it would outlive the dialog whose
    // session it was built from.
    context.reset();
    if (factory_) MyIUnknownRelease(factory_);
}

void TonalDialog::rebuild(const SnmpDialog::Customize& customize) {
    // An empty function leaves the file alone, but the context is replaced either way, so pointers
    // into the old one end here.
    if (customize) dialog_.customize(customize);
    context = ProfileContextCreateArgument(session());
}

std::string TonalDialog::userPListPath() const {
    return CFStringUTF8(CreateUserPListPathString(PDECoreGetPPDProductNameArgument(session()),
                                                  PDECoreGetPrintQueueNameArgument(session())));
}

CFMutableDictionaryRef TonalMIB(const CFMutableDictionaryRef& root) { return PaneMIB(root, "Tonal"); }

// Column 4 of row 2 gives "1.3.6.1.4.1.64999.5.4.1.2".
std::string ProfileOid(int column, SInt32 row) {
    return std::string(kProfileBaseOid) + "." + std::to_string(column) + ".1." + std::to_string(row);
}

std::vector<snmptest::AgentValue> ProfileAgentValues(const std::vector<ProfileAnswer>& rows) {
    std::vector<snmptest::AgentValue> values;
    for (const ProfileAnswer& r : rows) {
        // The order here is the column numbering: position 0 is served as column 1.
        const std::string* columns[] = {&r.index, &r.profileClass, &r.source, &r.name, &r.fileName, &r.colorSpace,
                                        &r.availability};
        for (size_t c = 0; c < std::size(columns); ++c) {
            const std::string& value = *columns[c];
            if (value.empty()) continue;
            // Positions 3 and 4 are the name and the file name, sent as hex so that their bytes
            // arrive unchanged; kServedEmpty passes as it is.
            const bool text = c == 3 || c == 4;
            values.push_back({ProfileOid(int(c) + 1, r.row), text ? "octet_str" : "integer",
                              text && value != kServedEmpty ? Hex(value) : value});
        }
    }
    return values;
}

snmptest::AgentValue ModelAnswer(const std::string& model) {
    return {kPDEOidDeviceDescr, "octet_str", "\"" + model + "\""};
}

std::vector<std::string> Entries(const UserProfileTable* table) {
    std::vector<std::string> lines;
    for (SInt32 i = 0; i < UserProfileTableGetCount(table); ++i) {
        const UserProfile& e = table->items[size_t(i)];
        lines.push_back(CFStringUTF8(e.fileName) + "|" + CFStringUTF8(e.profileName) + "|" + CFStringUTF8(e.location) +
                        "|" + std::to_string(e.kind));
    }
    return lines;
}

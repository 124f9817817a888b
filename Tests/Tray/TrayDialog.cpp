/*
 * Opens a print dialog on a fixture PPD and keeps a tray model in step with it. Construction ends
 * in a rebuild, which fills the model from the dialog's session and the customisation list; reads
 * of a tray's value then go to that model. The free functions supply MIB settings, agent answers
 * and a parsed PPD.
 */
#include "TrayDialog.h"

#include "PDEPreferences.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/ppd.h>

TrayDialog::TrayDialog(const std::string& deviceURI, const SnmpDialog::Customize& customize)
    : dialog_(deviceURI, customize, SnmpDialogPane{"Tray", FixturePath("PPD/TrayUnit2.ppd")}) {
    // The edit was already handed to dialog_, so none is passed here and it is not applied twice.
    rebuild();
}

// This body runs before dialog_ is destroyed, so the model is cleared while the dialog still
// exists.
TrayDialog::~TrayDialog() { TrUtilClearContext(&model); }

bool TrayDialog::rebuild(const SnmpDialog::Customize& customize) {
    if (customize) dialog_.customize(customize);
    setup_ = TrUtilSetupContext(&model, session(), MyPListCreateCustomInfoDictionary(nullptr, CFSTR("Tray")));
    return setup_;
}

std::string TrayDialog::value(SInt32 tray, std::string_view code) const {
    return CFStringUTF8(TrUtilGetTrayOption(&model, tray, FourCCFromText(code).value_or(0)));
}

CFMutableDictionaryRef TrayMIB(const CFMutableDictionaryRef& root) {
    CFMutableDictionaryRef tray = CFAsDictionary(CFDictionaryGetValue(root, "Tray"));
    CFMutableDictionaryRef mib = CFAsDictionary(CFDictionaryGetValue(tray, "MIB"));
    if (!mib) {
        mib = CFDictionaryCreateMutable();
        CFDictionarySetValue(tray, "MIB", mib);
    }
    return mib;
}

std::string TrayOid(int column, SInt32 tray) {
    return std::string(kTrayBaseOid) + "." + std::to_string(column) + "." + std::to_string(tray);
}

std::vector<snmptest::AgentValue> TrayAgentValues(const std::vector<TrayAnswers>& trays) {
    std::vector<snmptest::AgentValue> values;
    for (const TrayAnswers& t : trays) {
        const std::string* numbers[] = {&t.status,      &t.mediaType,   &t.mediaColor,
                                        &t.mediaHole,   &t.mediaWeight, &t.secondSide};
        // Array order is column order: mediaWeight at index 4 becomes column 5, so tray 2 answers
        // at the base OID plus .5.2. An empty number is skipped without shifting the others.
        for (size_t column = 0; column < std::size(numbers); ++column)
            if (!numbers[column]->empty())
                values.push_back({TrayOid(int(column) + 1, t.tray), "integer", *numbers[column]});
    }
    return values;
}

void PPDFileCloser::operator()(ppd_file_t* ppd) const { ppdClose(ppd); }

PPDFile OpenTrayUnitPPD() { return PPDFile(ppdOpenFile(FixturePath("PPD/TrayUnit2.ppd").c_str())); }

#pragma GCC diagnostic pop

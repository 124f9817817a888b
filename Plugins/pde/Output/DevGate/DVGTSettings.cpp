#include "DVGTSettings.h"

#include "CF/PropertyList.h"
#include "PDEPreferences.h"
#include "System/System.h"

std::string DVGTNamespaceBaseURI() {
    std::string path = PFResolvePath(std::string(kPDEDriverFolder) + "/Plist/DevGate.plist");
    PListReadResult r = CFPropertyListReadFile(path);
    if (r.status == PListReadStatus::Ok) {
        CFStringRef value = CFAsString(CFDictionaryGetValue(CFAsDictionary(r.value), "NamespaceBaseURI"));
        if (value && !value->text.empty()) return value->text;
    }
    return kDVGTDefaultNamespaceBaseURI;
}

// The configuration check: is the printer reachable, does it speak an
// interface version at or above ours, and does its service run over SSL and
// on which port.
#include "DevGate.h"

#include "DVGTXmlTree.h"
#include "Net/PFHttp.h"
#include "Net/PFPing.h"
#include "SOAPClient.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The text of the first child of the first element named `name`.
std::optional<std::string> FirstText(const DVGTXmlTree& tree, const char* name) {
    SInt32 index = 0;
    DVGTXmlTree found;
    getXmlTreeChildFromTree(tree, name, &index, &found);
    if (!found) return std::nullopt;
    pugi::xml_node child = found.node().first_child();
    if (!child) return std::nullopt;
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) return std::string(child.value());
    return std::string(child.name());
}

SInt32 IntegerText(const std::optional<std::string>& text) {
    return text ? SInt32(std::strtol(text->c_str(), nullptr, 10)) : 0;
}

}  // namespace

SInt32 mCFStringToBoolean(const char* text, Boolean* out) {
    if (!text || !out) return -50;
    static const char* const kWords[] = {"true", "True", "TRUE", "on", "On", "ON"};
    *out = false;
    for (const char* w : kWords)
        if (std::strcmp(text, w) == 0) *out = true;
    return 0;
}

SInt32 DVGTCheckDeviceDescription(const void* bytes, size_t length, double wantedVersion,
                                  DVGTConfiguration* configuration) {
    if (!configuration) return kDVGTUnknownErr;
    DVGTXmlTree tree = DVGTXmlTree::Parse(bytes, length);
    if (!tree) return kDVGTHTTPInvalidServerResponse;

    SInt32 count = 0;
    {
        SInt32 index = 0;
        DVGTXmlTree list;
        getXmlTreeChildFromTree(tree, "SupportVersionList", &index, &list);
        if (list) count = IntegerText(FirstText(list, "ArraySize"));
    }
    // The first `count` entries, in one walk; a shorter list ends with a
    // missing entry, which counts as version 0.
    const std::vector<DVGTXmlTree> entries =
        getXmlTreeChildrenFromTree(tree, "SupportVersion", count > 0 ? size_t(count) : 0);
    bool passed = count <= 0;
    for (SInt32 n = 0; n < count && !passed; ++n) {
        const bool present = size_t(n) < entries.size();
        double version = 0;
        if (present) {
            SInt32 first = 0;
            DVGTXmlTree numbers;
            getXmlTreeChildFromTree(entries[size_t(n)], "DevGateVersion", &first, &numbers);
            if (numbers)
                version = double(IntegerText(FirstText(numbers, "Major"))) +
                          double(IntegerText(FirstText(numbers, "Minor"))) / 10.0;
        }
        if (!(version < wantedVersion)) passed = true;
        if (!present) break;  // no further entries to look at
    }
    if (!passed) return kDVGTInvalidVersion;

    SInt32 index = 0;
    DVGTXmlTree setup;
    getXmlTreeChildFromTree(tree, "DevGateConfiguration", &index, &setup);
    if (setup) {
        if (auto ssl = FirstText(setup, "Ssl")) {
            Boolean on = false;
            mCFStringToBoolean(ssl->c_str(), &on);
            configuration->ssl = on;
        }
        if (auto port = FirstText(setup, "PortNo")) configuration->port = SInt16(IntegerText(port));
    }
    return kDVGTNoErr;
}

SInt32 soap_ConfigurationCheck(double wantedVersion, double, const char* address, DVGTConfiguration* configuration) {
    if (!address || !configuration) return kDVGTUnknownErr;
    long long start = PFMonotonicMilliseconds();
    std::string host = DVGTHostFromAddress(address);

    // Reachability: three echo requests, and the whole step within 5 seconds.
    PFPingResult ping = PFRunPing(host, start, 5000);
    if (ping.allLost || ping.overTime) return kDVGTInternetCannotConnect;

    // The device description, over plain HTTP on the default port.
    PFHttpRequest request;
    request.method = "GET";
    request.host = host;
    request.port = 80;
    request.path = "/DevGate/DeviceDescription/";
    request.waitMilliseconds = 3000;
    request.maxBodyBytes = kDVGTDescriptionMaxBytes;
    PFHttpResponse response = PFHttpPerform(request);
    // A request that cannot even be made is no success.
    if (response.status == PFHttpStatus::BadRequest) return kDVGTInternetCannotConnect;
    if (response.status == PFHttpStatus::TooLarge) return kDVGTHTTPInvalidServerResponse;
    if (response.body.empty()) return kDVGTInternetCannotConnect;
    return DVGTCheckDeviceDescription(response.body.data(), response.body.size(), wantedVersion, configuration);
}

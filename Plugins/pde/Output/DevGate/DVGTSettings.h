// Settings of the DevGate client, from the driver folder's
// Plist/DevGate.plist (shared with the printer simulator of the tests).
#pragma once

#include <string>

// The base of the service's namespace URIs, before "/Header/DevGate-3-1",
// "/service/DevGate-3-1" and "/service/ExtDevGate"; key "NamespaceBaseURI".
// The file is read at every call; when it or the key is missing, the value
// the driver ships is used.
std::string DVGTNamespaceBaseURI();
inline constexpr const char* kDVGTDefaultNamespaceBaseURI = "http://www.orvanta.jp/DevGate";

#include "SOAPClient.h"

#include "DVGTSettings.h"
#include "Net/PFHttp.h"
#include "System/System.h"

#include <cctype>
#include <cstring>

std::string DVGTHostFromAddress(const char* address) {
    if (!address) return {};
    std::string text(address);
    if (text.empty() || std::isdigit(static_cast<unsigned char>(text[0]))) return text;
    size_t scheme = text.find("://");
    if (scheme == std::string::npos) return text;
    std::string rest = text.substr(scheme + 3);
    size_t end = rest.find_first_of("/?#");
    std::string authority = rest.substr(0, end);
    size_t at = authority.rfind('@');
    if (at != std::string::npos) authority.erase(0, at + 1);
    std::string host;
    if (!authority.empty() && authority[0] == '[') {
        size_t close = authority.find(']');
        host = authority.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    } else {
        host = authority.substr(0, authority.find(':'));
    }
    return host.empty() ? text : host;
}

std::unique_ptr<SOAPClient> SOAPClient::Create(const char* address, SInt32 port, Boolean ssl) {
    if (!address || !*address) return nullptr;
    std::unique_ptr<SOAPClient> client(new SOAPClient());
    std::string host = DVGTHostFromAddress(address);
    if (!std::isdigit(static_cast<unsigned char>(address[0]))) {
        client->mHostname = host;
        size_t local = client->mHostname.find(".local");
        if (local != std::string::npos) client->mHostname.erase(local);
        if (!client->mHostname.empty() && std::isdigit(static_cast<unsigned char>(client->mHostname[0])))
            client->mHostname.clear();
    }
    // The whole host text is kept: a name is never cut to a fixed width.
    client->mIPAddress = host;
    client->mURL = CFFormat("http://%s:%d", client->mIPAddress, int(port));
    client->mPortNo = port;
    client->mSSL = ssl ? 1 : 0;
    Gestalt(FourCC("sysv"), &client->mOsVersion);
    client->mBaseURI = DVGTNamespaceBaseURI();
    return client;
}

std::string SOAPClient::makeRequestMessage(const CFDataRef& document, const char* operation, bool tls) const {
    size_t length = document ? document->bytes.size() : 0;
    std::string m = "POST /DevGate HTTP/1.1\r\n";
    m += CFFormat("CONTENT-LENGTH: %d\r\n", int(length));
    m += "CONTENT-TYPE: text/xml; charset=\"utf-8\"\r\n";
    m += "SOAPACTION: " + mBaseURI + "/service/ExtDevGate#" + (operation ? operation : "") + "\r\n";
    if (tls) {
        m += "CONNECTION: close\r\n";
        m += CFFormat("HOST: %s:%d\r\n", mIPAddress, int(mPortNo));
    }
    m += "\r\n";
    if (document) m.append(document->bytes.begin(), document->bytes.end());
    return m;
}

CFDataRef SOAPClient::sendMessage(const CFDataRef& document, const char* operation, Boolean wait) {
    if (mSSL) return sendMessageSSL(document, operation, wait);
    if (!document) return nullptr;
    PFHttpRequest request;
    request.method = "POST";
    request.host = mIPAddress;
    request.port = mPortNo;
    request.path = "/DevGate";
    request.headers = {
        {"CONTENT-LENGTH", CFFormat("%d", int(document->bytes.size()))},
        {"CONTENT-TYPE", "text/xml; charset=\"utf-8\""},
        {"SOAPACTION", mBaseURI + "/service/ExtDevGate#" + (operation ? operation : "")},
    };
    request.body.assign(document->bytes.begin(), document->bytes.end());
    request.waitMilliseconds = 3000;
    PFHttpResponse response = PFHttpPerform(request);
    if (response.status == PFHttpStatus::Ok ||
        (response.status == PFHttpStatus::CannotConnect && !response.body.empty()))
        return std::make_shared<CFDataObj>(std::vector<uint8_t>(response.body.begin(), response.body.end()));
    return nullptr;
}

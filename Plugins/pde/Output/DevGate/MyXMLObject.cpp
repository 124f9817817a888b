#include "MyXMLObject.h"

#include "DVGTReplyMapper.h"
#include "DVGTSettings.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* kSOAPEnvelopeNamespace = "http://schemas.xmlsoap.org/soap/envelope/";
constexpr const char* kSOAPEncodingNamespace = "http://schemas.xmlsoap.org/soap/encoding/";

void Append(const CFMutableDataRef& data, const std::string& s) {
    data->bytes.insert(data->bytes.end(), s.begin(), s.end());
}

std::string Escaped(const char* text, bool attribute) {
    std::string out;
    for (const char* p = text; *p; ++p) {
        switch (*p) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"':
            if (attribute) {
                out += "&quot;";
                break;
            }
            [[fallthrough]];
        default: out += *p; break;
        }
    }
    return out;
}

char* CopyString(const char* s) {
    if (!s) return nullptr;
    size_t n = std::strlen(s);
    char* copy = static_cast<char*>(std::malloc(n + 1));
    if (copy) std::memcpy(copy, s, n + 1);
    return copy;
}

void Replace(char** field, const char* value) {
    if (!value) return;
    std::free(*field);
    *field = CopyString(value);
}

void Clear(char** field) {
    std::free(*field);
    *field = nullptr;
}

}  // namespace

MyXMLObject::MyXMLObject(double version) : DVGTVersion(version), mBaseURI(DVGTNamespaceBaseURI()) {
    mOperatorInfo.userType = kDVGTUserTypePublic;
}

MyXMLObject::~MyXMLObject() { FreeOperatorStrings(); }

void MyXMLObject::FreeOperatorStrings() {
    Clear(&mOperatorInfo.userName);
    Clear(&mOperatorInfo.password);
    Clear(&mOperatorInfo.trackName);
    Clear(&mOperatorInfo.trackPassword);
    Clear(&mOperatorInfo.directServerName);
}

void MyXMLObject::appendXMLData(const CFMutableDataRef& data, const char* key, const char* value, const char* keyEnd) {
    if (!data) return;
    if (key && value) {
        Append(data, std::string("<") + key + ">" + Escaped(value, false) + "</" + key + ">");
    } else if (key && !keyEnd) {
        Append(data, std::string("<") + key + ">");
        ++intent;
    } else if (!key && !value && keyEnd) {
        Append(data, std::string("</") + keyEnd + ">");
        --intent;
    }
}

void MyXMLObject::Common_Header(const CFMutableDataRef& data) {
    int major = int(DVGTVersion);
    int minor = int((DVGTVersion - major) * 10);
    appendXMLData(data, "e:Header", nullptr, nullptr);
    std::string header = "mh31:AppReqHeader xmlns:mh31=\"" + Escaped((mBaseURI + "/Header/DevGate-3-1").c_str(), true) + "\"";
    appendXMLData(data, header.c_str(), nullptr, nullptr);
    appendXMLData(data, "ApplicationID", "0", nullptr);
    appendXMLData(data, "Version", nullptr, nullptr);
    appendXMLData(data, "Major", CFFormat("%d", major).c_str(), nullptr);
    appendXMLData(data, "Minor", CFFormat("%d", minor).c_str(), nullptr);
    appendXMLData(data, nullptr, nullptr, "Version");
    appendXMLData(data, "AppManagementID", CFFormat("%d", AppManagementID).c_str(), nullptr);
    appendXMLData(data, nullptr, nullptr, "mh31:AppReqHeader");
    appendXMLData(data, nullptr, nullptr, "e:Header");
    ++AppManagementID;
}

void MyXMLObject::Common_OperatorInfo(const CFMutableDataRef& data, UInt32 mask) {
    auto text = [](const char* s) { return s ? s : ""; };
    appendXMLData(data, "OperatorInfo", nullptr, nullptr);
    if (mask & kDVGTOperatorUserType) {
        static const char* const kTypes[] = {"User", "Admin", "Public", "BoxAdmin"};
        if (mOperatorInfo.userType >= 0 && mOperatorInfo.userType <= 3)
            appendXMLData(data, "UserType", kTypes[mOperatorInfo.userType], nullptr);
    }
    if (mask & kDVGTOperatorUserName) appendXMLData(data, "UserName", text(mOperatorInfo.userName), nullptr);
    if (mask & kDVGTOperatorPassword) appendXMLData(data, "Password", text(mOperatorInfo.password), nullptr);
    if (mask & kDVGTOperatorTrackName) appendXMLData(data, "TrackName", text(mOperatorInfo.trackName), nullptr);
    if (mask & kDVGTOperatorTrackPassword)
        appendXMLData(data, "TrackPassword", text(mOperatorInfo.trackPassword), nullptr);
    if (mask & kDVGTOperatorServerIndex)
        appendXMLData(data, "ServerIndex", CFFormat("%d", int(mOperatorInfo.serverIndex)).c_str(), nullptr);
    if (mask & kDVGTOperatorDirectServerName)
        appendXMLData(data, "DirectServerName", text(mOperatorInfo.directServerName), nullptr);
    if (mask & kDVGTOperatorAuthKey) appendXMLData(data, "AuthKey", mAuthKey, nullptr);
    appendXMLData(data, nullptr, nullptr, "OperatorInfo");
}

void MyXMLObject::CreateXMLReq(const CFMutableDataRef& data, const char* message, SInt32 part) {
    if (!message) message = "";
    if (part == 0) {
        std::string envelope = std::string("e:Envelope xmlns:e=\"") + kSOAPEnvelopeNamespace + "\" e:encodingStyle=\"" +
                               kSOAPEncodingNamespace + "\"";
        appendXMLData(data, envelope.c_str(), nullptr, nullptr);
        Common_Header(data);
        appendXMLData(data, "e:Body", nullptr, nullptr);
        std::string op = std::string("ms31:") + message + " xmlns:ms31=\"" +
                         Escaped((mBaseURI + "/service/DevGate-3-1").c_str(), true) + "\"";
        appendXMLData(data, op.c_str(), nullptr, nullptr);
    } else if (part == 1) {
        appendXMLData(data, nullptr, nullptr, CFFormat("ms31:%s", message).c_str());
        appendXMLData(data, nullptr, nullptr, "e:Body");
        appendXMLData(data, nullptr, nullptr, "e:Envelope");
    }
}

void MyXMLObject::SetAuthKey(const char* authKey) {
    std::memset(mAuthKey, 0, sizeof mAuthKey);
    if (!authKey) return;
    size_t n = DVGTUTF8PrefixLength(authKey, std::strlen(authKey), sizeof mAuthKey - 1);
    std::memcpy(mAuthKey, authKey, n);
}

CFMutableDataRef MyXMLObject::CreateXML_GetAuthCapability(const char* message) {
    auto data = std::make_shared<CFDataObj>();
    CreateXMLReq(data, message, 0);
    Common_OperatorInfo(data, kDVGTOperatorUserType);
    appendXMLData(data, "TimeOut", "10", nullptr);
    CreateXMLReq(data, message, 1);
    return data;
}

CFMutableDataRef MyXMLObject::CreateXML_GetMiddleServerSetting(const char* message, const char* language) {
    auto data = std::make_shared<CFDataObj>();
    CreateXMLReq(data, message, 0);
    appendXMLData(data, "Language", language ? language : "", nullptr);
    appendXMLData(data, "TimeOut", "10", nullptr);
    CreateXMLReq(data, message, 1);
    return data;
}

CFMutableDataRef MyXMLObject::CreateXML_Login(const char* message, const _OperatorInfo* operatorInfo,
                                              const void* /*customSetting*/, const char* language) {
    if (operatorInfo) {
        mOperatorInfo.userType = operatorInfo->userType;
        mOperatorInfo.serverIndex = operatorInfo->serverIndex;
        Replace(&mOperatorInfo.userName, operatorInfo->userName);
        Replace(&mOperatorInfo.password, operatorInfo->password);
        Replace(&mOperatorInfo.trackName, operatorInfo->trackName);
        Replace(&mOperatorInfo.trackPassword, operatorInfo->trackPassword);
        Replace(&mOperatorInfo.directServerName, operatorInfo->directServerName);
    } else {
        FreeOperatorStrings();
        mOperatorInfo.userType = kDVGTUserTypePublic;
        mOperatorInfo.serverIndex = 0;
    }
    auto data = std::make_shared<CFDataObj>();
    CreateXMLReq(data, message, 0);
    Common_OperatorInfo(data, 0x3F);
    appendXMLData(data, "TimeOut", "10", nullptr);
    if (language) appendXMLData(data, "Language", language, nullptr);
    CreateXMLReq(data, message, 1);
    return data;
}

CFMutableDataRef MyXMLObject::CreateXML_Logout(const char* message) {
    auto data = std::make_shared<CFDataObj>();
    CreateXMLReq(data, message, 0);
    Common_OperatorInfo(data, kDVGTOperatorAuthKey);
    CreateXMLReq(data, message, 1);
    FreeOperatorStrings();
    return data;
}

CFMutableDataRef MyXMLObject::CreateXML_GetPrinterEncryptionSetting(const char* message) {
    auto data = std::make_shared<CFDataObj>();
    CreateXMLReq(data, message, 0);
    Common_OperatorInfo(data, kDVGTOperatorAuthKey);
    CreateXMLReq(data, message, 1);
    return data;
}
